/*
 * Turns S-record text into a flat firmware image through two loops of the same shape.
 * SRecordReader yields checked records, each data record is checked against the image's address
 * range, and ImageBuilder places its bytes. SRecordToImage refuses any data byte outside
 * [startAddress, endAddress). SRecordToImageWindow instead crops records to that range and refuses
 * S2 and S3 records. Both clear their outputs first, fill error on the first failure and then
 * leave image empty. loadFirmwareImage reads the file, picks the conversion from its kind's format
 * and puts the path in front of the error.
 */
#include "srecordimage.h"

#include "srecordreader.h"
#include "userfile.h"

#include <QBuffer>

#include <vector>

namespace lumetra::maintenance {

namespace {

bool Refused(QByteArray& image, QString& error, const QString& why)
{
    image.clear();
    error = why;
    return false;
}

QString windowText(quint32 start, quint32 end)
{
    // The end is exclusive, so the text shows the last address held: start 0x1000 and end 0x2000
    // give "0x1000..0x1FFF".
    return SRecordReader::hex(start, 4) + QStringLiteral("..") + SRecordReader::hex(end - 1, 4);
}

// The refusal of a text that gave no image: at its last line, or as a whole when it is empty.
QString noData(const SRecordReader& reader, const QString& problem)
{
    // A line number of 0 means the reader never read a line.
    if (reader.lineNumber() == 0)
        return QStringLiteral("the file is empty");
    return QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(problem);
}

// The image as the records give it, in whatever order they come: each byte lands at its address,
// gaps hold 0xFF, and the line that gave each byte is kept, so that a byte given twice with two
// values is refused with both lines (given twice with one value, it is simply there).
class ImageBuilder {
public:
    explicit ImageBuilder(quint32 start) : start_(start) {}

    // Places `data` at `address` (not below the start); false with the conflicting lines.
    bool place(quint32 address, const QByteArray& data, int line, QString& error)
    {
        // Both callers only pass addresses at or above start_, so at is never negative.
        const qsizetype at = qsizetype(address - start_);
        const qsizetype end = at + data.size();
        if (end > image_.size()) {
            image_.append(end - image_.size(), char(0xFF));
            lines_.resize(std::size_t(end), 0);
        }
        for (qsizetype i = 0; i < data.size(); ++i) {
            const std::size_t slot = std::size_t(at + i);
            // A second equal value is accepted, and the later line becomes the byte's recorded
            // line.
            if (lines_[slot] != 0 && image_[at + i] != data[i]) {
                error = QStringLiteral("line %1: the byte at %2 is %3, where line %4 gave it %5")
                            .arg(line)
                            .arg(SRecordReader::hex(address + quint32(i), 4),
                                 SRecordReader::hex(quint8(data[i]), 2))
                            .arg(lines_[slot])
                            .arg(SRecordReader::hex(quint8(image_[at + i]), 2));
                return false;
            }
            image_[at + i] = data[i];
            lines_[slot] = line;
        }
        return true;
    }

    // Moves the image out, so the builder holds nothing afterwards.
    QByteArray take() { return std::move(image_); }

private:
    quint32 start_;
    QByteArray image_;
    std::vector<int> lines_; // the line that gave each byte; 0 where none did
};

} // namespace

bool SRecordToImage(QIODevice& text, quint32 startAddress, quint32 endAddress, QByteArray& image,
                    QString& error)
{
    image.clear();
    error.clear();
    SRecordReader reader(text, MaxFirmwareText);
    ImageBuilder builder(startAddress);
    SRecord record;
    for (;;) {
        const SRecordReader::Step step = reader.next(record);
        if (step == SRecordReader::Step::Failed)
            return Refused(image, error, reader.error());
        if (step == SRecordReader::Step::End)
            break;
        // Records that are not data, and data records with no bytes, add nothing.
        if (!record.isData() || record.data.isEmpty())
            continue;
        // The sum is taken in 64 bits, so a record near the top of the 32-bit range cannot wrap
        // past the check. With start 0x1000 and end 0x2000, 16 bytes at 0x1FF0 end at 0x2000 and
        // pass, while 17 bytes are refused.
        const quint64 last = quint64(record.address) + quint64(record.data.size());
        if (record.address < startAddress || last > endAddress)
            return Refused(image, error,
                           QStringLiteral("line %1: data at %2..%3, where this image holds %4 only")
                               .arg(reader.lineNumber())
                               .arg(SRecordReader::hex(record.address, 4),
                                    SRecordReader::hex(quint32(last - 1), 4),
                                    windowText(startAddress, endAddress)));
        // place has already written error, and image is still the cleared one.
        if (!builder.place(record.address, record.data, reader.lineNumber(), error))
            return false;
    }
    image = builder.take();
    if (image.isEmpty())
        return Refused(image, error, noData(reader, QStringLiteral("the file ends without data")));
    return true;
}

bool SRecordToImageWindow(QIODevice& text, quint32 startAddress, quint32 endAddress, QByteArray& image,
                          QString& error)
{
    image.clear();
    error.clear();
    SRecordReader reader(text, MaxFirmwareText);
    ImageBuilder builder(startAddress);
    SRecord record;
    for (;;) {
        const SRecordReader::Step step = reader.next(record);
        if (step == SRecordReader::Step::Failed)
            return Refused(image, error, reader.error());
        if (step == SRecordReader::Step::End)
            break;
        // Checked before isData, so an S2 or S3 record is refused even when it lies outside the
        // window.
        if (record.type == '2' || record.type == '3')
            return Refused(image, error,
                           QStringLiteral("line %1: an S%2 record, where this image takes S1 records only")
                               .arg(reader.lineNumber())
                               .arg(QLatin1Char(record.type)));
        if (!record.isData())
            continue;
        // Only the record's bytes inside the window count, wherever the record begins or ends.
        const quint64 first = qMax<quint64>(record.address, startAddress);
        // Example: with window 0x1000..0x2000, 16 bytes at 0x0FF8 give first 0x1000 and last
        // 0x1008, so the record's last 8 bytes are placed at 0x1000.
        const quint64 last = qMin<quint64>(quint64(record.address) + quint64(record.data.size()), endAddress);
        // A record wholly outside the window gives first >= last and is skipped.
        if (first >= last)
            continue;
        const QByteArray inside = record.data.mid(qsizetype(first - record.address), qsizetype(last - first));
        if (!builder.place(quint32(first), inside, reader.lineNumber(), error))
            return false;
    }
    image = builder.take();
    if (image.isEmpty())
        return Refused(image, error,
                       noData(reader, QStringLiteral("the file ends without data inside %1")
                                          .arg(windowText(startAddress, endAddress))));
    return true;
}

bool FindInStream(const QByteArray& stream, const QByteArray& text)
{
    return stream.contains(text);
}

bool loadFirmwareImage(const QString& path, FirmwareKind kind, QByteArray& image, QString& error)
{
    image.clear();
    QByteArray text;
    // A read failure returns the error exactly as readUserFile wrote it; no path is added here.
    if (!files::readUserFile(path, text, error, MaxFirmwareText, files::Empty::Refused))
        return false;
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    const FirmwareFormat& format = formatOf(kind);
    const bool converted =
        format.window ? SRecordToImageWindow(buffer, format.startAddress, format.endAddress, image, error)
                      : SRecordToImage(buffer, format.startAddress, format.endAddress, image, error);
    if (!converted)
        error = path +
                (error.startsWith(QLatin1String("line ")) ? QStringLiteral(" ") : QStringLiteral(": ")) +
                error;
    return converted;
}

} // namespace lumetra::maintenance
