#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

namespace lumetra::graphics {

// A picture file made into a picture of the graphic display's size: the source fitted to the
// display, reduced to the display's colours, moved and resized by the operator, laid on white.
// The import dialog is a view over it; the command line runs it without one.
class PictureImport {
public:
    // How the colours are reduced.
    enum ColourMode { Monochrome = 1, RedGreen = 2, FullColour = 3 };
    // What the position operations take: 0 centres, the others move by a step.
    enum Direction { Centre = 0, Right = 1, Down = 2, Left = 3, Up = 4 };

    static constexpr int DefaultThreshold = 127;
    // The step track bar's range: its maximum moves by one pixel, as its minimum does.
    static constexpr int StepMinimum = 1;
    static constexpr int StepMaximum = 99;

    void setDisplay(QSize display) { display_ = display; }
    QSize display() const { return display_; }
    void setColourMode(int mode) { mode_ = mode; }
    int colourMode() const { return mode_; }
    // The red (and, in monochrome, the only) threshold and the green one, 0..255.
    void setRedThreshold(int value) { red_ = value; }
    int redThreshold() const { return red_; }
    void setGreenThreshold(int value) { green_ = value; }
    int greenThreshold() const { return green_; }
    void setReverse(bool on) { reverse_ = on; }
    bool reverse() const { return reverse_; }

    // Opens a picture file: fitted and centred. A large picture is decoded reduced (see
    // readImportPicture), and one too large to import is refused with the limit it is over. A video
    // (".avi") is refused with "Formato non supportato", a file that is no readable picture with the
    // reader's message; either way the picture loaded before stays.
    bool Open(const QString& path, QString& error);
    // The same for a picture already read.
    void load(const QImage& picture);
    // The same for a picture read reduced: `size` is the size it has in its file, which the fitting
    // and the size changes count in.
    void load(const QImage& picture, QSize size);
    bool loaded() const { return !source_.isNull(); }
    // The picture as decoded: smaller than sourceSize() when it was decoded reduced.
    QImage source() const { return source_; }
    QSize sourceSize() const { return sourceSize_; }

    // The size delta that shows the source as large as the display takes: doubled while both
    // doubled sides fit, or halved until both sides fit.
    void fit();
    // The picture's size on the display: the source's width (in its file) plus the size delta, the
    // height in proportion, neither below one pixel. Empty with no picture.
    QSize pictureSize() const;
    int sizeDelta() const { return delta_; }
    // Widens (+1) or narrows (-1) the picture by one pixel; never below one pixel.
    void changeSize(int change);
    QPoint offset() const { return offset_; }
    void setOffset(QPoint offset) { offset_ = offset; }

    // The step the position buttons move by for the step track bar's value.
    static int Step(int value);
    // Centres the picture, or moves it by Step(stepValue) in the direction.
    void Move(Direction direction, int stepValue = StepMinimum);

    // The display-size picture: the source resampled, its colours reduced, laid on white at the
    // offset. In monochrome a 1-bit bitmap [black, white]; otherwise 24-bit. Null with no picture
    // or no display.
    QImage Redraw() const;
    // The resampled source after the colour reduction, before it is laid on the display.
    QImage reducedPicture() const;

private:
    QImage source_;
    QSize sourceSize_; // in the file, which source_ may be smaller than
    // The source resampled to the picture's size last asked for: a threshold, the reverse or a move
    // change only the cheap colour reduction; resampling a photograph takes a second.
    mutable QImage resampled_;
    QSize display_;
    int mode_ = Monochrome;
    int red_ = DefaultThreshold;
    int green_ = DefaultThreshold;
    bool reverse_ = false;
    int delta_ = 0;
    QPoint offset_;
};

} // namespace lumetra::graphics
