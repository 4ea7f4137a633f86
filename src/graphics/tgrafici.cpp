#include "tgrafici.h"

#include "bitmapfile.h"
#include "clock.h"
#include "cp1252.h"
#include "fieldformat.h"
#include "prompter.h"
#include "systemlayout.h"
#include "textpage.h"
#include "uniquename.h"
#include "userfile.h"

#include <QDir>
#include <QFileInfo>

namespace lumetra::graphics {

namespace {

// A field value is laid into this many characters; what lies beyond never reaches the display.
constexpr qsizetype FieldBuffer = 128;
constexpr int FirstScrollLine = 128;
constexpr int ScrollLines = 10;

QByteArray sectionCode(const char* code)
{
    return QByteArray(1, text::Section) + code;
}

QByteArray padded(const QByteArray& text)
{
    return text.leftJustified(TGrafici::FieldChars, ' ', true);
}

} // namespace

ModuleHeights heightsOf(const config::SystemLayout& layout)
{
    ModuleHeights heights{};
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
    ModulesAcross = qBound(1, layout.ColumnCount, config::SystemLayout::MaxColumns);
    ModulesDown = qBound(1, layout.RowCount, config::SystemLayout::MaxRows);
}

QString TGrafici::ImagesFolder() const
{
    return QStringLiteral("%1_%2_%3/").arg(ImagesRoot).arg(displayWidth()).arg(displayHeight());
}

const ledfont::LedFont& TGrafici::font()
{
    fontLookedFor_ = false;
    loadFont();
    return font_;
}

void TGrafici::setFont(const ledfont::LedFont& font)
{
    font_ = font;
    fontLoaded_ = true;
}

void TGrafici::loadFont()
{
    // Loaded once, on first use. A font that was missing is looked for again on the next page,
    // not at every character.
    if (fontLoaded_ || fontLookedFor_)
        return;
    fontLookedFor_ = true;
    if (FontPath.isEmpty())
        FontPath = ledfont::LedFont::locate(dataFolder_);
    fontLoaded_ = !FontPath.isEmpty() && font_.load(FontPath);
}

void TGrafici::DrawGlyph(QImage& bitmap, quint8 character, int size, int top, int left, const QColor& off,
                         const QColor& on)
{
    loadFont();
    const int glyph = Translate ? charMap_[character] : character;
    const QRect bounds = bitmap.rect();
    for (int row = 0; row < ledfont::LedFont::GlyphHeight; ++row) {
        for (int column = 0; column < ledfont::LedFont::GlyphWidth; ++column) {
            const bool lit = font_.pixel(glyph, column, row);
            if (!lit && Transparent)
                continue;
            const QRect square = QRect(left + column * size, top + row * size, size, size) & bounds;
            const QRgb colour = (lit ? on : off).rgb();
            for (int y = square.top(); y <= square.bottom(); ++y)
                for (int x = square.left(); x <= square.right(); ++x)
                    bitmap.setPixel(x, y, colour);
        }
    }
}

QByteArray TGrafici::chunkText(const QByteArray& value, qsizetype position, bool& blink) const
{
    blink = false;
    if (value.contains(sectionCode("O4")))
        return clock_.currentDateTime().time().toString(QStringLiteral("hh:mm:ss")).toLatin1();
    if (value.contains(sectionCode("OB")))
        return clock_.currentDateTime().date().toString(QStringLiteral("dd/MM/yy")).toLatin1();
    if (value.contains(sectionCode("OE")))
        return QByteArray(" +24\xB0"
                          "C  ");
    if (value.contains(sectionCode("OH")))
        return QByteArray(" RH99%  ");
    if (const qsizetype radar = value.indexOf(sectionCode("OR")); radar >= 0) {
        text::RadarSettings settings;
        if (text::DecodeRadarCode(value.mid(radar), settings))
            return padded(device::toCp1252(text::FormatRadarPreview(settings)).left(FieldChars));
        return QByteArray(FieldChars, ' ');
    }
    if (value.contains(sectionCode("O")))
        return QByteArray(FieldChars, ' ');
    QByteArray chunk = padded(value.mid(position, FieldChars));
    if (const qsizetype marker = chunk.indexOf(sectionCode("B")); marker >= 0) {
        blink = true;
        chunk = padded(chunk.mid(marker + 2));
    }
    return chunk;
}

void TGrafici::drawField(QImage& bitmap, int left, int top, const QByteArray& value)
{
    // The chunks come from the first characters only; a field code anywhere in the value counts.
    const qsizetype laid = qMin(value.size(), FieldBuffer);
    for (qsizetype position = 0; position < laid; position += FieldChars) {
        bool blink = false;
        const QByteArray chunk = chunkText(value, position, blink);
        const QColor& colour = blink ? BlinkColor : TextColor;
        const qint64 chunkLeft = left + position / FieldChars * FieldWidth;
        if (chunkLeft >= bitmap.width())
            break;
        for (int i = 0; i < FieldChars; ++i)
            DrawGlyph(bitmap, quint8(chunk[i]), 1, top, int(chunkLeft) + i * ledfont::LedFont::GlyphWidth,
                      BackgroundColor, colour);
    }
}

void TGrafici::RenderTextPage(QImage& bitmap, const QString& path)
{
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
    bitmap = QImage(displayWidth(), displayHeight(), QImage::Format_RGB32);
    bitmap.fill(BackgroundColor);
    fontLookedFor_ = false;
    loadFont();
    ScrollRow = -1;
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype equals = line.indexOf('=');
        const QByteArray key = line.left(qMax<qsizetype>(equals, 0));
        if (equals < 0)
            continue;
        if (key.startsWith(sectionCode("S"))) {
            // Scroll lines are numbered 128 (the top text row) to 137; any other number is no
            // scroll line, as when the page is loaded for editing.
            int number = 0;
            const bool numbered = text::TextPage::keyNumbers(QByteArrayView(key).sliced(2), 1, &number);
            if (!numbered || number < FirstScrollLine || number >= FirstScrollLine + ScrollLines)
                continue;
            const QByteArray value = line.mid(equals + 1);
            const int size = value.contains(sectionCode("H2")) ? 2 : 1;
            const qsizetype textStart = value.indexOf(sectionCode("T"));
            const QByteArray scrollText = textStart < 0 ? QByteArray() : value.mid(textStart + 2);
            ScrollRow = number - FirstScrollLine;
            const qint64 top = qint64(ScrollRow) * RowHeight;
            if (top < 0 || top >= bitmap.height())
                continue;
            const int advance = ledfont::LedFont::GlyphWidth * size;
            const qsizetype visible = qMin<qsizetype>(scrollText.size(), bitmap.width() / advance + 1);
            for (qsizetype i = 0; i < visible; ++i)
                DrawGlyph(bitmap, quint8(scrollText[i]), size, int(top), int(i) * advance, BackgroundColor,
                          TextColor);
        } else if (key.startsWith(sectionCode("L"))) {
            int n[3] = {0, 0, 0};
            if (!text::TextPage::keyNumbers(QByteArrayView(key).sliced(2), 3, n))
                continue;
            const qint64 left = qint64(n[0]) * ModuleWidth + (n[2] % 2) * FieldWidth;
            const qint64 top = qint64(n[1]) * ModuleHeight + (n[2] >= 2 ? RowHeight : 0);
            if (left < 0 || top < 0 || left >= bitmap.width() || top >= bitmap.height())
                continue;
            const qsizetype second = line.indexOf('=', equals + 1);
            const QByteArray value =
                second < 0 ? line.mid(equals + 1) : line.mid(equals + 1, second - equals - 1);
            drawField(bitmap, int(left), int(top), value);
        }
    }
}

