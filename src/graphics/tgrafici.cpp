/*
 * Draws text pages of an LED sign into a QImage pixel for pixel, and names and creates the image
 * and program files of the current geometry. renderTextPageData makes a fresh display-sized
 * bitmap, then reads each line: scroll lines are painted across one text row, and field lines are
 * placed by module and field and drawn through drawField. drawField shows either the sample of a
 * sign-computed field or the plain text, eight characters at a time. Glyph rows come from a cache
 * that shape() builds from the font, and paintGlyph writes the pixels. EnlargeBigModules uses the
 * ScrollRow left by the last render, so it runs after it.
 */
#include "tgrafici.h"

#include "bitmapfile.h"
#include "clock.h"
#include "cp1252.h"
#include "fieldformat.h"
#include "pagelines.h"
#include "prompter.h"
#include "systemlayout.h"
#include "textpage.h"
#include "uniquename.h"
#include "userfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace lumetra::graphics {

namespace {

// A field value is laid into this many characters; what lies beyond never reaches the display.
constexpr qsizetype FieldBuffer = 128;
// ScrollRow is a scroll key's number minus this.
constexpr int FirstScrollLine = 128;
constexpr int ScrollLines = 10;

// The section character followed by the code letters; "O4" gives a three-byte code, "B" a two-byte
// one.
QByteArray sectionCode(const char* code)
{
    return QByteArray(1, text::Section) + code;
}

// Exactly FieldChars bytes: a shorter text is padded with spaces and a longer one cut, since
// truncation is on.
QByteArray padded(const QByteArray& text)
{
    return text.leftJustified(TGrafici::FieldChars, ' ', true);
}

const QByteArray BlinkCode = sectionCode("B");
const QByteArray TimeCode = sectionCode("O4");
const QByteArray DateCode = sectionCode("OB");
const QByteArray TemperatureCode = sectionCode("OE");
const QByteArray HumidityCode = sectionCode("OH");
const QByteArray RadarCode = sectionCode("OR");
// A prefix of the time, date, temperature, humidity and radar codes, so fieldSample tests it only
// after them.
const QByteArray FieldCode = sectionCode("O");
const QByteArray DoubleSizeCode = sectionCode("H2");
const QByteArray ScrollTextCode = sectionCode("T");

// Whether a line's key is the section character followed by `code`.
bool keyIs(QByteArrayView key, char code)
{
    return key.size() >= 2 && key[0] == text::Section && key[1] == code;
}

// Lays into `chunk` the 8 characters a plain value shows from `position`, spaces past its end.
// True when a blink code among them makes them blink: they show what follows the code.
bool layPlainChunk(QByteArrayView value, qsizetype position, std::array<char, TGrafici::FieldChars>& chunk)
{
    // At most 8 characters from `position`; a 10-byte value at position 8 gives only 2.
    QByteArrayView shown =
        value.sliced(position).first(qMin<qsizetype>(value.size() - position, chunk.size()));
    // Only a blink code inside these 8 characters counts. For "AB" + BlinkCode + "CD", the chunk
    // becomes "CD" followed by six spaces.
    const qsizetype marker = shown.indexOf(BlinkCode);
    if (marker >= 0)
        shown = shown.sliced(marker + BlinkCode.size());
    // Spaces first, so the places after the copied characters show blank.
    chunk.fill(' ');
    std::copy(shown.begin(), shown.end(), chunk.begin());
    return marker >= 0;
}

// Whether setPixel() keeps an opaque colour in this format as its 32-bit value: a row's pixels can
// then be written straight into the row.
bool keepsColourAsIs(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// Paints a glyph's rows at (left, top), each font pixel a size x size square clipped to the bitmap:
// lit pixels `on`, the others `off` or, when `transparent`, left as they are. A 32-bit bitmap gets
// each square's span of a row at once; any other format is painted through setPixel().
void paintGlyph(QImage& bitmap, const std::array<quint8, ledfont::LedFont::GlyphHeight>& rows, int size,
                int top, int left, QRgb off, QRgb on, bool transparent)
{
    const int width = bitmap.width();
    const int height = bitmap.height();
    const bool direct = keepsColourAsIs(bitmap.format());
    uchar* const bits = direct ? bitmap.bits() : nullptr;
    const qsizetype stride = bitmap.bytesPerLine();
    // The common case, a text field's glyph painted whole at size 1 inside the bitmap: each row's
    // six pixels written straight.
    if (direct && size == 1 && !transparent && left >= 0 && top >= 0 &&
        left + ledfont::LedFont::GlyphWidth <= width && top + ledfont::LedFont::GlyphHeight <= height) {
        for (int row = 0; row < ledfont::LedFont::GlyphHeight; ++row) {
            // Row addresses step by bytesPerLine, which can be more than width times 4.
            auto* const line = reinterpret_cast<QRgb*>(bits + (top + row) * stride) + left;
            for (int column = 0; column < ledfont::LedFont::GlyphWidth; ++column)
                line[column] = ((rows[row] >> column) & 1) != 0 ? on : off;
        }
        return;
    }
    // Each font row covers `size` bitmap rows from rowTop. Rows above 0 or at the height and below
    // are skipped.
    for (int row = 0; row < ledfont::LedFont::GlyphHeight; ++row) {
        const int rowTop = top + row * size;
        const int rowEnd = qMin(rowTop + size, height);
        // With top -3 and size 2, font row 0 covers rows -3 and -2 and is skipped, and font row 1
        // paints only row 0.
        for (int y = qMax(rowTop, 0); y < rowEnd; ++y) {
            auto* const line = direct ? reinterpret_cast<QRgb*>(bits + y * stride) : nullptr;
            for (int column = 0; column < ledfont::LedFont::GlyphWidth; ++column) {
                const bool lit = ((rows[row] >> column) & 1) != 0;
                // In transparent mode an unlit pixel leaves the bitmap untouched.
                if (!lit && transparent)
                    continue;
                const int squareLeft = left + column * size;
                const int from = qMax(squareLeft, 0);
                // Horizontal clip: at width 192, a square at 190 of size 4 is painted at 190 and
                // 191 only.
                const int to = qMin(squareLeft + size, width);
                if (from >= to)
                    continue;
                const QRgb colour = lit ? on : off;
                if (line != nullptr) {
                    // The 32-bit path fills the square's span of this row in one call.
                    std::fill(line + from, line + to, colour);
                    continue;
                }
                for (int x = from; x < to; ++x)
                    bitmap.setPixel(x, y, colour);
            }
        }
    }
}

} // namespace

ModuleHeights heightsOf(const config::SystemLayout& layout)
{
    ModuleHeights heights{};
    // Reads each of the 5 x 5 layout slots' Dim into [across][down].
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 5; ++b)
            heights[a][b] = layout.slot(a, b).Dim;
    return heights;
}

