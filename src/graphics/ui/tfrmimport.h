#pragma once

#include "devicefwd.h"
#include "pictureimport.h"

#include <QDialog>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace lumetra::graphics {

// "Importa": the operator opens a picture file, sets the thresholds, its place and its size while
// watching the display-size result, and imports it. The image page fills the settings (colour mode,
// display size) before showing it and takes composed() when imported().
class TFrmImport : public QDialog {
    Q_OBJECT
public:
    explicit TFrmImport(device::Prompter& prompter, QWidget* parent = nullptr);

    void setColourMode(int mode);
    void setDisplaySize(QSize display);

    bool imported() const { return imported_; }
    // The display-size picture as it shows: in monochrome a 1-bit bitmap, black where lit.
    QImage composed() const { return import_.Redraw(); }
    // "Exports only the turned on leds": the picture is laid over the page instead of replacing it.
    bool litOnly() const;
    // The file opened last; the next open starts there.
    QString lastFile() const { return lastFile_; }

    // The viewer's scale: each display pixel is shown as a square of this side.
    int viewScale() const { return scale_; }

    void SBApriClick();
    void Redraw();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SBLeftClick(PictureImport::Direction direction);
    void acceptImport();

    device::Prompter& prompter_;
    PictureImport import_;
    QString lastFile_;
    bool imported_ = false;
    int scale_ = 1;

    QLabel* title_;
    QLabel* viewer_;
    QSlider* red_;
    QSlider* green_;
    QSlider* step_;
    QPushButton* importButton_; // enabled once a picture is open
    QCheckBox* reverse_;
    QCheckBox* show_;
    QCheckBox* litOnly_;
};

} // namespace lumetra::graphics
