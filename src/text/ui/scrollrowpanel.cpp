/*
 * Builds the "Scrolling Row" group and binds each control directly to the page's ScrollRow.
 * Typing, choosing a row and choosing a height write into page_.scroll() as they happen, and so
 * does the enable box. Start and Stop only emit sendRequested, so the sending is left to the
 * listener. refresh copies the ScrollRow back into the controls. setRowCount and setBusy each
 * store their input and then recompute enabling in applyEnabled, so busy state and row count
 * combine rather than overwrite each other.
 */
#include "scrollrowpanel.h"

#include "pagebutton.h"
#include "textpage.h"
#include "whilebusy.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumetra::text {

namespace {

// Each button is only checkable here; the two become mutually exclusive through the QButtonGroup
// they are added to.
QToolButton* heightButton(const char* name, const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setCheckable(true);
    return button;
}

} // namespace

ScrollRowPanel::ScrollRowPanel(TextPage& page, QWidget* parent)
    : QGroupBox(QStringLiteral("Scrolling Row"), parent), page_(page)
{
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("EdtScroll"));
    text_->setMaxLength(TextPage::MaxScrollText);
    enabled_ = new QCheckBox(QStringLiteral("Enable scrolling row"), this);
    enabled_->setObjectName(QStringLiteral("CHAbilitaScroll"));
    auto* rows = new QHBoxLayout;
    auto* rowGroup = new QButtonGroup(this);
    // A button's id is its zero-based row index, which idClicked hands straight to RowIndex, while
    // its label counts from 1.
    for (int i = 0; i < TextRows; ++i) {
        rows_[i] = new QRadioButton(QString::number(i + 1), this);
        rows_[i]->setObjectName(QStringLiteral("RB%1").arg(i));
        rowGroup->addButton(rows_[i], i);
        rows->addWidget(rows_[i]);
    }
    rows_[0]->setChecked(true);
    x1_ = heightButton("GBH1", QStringLiteral("x1"), this);
    x1_->setChecked(true);
    x2_ = heightButton("GBH2", QStringLiteral("x2"), this);
    auto* heights = new QButtonGroup(this);
    // The ids are the Height values themselves: x1 writes 1 and x2 writes 2.
    heights->addButton(x1_, 1);
    heights->addButton(x2_, 2);
    rows->addSpacing(12);
    rows->addWidget(x1_);
    rows->addWidget(x2_);
    rows->addStretch();
    start_ = pageButton(QStringLiteral("Start scrolling"), "GBInviaScrollText", this);
    stop_ = pageButton(QStringLiteral("Stop scrolling"), "GBStopScrollText", this);

    connect(text_, &QLineEdit::textEdited, this, [this](const QString& text) {
        page_.scroll().Text = text;
        emit edited();
    });
    // Toggling the box stores the flag but emits no edited signal.
    connect(enabled_, &QCheckBox::toggled, this, [this](bool on) { page_.scroll().Enabled = on; });
    connect(rowGroup, &QButtonGroup::idClicked, this, [this](int row) {
        page_.scroll().RowIndex = row;
        emit edited();
    });
    // A height change emits heightChanged rather than edited, so the page can resend a row that is
    // already running.
    connect(heights, &QButtonGroup::idClicked, this, [this](int height) {
        page_.scroll().Height = height;
        emit heightChanged();
    });
    connect(start_, &QPushButton::clicked, this, [this] { emit sendRequested(true); });
    connect(stop_, &QPushButton::clicked, this, [this] { emit sendRequested(false); });

    auto* top = new QHBoxLayout;
    top->addWidget(text_, 1);
    top->addWidget(enabled_);
    top->addWidget(start_);
    top->addWidget(stop_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(rows);
    // All of them send or change what is sent: they wait for the running operation.
    widgets::declareWhileBusy({start_, stop_, x1_, x2_, enabled_}, widgets::WhileBusy::Disabled);
    // The row's text goes to the sign only when started: typing it sends nothing.
    widgets::declareWhileBusy(text_, widgets::WhileBusy::Safe);
    for (QRadioButton* row : rows_)
        widgets::declareWhileBusy(row, widgets::WhileBusy::Disabled);
}

void ScrollRowPanel::refresh()
{
    const ScrollRow& scroll = page_.scroll();
    // The text is not overwritten while the box has the focus, so a refresh does not disturb
    // typing. Each keystroke is already stored through textEdited.
    if (text_->text() != scroll.Text && !text_->hasFocus())
        text_->setText(scroll.Text);
    enabled_->setChecked(scroll.Enabled);
    // qBound keeps a stored index from reaching past rows_: 12 shows row index 9 and -1 shows row
    // 0. setChecked emits no idClicked, so RowIndex itself is not changed.
    rows_[qBound(0, scroll.RowIndex, TextRows - 1)]->setChecked(true);
    (scroll.Height == 2 ? x2_ : x1_)->setChecked(true);
}

void ScrollRowPanel::setRowCount(int displayRows)
{
    displayRows_ = displayRows;
    applyEnabled();
}

void ScrollRowPanel::setBusy(bool busy)
{
    busy_ = busy;
    applyEnabled();
}

void ScrollRowPanel::applyEnabled()
{
    // text_ is left out of this list, so it stays enabled while busy.
    for (QWidget* control : std::initializer_list<QWidget*>{start_, stop_, x1_, x2_, enabled_})
        control->setEnabled(!busy_);
    for (int i = 0; i < TextRows; ++i)
        rows_[i]->setEnabled(!busy_ && i / 2 < displayRows_);
}

} // namespace lumetra::text
