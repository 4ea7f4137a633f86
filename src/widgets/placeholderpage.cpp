/*
 * Shows a page that holds only a centred, word-wrapped line of text. Its tab is offered always,
 * only in factory mode, or only once reveal has been called, depending on the Shown value given.
 */
#include "placeholderpage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace lumetra::widgets {

PlaceholderPage::PlaceholderPage(const QString& name, const QString& caption, const QString& content, Shown shown,
                                 QWidget* parent)
    : WindowPage(parent), caption_(caption), shown_(shown)
{
    setObjectName(name);
    auto* text = new QLabel(content + QStringLiteral(" This page comes in a later version of Lumetra."), this);
    text->setObjectName(QStringLiteral("PlaceholderText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
}

bool PlaceholderPage::shown(const PageState& state) const
{
    switch (shown_) {
    case Shown::Always: return true;
    case Shown::FactoryMode: return state.factoryMode;
    case Shown::OnRequest: return revealed_;
    }
    // Reached only for a value outside the three enumerators; such a page is shown.
    return true;
}

void PlaceholderPage::reveal()
{
    revealed_ = true;
    emit showRequested();
}

} // namespace lumetra::widgets
