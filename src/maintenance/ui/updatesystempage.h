#pragma once

#include "searchview.h"
#include "simpleidentification.h"
#include "windowpage.h"

#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace lumetra::maintenance {

// The page "Update System", shown once an upgrade is asked for: the system search with its
// progress, the three-line report of the lowest firmware of each kind, and the check of the
// versions found against the firmware files.
class UpdateSystemPage : public widgets::WindowPage, private SearchView {
    Q_OBJECT
public:
    UpdateSystemPage(device::OperationGuard& guard, config::Prompter& prompter, QWidget* parent = nullptr);

    // The versions of the newest firmware files, looked for at each check.
    std::function<FileVersions()> firmwareVersions = [] { return FileVersions{}; };

    QString Report() const;
    const SimpleIdentification& identification() const { return identification_; }
    // Shows the page from now on.
    void reveal();

    // The simple identification: search, report, and the kinds out of date.
    void IdentificaSimpleExecute();

    // --- Its share of the window
    QString caption() const override { return QStringLiteral("Update System"); }
    bool shown(const widgets::PageState&) const override { return revealed_; }
    void applyDeviceState(const widgets::PageState& state) override;

private:
    // What the search shows while it runs.
    void setUnitText(const QString& text) override;
    void setUnitProgress(int percent) override;
    void setDisplayText(const QString& text) override;
    void setDisplayProgress(int percent) override;
    void setReport(const QStringList& lines) override;
    void setSearching(bool searching) override;

    SimpleIdentification identification_;
    QPushButton* identify_;
    QPlainTextEdit* report_;
    QLabel* unitText_;
    QLabel* displayText_;
    QProgressBar* unitProgress_;
    QProgressBar* displayProgress_;
    QProgressBar* indicator_;
    bool revealed_ = false;
};

} // namespace lumetra::maintenance
