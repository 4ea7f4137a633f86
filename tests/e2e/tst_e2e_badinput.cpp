// Every command of lumetra-cli that reads or writes a file, given what a user could give it by
// mistake: a file that is missing, empty, a folder, a FIFO, a link to an endless device, random
// bytes, a good file cut short or one far too large; an output that is a FIFO, a device, a folder
// or in a folder that is missing or cannot be written. Each is refused with its exit code and a
// word that names the fault, nothing reaches the simulated sign, and what stood at an output path
// is left as it was. A command added to the tool without rows here fails coverage().

#include "badfiles.h"
#include "signprocess.h"
#include "systemlayout.h"
#include "visfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace lumetra;
using namespace lumetra::testing;

namespace {

// What a slot expects for one kind of input: an exit code and a word of the message. An exit
// code of 0 means the input is good for the command (any bytes are a memory image).
struct Outcome {
    int exitCode = 2;
    QString word;
};

// One file argument of one command: the command as the help names it, its arguments with {IN},
// {OUT} or {DIR} where the file goes, the fixture a good file is made of, and where the outcome of
// an input kind differs from the files layer's own words.
struct Slot {
    QString command;
    QStringList arguments;
    QString fixture;
    QMap<QString, Outcome> outcomes;
    bool link = false; // talks to the sign when the file is good
};

const QStringList InputKinds{"missing", "empty", "folder", "fifo", "zero-link", "random", "cut", "large"};
const QStringList OutputKinds{"fifo", "device", "folder", "missing-folder", "read-only-folder", "an input"};

Outcome layerOutcome(const QString& kind)
{
    static const QMap<QString, QString> words{{"missing", "does not exist"},
                                              {"empty", "is empty"},
                                              {"folder", "is a folder"},
                                              {"fifo", "is not a regular file"},
                                              {"zero-link", "is not a regular file"},
                                              {"large", "is too large"},
                                              {"device", "is not a regular file"},
                                              {"missing-folder", "does not exist"},
                                              {"read-only-folder", "cannot be written"},
                                              {"an input", "itself: nothing was written"}};
    return {2, words.value(kind)};
}

// The files a good run is made of, shared by every row: a layout of 2 x 1 displays, a text page,
// an image page and the rest, in the test's own folder.
class Fixtures {
public:
    Fixtures()
    {
        config::SystemLayout layout;
        layout.SetRowCount(1);
        layout.AutoNumberLines(config::SystemLayout::LeftToRight);
        config::VisFile::save(path("vis"), layout);
        write("txt", "\xA7L0_0_0=HELLO\r\n");
        QImage page(192, 16, QImage::Format_Mono);
        page.setColor(0, qRgb(0, 0, 0));
        page.setColor(1, qRgb(255, 255, 255));
        page.fill(1);
        page.setPixel(3, 3, 0);
        write("bmp", encoded(page, "BMP"));
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::white);
        write("png", encoded(picture, "PNG"));
        write("prg", "hello.txt/C1/E1/M0/S3\r\n");
        write("csv", "1,Anna,Rossi\r\n2,Ugo,Neri\r\n");
        write("names", QByteArray("   Anna Rossi   ").append("   Ugo Neri     "));
        write("capture", QByteArray::fromHex("0404303131410D"));
        write("srec", readWholeFile(QStringLiteral(LUMETRA_FIRMWARE_DATA "/KzCpu V1.20.s1x")));
    }
    QString path(const QString& fixture) const { return dir_.filePath(QStringLiteral("good.") + fixture); }
    QByteArray bytes(const QString& fixture) const { return readWholeFile(path(fixture)); }
    QString folder() const { return dir_.path(); }

private:
    static QByteArray encoded(const QImage& image, const char* format)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }
    void write(const QString& fixture, const QByteArray& bytes) { WriteFile(path(fixture), bytes); }
    QTemporaryDir dir_;
};

