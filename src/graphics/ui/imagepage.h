#pragma once

#include "configfwd.h"
#include "devicefwd.h"
#include "imagesender.h"
#include "thumbnailcache.h"
#include "whilebusy.h"
#include "widgetsfwd.h"
#include "windowpage.h"

#include <QFileInfo>
#include <QImage>
#include <QStringList>

class QAction;
class QComboBox;
class QTableWidget;
class QToolBar;

namespace lumetra::graphics {

class ImageEditorPanel;
class TFrmImport;
class TGrafici;
class TImageEditor;

// The page "Image": image pages, pictures of the graphic display's size kept as 1-bit bitmap files
// in the images folder of the current geometry. The list beside the drawing surface holds the
// files; the surface shows one of them, lit LEDs red on dark grey. The page creates, saves, deletes,
// clears and inverts them, and sends the surface's picture, or a monochrome bitmap file, straight
// to the display.
class ImagePage : public widgets::WindowPage {
    Q_OBJECT
public:
    static constexpr int DefaultFontSize = 12;

    ImagePage(const config::SystemLayout& layout, device::OperationGuard& guard, device::Prompter& prompter,
              TGrafici& grafici, QWidget* parent = nullptr);

    ImageEditorPanel* editorPanel() const { return panel_; }
    TImageEditor* imageEditor() const;
    QTableWidget* imageList() const;
    // The display's size in pixels, from the layout's module counts.
    QSize displaySize() const;
    // The full paths of the listed files, row by row.
    const QStringList& imagePaths() const;
    // The file the surface's picture came from or was last saved to; empty for a picture of none.
    QString currentFile() const { return currentFile_; }

    // Lists the image pages of the current geometry, keeping the current file's row selected. Only
    // the folder is read: a row's picture is read when the row shows.
    void ListImages();
    // Puts the row's file on the surface as a new picture: nothing to undo, not modified.
    void LoadImage(int row);

    void NuovaImmagineExecute();
    // False when nothing was saved.
    bool SalvaImmagineExecute();
    bool SalvaImmagineComeExecute();
    void EliminaImmagineExecute();
    void PulisciImmagineExecute();
    void GBReverseClick();
    void InviaImmagineExecute();
    void InviaFileBmpExecute();
    // "Import": the picture import dialog; what it imports goes on the surface.
    void ImportaImmagineExecute();
    // Where the picture import puts its result: the composed picture on the surface as one change
    // to undo, the whole picture, or only its lit pixels laid over the current one.
    void importPicture(const QImage& composed, bool litOnly);
    // The "Reverse" option: bitmap files are sent with ink and paper swapped.
    bool LoadReverse() const;

    // --- Its share of the window
    QString caption() const override { return QStringLiteral("Image"); }
    void applyDeviceState(const widgets::PageState& state) override;
    // Another geometry lists the other folder; a picture nobody drew on follows the display's size.
    void layoutChanged(widgets::LayoutChange change) override;
    QString unsavedWork() const override;
    // The files may have changed elsewhere (the import, the programs).
    void entered() override;
    void loadSettings(const config::AppSettings& settings) override;
    void saveSettings(config::AppSettings& settings) const override;
    QList<widgets::PageMenu> menus() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QToolBar* buildToolBar();
    // Saves the surface's picture over `path`, or as a new image page when `path` is empty.
    bool saveOver(const QString& path);
    void showPicture(const QImage& picture, const QString& file);
    QImage blankPicture() const;

    const config::SystemLayout& layout_;
    device::OperationGuard& guard_;
    device::Prompter& prompter_;
    TGrafici& grafici_;
    ImageSender sender_;
    ImageEditorPanel* panel_;
    // The image pages listed; "Save changes?" before another is loaded.
    widgets::NamedFileList* list_;
    // The listed files row by row, as the listing found them, and their small pictures: each read
    // when its row is first painted, and again only once its file has changed.
    QFileInfoList files_;
    ThumbnailCache thumbnails_;
    QSize listedDisplay_; // the display size the pictures were made for
    QComboBox* fontSize_;
    QString folder_;      // the folder listed
    QString currentFile_; // absolute
    QString lastSentFile_;
    QAction* newImage_;
    QAction* save_;
    QAction* saveAs_;
    QAction* delete_;
    QAction* clear_;
    QAction* reverse_;
    QAction* import_;
    TFrmImport* importDialog_ = nullptr; // made on first use, kept for the last file and settings
    QAction* sendImage_;
    QAction* sendFile_;
    QAction* loadReverse_;
    widgets::IdleControls idle_;
    bool fitted_ = false;
};

} // namespace lumetra::graphics
