// Both S-record converters on random and damaged firmware files. A fixed seed keeps every run the
// same. Whatever the text, a conversion either gives an image within its kind's bounds or refuses
// with the number of a line the text has; a changed digit is always caught at its line.

#include "firmwarekind.h"
#include "srecordimage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace lumetra::maintenance;

namespace {

// Characters that matter to an S-record reader; random texts draw most of their characters from
// here, so they come close to real records.
const QByteArray Interesting("S0123456789ABCDEFabcdef\r\n \x1AS1S3S9", 36);
// Upper case only: a digit's index is its value, and indexOf gives -1 for any other character.
const QByteArray HexDigits("0123456789ABCDEF");

struct Outcome {
    bool converted = false;
    QByteArray image;
    QString error;
};

// Feeds `text` through an in-memory device to the converter the kind's format calls for, windowed
// or not, with the format's address bounds.
Outcome convert(const QByteArray& text, FirmwareKind kind)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    const FirmwareFormat& f = formatOf(kind);
    Outcome o;
    o.converted = f.window ? SRecordToImageWindow(buffer, f.startAddress, f.endAddress, o.image, o.error)
                           : SRecordToImage(buffer, f.startAddress, f.endAddress, o.image, o.error);
    return o;
}

// An empty array when the file cannot be read, which initTestCase rejects.
QByteArray readData(const QString& name)
{
    QFile file(QDir(QStringLiteral(LUMETRA_FIRMWARE_DATA)).filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The line number a refusal gives, 0 for a refusal of the whole text, -1 for an unknown form.
int refusedLine(const QString& error)
{
    // The number must follow "line " at the very start and be followed by a colon, a space and
    // some text.
    static const QRegularExpression form(QStringLiteral("^line (\\d+): \\S"));
    if (error == QLatin1String("the file is empty"))
        return 0;
    const QRegularExpressionMatch m = form.match(error);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Checks what any conversion must give; empty when it holds.
QString breakage(const QByteArray& text, FirmwareKind kind, const Outcome& o)
{
    const FirmwareFormat& f = formatOf(kind);
    if (o.converted) {
        if (!o.error.isEmpty())
            return QStringLiteral("converted with an error: ") + o.error;
        // An accepted image may be neither empty nor larger than the kind's address span or
        // MaxFirmwareImage.
        if (o.image.isEmpty() || o.image.size() > qsizetype(f.endAddress - f.startAddress) ||
            o.image.size() > MaxFirmwareImage)
            return QStringLiteral("image of %1 bytes").arg(o.image.size());
        return {};
    }
    // A refusal must leave the image empty.
    if (!o.image.isEmpty())
        return QStringLiteral("refused, but an image is left");
    const int line = refusedLine(o.error);
    // Lines are counted as newlines plus one: "S1..\r\nS9..\r\n" has two newlines and so three
    // lines, the last one empty.
    const int lines = int(text.count('\n')) + 1;
    // The line must be of a known form, no later than the text's last line, and 0 exactly when the
    // text is empty.
    if (line < 0 || line > lines || (line == 0) != text.isEmpty())
        return QStringLiteral("refusal \"%1\" for a text of %2 lines").arg(o.error).arg(lines);
    return {};
}

} // namespace

class TstFirmwareFuzz : public QObject {
    Q_OBJECT
    QList<QPair<QByteArray, FirmwareKind>> files;

private slots:
    void initTestCase()
    {
        // One real file per kind; each must convert unchanged, so any later refusal comes from the
        // damage done to it.
        files = {{readData(QStringLiteral("KzPower V1.10.s1x")), FirmwareKind::Power},
                 {readData(QStringLiteral("KzCpu V1.20.s1x")), FirmwareKind::Cpu},
                 {readData(QStringLiteral("GMX210 V2.07.s19")), FirmwareKind::Led}};
        for (const auto& file : files) {
            QVERIFY(!file.first.isEmpty());
            QVERIFY(convert(file.first, file.second).converted);
        }
    }

    void randomTexts()
    {
        // The fixed seed gives the same 400 texts on every run.
        QRandomGenerator random(4711);
        for (int round = 0; round < 400; ++round) {
            // Lengths run from 0 to 299, so the empty text is among the cases.
            QByteArray text(random.bounded(0, 300), '\0');
            for (char& c : text)
                c = random.bounded(8) ? Interesting[random.bounded(int(Interesting.size()))]
                                      : char(random.bounded(256));
            // Each text is tried as a power file and as an LED file.
            for (FirmwareKind kind : {FirmwareKind::Power, FirmwareKind::Led}) {
                const QString broken = breakage(text, kind, convert(text, kind));
                QVERIFY2(broken.isEmpty(),
                         qPrintable(broken + QStringLiteral(" in ") + QString::fromLatin1(text.toHex())));
            }
        }
    }

    // Any one hexadecimal digit changed to another value is refused at its own line.
    void changedDigitIsCaught()
    {
        QRandomGenerator random(1213);
        for (int round = 0; round < 600; ++round) {
            // The rounds go through the three files in turn.
            const auto& [good, kind] = files[round % files.size()];
            const QList<QByteArray> lines = good.split('\n');
            const int line = random.bounded(int(lines.size()) - 1); // the last piece is empty
            const QByteArray& chosen = lines[line];
            const int digits = int(chosen.size()) - 3; // "Sx" before, CR after
            QByteArray text = good;
            // A position among the chosen line's digits, made absolute below by adding each
            // earlier line and its newline.
            qsizetype at = 2 + random.bounded(digits);
            for (int i = 0; i < line; ++i)
                at += lines[i].size() + 1;
            const int old = int(HexDigits.indexOf(char(text[at])));
            QVERIFY(old >= 0);
            // Adding 1 to 15 modulo 16 never gives back the old value: 'A' (10) plus 7 gives 17 %
            // 16 = 1, the digit '1'.
            text[at] = HexDigits[(old + random.bounded(1, 16)) % 16];
            const Outcome o = convert(text, kind);
            // `line` counts from 0 while refusals count from 1, hence line + 1.
            QVERIFY2(!o.converted && refusedLine(o.error) == line + 1,
                     qPrintable(QStringLiteral("line %1 changed: %2").arg(line + 1).arg(o.error)));
        }
    }

    void damagedFiles()
    {
        QRandomGenerator random(99);
        for (int round = 0; round < 600; ++round) {
            const auto& [good, kind] = files[random.bounded(int(files.size()))];
            QByteArray text = good;
            // One to four edits; a truncation can empty the text and end the edits early.
            const int edits = random.bounded(1, 5);
            for (int i = 0; i < edits && !text.isEmpty(); ++i) {
                const int at = random.bounded(int(text.size()));
                switch (random.bounded(5)) {
                case 0:
                    text[at] = Interesting[random.bounded(int(Interesting.size()))];
                    break;
                case 1:
                    text.remove(at, random.bounded(1, 40));
                    break;
                case 2:
                    // Inserts four consecutive bytes of Interesting.
                    text.insert(at, Interesting.mid(random.bounded(int(Interesting.size()) - 4), 4));
                    break;
                case 3:
                    // Copies up to 119 bytes of the text itself, fewer near its end, to another
                    // place.
                    text.insert(at, text.mid(random.bounded(int(text.size())), random.bounded(1, 120)));
                    break;
                default:
                    // Cuts the text off at `at`.
                    text.truncate(at);
                    break;
                }
            }
            // The damaged text is tried as its own kind and as the Cpu and LED kinds: the rule
            // must hold whatever format it is read as.
            for (FirmwareKind as : {kind, FirmwareKind::Cpu, FirmwareKind::Led}) {
                const QString broken = breakage(text, as, convert(text, as));
                QVERIFY2(broken.isEmpty(), qPrintable(broken));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TstFirmwareFuzz)
#include "tst_firmwarefuzz.moc"
