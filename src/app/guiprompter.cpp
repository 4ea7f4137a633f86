/*
 * Shows the device layer's prompts as Qt dialogs over the widget held in parent_, which may be
 * null until setParent is called. Each blocking dialog runs under an ArrowCursor, so the arrow
 * shows even while an operation has set the wait cursor. askAside opens its box without a nested
 * event loop and answers through a callback when the box finishes. notice writes into the parent's
 * child label "NoticeMark" and clears it after five seconds, unless newer text has replaced it.
 */
#include "guiprompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace lumetra::app {

namespace {

const QString Caption = QStringLiteral("Lumetra");
constexpr int NoticeShownMs = 5000;

// The arrow over a dialog, even one an operation shows while the hourglass is up.
class ArrowCursor {
public:
    // Override cursors stack: the constructor pushes one and the destructor pops it, so the cursor
    // underneath comes back on every return path.
    ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
    ArrowCursor(const ArrowCursor&) = delete;
    ArrowCursor& operator=(const ArrowCursor&) = delete;
};

} // namespace

void GuiPrompter::notice(const QString& text)
{
    // Beside the status bar's panels, which a temporary message would cover.
    auto* label = parent_ != nullptr ? parent_->findChild<QLabel*>(QStringLiteral("NoticeMark")) : nullptr;
    // With no parent, or no such label, the notice is dropped silently.
    if (label == nullptr)
        return;
    label->setText(text);
    // The timer is tied to the label, so it never fires after the label is gone, and the text
    // check stops it from clearing a newer notice.
    QTimer::singleShot(NoticeShownMs, label, [label, text] {
        if (label->text() == text)
            label->clear();
    });
}

void GuiPrompter::message(const QString& text)
{
    ArrowCursor arrow;
    QMessageBox::information(parent_, Caption, text);
}

device::Prompter::Answer GuiPrompter::question(const QString& text, bool withCancel)
{
    ArrowCursor arrow;
    const auto buttons = withCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                                    : QMessageBox::Yes | QMessageBox::No;
    switch (QMessageBox::question(parent_, Caption, text, buttons)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any other result, including a box closed without a button, counts as Cancel.
    default:
        return Answer::Cancel;
    }
}

device::Prompter::Answer GuiPrompter::warning(const QString& text)
{
    ArrowCursor arrow;
    // The box is parented to the active modal dialog when there is one, so the warning opens above
    // that dialog rather than behind it.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeModalWidget() ? QApplication::activeModalWidget() : parent_);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void GuiPrompter::askAside(const QString& text, std::function<void(Answer)> answered)
{
    // Opened, not run: the event loop that carries the exchange keeps turning under it.
    auto* box =
        new QMessageBox(QMessageBox::Question, Caption, text, QMessageBox::Yes | QMessageBox::No, parent_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Any way of closing the box other than Yes answers No.
    QObject::connect(box, &QMessageBox::finished, box, [box, answered = std::move(answered)] {
        answered(box->clickedButton() == box->button(QMessageBox::Yes) ? Answer::Yes : Answer::No);
    });
    box->open();
}

QString GuiPrompter::saveFileName(const QString& folder, const QString& filter)
{
    ArrowCursor arrow;
    return QFileDialog::getSaveFileName(parent_, Caption, folder, filter);
}

QString GuiPrompter::openFileName(const QString& folder, const QString& filter)
{
    ArrowCursor arrow;
    return QFileDialog::getOpenFileName(parent_, Caption, folder, filter);
}

std::optional<QString> GuiPrompter::input(const QString& caption, const QString& prompt,
                                          const QString& initial)
{
    ArrowCursor arrow;
    bool ok = false;
    const QString text = QInputDialog::getText(parent_, caption, prompt, QLineEdit::Normal, initial, &ok);
    // Only a cancelled dialog gives nullopt, so an accepted empty text stays distinct from
    // cancelling.
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace lumetra::app