TGrafici::TGrafici(const QString& dataFolder, const device::Clock& clock)
    : FontPath(ledfont::LedFont::locate(dataFolder)),
      ImagesRoot(QDir(dataFolder).filePath(QStringLiteral("Images"))), dataFolder_(dataFolder), clock_(clock),
      charMap_(ledfont::BuildCharMap())
{
}

void TGrafici::setGeometry(const config::SystemLayout& layout)
{
    // Clamped so the display always has at least one module; a ColumnCount of 0 gives 96 pixels
    // across.
    ModulesAcross = qBound(1, layout.ColumnCount, config::SystemLayout::MaxColumns);
    ModulesDown = qBound(1, layout.RowCount, config::SystemLayout::MaxRows);
}

QString TGrafici::ImagesFolder() const
{
    // For 2 x 2 modules this is ImagesRoot followed by "_192_32/".
    return QStringLiteral("%1_%2_%3/").arg(ImagesRoot).arg(displayWidth()).arg(displayHeight());
}

const ledfont::LedFont& TGrafici::font()
{
    // Clearing the flag makes a missing font be looked for again on this call. font_ is returned
    // even when loading failed.
    fontLookedFor_ = false;
    loadFont();
    return font_;
}

void TGrafici::setFont(const ledfont::LedFont& font)
{
    font_ = font;
    // Marked loaded, so loadFont never replaces it with the font file.
    fontLoaded_ = true;
    // The glyph cache is rebuilt from the new font on the next shape().
    shapesBuilt_ = false;
}

void TGrafici::loadFont()
{
    // Loaded once, on first use. A font that was missing is looked for again on the next page,
    // not at every character.
    if (fontLoaded_ || fontLookedFor_)
        return;
    // Set before trying, so a failed load is not retried until font() or a new page clears the
    // flag.
    fontLookedFor_ = true;
    if (FontPath.isEmpty())
        FontPath = ledfont::LedFont::locate(dataFolder_);
    fontLoaded_ = !FontPath.isEmpty() && font_.load(FontPath);
    // The cache is rebuilt after every load attempt, even a failed one.
    shapesBuilt_ = false;
}

