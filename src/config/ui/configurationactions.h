#pragma once

#include "configurationexchange.h"
#include "devicefwd.h"
#include "windowpage.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;

namespace lumetra::config {

struct AppSettings;
class SystemLayout;
class TGlobal;

// The window's configuration actions: a new layout, opening and saving ".vis" files, reading the
// layout from the sign and sending it, and the layout's part of the closing question.
class ConfigurationActions : public QObject {
    Q_OBJECT
public:
    ConfigurationActions(SystemLayout& layout, device::WindowState& state, device::OperationGuard& guard,
                         device::Prompter& prompter, const TGlobal& global, const AppSettings& settings,
                         QObject* parent = nullptr);

    ConfigurationExchange& exchange() { return exchange_; }
    // Asked before "New" drops the layout and the pages' work: true to go on. The window asks the
    // questions of its closing sequence.
    std::function<bool()> confirmNew;
    QString currentConfigFile() const { return currentConfigFile_; }

    QAction* newAction() const { return newAction_; }
    QAction* openAction() const { return openAction_; }
    QAction* saveAction() const { return saveAction_; }
    QAction* saveAsAction() const { return saveAsAction_; }
    QAction* readAction() const { return readAction_; }
    QAction* sendAction() const { return sendAction_; }

    void newConfiguration();
    void openConfiguration();
    void saveConfiguration();
    // Save As; false when cancelled or failed.
    bool saveConfigurationAs();
    void LeggiConfigurazioneExecute();
    void InviaConfigurazioneExecute();
    // Loads a ".vis" file as the current configuration; the program goes offline.
    void loadSystemFile(const QString& path);

    // While busy, nothing may start an operation or replace the layout under one.
    void applyDeviceState(bool busy);
    // The closing question about an unsaved layout; false when the closing is cancelled.
    bool confirmClose();

signals:
    // The layout changed under the pages.
    void layoutChanged(widgets::LayoutChange change);
    // A read or send has ended, whatever its outcome.
    void exchanged();

private:
    QString configFolder() const;

    SystemLayout& layout_;
    device::WindowState& state_;
    device::Prompter& prompter_;
    const TGlobal& global_;
    const AppSettings& settings_;
    ConfigurationExchange exchange_;
    QString currentConfigFile_;
    QAction* newAction_;
    QAction* openAction_;
    QAction* saveAction_;
    QAction* saveAsAction_;
    QAction* readAction_;
    QAction* sendAction_;
};

} // namespace lumetra::config
