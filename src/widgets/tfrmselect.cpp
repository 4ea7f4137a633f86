/*
 * Builds and runs a modal file dialog. The caller fills its public settings, and FormShow loads
 * them into the controls each time the dialog shows. Tree, list, type box and button handlers then
 * keep Folder and the typed name current. GBApriClick checks the choice against the disk and calls
 * confirm, which sets FileName, Result and, for opening, Files. done stops the 100 ms timer and
 * resets Kind, MultiSelect and Title. Language, Filter, FilterIndex, Folder and FileName carry
 * over to the next showing.
 */
#include "tfrmselect.h"

#include "prompter.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>

namespace lumetra::widgets {

namespace {

// Each text of the dialog in Italian (language 0) and in English (any other language).
struct Text {
    const char* italian;
    const char* english;
};

constexpr Text FolderLabel{"Cerca in", "Directory"};
constexpr Text NameLabel{"Nome file", "File Name"};
constexpr Text TypeLabel{"Tipo", "Type"};
constexpr Text CancelButton{"Annulla", "Cancel"};
constexpr Text OpenCaption{"Apri file", "Open file"};
constexpr Text OpenButton{"Apri", "Open"};
constexpr Text SaveCaption{"Salva file", "Save file"};
constexpr Text SaveButton{"Salva", "Save"};
constexpr Text OverwriteQuestion{"Sovrascrivere il file selezionato?", "Overwrite existing file?"};
constexpr Text MissingFile{"Il file non esiste", "The file doesn't exist"};

QString say(const Text& text, int language)
{
    // Language 0 picks the Italian text and any other value picks English; both are read as
    // Latin-1.
    return QString::fromLatin1(language == 0 ? text.italian : text.english);
}

} // namespace

TFrmSelect::TFrmSelect(device::Prompter& prompter, QWidget* parent) : QDialog(parent), prompter_(prompter)
{
    setObjectName(QStringLiteral("TFrmSelect"));
    setWindowTitle(QStringLiteral("File"));

    folders_ = new QFileSystemModel(this);
    // Only folders and drives are listed in the tree, so choosing a node always names a folder.
    // Files appear in the list instead.
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setRootPath(QDir::rootPath());
    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("LBDir"));
    tree_->setModel(folders_);
    for (int column = 1; column < folders_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->header()->hide();
    folderLabel_ = new QLabel(this);
    folderLabel_->setObjectName(QStringLiteral("GLLan"));
    folderLabel_->setBuddy(tree_);

    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("LBFiles"));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("EdtNomeFile"));
    nameLabel_ = new QLabel(this);
    nameLabel_->setObjectName(QStringLiteral("GLNomeFile"));
    nameLabel_->setBuddy(name_);
    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("CBTipo"));
    typeLabel_ = new QLabel(this);
    typeLabel_->setObjectName(QStringLiteral("GLTipo"));
    typeLabel_->setBuddy(type_);
    open_ = new QPushButton(this);
    open_->setObjectName(QStringLiteral("GBApri"));
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("GBAnnulla"));
    applyTexts();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(open_);
    buttons->addWidget(cancel_);
    auto* grid = new QGridLayout(this);
    grid->addWidget(nameLabel_, 0, 0);
    grid->addWidget(name_, 1, 0);
    grid->addWidget(files_, 2, 0);
    grid->addWidget(folderLabel_, 0, 1);
    grid->addWidget(tree_, 1, 1, 2, 1);
    grid->addWidget(typeLabel_, 3, 0);
    grid->addWidget(type_, 4, 0);
    grid->addLayout(buttons, 4, 1);
    grid->setRowStretch(2, 1);
    resize(620, 420);

    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // The tree's current index is set by FormShow while loading_ is true; this guard
                // keeps that start position from counting as the operator's choice.
                if (!loading_ && current.isValid()) {
                    followStart_ = false;
                    folderChosen(folders_->filePath(current));
                }
            });
    // The folders load and sort in the background: until the operator picks a folder, the start
    // folder is kept in view as its parents fill in.
    const auto keepInView = [this] {
        // The scroll waits for the event loop so that it runs after the model has finished
        // inserting or sorting. Otherwise the index could still sit in an unsorted place.
        if (followStart_)
            QTimer::singleShot(0, this, [this] {
                tree_->scrollTo(tree_->currentIndex(), QAbstractItemView::PositionAtCenter);
            });
    };
    connect(folders_, &QAbstractItemModel::rowsInserted, this, keepInView);
    connect(folders_, &QAbstractItemModel::layoutChanged, this, keepInView);
    connect(files_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { name_->setText(item->text()); });
    connect(files_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        name_->setText(item->text());
        GBApriClick();
    });
    connect(type_, &QComboBox::currentIndexChanged, this, &TFrmSelect::CBTipoClick);
    connect(open_, &QPushButton::clicked, this, &TFrmSelect::GBApriClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Timer1Timer runs every 100 ms while the dialog shows, keeping the button and the type box
    // enabled to match the name field and the filter.
    timer1_.setInterval(100);
    connect(&timer1_, &QTimer::timeout, this, &TFrmSelect::Timer1Timer);
}

