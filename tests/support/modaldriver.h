#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace lumetra::testing {

// Runs `steps` on the next modal dialog once it shows, then closes the dialog if the steps left it
// open, so that a failed check inside the steps ends the test at once instead of leaving the
// dialog's event loop waiting for the test's time-out. Call before the action that opens it.
inline void OnNextModal(std::function<void(QWidget* dialog)> steps)
{
    QTimer::singleShot(0, qApp, [steps = std::move(steps)] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) {
            QTest::qFail("no modal dialog was shown", __FILE__, __LINE__);
            return;
        }
        steps(dialog);
        if (dialog->isVisible()) {
            if (auto* d = qobject_cast<QDialog*>(dialog))
                d->reject();
            else
                dialog->close();
        }
    });
}

} // namespace lumetra::testing
