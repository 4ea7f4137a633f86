/*
 * Runs the Image page: a list of the .bmp files in the current geometry's images folder beside an
 * ImageEditorPanel, with a toolbar of file, edit and send actions. Loading goes LoadImage,
 * readPictureFile, ToEditor and then showPicture, which sets the surface and remembers
 * currentFile_. Saving goes back through FromEditor in saveOver and then relists. Most edit, save
 * and unsaved-work checks call ApplyChanges first, so a floating selection or unfinished text is
 * put down before the picture is read. ListImages re-reads the folder and keeps files_, the
 * thumbnail cache and the list's rows in step, and the thumbnail delegate reads files_ by row.
 */
#include "imagepage.h"

#include "appsettings.h"
#include "bitmapfile.h"
#include "editorpicture.h"
#include "imageeditorpanel.h"
#include "namedfilelist.h"
#include "pagethumbnail.h"
#include "prompter.h"
#include "systemlayout.h"
#include "tcolortoolbar.h"
#include "tfrmimport.h"
#include "tgrafici.h"
#include "thumbnaildelegate.h"
#include "timageeditor.h"
#include "tstandarddrawer.h"
#include "uniquename.h"
#include "userfile.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumetra::graphics {

namespace {

const QSize ThumbnailSize(96, 32);
const QString BitmapFilter = QStringLiteral("Bitmap (*.bmp)");

QString absolutePath(const QString& path)
{
    // An empty path stays empty, so "no file" is never turned into the working directory.
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

} // namespace

ImagePage::ImagePage(const config::SystemLayout& layout, device::OperationGuard& guard,
                     device::Prompter& prompter, TGrafici& grafici, QWidget* parent)
    : WindowPage(parent), layout_(layout), guard_(guard), prompter_(prompter), grafici_(grafici),
      sender_(guard, prompter), panel_(new ImageEditorPanel(this)),
      list_(new widgets::NamedFileList(QStringLiteral("SGImmagini"), prompter, this)),
      thumbnails_(
          [this](const QFileInfo& file) { return pageThumbnail(file, listedDisplay_, ThumbnailSize); })
{
    setObjectName(QStringLiteral("TSImmagine"));
    TImageEditor* editor = imageEditor();
    // The surface draws lit LEDs with the left button and unlit ones with the right.
    panel_->colorToolbar()->addColor(QColor::fromRgb(UnlitColor));
    panel_->colorToolbar()->addColor(QColor::fromRgb(LitColor));
    // Right button draws the back colour (unlit), left draws the fore colour (lit).
    editor->SetBackColor(QColor::fromRgb(UnlitColor));
    editor->SetForeColor(QColor::fromRgb(LitColor));
    QFont font = editor->font();
    font.setPointSize(DefaultFontSize);
    editor->setFont(font);

    QTableWidget* table = list_->table();
    table->horizontalHeader()->hide();
    table->setIconSize(ThumbnailSize);
    table->setFixedWidth(ThumbnailSize.width() + 150);
    // Rows are 6 pixels taller than the thumbnails: 32 + 6 = 38.
    table->verticalHeader()->setDefaultSectionSize(ThumbnailSize.height() + 6);
    // Each row shows its picture small, read when the row is painted.
    table->setItemDelegateForColumn(
        0,
        new ThumbnailDelegate(
            [this](int row) { return row < files_.size() ? thumbnails_.thumbnail(files_[row]) : QImage(); },
            table));
    list_->shownFile = [this] { return currentFile_; };
    list_->unsaved = [this] {
        // A pasted picture not yet put down or a text still being typed is drawing too: loading
        // another picture would drop it unasked.
        imageEditor()->ApplyChanges();
        return imageEditor()->isModified();
    };
    // The list's "Save changes?" uses the page's own save, so a picture of no listed file is saved
    // as a new page.
    list_->save = [this] { return SalvaImmagineExecute(); };
    connect(list_, &widgets::NamedFileList::fileChosen, this, &ImagePage::LoadImage);
    // The Delete key follows the Delete button's enabled state, so it does nothing while the
    // button is disabled.
    connect(list_, &widgets::NamedFileList::deleteKeyPressed, this, [this] {
        if (delete_->isEnabled())
            EliminaImmagineExecute();
    });

    auto* middle = new QHBoxLayout;
    middle->addWidget(table);
    middle->addWidget(panel_, 1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(buildToolBar());
    column->addLayout(middle, 1);

    // Lists before choosing what to show: the first listed file if any, otherwise a blank picture
    // of the display's size.
    ListImages();
    if (!list_->paths().isEmpty())
        LoadImage(0);
    else
        showPicture(blankPicture(), {});
}

QToolBar* ImagePage::buildToolBar()
{
    auto* bar = new QToolBar(QStringLiteral("Image"), this);
    bar->setObjectName(QStringLiteral("TBImmagine"));
    // Adds a toolbar action with a slot and an object name.
    const auto add = [&](const QString& text, const char* name, auto slot) {
        QAction* action = bar->addAction(text, this, slot);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    newImage_ = add(QStringLiteral("New"), "NuovaImmagine", [this] { NuovaImmagineExecute(); });
    save_ = add(QStringLiteral("Save"), "SalvaImmagine", [this] { SalvaImmagineExecute(); });
    saveAs_ = add(QStringLiteral("Save as"), "SalvaImmagineCome", [this] { SalvaImmagineComeExecute(); });
    delete_ = add(QStringLiteral("Delete"), "EliminaImmagine", [this] { EliminaImmagineExecute(); });
    bar->addSeparator();
    clear_ = add(QStringLiteral("Clear"), "PulisciImmagine", [this] { PulisciImmagineExecute(); });
    reverse_ = add(QStringLiteral("Reverse"), "GBReverse", [this] { GBReverseClick(); });
    reverse_->setToolTip(QStringLiteral("Swap lit and unlit LEDs"));
    import_ = add(QStringLiteral("Import"), "ImportaImmagine", [this] { ImportaImmagineExecute(); });
    import_->setToolTip(QStringLiteral("Import a picture file"));
    bar->addSeparator();
    sendImage_ = add(QStringLiteral("Send image"), "InviaImmagine", [this] { InviaImmagineExecute(); });
    sendImage_->setToolTip(QStringLiteral("Send image in the box"));
    sendFile_ = add(QStringLiteral("Send file"), "InviaFileBmp", [this] { InviaFileBmpExecute(); });
    sendFile_->setToolTip(QStringLiteral("Send a monochrome bitmap file"));
    // Not put on the toolbar: it appears only in the Image menu from menus(). It is checked by
    // default until loadSettings changes it.
    loadReverse_ = new QAction(QStringLiteral("Reverse"), this);
    loadReverse_->setObjectName(QStringLiteral("LoadReverse"));
    loadReverse_->setCheckable(true);
    loadReverse_->setChecked(true);
    loadReverse_->setToolTip(QStringLiteral("Send bitmap files with lit and unlit swapped"));
    bar->addSeparator();
    QAction* fontButton = add(QStringLiteral("Font"), "GBFont", [this] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, imageEditor()->font(), this);
        if (!ok)
            return;
        imageEditor()->setFont(chosen);
        // Keeps the size combo in step when the chosen size is one of its entries. A size such as
        // 16 is not listed, so the combo stays on its old entry while the font keeps 16.
        const int at = fontSize_->findText(QString::number(chosen.pointSize()));
        if (at >= 0)
            fontSize_->setCurrentIndex(at);
    });
    fontButton->setToolTip(QStringLiteral("The font of the text tool"));
    fontSize_ = new QComboBox(bar);
    fontSize_->setObjectName(QStringLiteral("CBFont"));
    // Each item's data holds its size as an int, which the size handler reads and findData
    // matches.
    for (int size : {8, 10, 12, 14, 18, 20, 28, 32, 48})
        fontSize_->addItem(QString::number(size), size);
    fontSize_->setCurrentIndex(fontSize_->findData(DefaultFontSize));
    // Changes only the point size and keeps the family and style of the editor's current font.
    connect(fontSize_, &QComboBox::currentIndexChanged, this, [this] {
        QFont font = imageEditor()->font();
        font.setPointSize(fontSize_->currentData().toInt());
        imageEditor()->setFont(font);
    });
    bar->addWidget(fontSize_);
    // Files, dialogs and the sending setting wait for the running operation; the picture's own
    // edits do not touch what a send took.
    // The colour bar opens a colour dialog on a double click.
    idle_.add({newImage_, save_, saveAs_, delete_, import_, fontButton, loadReverse_, list_->table(),
               panel_->colorToolbar()});
    // Sending needs a connected display on top of being idle, so these two are registered
    // separately.
    idle_.addOnline({sendImage_, sendFile_});
    widgets::declareWhileBusy({clear_, reverse_, fontSize_}, widgets::WhileBusy::Safe);
    return bar;
}

TImageEditor* ImagePage::imageEditor() const
{
    return panel_->imageEditor();
}

QTableWidget* ImagePage::imageList() const
{
    return list_->table();
}

const QStringList& ImagePage::imagePaths() const
{
    return list_->paths();
}

QSize ImagePage::displaySize() const
{
    // Applies the current layout first so the size reflects the geometry in use now; the member is
    // a reference, which is why a const method can do this.
    grafici_.setGeometry(layout_);
    return {grafici_.displayWidth(), grafici_.displayHeight()};
}

QImage ImagePage::blankPicture() const
{
    // A picture of the display's size made from nothing; the same flags as a loaded file.
    return ToEditor({}, {}, displaySize(), true, false);
}

bool ImagePage::LoadReverse() const
{
    return loadReverse_->isChecked();
}

void ImagePage::ListImages()
{
    // No table signals are sent while rows are replaced and the current file's row is reselected.
    const QSignalBlocker quiet(list_->table());
    grafici_.setGeometry(layout_);
    folder_ = grafici_.ImagesFolder();
    // Thumbnails made for another display size are dropped, because each was drawn at
    // listedDisplay_.
    if (const QSize display = displaySize(); display != listedDisplay_) {
        thumbnails_.clear();
        listedDisplay_ = display;
    }
    // Sorted by name ignoring case; files_ rows match the list's paths one to one.
    files_ =
        QDir(folder_).entryInfoList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList paths;
    for (const QFileInfo& file : std::as_const(files_))
        paths.append(file.absoluteFilePath());
    // Drops cached thumbnails of files no longer in the folder.
    thumbnails_.keepOnly(paths);
    list_->setFiles(paths);
    list_->selectRow(list_->rowOf(currentFile_));
}

void ImagePage::showPicture(const QImage& picture, const QString& file)
{
    TImageEditor* editor = imageEditor();
    const int tool = editor->Tool();
    editor->SetImage(picture);
    // The tool in use survives a new picture; tool 0 (none) becomes the pencil.
    editor->SetTool(tool == 0 ? int(stPencil) : tool);
    currentFile_ = absolutePath(file);
    list_->selectRow(list_->rowOf(currentFile_));
    // Before the first show the fit is left to showEvent, when the surface has its real size.
    if (fitted_)
        editor->FitToClient();
}

void ImagePage::LoadImage(int row)
{
    const QStringList& paths = list_->paths();
    // A row out of range or a file gone from disk is ignored without a message.
    if (row < 0 || row >= paths.size() || !QFileInfo::exists(paths[row]))
        return;
    QImage bitmap;
    QString error;
    if (!readPictureFile(paths[row], bitmap, error)) {
        prompter_.message(error);
        // On a failed read the selection goes back to the file still shown, so the list does not
        // point at the one that failed.
        list_->selectRow(list_->rowOf(currentFile_));
        return;
    }
    // The current picture goes in with the bitmap so ToEditor can build the new surface from both.
    showPicture(ToEditor(bitmap, imageEditor()->GetImage(), displaySize(), true, false), paths[row]);
}

bool ImagePage::saveOver(const QString& path)
{
    TImageEditor* editor = imageEditor();
    // Puts down floating or typed work first, so it is part of what is written.
    editor->ApplyChanges();
    const QImage bitmap = FromEditor(editor->GetImage(), false);
    // A null result from FromEditor means the picture could not be turned into a bitmap; nothing
    // is written.
    if (bitmap.isNull()) {
        prompter_.message(QStringLiteral("Error"));
        return false;
    }
    QString written = path;
    if (written.isEmpty()) {
        // With no path the name is asked for; an empty result means the operator gave none and
        // nothing was saved.
        written = grafici_.SaveImageAs(bitmap, prompter_);
        if (written.isEmpty())
            return false;
    } else {
        QString error;
        if (!saveBitmapFile(bitmap, written, error)) {
            prompter_.message(error);
            return false;
        }
    }
    // Only a picture that reached its file stops counting as unsaved.
    editor->setModified(false);
    currentFile_ = absolutePath(written);
    // Relists so a newly named file shows up, and its row is selected through currentFile_.
    ListImages();
    return true;
}

bool ImagePage::SalvaImmagineExecute()
{
    // An empty list, or a picture of no listed file, becomes a new image page.
    return saveOver(list_->paths().isEmpty() ? QString() : currentFile_);
}

bool ImagePage::SalvaImmagineComeExecute()
{
    return saveOver({});
}

void ImagePage::NuovaImmagineExecute()
{
    // If the list reports changes not settled, nothing is created.
    if (!list_->settleChanges())
        return;
    const QImage blank = blankPicture();
    // The new page is written as a blank file before it is shown, so it is listed straight away.
    const QString path = grafici_.SaveImageAs(FromEditor(blank, false), prompter_);
    // Without a name the page stays as it was.
    if (path.isEmpty())
        return;
    currentFile_ = absolutePath(path);
    ListImages();
    // When the listing holds the new file it is loaded from disk like any other; otherwise the
    // blank picture is shown under its name.
    const int row = list_->rowOf(path);
    if (row >= 0)
        LoadImage(row);
    else
        showPicture(blank, path);
}

void ImagePage::EliminaImmagineExecute()
{
    const int row = list_->table()->currentRow();
    // Only a selected, listed row can be deleted.
    if (row < 0 || row >= list_->paths().size())
        return;
    if (prompter_.question(QStringLiteral("Delete image?")) != device::Prompter::Answer::Yes)
        return;
    if (QString error; !files::removeUserFile(list_->paths()[row], error)) {
        prompter_.message(error);
        return;
    }
    // The deleted file is no longer the surface's, so no row is reselected by ListImages.
    currentFile_.clear();
    ListImages();
    if (list_->paths().isEmpty())
        showPicture(blankPicture(), {});
    else
        LoadImage(qMax(0, row - 1));
}

void ImagePage::PulisciImmagineExecute()
{
    TImageEditor* editor = imageEditor();
    // A floating selection or typed text is put down first, so it is cleared with the rest instead
    // of landing on the cleared picture afterwards.
    editor->ApplyChanges();
    QImage picture = editor->GetImage();
    picture.fill(UnlitColor);
    // One named change, so Clear can be undone.
    editor->changeImage(picture, QStringLiteral("Clear"));
}

void ImagePage::GBReverseClick()
{
    TImageEditor* editor = imageEditor();
    editor->ApplyChanges();
    // RGB32 makes every scan line an array of QRgb, one per pixel, which the loop rewrites in
    // place.
    QImage picture = editor->GetImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = line[x] == LitColor ? UnlitColor : LitColor;
    }
    editor->changeImage(picture, QStringLiteral("Reverse"));
}