void TFrmSelect::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TFrmSelect::FormShow()
{
    Result = false;
    Files.clear();
    // While loading_ is true, refilling the type box and setting the tree's index trigger neither
    // CBTipoClick nor folderChosen. refreshFiles is then called once, directly.
    loading_ = true;
    type_->clear();
    filter_ = FileFilter(Filter);
    filter_.select(FilterIndex);
    type_->addItems(filter_.items());
    type_->setCurrentIndex(filter_.selected());

    // A missing or non-folder start falls back to the home folder. cleanPath gives the form that
    // folders_->index looks up.
    if (Folder.isEmpty() || !QFileInfo(Folder).isDir())
        Folder = QDir::homePath();
    Folder = QDir::cleanPath(Folder);
    const QModelIndex at = folders_->index(Folder);
    tree_->setCurrentIndex(at);
    tree_->expand(at);
    tree_->scrollTo(at, QAbstractItemView::PositionAtCenter);
    followStart_ = true;
    loading_ = false;
    refreshFiles();
    name_->setText(FileName);
    timer1_.start();

    // applyTexts runs after the settings are read so that the labels follow Language. It also sets
    // the folder label back to its caption after any earlier folder choice.
    applyTexts();
    const bool save = Kind == SaveKind;
    setWindowTitle(say(save ? SaveCaption : OpenCaption, Language));
    open_->setText(say(save ? SaveButton : OpenButton, Language));
    // Several files can be selected only when opening; a save dialog always takes one name.
    files_->setSelectionMode(!save && MultiSelect ? QAbstractItemView::ExtendedSelection
                                                  : QAbstractItemView::SingleSelection);
    if (!Title.isEmpty())
        setWindowTitle(Title);
    // Called once here so the button and type box are right before the first timer tick.
    Timer1Timer();
    name_->setFocus();
}

void TFrmSelect::applyTexts()
{
    folderLabel_->setText(say(FolderLabel, Language));
    nameLabel_->setText(say(NameLabel, Language));
    typeLabel_->setText(say(TypeLabel, Language));
    cancel_->setText(say(CancelButton, Language));
}

void TFrmSelect::CBTipoClick()
{
    if (loading_)
        return;
    filter_.select(type_->currentIndex());
    refreshFiles();
}

void TFrmSelect::folderChosen(const QString& folder)
{
    Folder = folder;
    folderLabel_->setText(folder);
    refreshFiles();
}

void TFrmSelect::refreshFiles()
{
    files_->clear();
    files_->addItems(QDir(Folder).entryList(filter_.patterns(), QDir::Files, QDir::Name | QDir::IgnoreCase));
}

QString TFrmSelect::typedPath() const
{
    return FileFilter::fullPath(Folder, name_->text(), filter_.extension());
}

void TFrmSelect::GBApriClick()
{
    const QString path = typedPath();
    if (Kind == SaveKind) {
        // A save needs a non-empty path. An existing file is overwritten only after a Yes; any
        // other answer leaves the dialog open.
        if (!path.isEmpty() &&
            (!QFileInfo::exists(path) ||
             prompter_.warning(say(OverwriteQuestion, Language)) == device::Prompter::Answer::Yes))
            confirm(path);
        return;
    }
    // Several files chosen in the list are taken as they are, in the list's order.
    QStringList selected;
    for (int row = 0; row < files_->count(); ++row)
        if (files_->item(row)->isSelected())
            selected.append(QDir(Folder).filePath(files_->item(row)->text()));
    if (selected.size() >= 2) {
        Files = selected;
        confirm(path.isEmpty() ? selected.first() : path);
    } else if (path.isEmpty()) {
        return;
    } else if (QFileInfo::exists(path)) {
        // Files was cleared in FormShow, so a single open gives exactly one entry.
        Files.append(path);
        confirm(path);
    } else {
        prompter_.message(say(MissingFile, Language));
    }
}

void TFrmSelect::confirm(const QString& path)
{
    FileName = path;
    Result = true;
    accept();
}

void TFrmSelect::Timer1Timer()
{
    open_->setEnabled(!name_->text().trimmed().isEmpty());
    type_->setEnabled(type_->count() >= 2);
}

void TFrmSelect::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter go to GBApriClick instead of the dialog's default handling, so the dialog
    // closes only when confirm accepts it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        GBApriClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmSelect::done(int result)
{
    timer1_.stop();
    followStart_ = false;
    // Result is set true only in confirm, which accepts; any other ending clears it.
    if (result != QDialog::Accepted)
        Result = false;
    // The next caller starts from an open dialog of one file with the kind's own caption.
    Kind = 0;
    MultiSelect = false;
    Title.clear();
    QDialog::done(result);
}

} // namespace lumetra::widgets
