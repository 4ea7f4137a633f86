/*
 * Moves the display layout between SystemLayout and the device's ConfigurationRecord and runs the
 * two exchanges with the sign. BuildConfigurationRecord and ApplyConfigurationRecord map slots to
 * record entries row by row. ConfigurationExchange reads the record from the sign into the layout,
 * or sends the layout as a record, each inside a DisplayOperation opened through the shared guard,
 * with messages and questions going through the prompter and the outcome left in the window state.
 * A read can instead offer a firmware upgrade, started through the startSystemUpdate callback only
 * after the read's operation is over.
 */
#include "configurationexchange.h"

#include "identity.h"
#include "operationguard.h"
#include "prompter.h"
#include "systemlayout.h"
#include "tglobal.h"
#include "windowstate.h"

#include <QFileInfo>

namespace lumetra::config {

using device::ConfigurationRecord;

namespace {

constexpr int ConfigurationAddress = 17;
constexpr int ConfigurationTimeOut = 2000;

const QString NotAnswering = QStringLiteral("The display is not answering, please check the connection.");

} // namespace

ConfigurationRecord BuildConfigurationRecord(const SystemLayout& layout)
{
    ConfigurationRecord r;
    r.Columns = layout.ColumnCount;
    r.Rows = layout.RowCount;
    r.Vertical = layout.VerticalMode;
    r.CronoMode = layout.CronoMode;
    for (int row = 0; row < layout.RowCount; ++row) {
        for (int column = 0; column < layout.ColumnCount; ++column) {
            // Entries are numbered row by row: with 4 columns, column 2 of row 1 is entry 6. Slots
            // whose number reaches ConfigurationRecord::Entries have no place in the record and
            // are skipped.
            const int e = row * layout.ColumnCount + column;
            if (e >= ConfigurationRecord::Entries)
                continue;
            const DisplaySlot& s = layout.slot(column, row);
            r.SlotDim[e] = s.Dim;
            for (int c = 0; c < ConfigurationRecord::Corners; ++c)
                r.SlotLine[c][e] = s.CellLine[c];
            // Only the first CronoMark counts, and every entry gets the CronoHeight of slot (0,
            // 0).
            r.SlotCrono[e] = s.CronoMark[0] != 0;
            r.SlotHeight[e] = layout.slot(0, 0).CronoHeight;
        }
    }
    for (int k = 0; k < 3; ++k)
        r.Brightness[k] = layout.BrightnessLevel[k];
    return r;
}

void ApplyConfigurationRecord(const ConfigurationRecord& r, SystemLayout& layout)
{
    // A column or row count outside 1 to the layout's maximum is ignored and the current count
    // kept, so the loop below walks the layout as it then stands.
    if (r.Columns > 0 && r.Columns <= SystemLayout::MaxColumns)
        layout.ColumnCount = r.Columns;
    if (r.Rows > 0 && r.Rows <= SystemLayout::MaxRows)
        layout.RowCount = r.Rows;
    layout.VerticalMode = r.Vertical;
    for (int row = 0; row < layout.RowCount; ++row) {
        for (int column = 0; column < layout.ColumnCount; ++column) {
            const int e = row * layout.ColumnCount + column;
            if (e >= ConfigurationRecord::Entries)
                continue;
            DisplaySlot& s = layout.slot(column, row);
            // Any dimension other than 2 becomes 1, and a line number of 41 or more becomes -1.
            s.Dim = r.SlotDim[e] == 2 ? 2 : 1;
            for (int c = 0; c < ConfigurationRecord::Corners; ++c)
                s.CellLine[c] = r.SlotLine[c][e] < 41 ? r.SlotLine[c][e] : -1;
            s.CronoMark[0] = r.SlotCrono[e] ? 1 : 0;
            s.CronoHeight = r.SlotHeight[e];
            layout.CronoMode = r.CronoMode;
        }
    }
    for (int k = 0; k < 3; ++k)
        layout.BrightnessLevel[k] = r.Brightness[k];
    // Values from the sign pass the same checks as values from a file.
    layout.sanitise();
}

ConfigurationExchange::ConfigurationExchange(device::OperationGuard& guard, SystemLayout& layout,
                                             device::WindowState& state, device::Prompter& prompter,
                                             const TGlobal& global)
    : guard_(guard), layout_(layout), state_(state), prompter_(prompter), global_(global)
{
    // The default check needs all three firmware files at the paths in global; the member can be
    // replaced, and readOrOfferUpgrade treats an unset one as files missing.
    firmwareFilesPresent = [this] {
        const TGlobal::TPercorsi& p = global_.Percorsi;
        return QFileInfo::exists(p.Power.Path) && QFileInfo::exists(p.Cpu.Path) &&
               QFileInfo::exists(p.Gmx.Path);
    };
}

ConfigurationExchange::ReadResult ConfigurationExchange::LeggiConfigurazione()
{
    bool upgrade = false;
    const ReadResult result = readOrOfferUpgrade(upgrade);
    // With ForceOnline the state goes online even after NotAnswering or an offered upgrade; only a
    // refused or failed link leaves it as it was.
    if (state_.ForceOnline && result != ReadResult::Refused && result != ReadResult::LinkFailed)
        state_.Online = true;
    // The update is an operation of its own: it starts once this one has ended.
    if (upgrade && startSystemUpdate)
        startSystemUpdate();
    return result;
}

ConfigurationExchange::ReadResult ConfigurationExchange::readOrOfferUpgrade(bool& upgrade)
{
    device::DisplayOperation op(guard_, {ConfigurationAddress, ConfigurationTimeOut, 2});
    // A refused operation shows nothing; a link that did not open is reported with the operation's
    // own failure text.
    if (op.refused())
        return ReadResult::Refused;
    if (!op.opened()) {
        prompter_.message(op.failureText());
        return ReadResult::LinkFailed;
    }
    device::TSA& sa = op.engine();
    const QString identity = sa.Identify();
    const double version = device::ParseVersion(identity);
    const bool filesPresent = firmwareFilesPresent ? firmwareFilesPresent() : false;
    ReadResult result = ReadResult::Read;
    // Compared at the precision the delivered version is kept in, so that 1.09 is not older than 1.09.
    if (version > 0 && static_cast<float>(version) < global_.Percorsi.Power.Version) {
        result = ReadResult::UpgradeOffered;
        if (prompter_.question(QStringLiteral("Graphic display has not been updated. Upgrade system?")) ==
            device::Prompter::Answer::Yes) {
            if (!filesPresent)
                prompter_.message(QStringLiteral(
                    "There are some missing files. It's not possible to upgrade graphic display."));
            else
                upgrade = true;
        }
    } else {
        ConfigurationRecord read;
        // An empty identity counts as no answer without asking for the configuration.
        if (!identity.isEmpty() && sa.ReadConfiguration(read)) {
            // The layout is compared before the record is applied, so LayoutModified marks that
            // the sign's configuration differed from the one held; applying first would make the
            // two always match.
            if (device::ConfigurationsDiffer(BuildConfigurationRecord(layout_), read))
                layout_.LayoutModified = true;
            ApplyConfigurationRecord(read, layout_);
            state_.Online = true;
        } else {
            prompter_.message(NotAnswering);
            result = ReadResult::NotAnswering;
        }
    }
    return result;
}

ConfigurationExchange::SendResult ConfigurationExchange::InviaConfigurazione()
{
    // Both layout checks run before any link is opened, so a layout that fails them never reaches
    // the guard; repeated lines are reported first when both apply.
    if (layout_.HasRepeatedLines()) {
        prompter_.message(
            QStringLiteral("Some lines are repeated. It's not possible to send configuration."));
        return SendResult::RepeatedLines;
    }
    if (layout_.HasUndefinedLines()) {
        prompter_.message(
            QStringLiteral("Some lines are not defined. It's not possible to send configuration."));
        return SendResult::UndefinedLines;
    }
    device::DisplayOperation op(guard_, {ConfigurationAddress, ConfigurationTimeOut, 2});
    if (op.refused())
        return SendResult::Refused;
    if (!op.opened()) {
        prompter_.message(op.failureText());
        return SendResult::LinkFailed;
    }
    if (!op.engine().SendConfiguration(BuildConfigurationRecord(layout_))) {
        prompter_.message(NotAnswering);
        return SendResult::NotAnswering;
    }
    // After a successful send the program list is marked as not read.
    state_.ProgramListRead = false;
    state_.Online = true;
    return SendResult::Sent;
}

} // namespace lumetra::config