void TGrafici::EnlargeBigModules(QImage& bitmap, const ModuleHeights& heights) const
{
    for (int a = 0; a < 5 && a * ModuleWidth < bitmap.width(); ++a) {
        for (int b = 0; b < 5 && b * ModuleHeight < bitmap.height(); ++b) {
            if (heights[a][b] != 2 || ScrollRow == 2 * b || ScrollRow == 2 * b + 1)
                continue;
            const QRect module(a * ModuleWidth, b * ModuleHeight, ModuleWidth, ModuleHeight);
            const QImage field = bitmap.copy(module.x(), module.y(), FieldWidth, RowHeight);
            const QRect target = module & bitmap.rect();
            for (int y = target.top(); y <= target.bottom(); ++y)
                for (int x = target.left(); x <= target.right(); ++x)
                    bitmap.setPixel(x, y, field.pixel((x - module.x()) / 2, (y - module.y()) / 2));
        }
    }
}

void TGrafici::PrepareImage(QImage& bitmap, bool invert)
{
    bitmap = bitmap.mirrored(false, true);
    if (!invert)
        return;
    const auto inverted = [](QRgb colour) {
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
    const QString offered = uniqueName(folder, defaultName);
    const std::optional<QString> typed = prompter.input(
        QStringLiteral("File"), QStringLiteral("Write a name"), QFileInfo(offered).completeBaseName());
    if (!typed)
        return {};
    QString name = typed->trimmed();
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
    if (!files::writeUserFile(path, QByteArray(), error)) {
        prompter.message(error);
        return {};
    }
    return path;
}

} // namespace lumetra::graphics
