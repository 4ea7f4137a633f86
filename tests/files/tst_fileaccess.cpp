// Every file a user names goes through the files layer: no other source opens one itself. A
// source that does, in a command or page added later, fails this test with its line.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// What opens a file by its name, bypassing the layer's checks (regular files only, a size limit,
// atomic replacement that never replaces a device or FIFO).
const QList<QRegularExpression>& fileOpeners()
{
    static const QList<QRegularExpression> openers{
        QRegularExpression(QStringLiteral(R"(\bQSaveFile\b)")),
        QRegularExpression(QStringLiteral(R"(\bQFile\s+\w+\s*[({;])")), // a QFile object
        QRegularExpression(QStringLiteral(R"(\bQFile\s*\()")),          // a temporary one
        QRegularExpression(QStringLiteral(R"(\bnew\s+QFile\b)")),
        QRegularExpression(QStringLiteral(R"(\bstd::[io]?fstream\b)")),
        QRegularExpression(QStringLiteral(R"(\bf?open\s*\(\s*(?!&)[^,)]*(path|Path|file|File|name|Name)\b)")),
        QRegularExpression(
            QStringLiteral(R"(\bQImage(Reader|Writer)\s+\w+\s*\(\s*(?![&)])\w)")), // with a file name
        QRegularExpression(QStringLiteral(R"(\bQImage\s+\w+\s*\(\s*(path|fileName|file)\w*\s*[,)])")),
        QRegularExpression(
            QStringLiteral(R"(\b(image|picture|bitmap|pixmap)\w*\.(load|save)\s*\(\s*(?![&)])\w)")),
    };
    return openers;
}

// The files layer, and what opens files no user names: the serial ports' lock files and the
// simulated sign's pseudo-terminal.
bool mayOpenFiles(const QString& relativePath)
{
    return relativePath.startsWith(QLatin1String("src/files/")) ||
           relativePath == QLatin1String("src/device/portlock.cpp") ||
           relativePath == QLatin1String("src/sim/ptyendpoint.cpp");
}

QStringList offencesIn(const QString& relativePath, const QByteArray& source)
{
    QStringList offences;
    const QList<QByteArray> lines = source.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        if (line.trimmed().startsWith(QLatin1String("//")))
            continue;
        for (const QRegularExpression& opener : fileOpeners()) {
            if (opener.match(line).hasMatch()) {
                offences.append(QStringLiteral("%1:%2: %3").arg(relativePath).arg(i + 1).arg(line.trimmed()));
                break;
            }
        }
    }
    return offences;
}

} // namespace

class TestFileAccess : public QObject {
    Q_OBJECT

private slots:
    // The patterns catch the ways a file is opened in this code base, and leave alone what is not
    // an open.
    void thePatternsTellOpensFromTheRest_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("opens");
        QTest::newRow("QSaveFile") << QByteArray("    QSaveFile file(path);") << true;
        QTest::newRow("QFile object") << QByteArray("    QFile file(path);") << true;
        QTest::newRow("QFile declared") << QByteArray("    QFile input;") << true;
        QTest::newRow("QFile temporary")
            << QByteArray("    return QFile(path).open(QIODevice::ReadOnly);") << true;
        QTest::newRow("ifstream") << QByteArray("    std::ifstream in(name);") << true;
        QTest::newRow("fopen") << QByteArray("    FILE* f = fopen(fileName, \"rb\");") << true;
        QTest::newRow("QImageReader by name") << QByteArray("    QImageReader reader(fileName);") << true;
        QTest::newRow("QImage::load") << QByteArray("    image.load(path);") << true;
        QTest::newRow("QImage::save") << QByteArray("    picture.save(fileName, \"PNG\");") << true;
        QTest::newRow("QImage by name") << QByteArray("    const QImage picture(fileName);") << true;
        QTest::newRow("QImageReader on a buffer") << QByteArray("    QImageReader reader(&buffer);") << false;
        QTest::newRow("QFile::exists") << QByteArray("    if (QFile::exists(path))") << false;
        QTest::newRow("QFile::remove") << QByteArray("    QFile::remove(snapshotPath_);") << false;
        QTest::newRow("open(2) by name")
            << QByteArray("    ::open(QFile::encodeName(path).constData(), O_RDONLY);") << true;
        QTest::newRow("QFile::encodeName")
            << QByteArray("    ::mkfifo(QFile::encodeName(path).constData(), 0600);") << false;
        QTest::newRow("a file of ours") << QByteArray("    return ini.save(path, error);") << false;
        QTest::newRow("a comment") << QByteArray("    // QFile file(path) would hang on a FIFO") << false;
        QTest::newRow("QFileInfo") << QByteArray("    const QFileInfo info(path);") << false;
    }
    void thePatternsTellOpensFromTheRest()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, opens);
        QCOMPARE(offencesIn(QStringLiteral("x.cpp"), line).isEmpty(), !opens);
    }

    void noSourceOutsideTheFilesLayerOpensAFile()
    {
        const QString root = QStringLiteral(LUMETRA_SOURCE_DIR);
        QStringList offences;
        int sources = 0;
        QDirIterator it(root + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(root.size() + 1);
            ++sources;
            if (mayOpenFiles(relative))
                continue;
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            offences += offencesIn(relative, file.readAll());
        }
        QVERIFY2(sources > 0, "no sources found under " LUMETRA_SOURCE_DIR);
        QVERIFY2(offences.isEmpty(), qPrintable(QStringLiteral("opened outside src/files:\n") +
                                                offences.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestFileAccess)
#include "tst_fileaccess.moc"