void ImagePage::ImportaImmagineExecute()
{
    // The dialog is made once and reused, so it keeps its last file and settings between imports.
    if (importDialog_ == nullptr) {
        importDialog_ = new TFrmImport(prompter_, this);
        importDialog_->setObjectName(QStringLiteral("FrmImport"));
    }
    importDialog_->setColourMode(1);
    // The dialog gets the display's current size each time, since the geometry may have changed
    // since its last use.
    importDialog_->setDisplaySize(displaySize());
    importDialog_->exec();
    // Nothing changes unless the dialog reports an import.
    if (importDialog_->imported())
        importPicture(importDialog_->composed(), importDialog_->litOnly());
}

void ImagePage::importPicture(const QImage& composed, bool litOnly)
{
    TImageEditor* editor = imageEditor();
    editor->ApplyChanges();
    // With litOnly the whole-picture flag is false, so only the imported lit pixels go over the
    // current picture.
    editor->changeImage(ToEditor(composed, editor->GetImage(), displaySize(), !litOnly, false),
                        QStringLiteral("Import"));
    // The import counts as unsaved work.
    editor->setModified(true);
    editor->SetTool(stPencil);
}

void ImagePage::InviaImmagineExecute()
{
    // Changing the tool puts down what it holds unfinished (a text, a floating selection).
    TImageEditor* editor = imageEditor();
    const int tool = editor->Tool();
    editor->SetTool(stPencil);
    editor->SetTool(tool);
    // A picture drawn for another geometry goes out at the display's size: cut, or padded unlit.
    sender_.sendPicture(editor->GetImage().copy(QRect(QPoint(0, 0), displaySize())));
}

