#include "srecordimage.h"

#include "srecordreader.h"

#include <QFile>

namespace lumetra::maintenance {

namespace {

bool Refused(QByteArray& image, QString& error, const QString& why)
{
    image.clear();
    error = why;
    return false;
}

QString Window(quint32 start, quint32 end)
{
    return SRecordReader::Hex(start, 4) + QStringLiteral("..") + SRecordReader::Hex(end - 1, 4);
}

// The refusal of a text that gave no image: at its last line, or as a whole when it is empty.
QString NoData(const SRecordReader& reader, const QString& problem)
{
    if (reader.lineNumber() == 0)
        return QStringLiteral("the file is empty");
    return QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(problem);
}

// Appends `data` at `address`, filling the gap from the next free position with 0xFF.
void Place(QByteArray& image, quint32 start, quint32 address, const QByteArray& data)
{
    const qsizetype at = qsizetype(address - start);
    if (at > image.size())
        image.append(at - image.size(), char(0xFF));
    image.append(data);
}

} // namespace

bool SRecordToImage(QIODevice& text, quint32 startAddress, quint32 endAddress, QByteArray& image, QString& error)
{
    image.clear();
    error.clear();
    SRecordReader reader(text, MaxFirmwareText);
    SRecord record;
    for (;;) {
        const SRecordReader::Step step = reader.next(record);
        if (step == SRecordReader::Step::Failed)
            return Refused(image, error, reader.error());
        if (step == SRecordReader::Step::End)
            break;
        if (!record.isData() || record.data.isEmpty())
            continue;
        const quint64 next = quint64(startAddress) + quint64(image.size());
        if (record.address < next)
            continue;
        const quint64 last = quint64(record.address) + quint64(record.data.size());
        if (last > endAddress)
            return Refused(image, error,
                           QStringLiteral("line %1: data at %2..%3, where this image holds %4 only")
                               .arg(reader.lineNumber())
                               .arg(SRecordReader::Hex(record.address, 4), SRecordReader::Hex(quint32(last - 1), 4),
                                    Window(startAddress, endAddress)));
        Place(image, startAddress, record.address, record.data);
    }
    if (image.isEmpty())
        return Refused(image, error, NoData(reader, QStringLiteral("the file ends without data")));
    return true;
}

bool SRecordToImageWindow(QIODevice& text, quint32 startAddress, quint32 endAddress, QByteArray& image,
                          QString& error)
{
    image.clear();
    error.clear();
    SRecordReader reader(text, MaxFirmwareText);
    SRecord record;
    bool ended = false;
    for (;;) {
        const SRecordReader::Step step = reader.next(record);
        if (step == SRecordReader::Step::Failed)
            return Refused(image, error, reader.error());
        if (step == SRecordReader::Step::End)
            break;
        if (record.type == '2' || record.type == '3')
            return Refused(image, error,
                           QStringLiteral("line %1: an S%2 record, where this image takes S1 records only")
                               .arg(reader.lineNumber())
                               .arg(QLatin1Char(record.type)));
        if (ended || !record.isData() || record.data.isEmpty())
            continue;
        if (record.address >= endAddress) {
            ended = true;
            continue;
        }
        const quint64 next = quint64(startAddress) + quint64(image.size());
        if (record.address < startAddress || record.address < next)
            continue;
        const qsizetype room = qsizetype(endAddress - record.address);
        Place(image, startAddress, record.address, record.data.left(room));
    }
    if (image.isEmpty())
        return Refused(image, error,
                       NoData(reader, QStringLiteral("the file ends without data inside %1").arg(Window(startAddress, endAddress))));
    return true;
}

bool FindInStream(const QByteArray& stream, const QByteArray& text)
{
    return stream.contains(text);
}

bool LoadFirmwareImage(const QString& path, FirmwareKind kind, QByteArray& image, QString& error)
{
    image.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    const FirmwareFormat& format = FormatOf(kind);
    const bool converted = format.window
                               ? SRecordToImageWindow(file, format.startAddress, format.endAddress, image, error)
                               : SRecordToImage(file, format.startAddress, format.endAddress, image, error);
    if (!converted)
        error = path + (error.startsWith(QLatin1String("line ")) ? QStringLiteral(" ") : QStringLiteral(": ")) + error;
    return converted;
}

} // namespace lumetra::maintenance
