// The reader and writer of files a user names.

#include "badfiles.h"
#include "standardoutput.h"
#include "userfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace lumetra::files;

namespace {

using lumetra::testing::makeBadFile;
using lumetra::testing::readWholeFile;

void writeAll(const QString& path, const QByteArray& bytes)
{
    QVERIFY(lumetra::testing::writeWholeFile(path, bytes));
}

// What a row names at `path`: a good file of "data", or one of the bad kinds.
bool makeFile(const QString& kind, const QString& path)
{
    // "file" gives the four bytes "data", which the limit rows rely on: 4 bytes pass a limit of 4
    // and exceed a limit of 3. Every other kind ("missing", "folder", "fifo", "zero-link",
    // "dangling-link", "empty") is made by makeBadFile.
    return kind == QLatin1String("file") ? lumetra::testing::writeWholeFile(path, "data")
                                         : makeBadFile(kind, path);
}

} // namespace

// Each slot makes its files inside its own QTemporaryDir, so no row sees another row's files and
// everything is removed when the slot returns.
class TestUserFile : public QObject {
    Q_OBJECT

private slots:
    // `limit` is the byte limit given to readUserFile, `emptyRefused` chooses Empty::Refused or
    // Empty::Allowed, and `message` is the expected error with %1 standing for the path. For
    // example, "one byte over" reads the 4-byte "data" against a limit of 3 and expects "(4 bytes;
    // at most 3)".
    void readingRefusesWhatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("emptyRefused");
        QTest::addColumn<QString>("message"); // empty: read
        // Refusing empty files leaves a file with contents alone: "data" is still read.
        QTest::newRow("a file") << "file" << 100 << true << "";
        QTest::newRow("missing") << "missing" << 100 << false << "%1 does not exist";
        QTest::newRow("a folder") << "folder" << 100 << false << "%1 is a folder";
        // The read has to refuse a FIFO without waiting on it, because opening a FIFO for reading
        // blocks until a writer comes, and no writer ever comes here.
        QTest::newRow("a FIFO never waited for") << "fifo" << 100 << false << "%1 is not a regular file";
        QTest::newRow("a link to /dev/zero") << "zero-link" << 100 << false << "%1 is not a regular file";
        QTest::newRow("a link to nothing") << "dangling-link" << 100 << false << "%1 does not exist";
        // With empty files allowed, an empty file reads as success, and the bytes become an empty
        // array.
        QTest::newRow("empty where allowed") << "empty" << 100 << false << "";
        QTest::newRow("empty where refused") << "empty" << 100 << true << "%1 is empty";
        QTest::newRow("one byte over") << "file" << 3 << false << "%1 is too large (4 bytes; at most 3)";
        QTest::newRow("exactly the limit") << "file" << 4 << true << "";
    }
    void readingRefusesWhatIsNoFile()
    {
        QFETCH(QString, kind);
        QFETCH(int, limit);
        QFETCH(bool, emptyRefused);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("input"));
        QVERIFY(makeFile(kind, path));
        // The buffer starts as "old" so that a successful read is seen to replace it rather than
        // append to it.
        QByteArray bytes("old");
        QString error;
        const bool read =
            readUserFile(path, bytes, error, limit, emptyRefused ? Empty::Refused : Empty::Allowed);
        // On success the error must stay empty; on refusal it must be the row's message with the
        // path put in.
        QCOMPARE(error, message.isEmpty() ? QString() : message.arg(path));
        QCOMPARE(read, message.isEmpty());
        if (read)
            QCOMPARE(bytes, kind == QLatin1String("empty") ? QByteArray() : QByteArray("data"));
    }

    // A part of a file: what is asked, cut at the file's end, with the refusals of a whole read.
    void readingAPartTakesOnlyWhatIsAsked_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("part");
        QTest::addColumn<QString>("message"); // empty: read
        // Offsets and lengths are in bytes of "data". Offset 1, length 2 gives "at". Offset 2,
        // length 100 is cut at the end to "ta". Offset 9 lies past the 4-byte file and gives
        // nothing, yet still counts as a read.
        QTest::newRow("the middle") << "file" << 1 << 2 << QByteArray("at") << "";
        QTest::newRow("past the end") << "file" << 2 << 100 << QByteArray("ta") << "";
        QTest::newRow("from beyond the end") << "file" << 9 << 3 << QByteArray() << "";
        QTest::newRow("nothing asked") << "file" << 0 << 0 << QByteArray() << "";
        QTest::newRow("missing") << "missing" << 0 << 4 << QByteArray() << "%1 does not exist";
        QTest::newRow("a folder") << "folder" << 0 << 4 << QByteArray() << "%1 is a folder";
        QTest::newRow("a FIFO never waited for")
            << "fifo" << 0 << 4 << QByteArray() << "%1 is not a regular file";
        QTest::newRow("a link to /dev/zero")
            << "zero-link" << 0 << 4 << QByteArray() << "%1 is not a regular file";
    }
    void readingAPartTakesOnlyWhatIsAsked()
    {
        QFETCH(QString, kind);
        QFETCH(int, offset);
        QFETCH(int, length);
        QFETCH(QByteArray, part);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("input"));
        QVERIFY(makeFile(kind, path));
        // Every refused row expects an empty part, so a refused part read must also clear the
        // "old" the buffer started with.
        QByteArray bytes("old");
        QString error;
        QCOMPARE(readUserFilePart(path, offset, length, bytes, error), message.isEmpty());
        QCOMPARE(error, message.isEmpty() ? QString() : message.arg(path));
        QCOMPARE(bytes, part);
    }

    void writingReplacesOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message"); // empty: written
        // A missing path is written as a new file. A dangling link gets its own refusal instead of
        // having its target created.
        QTest::newRow("a new file") << "missing"
                                    << "";
        QTest::newRow("a file") << "file"
                                << "";
        QTest::newRow("a FIFO") << "fifo"
                                << "%1 is not a regular file (a device, FIFO or socket is never replaced)";
        QTest::newRow("a folder") << "folder"
                                  << "%1 is a folder";
        QTest::newRow("a link to /dev/zero")
            << "zero-link"
            << "%1 is not a regular file (a device, FIFO or socket is never replaced)";
        QTest::newRow("a link to nothing") << "dangling-link"
                                           << "%1 is a link to nothing";
    }
    void writingReplacesOnlyRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("output"));
        QVERIFY(makeFile(kind, path));
        QString error;
        QCOMPARE(writeUserFile(path, "new contents", error), message.isEmpty());
        QCOMPARE(error, message.isEmpty() ? QString() : message.arg(path));
        const QFileInfo after(path);
        // After a refusal the test checks that nothing took the path's place: the FIFO still
        // exists and is still no regular file, and the link still points at /dev/zero.
        if (message.isEmpty())
            QCOMPARE(readWholeFile(path), QByteArray("new contents"));
        else if (kind == QLatin1String("fifo"))
            QVERIFY(!after.isFile() && after.exists()); // still the FIFO, not a file put in its place
        else if (kind == QLatin1String("zero-link"))
            QVERIFY(after.isSymLink() && after.symLinkTarget() == QLatin1String("/dev/zero"));
    }

    // Only root may run this: the test skips unless the effective user id is 0.
    void aDeviceNodeIsNeverReplaced()
    {
        // Only root may make a device node; it is made inside the test's own folder.
        if (::geteuid() != 0)
            QSKIP("making a device node needs root");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("null"));
        // S_IFCHR makes a character device node. It is made inside the test's temporary folder, so
        // nothing outside the test is touched.
        QCOMPARE(::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)), 0);
        QString error;
        QVERIFY(!writeUserFile(path, "x", error));
        QCOMPARE(error,
                 QStringLiteral("%1 is not a regular file (a device, FIFO or socket is never replaced)")
                     .arg(path));
        // lstat looks at the path itself, so the check is that the node is still a character
        // device after the refused write.
        struct stat after {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &after), 0);
        QVERIFY(S_ISCHR(after.st_mode));
        QByteArray bytes;
        // Reading the node is refused too, with the shorter message that has no note about
        // replacing.
        QVERIFY(!readUserFile(path, bytes, error));
        QCOMPARE(error, QStringLiteral("%1 is not a regular file").arg(path));
    }

    // The folder is made read-and-execute only, so no file can be created or renamed inside it.
    // The refusal names the folder, and the old contents stay.
    void aFailedWriteLeavesTheOldContents()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/page.bmp");
        writeAll(path, "old contents");
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        QString error;
        const bool written = writeUserFile(path, "new contents", error);
        // Write permission is given back before any check or skip, so that QTemporaryDir can still
        // delete the folder when the test fails or is skipped.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The skip comes after the write, because root ignores folder permissions and its write
        // would succeed.
        if (::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        QVERIFY(!written);
        QCOMPARE(error, QStringLiteral("Cannot write %1: the folder %2 cannot be written").arg(path, folder));
        QCOMPARE(readWholeFile(path), QByteArray("old contents"));
    }

    void aMissingFolderIsNamed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nowhere/out.bin"));
        QString error;
        QVERIFY(!writeUserFile(path, "x", error));
        // The error names the parent folder that is missing ("nowhere"), not the file.
        QCOMPARE(error, QStringLiteral("Cannot write %1: the folder %2 does not exist")
                            .arg(path, dir.filePath(QStringLiteral("nowhere"))));
    }

    void standardInputIsReadWithTheLimit()
    {
        // Standard input is put on a file of the test's own for the time of the reads.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stdin"));
        writeAll(path, QByteArray(10, 'x'));
        // The real standard input is kept through dup so it can be put back once the reads are
        // done.
        const int saved = ::dup(STDIN_FILENO);
        // Each read opens the file again and points descriptor 0 at it, so each read starts at
        // byte 0. dup2 copies the descriptor, so standard input stays usable after `input` closes
        // at the end of the lambda. The name "-" chooses standard input.
        const auto readWith = [&](qint64 limit, QByteArray& bytes, QString& error) {
            QFile input(path);
            input.open(QIODevice::ReadOnly);
            ::dup2(input.handle(), STDIN_FILENO);
            return readUserFileOrStandardInput(QStringLiteral("-"), bytes, error, limit);
        };
        QByteArray bytes;
        QString error;
        // Ten bytes pass a limit of 10 and are refused at 9. Unlike the file message, the
        // standard-input message gives only the limit, not the size.
        const bool whole = readWith(10, bytes, error);
        const bool over = readWith(9, bytes, error);
        ::dup2(saved, STDIN_FILENO);
        ::close(saved);
        QVERIFY(whole);
        QVERIFY(!over);
        QCOMPARE(error, QStringLiteral("standard input is too large (at most 9 bytes)"));
    }

    // The rows name the input through a different spelling, a symbolic link and a hard link; each
    // must be seen as the same file. Another existing file and a new file must not be.
    void anOutputThatIsAnInputIsTold_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("same");
        QTest::newRow("the same path") << "page.txt" << true;
        QTest::newRow("another spelling") << "sub/../page.txt" << true;
        QTest::newRow("a link to it") << "link.txt" << true;
        QTest::newRow("a hard link to it") << "hard.txt" << true;
        QTest::newRow("another file") << "other.txt" << false;
        QTest::newRow("a new file") << "new.txt" << false;
    }
    void anOutputThatIsAnInputIsTold()
    {
        QFETCH(QString, output);
        QFETCH(bool, same);
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("page.txt"));
        writeAll(page, "x");
        writeAll(dir.filePath(QStringLiteral("other.txt")), "x");
        // "sub" has to exist for "sub/../page.txt" to resolve to page.txt.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        QVERIFY(QFile::link(page, dir.filePath(QStringLiteral("link.txt"))));
        QCOMPARE(::link(QFile::encodeName(page).constData(),
                        QFile::encodeName(dir.filePath(QStringLiteral("hard.txt"))).constData()),
                 0);
        const QString path = dir.filePath(output);
        QString error;
        // The list of inputs holds a sign.vis that does not exist next to the page, so the check
        // has to cope with inputs that are missing. It returns true only when the output is none
        // of the inputs.
        QCOMPARE(checkNotAnInput(path, {dir.filePath(QStringLiteral("sign.vis")), page}, error), !same);
        // The error names both the output as it was spelled and the input it matched.
        QCOMPARE(error,
                 same ? QStringLiteral("%1 is %2 itself: nothing was written").arg(path, page) : QString());
    }

    void deletingTakesOnlyAFile()
    {
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("page.bmp"));
        const QString folder = dir.filePath(QStringLiteral("held.bmp"));
        writeAll(page, "x");
        QVERIFY(QDir().mkpath(folder));
        QString error;
        QVERIFY(removeUserFile(page, error));
        QVERIFY(!QFileInfo::exists(page));
        // An empty folder standing where a page was is not removed in its place.
        QVERIFY(!removeUserFile(folder, error));
        QCOMPARE(error, QStringLiteral("%1 is a folder").arg(folder));
        QVERIFY(QFileInfo(folder).isDir());
        // Deleting the page a second time fails. The reason after "cannot be deleted: " is left
        // unchecked.
        QVERIFY(!removeUserFile(page, error));
        QVERIFY(error.startsWith(QStringLiteral("%1 cannot be deleted: ").arg(page)));
    }

    void renamingNeverOverwrites()
    {
        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral("a.prg"));
        const QString taken = dir.filePath(QStringLiteral("b.prg"));
        writeAll(from, "a");
        writeAll(taken, "b");
        QString error;
        // A rename onto a name that is taken is refused, and that file keeps its "b".
        QVERIFY(!renameUserFile(from, taken, error));
        QCOMPARE(error, QStringLiteral("%1 already exists").arg(taken));
        QCOMPARE(readWholeFile(taken), QByteArray("b"));
        const QString to = dir.filePath(QStringLiteral("c.prg"));
        QVERIFY2(renameUserFile(from, to, error), qPrintable(error));
        QCOMPARE(readWholeFile(to), QByteArray("a"));
        QVERIFY(!QFileInfo::exists(from));
        // A folder is never renamed, even to a name that is free.
        QVERIFY(!renameUserFile(dir.path(), dir.filePath(QStringLiteral("d")), error));
        QCOMPARE(error, QStringLiteral("%1 is a folder").arg(dir.path()));
    }

    void aLogIsAddedToLineByLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wire.log"));
        writeAll(path, "earlier\n");
        QString error;
        // The log keeps "earlier\n" and adds after it, so it is opened for appending.
        const std::unique_ptr<QIODevice> log = openLogFile(path, error);
        QVERIFY2(log != nullptr, qPrintable(error));
        log->write("a line\n");
        // Read while the log is still open: whoever follows it sees each line at once.
        QCOMPARE(readWholeFile(path), QByteArray("earlier\na line\n"));
        // A folder is refused, and no device is returned.
        QVERIFY(openLogFile(dir.path(), error) == nullptr);
        QCOMPARE(error, QStringLiteral("%1 is a folder").arg(dir.path()));
    }

    void aClosedStandardOutputIsAFailure()
    {
        // Standard output is put on a pipe whose reader has gone, as when `| head` has ended.
        int pipeEnds[2];
        QCOMPARE(::pipe(pipeEnds), 0);
        ::close(pipeEnds[0]);
        // SIGPIPE is ignored so that the failed write returns an error instead of ending the test
        // process. The old handler is put back afterwards.
        const auto oldHandler = std::signal(SIGPIPE, SIG_IGN);
        // Output already buffered in stdout is flushed first, so it goes to the real standard
        // output and not to the dead pipe.
        std::fflush(stdout);
        const int saved = ::dup(STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        QString error;
        // 100 bytes is more than nothing: the write must reach the pipe and see it fail.
        const bool written = writeStandardOutput(QByteArray(100, 'x'), error);
        // clearerr resets stdout's error flag, so the test runner's later printing is not treated
        // as failed.
        std::clearerr(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
        ::close(pipeEnds[1]);
        std::signal(SIGPIPE, oldHandler);
        QVERIFY(!written);
        QCOMPARE(error, QStringLiteral("standard output: Broken pipe"));
    }
};

QTEST_GUILESS_MAIN(TestUserFile)
#include "tst_userfile.moc"