void ImagePage::InviaFileBmpExecute()
{
    // The file dialog opens where the last sent file was, or in the images folder before any.
    const QString folder =
        lastSentFile_.isEmpty() ? grafici_.ImagesFolder() : QFileInfo(lastSentFile_).absolutePath();
    const QString path = prompter_.openFileName(folder, BitmapFilter);
    if (path.isEmpty())
        return;
    QImage picture;
    QString error;
    // Only a file that reads as monochrome is remembered for the next file dialog.
    if (ImageSender::readMonochrome(path, picture, error))
        lastSentFile_ = path;
    sender_.sendBitmapFile(path, displaySize(), LoadReverse());
}

void ImagePage::applyDeviceState(const widgets::PageState& state)
{
    idle_.apply(state);
}

void ImagePage::layoutChanged(widgets::LayoutChange)
{
    grafici_.setGeometry(layout_);
    // Same images folder: the listing and the picture stay as they are.
    if (grafici_.ImagesFolder() == folder_)
        return;
    ListImages();
    imageEditor()->ApplyChanges();
    // A picture with unsaved drawing is not replaced, so nothing drawn is lost by a geometry
    // change.
    if (imageEditor()->isModified())
        return; // the drawing stays, with its own file
    // An unmodified picture is replaced by the new folder's first file, or a blank one of the new
    // size.
    if (!list_->paths().isEmpty())
        LoadImage(0);
    else
        showPicture(blankPicture(), {});
}

