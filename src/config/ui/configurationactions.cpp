/*
 * Builds the configuration QActions, connects each to a member, and performs their work on the
 * shared layout, window state and current file name. File operations go through VisFile and report
 * failures through the prompter. Reads and sends are handed to the owned ConfigurationExchange,
 * and the layoutChanged and exchanged signals tell the pages afterwards. currentConfigFile_
 * decides whether Save writes in place or asks for a name, and LayoutModified, cleared after each
 * successful save or load, decides whether closing asks anything.
 */
#include "configurationactions.h"

#include "appsettings.h"
#include "newaction.h"
#include "prompter.h"
#include "systemlayout.h"
#include "tglobal.h"
#include "visfile.h"
#include "whilebusy.h"
#include "windowstate.h"

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>

namespace lumetra::config {

namespace {

const QString VisFilter = QStringLiteral("File conf (*.vis);;File xls (*.xls);;File txt (*.txt)");

} // namespace

ConfigurationActions::ConfigurationActions(SystemLayout& layout, device::WindowState& state,
                                           device::OperationGuard& guard, device::Prompter& prompter,
                                           const TGlobal& global, const AppSettings& settings,
                                           QObject* parent)
    : QObject(parent), layout_(layout), state_(state), prompter_(prompter), global_(global),
      settings_(settings), exchange_(guard, layout, state, prompter, global)
{
    const auto action = [this](const QString& text, const char* name, auto slot,
                               const QKeySequence& keys = {}) {
        // Each action gets its object name and shortcut from newAction, and its triggered signal
        // is connected to the given member or lambda.
        QAction* a = widgets::newAction(this, text, name, keys);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    newAction_ =
        action(QStringLiteral("New"), "Nuovo", &ConfigurationActions::newConfiguration, QKeySequence::New);
    openAction_ =
        action(QStringLiteral("Open"), "Apri", &ConfigurationActions::openConfiguration, QKeySequence::Open);
    saveAction_ =
        action(QStringLiteral("Save"), "Salva", &ConfigurationActions::saveConfiguration, QKeySequence::Save);
    saveAsAction_ = action(QStringLiteral("Save As"), "SalvaConNome", [this] { saveConfigurationAs(); });
    readAction_ = action(QStringLiteral("Read configuration"), "LeggiConfigurazione",
                         &ConfigurationActions::LeggiConfigurazioneExecute);
    sendAction_ = action(QStringLiteral("Send configuration"), "InviaConfigurazione",
                         &ConfigurationActions::InviaConfigurazioneExecute);
    // Save As and a Save that asks for a name open a dialog, which would hold the exchange still.
    widgets::declareWhileBusy({newAction_, openAction_, saveAction_, saveAsAction_, readAction_, sendAction_},
                              widgets::WhileBusy::Disabled);
}

void ConfigurationActions::applyDeviceState(bool busy)
{
    for (QAction* a : {newAction_, openAction_, saveAction_, saveAsAction_, readAction_, sendAction_})
        a->setEnabled(!busy);
}

QString ConfigurationActions::configFolder() const
{
    // A startup file named in the settings takes precedence over the file last opened or saved;
    // with neither, the dialogs open in the data folder.
    const QString start =
        settings_.StartupConfigFile.isEmpty() ? currentConfigFile_ : settings_.StartupConfigFile;
    return start.isEmpty() ? global_.DataFolder : QFileInfo(start).absolutePath();
}

void ConfigurationActions::loadSystemFile(const QString& path)
{
    QString error;
    QStringList problems;
    // On failure, the current file name, the modified flag and the online state stay as they were.
    if (!VisFile::load(path, layout_, &error, &problems)) {
        prompter_.message(error);
        return;
    }
    currentConfigFile_ = path;
    layout_.LayoutModified = false;
    state_.Online = false;
    emit layoutChanged(widgets::LayoutChange::Replaced);
    // The phrases from sanitise are reported only after the layout has been taken over.
    if (!problems.isEmpty())
        prompter_.message(incompleteFileMessage(path, problems) +
                          QStringLiteral(": they were replaced by their defaults."));
}

void ConfigurationActions::newConfiguration()
{
    // confirmNew is optional; when it is unset, New goes ahead without asking.
    if (confirmNew && !confirmNew())
        return;
    layout_.ResetLayout();
    // ResetLayout leaves the counts alone, so the 2 by 2 default is set here, and the layout is
    // marked modified so that closing asks about saving it.
    layout_.RowCount = 2;
    layout_.ColumnCount = 2;
    layout_.LayoutModified = true;
    // A new layout has no file yet: Save must ask for one, not overwrite the last one opened.
    currentConfigFile_.clear();
    state_.Online = false;
    emit layoutChanged(widgets::LayoutChange::Renewed);
}

void ConfigurationActions::openConfiguration()
{
    const QString path = prompter_.openFileName(configFolder(), VisFilter);
    if (!path.isEmpty())
        loadSystemFile(path);
}

void ConfigurationActions::saveConfiguration()
{
    // Repeated lines only prompt a question; any answer other than Yes cancels the save.
    if (layout_.HasRepeatedLines() &&
        prompter_.question(QStringLiteral("Save configuration?")) != device::Prompter::Answer::Yes)
        return;
    if (currentConfigFile_.isEmpty()) {
        saveConfigurationAs();
        return;
    }
    QString error;
    if (!VisFile::save(currentConfigFile_, layout_, &error)) {
        prompter_.message(error);
        return;
    }
    layout_.LayoutModified = false;
}

bool ConfigurationActions::saveConfigurationAs()
{
    QString path = prompter_.saveFileName(configFolder(), VisFilter);
    if (path.isEmpty())
        return false;
    // A name without a suffix gets ".vis" whatever filter was chosen; a name with any other suffix
    // keeps it.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".vis");
    QString error;
    if (!VisFile::save(path, layout_, &error)) {
        prompter_.message(error);
        return false;
    }
    // The current file changes only after a successful write.
    currentConfigFile_ = path;
    layout_.LayoutModified = false;
    return true;
}

void ConfigurationActions::LeggiConfigurazioneExecute()
{
    // Only a finished read replaced the layout; exchanged is emitted for every outcome, Refused
    // included.
    if (exchange_.LeggiConfigurazione() == ConfigurationExchange::ReadResult::Read)
        emit layoutChanged(widgets::LayoutChange::Replaced);
    emit exchanged();
}

void ConfigurationActions::InviaConfigurazioneExecute()
{
    // The send result is not used here; the pages hear of it through exchanged.
    exchange_.InviaConfigurazione();
    emit exchanged();
}

bool ConfigurationActions::confirmClose()
{
    // An unmodified layout lets the window close without a question.
    if (!layout_.LayoutModified)
        return true;
    switch (
        prompter_.question(QStringLiteral("Configuration has been modified.\r\nSave configuration?"), true)) {
    case device::Prompter::Answer::Cancel:
        return false;
    case device::Prompter::Answer::No:
        return true;
    case device::Prompter::Answer::Yes:
        break;
    }
    // Yes with no file name falls back to Save As, whose cancel also cancels the closing. Unlike
    // saveConfiguration, this path does not ask about repeated lines.
    if (currentConfigFile_.isEmpty())
        return saveConfigurationAs();
    QString error;
    if (!VisFile::save(currentConfigFile_, layout_, &error)) {
        prompter_.message(error);
        return false;
    }
    layout_.LayoutModified = false;
    return true;
}

} // namespace lumetra::config
