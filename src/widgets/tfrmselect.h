#pragma once

#include "devicefwd.h"
#include "filefilter.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;

namespace lumetra::widgets {

// The program's own open and save dialog: a folder tree, the files of the chosen folder filtered by
// type, a name field and a type box, in Italian or English. The caller fills the settings, shows
// the dialog modally and reads Result, FileName and Files. Its message and its overwrite question go
// through the prompter.
class TFrmSelect : public QDialog {
    Q_OBJECT
public:
    static constexpr int SaveKind = 1;

    explicit TFrmSelect(device::Prompter& prompter, QWidget* parent = nullptr);

    // --- Settings, filled by the caller before the dialog shows
    bool Result = false;      // the operator confirmed
    bool MultiSelect = false; // several files may be chosen (open kind)
    int Kind = 0;             // SaveKind: a save dialog; anything else: an open dialog
    int Language = 1;         // 0: Italian texts; otherwise English
    QString Title;            // the caption, when not empty
    QString Filter;           // "Text File (*.txt)|Bmp File (*.bmp)|All file (*.txt;*.bmp)"
    int FilterIndex = 0;      // the type selected at start
    QString FileName;         // the name at start; the chosen full path on return
    QString Folder;           // the folder at start (home when missing); follows the folder tree
    QStringList Files;        // the chosen full paths on return (open kind)

    // Loads the controls from the settings; runs when the dialog shows.
    void FormShow();
    // The type box changed: its mask filters the list and its extension goes to typed names.
    void CBTipoClick();
    // Confirms the typed name or the selected files, as the kind wants.
    void GBApriClick();
    // The button needs a name; the type box needs a choice.
    void Timer1Timer();

    // The full path of the typed name, in the current folder with the current type's extension.
    QString typedPath() const;
    const FileFilter& fileFilter() const { return filter_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void folderChosen(const QString& folder);
    void refreshFiles();
    void confirm(const QString& path);
    void applyTexts();

    device::Prompter& prompter_;
    FileFilter filter_;
    bool loading_ = false;
    bool followStart_ = false; // the tree scrolls to the start folder as it loads

    QFileSystemModel* folders_;
    QLabel* folderLabel_;
    QTreeView* tree_;
    QListWidget* files_;
    QLabel* nameLabel_;
    QLineEdit* name_;
    QLabel* typeLabel_;
    QComboBox* type_;
    QPushButton* open_;
    QPushButton* cancel_;
    QTimer timer1_;
};

} // namespace lumetra::widgets
