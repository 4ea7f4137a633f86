/*
 * A modal dialog that edits one display's height and cell lines. A stacked widget holds a
 * four-cell panel for height 1 and a one-cell panel for height 2, and the [] button switches
 * between them. edit() loads the combos from the slot, starts a 100 ms timer whose tick() tidies
 * typed numbers and redraws each combo's LED preview, and on OK writes the height and lines back.
 */
#include "tfrmdisplay.h"

#include "ledmatrixwidget.h"
#include "systemlayout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace lumetra::config {

namespace {

// Every line a cell can show: a cell numbered 40 keeps its number through the dialog.
constexpr int HighestChoice = SystemLayout::MaxLine;

// Formats a line for the LED previews: 5 gives "05", and 0 or below gives "--".
QString twoDigits(int line)
{
    return line < 1 ? QStringLiteral("--") : QStringLiteral("%1").arg(line, 2, 10, QLatin1Char('0'));
}

} // namespace

// Item i - 1 holds line i, so index and line differ by one throughout this dialog. The combo is
// editable so a number can be typed.
QComboBox* TFrmDisplay::lineCombo(const char* name)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    for (int i = 1; i <= HighestChoice; ++i)
        combo->addItem(QString::number(i));
    // Digits, editing and arrow keys only.
    combo->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,3}")), combo));
    return combo;
}

TFrmDisplay::TFrmDisplay(const ledfont::LedFont& font, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrmDisplay"));
    setWindowTitle(QStringLiteral("Display"));
    const char* names[] = {"CB1", "CB2", "CB3", "CB4", "CB5"};
    for (int i = 0; i < 5; ++i) {
        combos_[i] = lineCombo(names[i]);
        previews_[i] = new widgets::LedMatrixWidget(font, this);
        previews_[i]->setShape(2, 1);
        previews_[i]->setMinimumSize(previews_[i]->sizeForPitch(5));
    }
    auto cellBox = [&](int i) {
        auto* box = new QWidget(this);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(previews_[i]);
        layout->addWidget(combos_[i]);
        return box;
    };
    auto* fourCells = new QWidget(this);
    fourCells->setObjectName(QStringLiteral("P1"));
    auto* grid = new QGridLayout(fourCells);
    for (int i = 0; i < 4; ++i)
        grid->addWidget(cellBox(i), i / 2, i % 2);
    auto* oneCell = new QWidget(this);
    oneCell->setObjectName(QStringLiteral("P2"));
    auto* single = new QVBoxLayout(oneCell);
    single->addWidget(cellBox(4));
    panels_ = new QStackedWidget(this);
    panels_->addWidget(fourCells);
    panels_->addWidget(oneCell);

    auto* swap = new QPushButton(QStringLiteral("[]"), this);
    swap->setObjectName(QStringLiteral("GLSwap"));
    swap->setToolTip(QStringLiteral("Click here to change display height"));
    swap->setFlat(true);
    connect(swap, &QPushButton::clicked, this,
            [this] { panels_->setCurrentIndex(1 - panels_->currentIndex()); });

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("GBOk"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("GBEsc"));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* title = new QLabel(QStringLiteral("Setup"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(swap);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(panels_);
    layout->addLayout(buttons);

    timer_ = new QTimer(this);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &TFrmDisplay::tick);
}

bool TFrmDisplay::edit(DisplaySlot& slot)
{
    ticks_ = 0;
    ok_->setEnabled(false);
    cancel_->setEnabled(false);
    panels_->setCurrentIndex(slot.Dim == 1 ? 0 : 1);
    for (int i = 0; i < 4; ++i)
        combos_[i]->setCurrentIndex(qBound(0, slot.CellLine[i] - 1, HighestChoice - 1));
    combos_[4]->setCurrentIndex(qBound(0, slot.CellLine[0] - 1, HighestChoice - 1));
    (slot.Dim == 1 ? combos_[0] : combos_[4])->setFocus();
    timer_->start();
    tick();
    const bool accepted = exec() == QDialog::Accepted;
    timer_->stop();
    if (accepted) {
        slot.Dim = dim();
        const std::array<int, 4> chosen = lines();
        for (int i = 0; i < (slot.Dim == 1 ? 4 : 1); ++i)
            slot.CellLine[i] = chosen[i];
    }
    return accepted;
}

int TFrmDisplay::dim() const
{
    return panels_->currentIndex() == 0 ? 1 : 2;
}

std::array<int, 4> TFrmDisplay::lines() const
{
    if (dim() == 2)
        return {combos_[4]->currentIndex() + 1, -1, -1, -1};
    return {combos_[0]->currentIndex() + 1, combos_[1]->currentIndex() + 1, combos_[2]->currentIndex() + 1,
            combos_[3]->currentIndex() + 1};
}

void TFrmDisplay::tick()
{
    // The buttons come alive on the third tick, so that a held Enter does not close the dialog at once.
    if (++ticks_ >= 3) {
        ok_->setEnabled(true);
        cancel_->setEnabled(true);
    }
    for (int i = 0; i < 5; ++i) {
        QComboBox* combo = combos_[i];
        bool ok = false;
        const int typed = combo->currentText().toInt(&ok);
        if (!combo->hasFocus() && combo->currentText().isEmpty())
            combo->setCurrentIndex(0);
        else if (ok && typed > HighestChoice)
            combo->setCurrentIndex(HighestChoice - 1);
        else if (ok && typed >= 1 && combo->currentIndex() != typed - 1)
            combo->setCurrentIndex(typed - 1);
        // With no selection the index is -1, so the preview shows "--".
        previews_[i]->setLines({twoDigits(combo->currentIndex() + 1)});
    }
}

} // namespace lumetra::config
