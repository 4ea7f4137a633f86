#include "charmap.h"
#include "cp1252.h"
#include "ledfont.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumetra::ledfont;

namespace {

// The font file as committed, the one the programs install.
QString committedFontPath()
{
    return QStringLiteral(LUMETRA_SOURCE_DATA_DIR "/") + QLatin1String(LedFont::RelativePath);
}

QByteArray committedFont()
{
    QFile file(committedFontPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

LedFont loadCommittedFont()
{
    LedFont font;
    QString error;
    if (!font.load(committedFontPath(), &error))
        qWarning("%s", qPrintable(error));
    return font;
}

// How the character with Windows-1252 code `code` is named in a failure.
QString characterName(int code)
{
    const char byte = char(code);
    return QStringLiteral("\"%1\" (%2)").arg(lumetra::device::fromCp1252(QByteArrayView(&byte, 1))).arg(code);
}

// The number of pixels in which two glyphs differ.
int pixelsApart(const LedFont& font, int a, int b)
{
    int count = 0;
    for (int row = 0; row < LedFont::GlyphHeight; ++row)
        count += qPopulationCount(quint32(font.glyphRow(a, row) ^ font.glyphRow(b, row)));
    return count;
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

} // namespace

class TstLedFont : public QObject {
    Q_OBJECT
private slots:
    void committedFileHasTheSignsLayout()
    {
        const QByteArray data = committedFont();
        QCOMPARE(data.size(), LedFont::FileSize);
        for (int glyph = 0; glyph < LedFont::GlyphCount; ++glyph) {
            for (int row = 0; row < LedFont::CellHeight; ++row) {
                const quint8 bits = quint8(data[glyph * LedFont::GlyphBytes + row]);
                // Only columns 0..5 of rows 0..6 exist; row 7 keeps text rows apart.
                const quint8 allowed = row < LedFont::GlyphHeight ? 0x3F : 0x00;
                QVERIFY2((bits & ~allowed) == 0, qPrintable(QStringLiteral("glyph %1 row %2 is 0x%3")
                                                                .arg(glyph)
                                                                .arg(row)
                                                                .arg(uint(bits), 2, 16, QLatin1Char('0'))));
            }
        }
    }

    // Every printable character the character map sends to a glyph of its own.
    void printableCharactersHaveAShape_data()
    {
        QTest::addColumn<int>("code");
        const CharMap map = BuildCharMap();
        for (int code = 33; code < 256; ++code)
            if (map[code] != 32)
                QTest::newRow(qPrintable(characterName(code))) << code;
    }
    void printableCharactersHaveAShape()
    {
        QFETCH(int, code);
        const LedFont font = loadCommittedFont();
        const int glyph = BuildCharMap()[code];
        QVERIFY2(
            !font.isBlank(glyph),
            qPrintable(
                QStringLiteral("%1 shows glyph %2, which is empty").arg(characterName(code)).arg(glyph)));
        // Column 5 is the space between letters; only the line glyph (the soft hyphen) may join
        // its neighbours.
        if (glyph != 196) {
            for (int row = 0; row < LedFont::GlyphHeight; ++row)
                QVERIFY2(
                    !font.pixel(glyph, 5, row),
                    qPrintable(
                        QStringLiteral("%1 lights column 5 in row %2").arg(characterName(code)).arg(row)));
        }
    }

    void capitalsAndDigitsStandSevenRowsHigh()
    {
        const LedFont font = loadCommittedFont();
        const QByteArray characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (const char c : characters) {
            QVERIFY2(font.glyphRow(quint8(c), 0) != 0,
                     qPrintable(QStringLiteral("%1 leaves the top row dark").arg(c)));
            QVERIFY2(font.glyphRow(quint8(c), 6) != 0,
                     qPrintable(QStringLiteral("%1 leaves the baseline dark").arg(c)));
        }
        // Lowercase letters without ascender or descender stand on the same baseline, lower.
        for (const char c : QByteArray("acemnorsuvwxz")) {
            QVERIFY2(font.glyphRow(quint8(c), 0) == 0 && font.glyphRow(quint8(c), 1) == 0,
                     qPrintable(QStringLiteral("%1 is as tall as a capital").arg(c)));
            QVERIFY2(font.glyphRow(quint8(c), 6) != 0,
                     qPrintable(QStringLiteral("%1 leaves the baseline dark").arg(c)));
        }
    }

    // A digit differs from every other digit and from the letters it could be taken for in at
    // least three pixels, so it reads at a glance.
    void digitsReadAtAGlance_data()
    {
        QTest::addColumn<int>("digit");
        QTest::addColumn<int>("other");
        const QByteArray digits = "0123456789";
        for (qsizetype i = 0; i < digits.size(); ++i) {
            const QByteArray others = digits.mid(i + 1) + "OlISB";
            for (const char other : others)
                QTest::addRow("%c vs %c", digits[i], other) << int(digits[i]) << int(other);
        }
    }
    void digitsReadAtAGlance()
    {
        QFETCH(int, digit);
        QFETCH(int, other);
        const int apart = pixelsApart(loadCommittedFont(), digit, other);
        QVERIFY2(apart >= 3, qPrintable(QStringLiteral("%1 and %2 differ in %3 pixels")
                                            .arg(QChar(digit))
                                            .arg(QChar(other))
                                            .arg(apart)));
    }

    void locatePrefersTheDataFolder_data()
    {
        QTest::addColumn<bool>("ownCopy");
        QTest::addColumn<bool>("folderGiven");
        QTest::newRow("a copy in the data folder") << true << true;
        QTest::newRow("no copy in the data folder") << false << true;
        QTest::newRow("no data folder, a copy in the working folder") << true << false;
    }
    void locatePrefersTheDataFolder()
    {
        QFETCH(bool, ownCopy);
        QFETCH(bool, folderGiven);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString own = folder.filePath(QLatin1String(LedFont::RelativePath));
        const QByteArray replaced(LedFont::FileSize, '\x01');
        if (ownCopy)
            QVERIFY(writeFile(own, replaced));
        // A relative "Font/Internaz.tft" must never be taken for the data folder's.
        const QString workingFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        const QString located = LedFont::locate(folderGiven ? folder.path() : QString());
        const LedFont loaded = LedFont::fromDataFolder(folderGiven ? folder.path() : QString());
        QDir::setCurrent(workingFolder);

        if (ownCopy && folderGiven) {
            QCOMPARE(located, own);
            QCOMPARE(loaded.data(), replaced);
            return;
        }
        // Otherwise the font installed with the programs: the build tree keeps a copy where an
        // installation would, share/lumetra beside the bin folder this test runs from.
        const QString installed =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/lumetra/") +
                            QLatin1String(LedFont::RelativePath));
        QVERIFY2(QFileInfo::exists(installed), qPrintable(installed + QStringLiteral(" is missing")));
        QCOMPARE(located, installed);
        QCOMPARE(loaded.data(), committedFont());
    }
};

QTEST_GUILESS_MAIN(TstLedFont)
#include "tst_ledfont.moc"
