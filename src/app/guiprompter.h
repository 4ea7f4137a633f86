/*
 * Declares the Qt implementation of device::Prompter. It holds only a non-owning pointer to the
 * widget its dialogs are parented to, and setParent can replace that pointer, so the prompter can
 * be built before its window.
 */
#pragma once

#include "prompter.h"

class QWidget;

namespace lumetra::app {

// Message boxes and file dialogs with the caption "Lumetra"; notices in the window's "NoticeMark" label.
class GuiPrompter : public device::Prompter {
public:
    explicit GuiPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void message(const QString& text) override;
    Answer question(const QString& text, bool withCancel = false) override;
    Answer warning(const QString& text) override;
    QString saveFileName(const QString& folder, const QString& filter) override;
    QString openFileName(const QString& folder, const QString& filter) override;
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& initial) override;
    void askAside(const QString& text, std::function<void(Answer)> answered) override;
    void notice(const QString& text) override;

private:
    // Not owned and may be null; then the dialogs have no parent and notices are dropped.
    QWidget* parent_;
};

} // namespace lumetra::app
