/*
 * Builds the factory page that lists what an identification found and starts firmware updates of
 * one unit kind at a time. The constructor lays out the Identify button, one update button per
 * firmware kind, the power-box labels and the grid, then fills them once through refresh. The
 * Identification member is handed this page and reports back through showPage, setStatus and
 * refresh, which copy its result into the widgets. updateFirmware picks a file, checks it with
 * FirmwareUpdate::LoadImage and passes it to an InteractiveUpdate that shares the guard, clock,
 * prompter and identification with the page.
 */
#include "systemcheckpage.h"

#include "clock.h"
#include "firmwarefiles.h"
#include "firmwareupdate.h"
#include "interactiveupdate.h"
#include "prompter.h"
#include "tglobal.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lumetra::maintenance {

// The four references are stored, so the guard, clock, prompter and global configuration must
// outlive the page; every widget is parented to the page and deleted with it.
SystemCheckPage::SystemCheckPage(device::OperationGuard& guard, device::Clock& clock,
                                 device::Prompter& prompter, config::TGlobal& global, QWidget* parent)
    : WindowPage(parent), guard_(guard), clock_(clock), prompter_(prompter), global_(global),
      identification_(guard, prompter, this), identify_(new QPushButton(QStringLiteral("Identify"), this)),
      openDefault_(new QCheckBox(QStringLiteral("Open default drivers"), this)),
      grid_(new QTableWidget(this)), status_(new QLabel(this))
{
    setObjectName(QStringLiteral("TSIdentifica"));
    identify_->setObjectName(QStringLiteral("GBIdentifica"));
    identify_->setToolTip(QStringLiteral("Ask every power box, display and LED module for its firmware"));
    connect(identify_, &QPushButton::clicked, this, &SystemCheckPage::IdentificaExecute);
    status_->setObjectName(QStringLiteral("LStato"));

    grid_->setObjectName(QStringLiteral("SGId"));
    // The column count comes from the model so that refresh, which loops over
    // IdentificationGrid::ColumnCount, always finds a grid column for each model column.
    grid_->setColumnCount(IdentificationGrid::ColumnCount);
    grid_->horizontalHeader()->hide(); // the grid's first row is its header
    grid_->verticalHeader()->hide();
    // The grid only displays results: no editing and no selection.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->setColumnWidth(IdentificationGrid::ColAddress, 70);
    grid_->setColumnWidth(IdentificationGrid::ColDisplay, 260);
    grid_->setColumnWidth(IdentificationGrid::ColLed, 260);
    grid_->horizontalHeader()->setStretchLastSection(true);
    // The model's fourth column holds nothing to show.
    for (int column = IdentificationGrid::ColLed + 1; column < IdentificationGrid::ColumnCount; ++column)
        grid_->setColumnHidden(column, true);

    auto* boxes = new QGroupBox(QStringLiteral("PowerBox"), this);
    auto* form = new QFormLayout(boxes);
    // Labels are kept 0-based while rows are captioned from 1, so box 1 is power_[0]; powerLabel
    // maps back the same way.
    for (int k = 0; k < MaxPower; ++k) {
        power_[k] = new QLabel(boxes);
        power_[k]->setObjectName(QStringLiteral("GLPower%1").arg(k + 1));
        power_[k]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(QStringLiteral("%1").arg(k + 1), power_[k]);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(identify_);
    // Each button's lambda captures its own kind by value, so "Update Cpu" always calls
    // updateFirmware(FirmwareKind::Cpu); the bool it returns is dropped here.
    const struct {
        const char* caption;
        const char* name;
        FirmwareKind kind;
    } updates[] = {
        {"Update Power", "AggiornaPower", FirmwareKind::Power},
        {"Update Cpu", "AggiornaCpu", FirmwareKind::Cpu},
        {"Update scheda", "UpdateScheda", FirmwareKind::Led},
    };
    for (const auto& update : updates) {
        auto* button = new QPushButton(QString::fromLatin1(update.caption), this);
        button->setObjectName(QString::fromLatin1(update.name));
        connect(button, &QPushButton::clicked, this, [this, kind = update.kind] { updateFirmware(kind); });
        updates_.append(button);
        top->addWidget(button);
    }
    openDefault_->setObjectName(QStringLiteral("CHOpenDefault"));
    top->addWidget(openDefault_);
    top->addWidget(status_, 1);
    // The Identify and update buttons are handed to idle_, which applyDeviceState feeds with each
    // PageState.
    idle_.add({identify_});
    for (QPushButton* button : std::as_const(updates_))
        idle_.add({button});
    // The folder the next file dialog opens in, and what the last identification found.
    widgets::declareWhileBusy({openDefault_, grid_}, widgets::WhileBusy::Safe);
    // The power labels are declared Safe to use while busy, like the grid above them.
    for (QLabel* label : power_)
        widgets::declareWhileBusy(label, widgets::WhileBusy::Safe);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(boxes);
    column->addWidget(grid_, 1);
    // The first fill shows whatever the identification result holds when the page is built.
    refresh();
}

QString SystemCheckPage::powerLabel(int box) const
{
    // box is 1-based; anything outside 1..MaxPower, such as 0, gives an empty string rather than
    // an index out of range.
    return box >= 1 && box <= MaxPower ? power_[box - 1]->text() : QString();
}

void SystemCheckPage::IdentificaExecute()
{
    // The result reaches the widgets through the refresh callback, not through a return value.
    identification_.IdentificaExecute();
}

bool SystemCheckPage::updateFirmware(FirmwareKind kind)
{
    // A reference into global_, so setting LastPath below changes the configuration itself.
    config::TGlobal::TDriver& driver = driverOf(global_, kind);
    // The firmware files are searched before driver.Path is read as a start location.
    FindFirmwareFiles(global_);
    const QString start = openDefault_->isChecked() ? driver.Path : driver.LastPath;
    // The files the search finds and the kind's own file name, which the dialog starts on.
    const QString search = QString::fromLatin1(formatOf(kind).searchPattern); // "KzPower*.s1x"
    QStringList patterns{search};
    // A driver file with no suffix adds no second pattern.
    if (const QString suffix = QFileInfo(driver.FileName).suffix(); !suffix.isEmpty()) {
        const QString own =
            search.section(QLatin1Char('*'), 0, 0) + QStringLiteral("*.") + suffix; // "KzPower*.s19"
        // Compared without case, so a suffix "S1X" against "KzPower*.s1x" adds nothing.
        if (!patterns.contains(own, Qt::CaseInsensitive))
            patterns.append(own);
    }
    const QString file =
        prompter_.openFileName(start, QStringLiteral("Firmware (%1)").arg(patterns.join(QLatin1Char(' '))));
    // A cancelled dialog changes nothing and sends nothing.
    if (file.isEmpty())
        return false;
    // Choosing the default file leaves the remembered last choice as it was.
    if (file != driver.Path)
        driver.LastPath = file;
    emit showRequested();
    // A file that is no firmware of the kind is refused before anything is sent.
    QByteArray image;
    QString error;
    if (!FirmwareUpdate::LoadImage(file, kind, image, error)) {
        prompter_.message(QStringLiteral("Select the correct file") + QStringLiteral("\r\n") + error);
        return false;
    }
    // Lives only for this call; its status callback writes into status_, which the page outlives.
    InteractiveUpdate update(guard_, clock_, prompter_, identification_);
    update.setStatus([this](const QString& text) { status_->setText(text); });
    // Only Done returns true; NotStarted returns false silently, Failed and Stopped show the
    // update's error, and NotTaken shows its report.
    switch (update.run(kind, file, image, true)) {
    case InteractiveUpdate::Outcome::NotStarted:
        return false;
    case InteractiveUpdate::Outcome::Failed:
    case InteractiveUpdate::Outcome::Stopped:
        prompter_.message(update.error());
        return false;
    case InteractiveUpdate::Outcome::NotTaken:
        prompter_.message(update.report(kind, file, image));
        return false;
    case InteractiveUpdate::Outcome::Done:
        break;
    }
    return true;
}

void SystemCheckPage::showPage()
{
    emit showRequested();
}

void SystemCheckPage::setStatus(const QString& text)
{
    status_->setText(text);
}

void SystemCheckPage::refresh()
{
    // Each widget is written only when its text differs, so repeated refreshes while the
    // identification runs leave unchanged cells alone.
    const IdentificationResult& result = identification_.result();
    for (int k = 0; k < MaxPower; ++k)
        if (power_[k]->text() != result.powerLabels[k])
            power_[k]->setText(result.powerLabels[k]);
    const IdentificationGrid& model = result.grid;
    // Rows beyond the model's count are dropped, new rows get items below.
    if (grid_->rowCount() != model.rowCount())
        grid_->setRowCount(model.rowCount());
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < IdentificationGrid::ColumnCount; ++column) {
            // The model takes column first, the table item row first.
            const IdentificationGrid::Cell cell = model.cell(column, row);
            QTableWidgetItem* item = grid_->item(row, column);
            // Items are created lazily, on the first refresh or for rows just added.
            if (item == nullptr) {
                item = new QTableWidgetItem;
                grid_->setItem(row, column, item);
            }
            if (item->text() != cell.text)
                item->setText(cell.text);
            // The model's horizontal alignment is kept and always centred vertically; compared as
            // int because textAlignment returns int.
            const Qt::Alignment alignment = cell.alignment | Qt::AlignVCenter;
            if (item->textAlignment() != int(alignment))
                item->setTextAlignment(alignment);
            // Row 0 is the header, shown bold since the table's own header is hidden.
            if (row == 0) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
        }
    }
}

void SystemCheckPage::signChanged()
{
    // The old sign's result is dropped first so refresh shows the emptied result.
    identification_.forget();
    refresh();
}

void SystemCheckPage::applyDeviceState(const widgets::PageState& state)
{
    idle_.apply(state);
}

} // namespace lumetra::maintenance