const TGrafici::GlyphRows& TGrafici::shape(quint8 character)
{
    // Rebuilt on first use, after a font change, or when Translate differs from the setting the
    // cache was built with. With Translate on, code c takes the glyph charMap_[c].
    if (!shapesBuilt_ || shapesTranslated_ != Translate) {
        for (std::size_t code = 0; code < shapes_.size(); ++code) {
            const int glyph = Translate ? charMap_[code] : int(code);
            for (int row = 0; row < ledfont::LedFont::GlyphHeight; ++row)
                shapes_[code][row] = font_.glyphRow(glyph, row);
        }
        shapesBuilt_ = true;
        shapesTranslated_ = Translate;
    }
    return shapes_[character];
}

void TGrafici::DrawGlyph(QImage& bitmap, quint8 character, int size, int top, int left, const QColor& off,
                         const QColor& on)
{
    loadFont();
    // The font is loaded lazily here, and the colours are passed as QRgb values.
    paintGlyph(bitmap, shape(character), size, top, left, off.rgb(), on.rgb(), Transparent);
}

std::optional<QByteArray> TGrafici::fieldSample(QByteArrayView value) const
{
    // Every sample is 8 characters, whatever the clock says.
    if (value.contains(TimeCode))
        return padded(clock_.currentDateTime().time().toString(QStringLiteral("hh:mm:ss")).toLatin1());
    if (value.contains(DateCode))
        return padded(clock_.currentDateTime().date().toString(QStringLiteral("dd/MM/yy")).toLatin1());
    if (value.contains(TemperatureCode))
        return QByteArray(" +24\xB0"
                          "C  ");
    if (value.contains(HumidityCode))
        return QByteArray(" RH99%  ");
    if (const qsizetype radar = value.indexOf(RadarCode); radar >= 0) {
        text::RadarSettings settings;
        // The radar code is decoded from its position to the end of the value. Its preview is
        // converted to Windows-1252, cut to 8 and padded; when decoding fails, 8 spaces are shown.
        if (text::DecodeRadarCode(value.sliced(radar).toByteArray(), settings))
            return padded(device::toCp1252(text::FormatRadarPreview(settings)).left(FieldChars));
        return QByteArray(FieldChars, ' ');
    }
    if (value.contains(FieldCode))
        return QByteArray(FieldChars, ' ');
    return std::nullopt;
}

void TGrafici::drawField(QImage& bitmap, int left, int top, QByteArrayView value)
{
    if (value.isEmpty())
        return;
    loadFont();
    // The chunks come from the first characters only; a field code anywhere in the value counts.
    const std::optional<QByteArray> sample = fieldSample(value);
    // At most 128 bytes are laid, which makes 16 chunks at most.
    const qsizetype laid = qMin(value.size(), FieldBuffer);
    const QRgb background = BackgroundColor.rgb();
    std::array<char, FieldChars> plain{};
    for (qsizetype position = 0; position < laid; position += FieldChars) {
        // Chunk n starts n x 48 pixels right of `left`, so position 16 starts at left + 96. It is
        // computed in 64 bits so it cannot overflow.
        const qint64 chunkLeft = left + position / FieldChars * FieldWidth;
        // Chunks that start past the right edge end the field; a chunk partly inside is clipped by
        // paintGlyph.
        if (chunkLeft >= bitmap.width())
            break;
        // A sample fills every chunk and never blinks; otherwise the plain chunk is laid.
        const bool blink = !sample && layPlainChunk(value, position, plain);
        const char* const chunk = sample ? sample->constData() : plain.data();
        // A blink code makes the whole chunk take the blink colour.
        const QRgb ink = (blink ? BlinkColor : TextColor).rgb();
        for (int i = 0; i < FieldChars; ++i)
            paintGlyph(bitmap, shape(quint8(chunk[i])), 1, top,
                       int(chunkLeft) + i * ledfont::LedFont::GlyphWidth, background, ink, Transparent);
    }
}