// Makes what an output kind stands for; returns the output path, or an empty string when this
// machine cannot make it (a device node needs root; root writes into any folder).
QString makeOutput(const QString& kind, const QString& folder, const QString& fileName)
{
    const QString path = folder + QLatin1Char('/') + fileName;
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(name.constData(), 0600) == 0 ? path : QString();
    if (kind == QLatin1String("device")) // the null device's numbers, in the test's own folder
        return ::geteuid() == 0 && ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0 ? path
                                                                                                 : QString();
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path) ? path : QString();
    if (kind == QLatin1String("missing-folder"))
        return folder + QStringLiteral("/nowhere/") + fileName;
    if (kind == QLatin1String("read-only-folder")) {
        const QString locked = folder + QStringLiteral("/locked");
        QDir().mkpath(locked);
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        return ::geteuid() == 0 ? QString() : locked + QLatin1Char('/') + fileName;
    }
    return {};
}

// What stands at a path: its type and, for a file, its contents, so that a refused write is
// seen to have left it alone.
QByteArray footprint(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return "nothing";
    QByteArray print = QByteArray::number(status.st_mode & S_IFMT);
    if (S_ISREG(status.st_mode)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            print += file.readAll();
    }
    return print;
}

qint64 sizeOf(const QString& path)
{
    return QFileInfo(path).size();
}

} // namespace

class TestBadInput : public QObject {
    Q_OBJECT

    Fixtures fixtures_;
    std::unique_ptr<SignProcess> sign_;
    QString log_;
    QTemporaryDir logDir_;

