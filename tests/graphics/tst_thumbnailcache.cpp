// The Image page's thumbnails: each file read once while it keeps its size and modification time,
// and a large bitmap read only in the rows its thumbnail shows, to the same picture.

#include "bitmapfile.h"
#include "editorpicture.h"
#include "pagethumbnail.h"
#include "thumbnailcache.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using namespace lumetra::graphics;

namespace {

// DisplaySize is the renderer's default 192 by 32, and Box bounds the thumbnail. Fitting 192 by 32
// into 96 by 32 with the aspect kept gives 96 by 16.
const QSize DisplaySize(192, 32);
const QSize Box(96, 32);

// This succeeds only if every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    // The modification time is set explicitly, so the test does not depend on how finely the file
    // system records times.
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

// A picture of `size`, white with black blocks all over it, the display's corner included.
QImage blocks(QSize size, QImage::Format format)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // Blocks of 7 by 5 repeat every 17 pixels across and every 11 down. Each band is shifted by 0,
    // 5 or 10 pixels ((y/11)%3*5), so no two neighbouring bands match. A block sits at (0,0) in
    // the display's corner.
    for (int y = 0; y < size.height(); y += 11)
        for (int x = (y / 11) % 3 * 5; x < size.width(); x += 17)
            painter.fillRect(x, y, 7, 5, Qt::black);
    painter.end();
    return picture.convertToFormat(format);
}

// The same bitmap with its rows stored top to bottom, as a negative height says.
QByteArray topDown(const QByteArray& bitmap)
{
    const auto* bytes = reinterpret_cast<const uchar*>(bitmap.constData());
    // The standard BMP header fields are little-endian: the pixel data offset is at 10, the width
    // at 18, the height at 22 and the bits per pixel at 28.
    const qsizetype offset = qFromLittleEndian<quint32>(bytes + 10);
    const qint32 width = qFromLittleEndian<qint32>(bytes + 18);
    const qint32 height = qFromLittleEndian<qint32>(bytes + 22);
    const int bits = qFromLittleEndian<quint16>(bytes + 28);
    // Rows are padded to whole 4-byte words. Example: a width of 100 at 24 bits gives
    // (2400+31)/32*4 = 300 bytes.
    const qsizetype stride = (qsizetype(width) * bits + 31) / 32 * 4;
    QByteArray flipped = bitmap.left(offset);
    // Bottom-up rows are copied from last to first, which reverses their order.
    for (qint32 row = height - 1; row >= 0; --row)
        flipped.append(bitmap.mid(offset + row * stride, stride));
    // A negative height marks the copy's rows as stored top to bottom.
    qToLittleEndian<qint32>(-height, reinterpret_cast<uchar*>(flipped.data()) + 22);
    return flipped;
}

} // namespace

