#pragma once

#include "charmap.h"
#include "configfwd.h"
#include "devicefwd.h"
#include "ledfont.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QImage>
#include <QString>

#include <array>
#include <optional>

namespace lumetra::graphics {

// The per-module height table of the sign: [module across][module down], 1 normal, 2 double.
using ModuleHeights = std::array<std::array<int, 5>, 5>;
ModuleHeights heightsOf(const config::SystemLayout& layout);

// The graphic display's pixels: its geometry, the folder of its image pages and programs, its
// character font, and text pages drawn exactly as the display shows them.
//
// A display is a grid of modules of 96 x 16 pixels. A module holds two text rows of 8 pixels, each
// row two fields of 8 characters of 6 pixels: field 0 top left, 1 top right, 2 bottom left, 3
// bottom right.
class TGrafici {
public:
    static constexpr int FieldChars = 8;
    static constexpr int FieldWidth = FieldChars * ledfont::LedFont::GlyphWidth; // 48
    static constexpr int RowHeight = 8;

    TGrafici(const QString& dataFolder, const device::Clock& clock);

    // Modules across (1..3) and down (1..5); copied from the sign's layout before each use.
    int ModulesAcross = 2;
    int ModulesDown = 2;
    const int ModuleWidth = 96;
    const int ModuleHeight = 16;
    void setGeometry(const config::SystemLayout& layout);
    int displayWidth() const { return ModulesAcross * ModuleWidth; }
    int displayHeight() const { return ModulesDown * ModuleHeight; }

    // true: characters pass through the character map before the glyph lookup.
    bool Translate = true;
    // true: unlit glyph pixels leave the bitmap as it is instead of painting the background.
    bool Transparent = false;
    QColor TextColor = Qt::black;
    QColor BackgroundColor = Qt::white;
    // Blinking text in previews; any colour that is neither text nor background.
    QColor BlinkColor = QColor(0, 0, 0xFF);

    // The font file: the data folder's copy, else the installed one; empty while there is none.
    QString FontPath;
    QString ImagesRoot;
    // The folder of the image pages and programs of the current geometry: ImagesRoot + "_W_H/".
    QString ImagesFolder() const;

    // The 8-pixel text row of the scroll line of the page last rendered; -1 when it had none.
    int ScrollRow = -1;

    // Paints one character cell at (left, top): each font pixel a size x size square (size at least
    // 1), lit pixels in `on`, the others in `off` (untouched when Transparent). Clipped to the bitmap.
    void DrawGlyph(QImage& bitmap, quint8 character, int size, int top, int left, const QColor& off,
                   const QColor& on);
    // Draws the value of a field line from (left, top): chunks of 8 characters, 48 pixels apart,
    // with the samples of the sign-computed fields and the blink colour.
    void drawField(QImage& bitmap, int left, int top, QByteArrayView value);
    // Renders the text page file into `bitmap`, which becomes the display's size. A file that does
    // not exist or cannot be read leaves the bitmap as it was.
    void RenderTextPage(QImage& bitmap, const QString& path);
    // The same from the page's bytes (Windows-1252, or UTF-8 as other editors write it).
    void renderTextPageData(QImage& bitmap, const QByteArray& page);
    // Redraws every double-height module at twice the size: its top-left field fills the module,
    // unless the scroll line runs on one of its rows.
    void EnlargeBigModules(QImage& bitmap, const ModuleHeights& heights) const;
    // Flips the bitmap top to bottom; with `invert`, black becomes white and every other colour black.
    static void PrepareImage(QImage& bitmap, bool invert);

    // Asks a name and saves the bitmap as a new image page in the images folder; the path, or
    // empty when the operator cancelled, refused to overwrite, or the file could not be written.
    QString SaveImageAs(const QImage& bitmap, device::Prompter& prompter);
    // Asks a name and creates an empty program file in the images folder; the path or empty.
    QString NewProgramFile(device::Prompter& prompter);

    const ledfont::LedFont& font();
    // Uses this font from now on instead of the font file.
    void setFont(const ledfont::LedFont& font);

private:
    // The pixel rows of a glyph, a bit a column (bit c is column c from the left).
    using GlyphRows = std::array<quint8, ledfont::LedFont::GlyphHeight>;

    void loadFont();
    // The rows of the glyph that shows `character`, through the character map when Translate is on.
    const GlyphRows& shape(quint8 character);
    QString askNewFile(const QString& defaultName, const QString& extension, device::Prompter& prompter);
    // What a sign-computed field (time, date, temperature, humidity, radar, another code) shows in
    // every chunk of its value; nothing for a plain value.
    std::optional<QByteArray> fieldSample(QByteArrayView value) const;

    QString dataFolder_;
    const device::Clock& clock_;
    ledfont::LedFont font_;
    bool fontLoaded_ = false;
    bool fontLookedFor_ = false; // since the page began: a missing font is not looked for at every character
    ledfont::CharMap charMap_{};
    // Every character's glyph rows, read from the font once rather than at every pixel; built again
    // when the font or Translate changes.
    std::array<GlyphRows, ledfont::LedFont::GlyphCount> shapes_{};
    bool shapesBuilt_ = false;
    bool shapesTranslated_ = false;
};

} // namespace lumetra::graphics
