#pragma once

#include <QByteArray>
#include <QString>

namespace lumetra::ledfont {

// The sign's character font: 256 glyphs of 8 bytes each (2048 bytes, no header). Byte r (0..6) of
// a glyph is pixel row r from the top; bit c (value 1 << c, c = 0..5) is column c from the left, so
// a glyph is 6 x 7 pixels in a 6 x 8 cell. An empty font, or one cut short, has blank glyphs where
// it holds no data: nothing is ever read outside the data.
class LedFont {
public:
    static constexpr int GlyphCount = 256;
    static constexpr int GlyphBytes = 8;
    static constexpr int FileSize = GlyphCount * GlyphBytes;
    static constexpr int GlyphWidth = 6;
    static constexpr int GlyphHeight = 7;
    static constexpr int CellHeight = 8;
    // Where the font stands, in the data folder or the programs' installation.
    static constexpr auto RelativePath = "Font/Internaz.tft";

    LedFont() = default;
    explicit LedFont(const QByteArray& data);

    // The font file the programs use: the copy in the data folder when there is one (a user may
    // replace the font), else the one installed with the programs (share/lumetra beside bin/).
    // Empty when there is neither.
    static QString locate(const QString& dataFolder);
    // The font at locate(dataFolder), or an empty font when there is none.
    static LedFont fromDataFolder(const QString& dataFolder);

    // Reads the font file; a missing, unreadable or oversized file leaves the font empty and says why.
    bool load(const QString& path, QString* error = nullptr);

    bool isEmpty() const { return data_.isEmpty(); }
    const QByteArray& data() const { return data_; }
    // The bits of pixel row `row` of glyph `glyph`; 0 outside the data.
    quint8 glyphRow(int glyph, int row) const;
    bool pixel(int glyph, int column, int row) const { return (glyphRow(glyph, row) >> column) & 1; }
    // True when glyph `glyph` lights no pixel.
    bool isBlank(int glyph) const;

private:
    QByteArray data_;
};

} // namespace lumetra::ledfont
