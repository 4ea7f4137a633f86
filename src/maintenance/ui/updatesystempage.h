#pragma once

#include "configfwd.h"
#include "simpleidentification.h"
#include "systemupdate.h"
#include "updateview.h"
#include "waitcursor.h"
#include "whilebusy.h"
#include "windowpage.h"

#include <QColor>

#include <optional>

class QAction;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace lumetra::maintenance {

// The page "Update System", shown once an upgrade is asked for: the system search with its
// progress and the three-line report of the lowest firmware of each kind; the check of the versions
// against the firmware files; and the supervised update of the whole installation with the units
// being written, the progress of the kind and of the attempt, the time left, a Stop button, and the
// verdict in the page's caption.
class UpdateSystemPage : public widgets::WindowPage, private UpdateView {
    Q_OBJECT
public:
    UpdateSystemPage(device::OperationGuard& guard, device::Clock& clock, device::Prompter& prompter,
                     config::TGlobal& global, QWidget* parent = nullptr);

    QString report() const;
    QString reportLine() const;
    const SimpleIdentification& identification() const { return identification_; }
    const SystemUpdate& systemUpdate() const { return update_; }
    // The identify requests' reply time-out (the service page changes it).
    void setIdTimeOut(int ms)
    {
        identification_.setIdTimeOut(ms);
        update_.setIdTimeOut(ms);
    }
    // Shows the page from now on.
    void reveal();

    // "Identify": search, report, and the kinds out of date.
    void IdentificaSimpleExecute();
    // "Check graphic display", "Restore system".
    void ControllaSistemaExecute();
    void UpdateTuttoExecute();
    // The update the configuration read starts when the sign's firmware is old.
    void UpdateSystem();
    // "Stop": asks "Stop updating?" and lets the run end at its next check point.
    void GBStopUpdateClick();

    // --- Its share of the window
    QString caption() const override { return caption_; }
    QColor captionColor() const override { return captionColor_; }
    bool shown(const widgets::PageState&) const override { return revealed_; }
    void applyDeviceState(const widgets::PageState& state) override;
    void tick(const widgets::PageState& state) override;
    // "System": "Check graphic display" and "Restore system", which show the page when hidden.
    QList<widgets::PageMenu> menus() override;

signals:
    // An update brought every unit to the files' versions: the window reads the sign's layout again.
    void signUpdated();

private:
    void afterUpdate();
    void stopUpdate();
    // What the search and the update show while they run.
    void setUnitText(const QString& text) override;
    void setUnitProgress(int percent) override;
    void setDisplayText(const QString& text) override;
    void setDisplayProgress(int percent) override;
    void setReport(const QStringList& lines) override;
    void setSearching(bool searching) override;
    void refresh() override;
    void showPage() override;
    void setRunning(bool running) override;
    void setReportLine(const QString& line) override;
    void setUpdateStatus(const UpdateStatus& status) override;
    void setVerdict(UpdateVerdict verdict) override;
    void setVerdictDetail(const QString& detail) override;

    void setCaption(const QString& caption, const QColor& color);
    void showTimeLeft();

    device::Clock& clock_;
    device::Prompter& prompter_;
    config::TGlobal& global_;
    SimpleIdentification identification_;
    SystemUpdate update_;
    QPushButton* identify_;
    QPushButton* check_;
    QPushButton* restore_;
    QPushButton* stop_;
    QPlainTextEdit* report_;
    QLabel* unitText_;
    QLabel* displayText_;
    QProgressBar* unitProgress_;
    QProgressBar* displayProgress_;
    QProgressBar* indicator_;
    QLabel* reportLine_;
    QLabel* detail_;
    QLabel* writing_;
    QProgressBar* kindProgress_;
    QProgressBar* allProgress_;
    QLabel* timeLeft_;
    QList<QAction*> actions_;
    QAction* restoreAction_ = nullptr;
    bool stopAsked_ = false; // "Stop updating?" is open
    widgets::IdleControls idle_;
    QString caption_ = QStringLiteral("Update System");
    QColor captionColor_;
    bool revealed_ = false;
    qint64 timeLeftUntil_ = -1; // when the estimate says the attempt ends; -1: none
    std::optional<widgets::WaitCursor> waitCursor_;
};

} // namespace lumetra::maintenance