    QList<Slot> rows() const
    {
        const QString vis = fixtures_.path("vis");
        const Outcome notAConfiguration{2, "not a configuration file"};
        const Outcome anyBytes{0, ""}; // good for the command: not a bad input
        const Outcome notASheet{2, "not a text file of names"};
        return {
            {"config send",
             {"config", "send", "{IN}"},
             "vis",
             {{"empty", notAConfiguration}, {"random", notAConfiguration}, {"cut", {2, "nothing was sent"}}},
             true},
            {"config read", {"config", "read", "--out", "{OUT}"}, "vis", {}, true},
            {"text",
             {"text", "--page", "{IN}", "--config", vis},
             "txt",
             {{"empty", {2, "is empty"}},
              {"random", {2, "not a text page"}},
              {"cut", {2, "not a text page"}}},
             true},
            {"text",
             {"text", "--page", fixtures_.path("txt"), "--config", "{IN}"},
             "vis",
             {{"empty", notAConfiguration}, {"random", notAConfiguration}, {"cut", {2, "nothing was sent"}}},
             true},
            {"memory write",
             {"memory", "write", "--area", "2", "{IN}"},
             "capture",
             {{"empty", {2, "is empty"}}, {"random", anyBytes}, {"cut", anyBytes}},
             true},
            {"bank write",
             {"bank", "write", "--bank", "2", "{IN}"},
             "capture",
             {{"empty", {2, "is empty"}}, {"random", anyBytes}, {"cut", anyBytes}},
             true},
            {"bank read", {"bank", "read", "--bank", "2", "--out", "{OUT}"}, "bin", {}, true},
            {"render",
             {"render", "{IN}", "--config", vis, "--out", "{DIR}/page.bmp"},
             "txt",
             {{"empty", anyBytes}, {"random", {2, "not a text page"}}, {"cut", {2, "not a text page"}}}},
            // A layout with values missing is drawn with their defaults, and said.
            {"render",
             {"render", fixtures_.path("txt"), "--config", "{IN}", "--out", "{DIR}/page.bmp"},
             "vis",
             {{"empty", notAConfiguration}, {"random", notAConfiguration}, {"cut", anyBytes}}},
            {"render", {"render", fixtures_.path("txt"), "--config", vis, "--out", "{OUT}"}, "bmp", {}},
            {"image import",
             {"image", "import", "{IN}", "--config", vis, "--out", "{DIR}/page.bmp"},
             "png",
             {{"random", {2, "picture"}}, {"cut", {2, "picture"}}}},
            {"image import",
             {"image", "import", fixtures_.path("png"), "--config", vis, "--out", "{OUT}"},
             "bmp",
             {}},
            {"image send",
             {"image", "send", "{IN}", "--config", vis},
             "bmp",
             {{"random", {2, "not a picture"}}, {"cut", {2, "cut short"}}},
             true},
            // A program cut within its last step still names its page.
            {"program send",
             {"program", "send", "{IN}", "--bank", "2", "--config", vis},
             "prg",
             {{"missing", {2, "doesn't exist"}},
              {"empty", {2, "no step"}},
              {"random", {2, "step"}},
              {"cut", anyBytes}},
             true},
            {"program build",
             {"program", "build", "{IN}", "--config", vis, "--out", "{DIR}/show.bin"},
             "prg",
             {{"missing", {2, "doesn't exist"}},
              {"empty", {2, "no step"}},
              {"random", {2, "step"}},
              {"cut", anyBytes}}},
            {"program build", {"program", "build", "{IN}", "--config", vis, "--out", "{OUT}"}, "prg", {}},
            {"program show",
             {"program", "show", "{IN}", "--config", vis},
             "bmp",
             {{"random", {2, "not a picture"}}, {"cut", {2, "cut short"}}},
             true},
            {"firmware image",
             {"firmware", "image", "{IN}", "--kind", "cpu", "--out", "{DIR}/cpu.bin"},
             "srec",
             {{"random", {2, "line 1"}}, {"cut", {2, "line"}}}},
            {"firmware image",
             {"firmware", "image", fixtures_.path("srec"), "--kind", "cpu", "--out", "{OUT}"},
             "bin",
             {}},
            {"firmware update",
             {"firmware", "update", "{IN}", "--kind", "cpu"},
             "srec",
             {{"random", {2, "line 1"}}, {"cut", {2, "line"}}},
             true},
            {"brightness",
             {"brightness", "--levels", "40,70,100", "--config", "{IN}"},
             "vis",
             {{"empty", notAConfiguration}, {"random", notAConfiguration}, {"cut", {2, "missing"}}}},
            {"names build",
             {"names", "build", "{IN}", "--out", "{DIR}/names.bin"},
             "csv",
             {{"random", notASheet}, {"cut", anyBytes}}},
            {"names build", {"names", "build", fixtures_.path("csv"), "--out", "{OUT}"}, "bin", {}},
            {"names send",
             {"names", "send", "{IN}"},
             "csv",
             {{"random", notASheet}, {"cut", anyBytes}},
             true},
            {"names load",
             {"names", "load", "{IN}"},
             "csv",
             {{"random", notASheet}, {"cut", anyBytes}},
             true},
            {"names sync",
             {"names", "sync", "{IN}"},
             "csv",
             {{"random", notASheet}, {"cut", anyBytes}},
             true},
            {"names read", {"names", "read", "--out", "{OUT}"}, "bin", {}, true},
            {"names save",
             {"names", "save", "{DIR}/list.xls", "--from-image", "{IN}"},
             "names",
             {{"random", {2, "names file"}}, {"cut", anyBytes}}},
            {"names save", {"names", "save", "{OUT}", "--from-image", fixtures_.path("names")}, "xls", {}},
            {"decode",
             {"decode", "{IN}"},
             "capture",
             {{"empty", anyBytes}, {"random", anyBytes}, {"cut", anyBytes}}},
        };
    }

    // Runs a row: the command with the file put in place, against the simulated sign.
    CliRun run(const Slot& slot, const QString& in, const QString& out, const QString& dir)
    {
        QStringList arguments{"--lan", sign_->lan(), "--timeout", "500", "--retries", "1", "--data-dir", dir};
        for (QString argument : slot.arguments)
            arguments.append(argument.replace("{IN}", in).replace("{OUT}", out).replace("{DIR}", dir));
        return runCli(arguments, 15000);
    }

private slots:
    void initTestCase()
    {
        log_ = logDir_.filePath(QStringLiteral("wire.log"));
        sign_ = std::make_unique<SignProcess>(QStringList{"--lan", "0", "--log", log_});
        QVERIFY(sign_->started());
    }

