#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace lumetra::testing {

// Runs `steps` on the next modal dialog once it shows, then closes the dialog if the steps left it
// open, so that a failed check inside the steps ends the test at once instead of leaving the
// dialog's event loop waiting for the test's time-out. Call before the action that opens it; the
// flag it returns tells afterwards whether a dialog was driven.
inline std::shared_ptr<bool> onNextModal(std::function<void(QWidget* dialog)> steps)
{
    auto driven = std::make_shared<bool>(false);
    QTimer::singleShot(0, qApp, [steps = std::move(steps), driven] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr)
            return;
        *driven = true;
        steps(dialog);
        if (dialog->isVisible()) {
            if (auto* d = qobject_cast<QDialog*>(dialog))
                d->reject();
            else
                dialog->close();
        }
    });
    return driven;
}

} // namespace lumetra::testing