void TGrafici::RenderTextPage(QImage& bitmap, const QString& path)
{
    // A path that is not a file leaves the bitmap as it was, and so does a read failure below.
    if (!QFileInfo(path).isFile())
        return;
    QByteArray page;
    QString error;
    if (!files::readUserFile(path, page, error))
        return;
    renderTextPageData(bitmap, page);
}

void TGrafici::renderTextPageData(QImage& bitmap, const QByteArray& page)
{
    const QByteArray data = text::TextPage::asCp1252(page);
    // The bitmap is replaced at the current geometry in RGB32, the format paintGlyph writes
    // directly.
    bitmap = QImage(displayWidth(), displayHeight(), QImage::Format_RGB32);
    bitmap.fill(BackgroundColor);
    // A font that was missing is looked for again once for each page.
    fontLookedFor_ = false;
    loadFont();
    // Stays -1 unless a scroll line below sets it.
    ScrollRow = -1;
    const QRgb background = BackgroundColor.rgb();
    const QRgb ink = TextColor.rgb();
    text::forEachLine(data, [&](QByteArrayView line) {
        // Lines without '=' are ignored; the key is everything before the first '='.
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            return;
        const QByteArrayView key = line.first(equals);
        if (keyIs(key, 'S')) {
            // Scroll lines are numbered 128 (the top text row) to 137; any other number is no
            // scroll line, as when the page is loaded for editing.
            int number = 0;
            // Reads one number from the key after its two code characters.
            const bool numbered = text::TextPage::keyNumbers(key.sliced(2), 1, &number);
            if (!numbered || number < FirstScrollLine || number >= FirstScrollLine + ScrollLines)
                return;
            const QByteArrayView value = line.sliced(equals + 1);
            // Double size when the double-size code appears anywhere in the value.
            const int size = value.contains(DoubleSizeCode) ? 2 : 1;
            const qsizetype textStart = value.indexOf(ScrollTextCode);
            // The text after the scroll text code; without that code it is empty, and the line
            // still sets ScrollRow.
            const QByteArrayView scrollText = textStart < 0 ? QByteArrayView() : value.sliced(textStart + 2);
            // Set before the bounds check, so a scroll line on a row outside the bitmap still
            // counts. Key 137 gives row 9, whose top of 72 lies outside a 32-pixel display. When
            // there are several scroll lines, the last one wins.
            ScrollRow = number - FirstScrollLine;
            const qint64 top = qint64(ScrollRow) * RowHeight;
            if (top < 0 || top >= bitmap.height())
                return;
            const int advance = ledfont::LedFont::GlyphWidth * size;
            // One extra character is drawn so a partly visible last glyph shows. At width 192 and
            // size 2 that is 17 characters.
            const qsizetype visible = qMin<qsizetype>(scrollText.size(), bitmap.width() / advance + 1);
            for (qsizetype i = 0; i < visible; ++i)
                paintGlyph(bitmap, shape(quint8(scrollText[i])), size, int(top), int(i) * advance, background,
                           ink, Transparent);
        } else if (keyIs(key, 'L')) {
            int n[3] = {0, 0, 0};
            // The three numbers are the module across, the module down and the field from 0 to 3.
            if (!text::TextPage::keyNumbers(key.sliced(2), 3, n))
                return;
            // Odd fields take the right half and fields 2 and 3 the bottom row. Key numbers 1,0,3
            // give left 144 and top 8.
            const qint64 left = qint64(n[0]) * ModuleWidth + (n[2] % 2) * FieldWidth;
            const qint64 top = qint64(n[1]) * ModuleHeight + (n[2] >= 2 ? RowHeight : 0);
            // Fields that start outside the bitmap are skipped.
            if (left < 0 || top < 0 || left >= bitmap.width() || top >= bitmap.height())
                return;
            // The value ends at a second '=' when the line has one.
            const qsizetype second = line.indexOf('=', equals + 1);
            const QByteArrayView value =
                second < 0 ? line.sliced(equals + 1) : line.sliced(equals + 1, second - equals - 1);
            drawField(bitmap, int(left), int(top), value);
        }
    });
}

