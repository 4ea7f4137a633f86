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
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

namespace lumetra::widgets {

namespace {

struct Texts {
    const char* folder;
    const char* name;
    const char* type;
    const char* cancel;
    const char* openCaption;
    const char* openButton;
    const char* saveCaption;
    const char* saveButton;
    const char* overwrite;
    const char* missing;
};

constexpr Texts Italian{"Cerca in",   "Nome file",  "Tipo",  "Annulla", "Apri file", "Apri",
                        "Salva file", "Salva",      "Sovrascrivere il file selezionato?", "Il file non esiste"};
constexpr Texts English{"Directory",  "File Name",  "Type",  "Cancel",  "Open file", "Open",
                        "Save file",  "Save",       "Overwrite existing file?",           "The file doesn't exist"};

const Texts& TextsFor(int language)
{
    return language == 0 ? Italian : English;
}

} // namespace

TFrmSelect::TFrmSelect(config::Prompter& prompter, QWidget* parent) : QDialog(parent), prompter_(prompter)
{
    setObjectName(QStringLiteral("TFrmSelect"));
    setWindowTitle(QStringLiteral("File"));
    askOverwrite = [this](const QString& caption, const QString& text) {
        QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No, this);
        return box.exec() == QMessageBox::Yes;
    };

    folders_ = new QFileSystemModel(this);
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
    open_->setAutoDefault(false);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("GBAnnulla"));
    cancel_->setAutoDefault(false);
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

    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!loading_ && current.isValid())
            folderChosen(folders_->filePath(current));
    });
    connect(files_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { name_->setText(item->text()); });
    connect(files_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        name_->setText(item->text());
        GBApriClick();
    });
    connect(type_, &QComboBox::currentIndexChanged, this, &TFrmSelect::CBTipoClick);
    connect(open_, &QPushButton::clicked, this, &TFrmSelect::GBApriClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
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
    loading_ = true;
    type_->clear();
    filter_ = FileFilter(Filter);
    filter_.select(FilterIndex);
    type_->addItems(filter_.items());
    type_->setCurrentIndex(filter_.selected());

    if (Folder.isEmpty() || !QFileInfo(Folder).isDir())
        Folder = QDir::homePath();
    Folder = QDir::cleanPath(Folder);
    const QModelIndex at = folders_->index(Folder);
    tree_->setCurrentIndex(at);
    tree_->expand(at);
    tree_->scrollTo(at);
    loading_ = false;
    refreshFiles();
    name_->setText(FileName);
    timer1_.start();

    applyTexts();
    const Texts& texts = TextsFor(Language);
    const bool save = Kind == SaveKind;
    setWindowTitle(QString::fromLatin1(save ? texts.saveCaption : texts.openCaption));
    open_->setText(QString::fromLatin1(save ? texts.saveButton : texts.openButton));
    files_->setSelectionMode(!save && MultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    if (!Title.isEmpty())
        setWindowTitle(Title);
    Timer1Timer();
    name_->setFocus();
}

void TFrmSelect::applyTexts()
{
    const Texts& texts = TextsFor(Language);
    folderLabel_->setText(QString::fromLatin1(texts.folder));
    nameLabel_->setText(QString::fromLatin1(texts.name));
    typeLabel_->setText(QString::fromLatin1(texts.type));
    cancel_->setText(QString::fromLatin1(texts.cancel));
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
    return FileFilter::FullPath(Folder, name_->text(), filter_.extension());
}

void TFrmSelect::GBApriClick()
{
    const Texts& texts = TextsFor(Language);
    const QString path = typedPath();
    if (Kind == SaveKind) {
        if (!path.isEmpty() && (!QFileInfo::exists(path) || askOverwrite(QStringLiteral("Warning"), QString::fromLatin1(texts.overwrite))))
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
        Files.append(path);
        confirm(path);
    } else {
        prompter_.message(QString::fromLatin1(texts.missing));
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
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        GBApriClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmSelect::done(int result)
{
    timer1_.stop();
    if (result != QDialog::Accepted)
        Result = false;
    // The next caller starts from an open dialog of one file with the kind's own caption.
    Kind = 0;
    MultiSelect = false;
    Title.clear();
    QDialog::done(result);
}

} // namespace lumetra::widgets