    void badInputsAreRefused_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("kind");
        const QList<Slot> table = rows();
        for (int i = 0; i < table.size(); ++i) {
            // An output's rows give it a good input.
            if (!table[i].arguments.contains("{IN}") || table[i].arguments.contains("{OUT}"))
                continue;
            for (const QString& kind : InputKinds) {
                // What is good for the command is no bad input: it would run, and for ever in the
                // case of a watch.
                if (table[i].outcomes.value(kind, layerOutcome(kind)).exitCode == 0)
                    continue;
                const QString name =
                    QStringLiteral("%1 %2 (%3): %4").arg(table[i].command).arg(i).arg(table[i].fixture, kind);
                QTest::newRow(qPrintable(name)) << i << kind;
            }
        }
    }
    void badInputsAreRefused()
    {
        QFETCH(int, slot);
        QFETCH(QString, kind);
        const Slot row = rows()[slot];
        QTemporaryDir dir;
        const QString in = dir.filePath(QStringLiteral("in.") + row.fixture);
        QVERIFY(makeBadFile(kind, in, fixtures_.bytes(row.fixture)));
        if (row.fixture == QLatin1String("prg"))
            WriteFile(dir.filePath(QStringLiteral("hello.txt")), fixtures_.bytes("txt"));
        const Outcome expected = row.outcomes.value(kind, layerOutcome(kind));
        const qint64 logged = sizeOf(log_);
        const CliRun result = run(row, in, dir.filePath(QStringLiteral("out.bin")), dir.path());
        QVERIFY2(result.exitCode == expected.exitCode, qPrintable(QStringLiteral("exit %1, expected %2: %3")
                                                                      .arg(result.exitCode)
                                                                      .arg(expected.exitCode)
                                                                      .arg(result.err)));
        QVERIFY2(result.err.contains(expected.word),
                 qPrintable(QStringLiteral("no \"%1\" in: %2").arg(expected.word, result.err)));
        QVERIFY2(kind == QLatin1String("cut") || kind == QLatin1String("random") || result.err.contains(in),
                 qPrintable(QStringLiteral("the file is not named: ") + result.err));
        QVERIFY2(!result.err.contains(QLatin1String("QImage")) &&
                     !result.err.contains(QLatin1String("libpng")),
                 qPrintable(QStringLiteral("a library's own warning: ") + result.err));
        QCOMPARE(sizeOf(log_), logged); // nothing reached the sign
    }

    void badOutputsAreRefused_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("kind");
        const QList<Slot> table = rows();
        for (int i = 0; i < table.size(); ++i) {
            if (!table[i].arguments.contains("{OUT}"))
                continue;
            for (const QString& kind : OutputKinds)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2: %3").arg(table[i].command).arg(i).arg(kind)))
                    << i << kind;
        }
    }
    void badOutputsAreRefused()
    {
        QFETCH(int, slot);
        QFETCH(QString, kind);
        const Slot row = rows()[slot];
        QTemporaryDir dir;
        if (row.fixture == QLatin1String("prg"))
            WriteFile(dir.filePath(QStringLiteral("hello.txt")), fixtures_.bytes("txt"));
        const QString in = dir.filePath(QStringLiteral("in.") + row.fixture);
        WriteFile(in, fixtures_.bytes(row.fixture));
        QString out;
        if (kind == QLatin1String("an input")) {
            // A hard link to the command's first input: the output is the file being read.
            const QStringList files =
                QStringList(row.arguments).replaceInStrings("{IN}", in).filter(QRegularExpression("^/"));
            const auto input = std::find_if(files.cbegin(), files.cend(),
                                            [](const QString& f) { return QFileInfo(f).isFile(); });
            if (input == files.cend())
                QSKIP("the command reads no file");
            out = dir.filePath(QStringLiteral("same.") + row.fixture);
            QCOMPARE(::link(QFile::encodeName(*input).constData(), QFile::encodeName(out).constData()), 0);
        } else {
            out = makeOutput(kind, dir.path(), QStringLiteral("out.") + row.fixture);
        }
        if (out.isEmpty())
            QSKIP("this machine cannot make that output here (a device needs root; root writes anywhere)");
        const QByteArray before = footprint(out);
        const qint64 logged = sizeOf(log_);
        const CliRun result = run(row, in, out, dir.path());
        QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const Outcome expected = layerOutcome(kind);
        QVERIFY2(result.exitCode == expected.exitCode, qPrintable(QStringLiteral("exit %1, expected %2: %3")
                                                                      .arg(result.exitCode)
                                                                      .arg(expected.exitCode)
                                                                      .arg(result.err)));
        QVERIFY2(
            result.err.contains(expected.word) && result.err.contains(out),
            qPrintable(QStringLiteral("no \"%1\" naming %2 in: %3").arg(expected.word, out, result.err)));
        QCOMPARE(footprint(out), before);
        QCOMPARE(sizeOf(log_), logged); // refused before the sign was asked
    }

    // Standard output that cannot be written is a failure, not success: a full device, made in
    // the test's own folder with the numbers of /dev/full.
    void aFullStandardOutputFails_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("help") << QStringList{"--help"};
        QTest::newRow("a command's help") << QStringList{"decode", "--help"};
        QTest::newRow("decode") << QStringList{"decode", fixtures_.path("capture")};
        QTest::newRow("render to standard output")
            << QStringList{"render", fixtures_.path("txt"), "--config", fixtures_.path("vis"), "--out", "-"};
    }
    void aFullStandardOutputFails()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        const QString full = dir.filePath(QStringLiteral("full"));
        if (::geteuid() != 0 ||
            ::mknod(QFile::encodeName(full).constData(), S_IFCHR | 0600, makedev(1, 7)) != 0)
            QSKIP("making a device node needs root");
        QProcess cli;
        cli.setStandardOutputFile(full);
        cli.start(QStringLiteral(LUMETRA_CLI_PATH), arguments);
        QVERIFY(cli.waitForFinished(15000));
        QVERIFY2(cli.exitCode() != 0, "a failed write of standard output ended with success");
        QVERIFY(QString::fromUtf8(cli.readAllStandardError())
                    .contains(QLatin1String("standard output: No space left on device")));
    }

    // Every form of every command in the tool's help that names a file has rows in the table, so
    // that a command added later is tried with bad files too.
    void coverage()
    {
        const CliRun help = runCli({"--help"});
        QCOMPARE(help.exitCode, 0);
        const QString commands =
            help.out.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
        // Continuation lines join the form above them; forms split at a "|" outside brackets.
        QStringList forms;
        QString current;
        for (const QString& line : commands.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("   ")) && !current.isEmpty()) {
                current += QLatin1Char(' ') + line.trimmed();
                continue;
            }
            forms.append(current);
            current = line.trimmed();
        }
        forms.append(current);
        QStringList split;
        for (const QString& form : forms) {
            int depth = 0;
            QString piece;
            for (const QChar c : form) {
                depth += c == QLatin1Char('[') ? 1 : c == QLatin1Char(']') ? -1 : 0;
                if (c == QLatin1Char('|') && depth == 0 && piece.endsWith(QLatin1Char(' '))) {
                    split.append(piece.trimmed());
                    piece.clear();
                } else {
                    piece += c;
                }
            }
            split.append(piece.trimmed());
        }
        const QRegularExpression namesAFile(
            QStringLiteral(R"(FILE|SHEET|PICTURE|STEPFILE|PAGE|\.(vis|txt|bmp|png|prg|bin|xls)\b)"));
        const QRegularExpression subcommand(QStringLiteral(R"(^[a-z]+$)"));
        QStringList covered;
        for (const Slot& slot : rows())
            covered.append(slot.command);
        QStringList missing;
        for (const QString& form : split) {
            if (form.isEmpty() || !namesAFile.match(form).hasMatch())
                continue;
            const QStringList words = form.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString command = words.size() > 1 && subcommand.match(words[1]).hasMatch()
                                        ? words[0] + ' ' + words[1]
                                        : words[0];
            if (!covered.contains(command))
                missing.append(QStringLiteral("%1 (%2)").arg(command, form));
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("no bad-input rows for: ") + missing.join(QStringLiteral("; "))));
    }
};

QTEST_GUILESS_MAIN(TestBadInput)
#include "tst_e2e_badinput.moc"