void TGrafici::EnlargeBigModules(QImage& bitmap, const ModuleHeights& heights) const
{
    // Only the 5 x 5 modules of the table that start inside the bitmap are handled.
    for (int a = 0; a < 5 && a * ModuleWidth < bitmap.width(); ++a) {
        for (int b = 0; b < 5 && b * ModuleHeight < bitmap.height(); ++b) {
            // Module b holds text rows 2b and 2b+1, so a module carrying the last render's scroll
            // line is left as drawn.
            if (heights[a][b] != 2 || ScrollRow == 2 * b || ScrollRow == 2 * b + 1)
                continue;
            const QRect module(a * ModuleWidth, b * ModuleHeight, ModuleWidth, ModuleHeight);
            // Copied before the module is overwritten, because it is the source of the whole
            // module.
            const QImage field = bitmap.copy(module.x(), module.y(), FieldWidth, RowHeight);
            const QRect target = module & bitmap.rect();
            for (int y = target.top(); y <= target.bottom(); ++y) {
                // Each field pixel becomes a 2 x 2 block, so 48 x 8 fills 96 x 16. In a module at
                // y 16, row 21 reads field row 2.
                const int fieldRow = (y - module.y()) / 2;
                if (bitmap.format() == QImage::Format_RGB32) {
                    // A row at a time, each pixel made opaque as pixel() and setPixel() make it.
                    const auto* source = reinterpret_cast<const QRgb*>(field.constScanLine(fieldRow));
                    auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
                    for (int x = target.left(); x <= target.right(); ++x)
                        line[x] = 0xFF000000 | source[(x - module.x()) / 2];
                    continue;
                }
                for (int x = target.left(); x <= target.right(); ++x)
                    bitmap.setPixel(x, y, field.pixel((x - module.x()) / 2, fieldRow));
            }
        }
    }
}

void TGrafici::PrepareImage(QImage& bitmap, bool invert)
{
    // Vertical flip only.
    bitmap = bitmap.mirrored(false, true);
    if (!invert)
        return;
    const auto inverted = [](QRgb colour) {
        // Only a colour whose RGB is 0 becomes white, whatever its alpha; every other colour
        // becomes black.
        return (colour & 0xFFFFFF) == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    };
    if (bitmap.colorCount() > 0) {
        // An indexed bitmap keeps its indices: its colours are inverted in the palette.
        for (int i = 0; i < bitmap.colorCount(); ++i)
            bitmap.setColor(i, inverted(bitmap.color(i)));
        return;
    }
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            bitmap.setPixel(x, y, inverted(bitmap.pixel(x, y)));
}

QString TGrafici::askNewFile(const QString& defaultName, const QString& extension, device::Prompter& prompter)
{
    const QString folder = ImagesFolder();
    QDir().mkpath(folder);
    // The offered name is the base name of what uniqueName returns.
    const QString offered = uniqueName(folder, defaultName);
    const std::optional<QString> typed = prompter.input(
        QStringLiteral("File"), QStringLiteral("Write a name"), QFileInfo(offered).completeBaseName());
    if (!typed)
        return {};
    QString name = typed->trimmed();
    // A typed extension is dropped in any case: "Logo.BMP" with ".bmp" becomes "Logo" and then
    // folder + "Logo.bmp".
    if (name.endsWith(extension, Qt::CaseInsensitive))
        name.chop(extension.size());
    if (name.isEmpty())
        return {};
    // The file goes into the images folder, nowhere else.
    if (!isBareFileName(name)) {
        prompter.message(noFileNameMessage(name));
        return {};
    }
    QString path = folder + name + extension;
    // An existing file is overwritten only after a Yes.
    if (QFileInfo::exists(path) &&
        prompter.question(QStringLiteral("Write in the existing file?")) != device::Prompter::Answer::Yes)
        return {};
    return path;
}

QString TGrafici::SaveImageAs(const QImage& bitmap, device::Prompter& prompter)
{
    QString path = askNewFile(QStringLiteral("Image.bmp"), QStringLiteral(".bmp"), prompter);
    if (path.isEmpty())
        return {};
    QString error;
    // A write failure is shown to the operator, and the result is empty.
    if (!saveBitmapFile(bitmap, path, error)) {
        prompter.message(error);
        return {};
    }
    return path;
}

QString TGrafici::NewProgramFile(device::Prompter& prompter)
{
    QString path = askNewFile(QStringLiteral("Program.prg"), QStringLiteral(".prg"), prompter);
    if (path.isEmpty())
        return {};
    QString error;
    // An empty byte array creates the file, or empties an existing one the operator agreed to
    // overwrite.
    if (!files::writeUserFile(path, QByteArray(), error)) {
        prompter.message(error);
        return {};
    }
    return path;
}

} // namespace lumetra::graphics
