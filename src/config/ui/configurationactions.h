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

    QAction* nuovo() const { return nuovo_; }
    QAction* apri() const { return apri_; }
    QAction* salva() const { return salva_; }
    QAction* salvaConNome() const { return salvaConNome_; }
    QAction* leggi() const { return leggi_; }
    QAction* invia() const { return invia_; }

    void NuovoExecute();
    void ApriExecute();
    void SalvaExecute();
    // Save As; false when cancelled or failed.
    bool SalvaConNomeExecute();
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
    QAction* nuovo_;
    QAction* apri_;
    QAction* salva_;
    QAction* salvaConNome_;
    QAction* leggi_;
    QAction* invia_;
};

} // namespace lumetra::config
