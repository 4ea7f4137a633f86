#include "programimage.h"

#include "bankheader.h"
#include "bitmapfile.h"
#include "frames.h"
#include "programfile.h"
#include "steppath.h"
#include "systemlayout.h"
#include "textpage.h"
#include "tgrafici.h"
#include "userfile.h"

#include <QDir>
#include <QFileInfo>

namespace lumetra::programs {

namespace {

constexpr char Section = text::Section;
constexpr int HeaderSize = 8;

QByteArray sectionCode(const char* code)
{
    return QByteArray(1, Section) + code;
}

void putBigEndian16(QByteArray& bytes, int at, int value)
{
    bytes[at] = char((value >> 8) & 0xFF);
    bytes[at + 1] = char(value & 0xFF);
}

// Whether the value holds a field the sign computes from values the program does not send
// ("§OK" to "§OQ"): such a field travels as blanks.
bool holdsSignComputedCode(const QByteArray& value)
{
    for (qsizetype at = value.indexOf(sectionCode("O")); at >= 0;
         at = value.indexOf(sectionCode("O"), at + 1)) {
        const char code = at + 2 < value.size() ? value[at + 2] : '\0';
        if (code >= 'K' && code <= 'Q')
            return true;
    }
    return false;
}

quint32 age(const QString& path)
{
    return device::packFileTime(QFileInfo(path).lastModified());
}

void Write(QByteArray& image, qsizetype& position, const QByteArray& bytes)
{
    const qsizetype end = position + bytes.size();
    if (image.size() < end)
        image.resize(end, '\0');
    image.replace(position, bytes.size(), bytes);
    position = end;
}

} // namespace

QByteArray ProgramImage::BuildTextPayload(const QByteArray& page) const
{
    QList<QByteArray> lines = text::TextPage::asCp1252(page).split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    QByteArray payload;
    const auto add = [&payload](const QByteArray& record) { payload += record + '\x0D'; };
    for (const QByteArray& line : lines) {
        const qsizetype equals = line.indexOf('=');
        int n[3];
        if (equals < 2 || !line.startsWith(sectionCode("L")) ||
            !text::TextPage::keyNumbers(QByteArrayView(line).sliced(2, equals - 2), 3, n))
            continue;
        // Cells outside the grid, or without a line, have nowhere to go.
        if (n[0] < 0 || n[0] >= config::SystemLayout::SlotSide || n[1] < 0 ||
            n[1] >= config::SystemLayout::SlotSide || n[2] < 0 || n[2] > 3)
            continue;
        const int address = layout_.slot(n[0], n[1]).CellLine[n[2]];
        if (address < config::SystemLayout::MinLine || address > config::SystemLayout::MaxLine)
            continue;
        QByteArray value = line.mid(equals + 1);
        const qsizetype blinkAt = value.indexOf(sectionCode("B"));
        const bool blink = blinkAt >= 0;
        if (blink) {
            value = value.mid(blinkAt + 2);
            if (const qsizetype end = value.indexOf(sectionCode("B")); end >= 0)
                value.truncate(end);
        }
        if (holdsSignComputedCode(value))
            value.clear();
        add(device::BuildTextLine(value, blink, 0, 1, address));
    }
    for (const QByteArray& line : lines) {
        const qsizetype equals = line.indexOf('=');
        int number = 0;
        if (equals < 2 || !line.startsWith(sectionCode("S")) ||
            !text::TextPage::keyNumbers(QByteArrayView(line).sliced(2, equals - 2), 1, &number))
            continue;
        if (number < 128 || number > 137)
            continue;
        const QByteArray value = line.mid(equals + 1);
        const int size = value.contains(sectionCode("H2")) ? 2 : 1;
        const qsizetype textAt = value.indexOf(sectionCode("T"));
        const QByteArray scrollText = textAt < 0 ? QByteArray() : value.mid(textAt + 2);
        add(device::BuildTextLine(scrollText, false, 0, size, ((number - 128) | 0x80)));
    }
    payload += '\0';
    return payload;
}

QByteArray ProgramImage::buildImagePayload(const QImage& picture)
{
    // The display takes 1-bit pictures: a page of more colours is made monochrome first.
    QImage bitmap = graphics::toMonoBitmap(picture, [](QRgb colour) { return qGray(colour) < 128; });
    graphics::TGrafici::PrepareImage(bitmap, true);
    return graphics::bitmapFileData(bitmap);
}

bool ProgramImage::AppendStep(QByteArray& image, qsizetype& position, ProgramStep& step, QString& error) const
{
    // A page is built when its extension is written in lower case; a path to a page is refused
    // however its extension is written.
    const bool isText = step.FileName.endsWith(QLatin1String(".txt"));
    const bool isImage = step.FileName.endsWith(QLatin1String(".bmp"));
    if (!ProgramFile::namesPage(step.FileName))
        return true;
    const QString path = stepPath(folder_, step.FileName, error);
    if (path.isEmpty())
        return false;
    if (!isText && !isImage)
        return true;
    if (!QFileInfo(path).isFile()) {
        error = QStringLiteral("%1 does not exist").arg(QDir::toNativeSeparators(path));
        return false;
    }
    step.FileAge = age(path);
    QByteArray payload;
    if (isText) {
        QByteArray page;
        if (!files::readUserFile(path, page, error))
            return false;
        payload = BuildTextPayload(page);
    } else {
        QImage picture;
        if (!graphics::readPictureFile(path, picture, error))
            return false;
        payload = buildImagePayload(picture);
    }
    QByteArray header(HeaderSize, '\xFF');
    header[0] = isText ? 'A' : 'B';
    // A time past what 16 bits hold (a damaged file) is the longest, not whatever wraps around.
    putBigEndian16(header, 1, qBound(0, step.Time, 0xFFFF));
    if (isImage)
        header[3] = char('0' + step.Effect);
    header[4] = char('0' + step.Speed);
    if (step.CancelPrevious)
        header[5] = '1';
    putBigEndian16(header, 6, int(payload.size()));
    Write(image, position, header);
    Write(image, position, payload);
    return true;
}

bool ProgramImage::BuildProgramImage(const QString& programName, QByteArray& image, QString& error)
{
    image = QByteArray(MinimumSize, '\0');
    qsizetype position = 0;
    const QString path = QDir(folder_).filePath(programName);
    QStringList lines;
    if (!ProgramFile::Read(path, lines, error))
        return false;
    quint32 newest = age(path);
    int row = 0; // the step's row in the programs page's grid, where blank lines have no row
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        ++row;
        ProgramStep step = ProgramFile::ParseStepLine(line);
        if (!AppendStep(image, position, step, error)) {
            error = QStringLiteral("Step %1 (%2): %3").arg(row).arg(step.FileName, error);
            return false;
        }
        newest = qMax(newest, quint32(step.FileAge));
    }
    // A file of no step (empty, or not a program at all) would store an empty program over the
    // bank's.
    if (position == 0) {
        error =
            QStringLiteral(
                "%1 holds no step of a text page (.txt) or an image page (.bmp): there is nothing to build")
                .arg(QDir::toNativeSeparators(path));
        return false;
    }
    age_ = newest;
    return true;
}

} // namespace lumetra::programs
