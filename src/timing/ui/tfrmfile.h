#pragma once

#include "devicefwd.h"
#include "ledfontfwd.h"
#include "namesbuild.h"
#include "namessettings.h"

#include <QDateTime>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace lumetra::timing {

// "File setup": which spreadsheet the competitors' names come from and how its columns are read,
// with the list they give shown as it will be sent, rebuilt on every change, and whatever the
// display could not show listed under it.
class TFrmFile : public QDialog {
    Q_OBJECT
public:
    TFrmFile(device::Prompter& prompter, const ledfont::LedFont& font, QWidget* parent = nullptr);

    // The settings shown; also the ones Cancel goes back to.
    void setSettings(const NamesSettings& settings);
    NamesSettings settings() const;
    // The settings kept by the last "Save" or "Load".
    NamesSettings keptSettings() const { return kept_; }

    // Fills SGFile from the spreadsheet with the current settings.
    void BuildNamesList();
    const NamesBuild& build() const { return build_; }
    // The 16-byte records of the list shown.
    QByteArray BuildNamesImage() const { return build_.image; }

    // "Save" (Enter): keeps the settings and closes.
    void GBOkClick();
    // "Cancel" (Escape): closes; the settings kept by the last "Save" or "Load" stand.
    void GBAnnullaClick();
    // "Load": the spreadsheet becomes the names file to send; "Select file to send" when it does
    // not exist.
    void GBLoadClick();
    // Whether the dialog was closed by "Load".
    bool loaded() const { return loaded_; }

    // Chooses the spreadsheet through the open dialog.
    void browse();

private:
    void showBuild();
    void keep();

    device::Prompter& prompter_;
    const ledfont::LedFont& font_;
    NamesSettings kept_;
    NamesBuild build_;
    bool loaded_ = false;
    bool filling_ = false;
    // The sheet last read, reused while the file is unchanged.
    QString sheetPath_;
    QDateTime sheetTime_;
    NamesBuild sheetRead_;

    QLineEdit* file_;
    QComboBox* number_;
    QComboBox* name_;
    QComboBox* lastName_;
    QSpinBox* from_;
    QSpinBox* to_;
    QCheckBox* nameFirst_;
    QComboBox* alignment_;
    QTableWidget* grid_;
    QLabel* summary_;
    QLabel* warnings_;
};

} // namespace lumetra::timing
