#pragma once

#include "windowpage.h"

namespace lumetra::widgets {

// A page whose content comes in a later version: one line says what it will hold.
class PlaceholderPage : public WindowPage {
    Q_OBJECT
public:
    enum class Shown { Always, FactoryMode, OnRequest };

    PlaceholderPage(const QString& name, const QString& caption, const QString& content, Shown shown,
                    QWidget* parent = nullptr);

    QString caption() const override { return caption_; }
    bool shown(const PageState& state) const override;
    // Shows an on-request page from now on, and asks the window to bring it forward.
    void reveal();

private:
    QString caption_;
    Shown shown_;
    bool revealed_ = false;
};

} // namespace lumetra::widgets