QString ImagePage::unsavedWork() const
{
    // What is still unfinished counts: it is put down first.
    imageEditor()->ApplyChanges();
    // The page reports its unsaved work under the name "Image", or nothing.
    return imageEditor()->isModified() ? QStringLiteral("Image") : QString();
}

void ImagePage::entered()
{
    // Relisted on every entry so changes made by other pages show up.
    ListImages();
}

void ImagePage::loadSettings(const config::AppSettings& settings)
{
    loadReverse_->setChecked(settings.LoadReverse);
    lastSentFile_ = settings.LastSentFile;
}

void ImagePage::saveSettings(config::AppSettings& settings) const
{
    settings.LoadReverse = LoadReverse();
    settings.LastSentFile = lastSentFile_;
}

QList<widgets::PageMenu> ImagePage::menus()
{
    // One "Image" menu; it holds the send-reversed option, which has no toolbar button.
    return {{QStringLiteral("Image"),
             {newImage_, save_, saveAs_, delete_, import_, sendImage_, sendFile_, loadReverse_}}};
}

void ImagePage::showEvent(QShowEvent* event)
{
    WindowPage::showEvent(event);
    // The first time the page shows, the picture fills the room it has.
    if (!fitted_) {
        // Set before fitting, so later shows leave the operator's zoom alone.
        fitted_ = true;
        imageEditor()->FitToClient();
    }
}

} // namespace lumetra::graphics