class TstThumbnailCache : public QObject {
    Q_OBJECT

private slots:
    void aFileIsReadAgainOnlyWhenItsSizeOrTimeChanged_data()
    {
        QTest::addColumn<QByteArray>("written"); // over the file; empty: not written
        QTest::addColumn<int>("seconds");        // the modification time moved by
        QTest::addColumn<bool>("readAgain");
        // The cache is keyed on size and modification time, not on content. Same-size bytes under
        // an unchanged time are therefore served from the cache, while any change of time, earlier
        // or later, or of size brings a new read.
        QTest::newRow("untouched") << QByteArray() << 0 << false;
        QTest::newRow("other bytes, same size and time") << QByteArray("DCBA") << 0 << false;
        QTest::newRow("other bytes, a newer time") << QByteArray("DCBA") << 5 << true;
        QTest::newRow("same bytes, an older time") << QByteArray() << -5 << true;
        QTest::newRow("another size, same time") << QByteArray("ABCDE") << 0 << true;
    }
    void aFileIsReadAgainOnlyWhenItsSizeOrTimeChanged()
    {
        QFETCH(QByteArray, written);
        QFETCH(int, seconds);
        QFETCH(bool, readAgain);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.bmp"));
        const QDateTime time(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
        QVERIFY(writeFile(path, "ABCD"));
        QVERIFY(setModified(path, time));
        // Each read gives a picture that tells which read it was.
        int reads = 0;
        // The reader stub puts its read count in the red channel, so each returned pixel tells
        // which read served it.
        ThumbnailCache cache([&reads](const QFileInfo&) {
            QImage picture(1, 1, QImage::Format_RGB32);
            picture.fill(qRgb(++reads, 0, 0));
            return picture;
        });
        QCOMPARE(cache.thumbnail(QFileInfo(path)).pixel(0, 0), qRgb(1, 0, 0));
        QCOMPARE(cache.thumbnail(QFileInfo(path)).pixel(0, 0), qRgb(1, 0, 0));

        if (!written.isEmpty())
            QVERIFY(writeFile(path, written));
        QVERIFY(setModified(path, time.addSecs(seconds)));
        const int expected = readAgain ? 2 : 1;
        QCOMPARE(cache.thumbnail(QFileInfo(path)).pixel(0, 0), qRgb(expected, 0, 0));
        QCOMPARE(cache.thumbnail(QFileInfo(path)).pixel(0, 0), qRgb(expected, 0, 0));
        QCOMPARE(reads, expected);
    }

    void aListingKeepsOnlyItsOwnFiles()
    {
        QTemporaryDir dir;
        QStringList paths;
        for (const char* name : {"a.bmp", "b.bmp"}) {
            paths.append(dir.filePath(QLatin1String(name)));
            QVERIFY(writeFile(paths.last(), "data"));
        }
        QStringList reads;
        ThumbnailCache cache([&reads](const QFileInfo& file) {
            reads.append(file.fileName());
            return QImage();
        });
        for (const QString& path : paths)
            cache.thumbnail(QFileInfo(path));
        // keepOnly forgets a.bmp. The next pass reads a.bmp again but serves b.bmp from the cache,
        // even though its stored picture is null.
        cache.keepOnly({paths[1]});
        QCOMPARE(cache.count(), 1);
        for (const QString& path : paths)
            cache.thumbnail(QFileInfo(path));
        // A file that gave no picture is not read again while unchanged; a forgotten one is.
        QCOMPARE(reads, (QStringList{"a.bmp", "b.bmp", "a.bmp"}));
    }

    // What a page's thumbnail shows comes from the display's corner only: a large bitmap read in
    // its top rows gives the thumbnail of the whole picture.
    void aLargeBitmapsThumbnailIsThatOfTheWholePicture_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("rowsTopDown");
        QTest::newRow("a small page, read whole") << QSize(192, 32) << int(QImage::Format_Mono) << false;
        QTest::newRow("24-bit") << QSize(400, 300) << int(QImage::Format_RGB32) << false;
        QTest::newRow("24-bit, rows top down") << QSize(400, 300) << int(QImage::Format_RGB32) << true;
        QTest::newRow("1-bit") << QSize(3000, 800) << int(QImage::Format_Mono) << false;
        QTest::newRow("indexed colours") << QSize(1200, 500) << int(QImage::Format_Indexed8) << false;
        QTest::newRow("narrower than the display") << QSize(100, 1000) << int(QImage::Format_RGB32) << false;
    }
    void aLargeBitmapsThumbnailIsThatOfTheWholePicture()
    {
        QFETCH(QSize, size);
        QFETCH(int, format);
        QFETCH(bool, rowsTopDown);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.bmp"));
        const QImage picture = blocks(size, QImage::Format(format));
        const QByteArray bitmap = bitmapFileData(picture);
        QVERIFY(writeFile(path, rowsTopDown ? topDown(bitmap) : bitmap));
        QImage whole;
        QString error;
        QVERIFY2(readPictureFile(path, whole, error), qPrintable(error));
        // The expected image comes from a full read, which ToEditor cuts to the display and which
        // is then scaled into Box. pageThumbnail must match it while reading only the rows it
        // needs.
        const QImage expected = ToEditor(whole, {}, DisplaySize, true, false)
                                    .scaled(Box, Qt::KeepAspectRatio, Qt::FastTransformation);
        const QImage thumbnail = pageThumbnail(QFileInfo(path), DisplaySize, Box);
        QCOMPARE(thumbnail.size(), QSize(96, 16));
        QCOMPARE(thumbnail, expected);
    }

    void aLargeFileOfAnotherKindShowsNoPicture()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.bmp"));
        // The PNG signature is followed by 300 KiB under a .bmp name. This is not decoded as a
        // bitmap, and the thumbnail is null.
        QVERIFY(writeFile(path, QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(300 * 1024, 'x')));
        QVERIFY(pageThumbnail(QFileInfo(path), DisplaySize, Box).isNull());
    }
};

QTEST_GUILESS_MAIN(TstThumbnailCache)
#include "tst_thumbnailcache.moc"
