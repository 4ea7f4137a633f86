// The configuration file and the settings file.

#include "appsettings.h"
#include "datafolder.h"
#include "inifile.h"
#include "systemlayout.h"
#include "tglobal.h"
#include "userfile.h"
#include "visfile.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace lumetra::config;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads as empty.
QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Unlike the helper in the CLI test, this one does not check how many bytes were written.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestFiles : public QObject {
    Q_OBJECT

private slots:
    void fileWithOnlyTheCountsIsReportedIncomplete()
    {
        IniFile ini;
        ini.loadData("[Display]\r\nX=5\r\nY=3\r\n");
        SystemLayout layout;
        layout.LayoutModified = true;
        const QStringList problems = VisFile::read(ini, layout);
        QCOMPARE(layout.RowCount, 5);
        QCOMPARE(layout.ColumnCount, 3);
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 3; ++c) {
                QCOMPARE(layout.slot(c, r).Dim, 1);
                QCOMPARE(layout.slot(c, r).CellLine, (std::array<int, 4>{1, 2, 3, 4}));
            }
        }
        // Every missing key is named, instead of a later "Some lines are repeated".
        QCOMPARE(problems.size(), 1);
        // The keys take the form Dim_row_column and Line_row_column followed by the cell. The list
        // therefore ends at row 4, column 2, cell 3.
        QVERIFY(problems[0].startsWith(QStringLiteral("missing Dim_0_0, Line_0_00, Line_0_01")));
        QVERIFY(problems[0].endsWith(QStringLiteral("Line_4_23")));
        // Reading clears the modified flag and sets the default brightness levels 40, 70 and 100.
        QVERIFY(!layout.LayoutModified);
        QCOMPARE(layout.BrightnessLevel, (std::array<int, 3>{40, 70, 100}));
    }

    void filesThatAreNotConfigurationsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("kind"); // file, fifo, folder, large, none
        QTest::addColumn<QString>("message");
        QByteArray random(5000, '\0');
        // Byte i is (i * 7919 + 13) % 251. For example, i = 0 gives 13 and i = 1 gives 7932 % 251
        // = 151, so the data is not text.
        for (int i = 0; i < random.size(); ++i)
            random[i] = static_cast<char>((i * 7919 + 13) % 251);
        QTest::newRow("empty") << QByteArray() << "file"
                               << "%1 is not a configuration file";
        QTest::newRow("binary bytes") << random << "file"
                                      << "%1 is not a configuration file";
        QTest::newRow("a two-line note") << QByteArray("Sign in hall B\nCall Marco\n") << "file"
                                         << "%1 is not a configuration file";
        QTest::newRow("no counts") << QByteArray("[Display]\r\nLine_0_00=4\r\n") << "file"
                                   << "%1 is not a configuration file";
        QTest::newRow("another section") << QByteArray("[Communication]\r\nType=1\r\n") << "file"
                                         << "%1 is not a configuration file";
        QTest::newRow("missing") << QByteArray() << "none"
                                 << "%1 does not exist";
        QTest::newRow("a FIFO") << QByteArray() << "fifo"
                                << "%1 is not a regular file";
        QTest::newRow("a folder") << QByteArray() << "folder"
                                  << "%1 is a folder";
        QTest::newRow("too large") << QByteArray() << "large"
                                   << "%1 is too large (4194305 bytes; at most 4194304)";
    }
    void filesThatAreNotConfigurationsAreRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sign.vis"));
        if (kind == QLatin1String("file"))
            writeAll(path, content);
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (kind == QLatin1String("large"))
            writeAll(path, QByteArray("[Display]\r\nX=1\r\nY=1\r\n")
                               .leftJustified(lumetra::files::UserFileLimit + 1, ';'));
        SystemLayout layout;
        layout.SetColumnCount(3);
        QString error;
        QVERIFY(!VisFile::load(path, layout, &error));
        QCOMPARE(error, message.arg(path));
        QCOMPARE(layout.ColumnCount, 3); // the layout is left as it was
    }

    void valuesOutOfRangeAreBroughtWithinAndNamed_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<int>("dim");
        QTest::addColumn<int>("line");
        QTest::newRow("height 7") << QByteArray("Dim_0_0=7") << "display 1,1 height 7" << 1 << 1;
        QTest::newRow("line 41") << QByteArray("Line_0_00=41") << "display 1,1 cell 1 line 41" << 1 << -1;
        QTest::newRow("line 0") << QByteArray("Line_0_00=0") << "display 1,1 cell 1 line 0" << 1 << -1;
        // 40 and -1 are accepted. 41 and 0 become -1, and height 7 becomes 1.
        QTest::newRow("line 40 is fine") << QByteArray("Line_0_00=40") << "" << 1 << 40;
        QTest::newRow("no line is fine") << QByteArray("Line_0_00=-1") << "" << 1 << -1;
    }
    void valuesOutOfRangeAreBroughtWithinAndNamed()
    {
        QFETCH(QByteArray, keys);
        QFETCH(QString, problem);
        QFETCH(int, dim);
        QFETCH(int, line);
        IniFile ini;
        ini.loadData("[Display]\r\nX=1\r\nY=1\r\nDim_0_0=1\r\nLine_0_00=1\r\nLine_0_01=2\r\nLine_0_02=3\r\n"
                     "Line_0_03=4\r\n" +
                     keys + "\r\n");
        SystemLayout layout;
        const QStringList problems = VisFile::read(ini, layout);
        QCOMPARE(problems, problem.isEmpty() ? QStringList{} : QStringList{problem});
        QCOMPARE(layout.slot(0, 0).Dim, dim);
        QCOMPARE(layout.slot(0, 0).CellLine[0], line);
    }

    void theSignsValuesPassTheSameChecks()
    {
        SystemLayout layout;
        layout.RowCount = 9;
        layout.slot(0, 0).Dim = 3;
        layout.BrightnessLevel = {40, 70, 150};
        layout.CronoMode = 4;
        layout.ColumnCount = 1; // too narrow for digits 2 high
        layout.slot(0, 0).CronoHeight = 2;
        // The problems come back in a fixed order: rows, timing unit, brightness, timing digit
        // height, then display height. Rows 9 becomes 5, brightness 150 becomes 100, timing unit 4
        // becomes 0, and each out-of-range height becomes 1.
        const QStringList problems = layout.sanitise();
        QCOMPARE(problems, (QStringList{"rows 9", "timing unit 4", "brightness 3: 150",
                                        "timing digit height 2", "display 1,1 height 3"}));
        QCOMPARE(layout.RowCount, 5);
        QCOMPARE(layout.slot(0, 0).Dim, 1);
        QCOMPARE(layout.BrightnessLevel[2], 100);
        QCOMPARE(layout.slot(0, 0).CronoHeight, 1);
        QCOMPARE(layout.CronoMode, 0);
    }

    void writtenFileReadsBackEqual()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sign.vis"));
        SystemLayout layout;
        layout.SetColumnCount(3);
        layout.SetRowCount(3);
        layout.AutoNumberLines(SystemLayout::TopToBottom);
        layout.slot(2, 1).Dim = 2;
        layout.VerticalMode = true;
        layout.CronoMode = 3;
        layout.BrightnessLevel = {10, 55, 90};
        layout.slot(0, 0).CronoHeight = 2;
        layout.slot(1, 2).CronoMark = {1, 1, 1, 1};
        // Saving and loading must give back the counts, modes, brightness and every slot. The text
        // checks pin down the key order and the CRLF line endings; the absence of "\r\r" shows
        // line ends are not doubled.
        QVERIFY(VisFile::save(path, layout));

        SystemLayout back;
        QVERIFY(VisFile::load(path, back));
        QCOMPARE(back.RowCount, 3);
        QCOMPARE(back.ColumnCount, 3);
        QCOMPARE(back.VerticalMode, true);
        QCOMPARE(back.CronoMode, 3);
        QCOMPARE(back.BrightnessLevel, layout.BrightnessLevel);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                QCOMPARE(back.slot(c, r), layout.slot(c, r));
        const QByteArray text = fileContents(path);
        QVERIFY(text.startsWith("[Display]\r\nX=3\r\nY=3\r\nVerticalMode=1\r\n"));
        QVERIFY(text.contains("Line_0_03=8\r\nDim_0_0=1\r\nLine_0_10=13\r\n"));
        QVERIFY(text.contains("Line_0_13=20\r\n"));
        QVERIFY(!text.contains(QByteArray("\r\r")));
    }

    void timingMarksShareOneKey()
    {
        SystemLayout layout;
        // The four marks are stored as one value, 2 in this case, under a single key for the slot.
        // A slot without marks writes no key, and reading spreads the value back to all four
        // cells.
        layout.slot(1, 0).CronoMark = {1, 0, 2, 0};
        IniFile ini;
        VisFile::write(ini, layout);
        QCOMPARE(ini.intValue("Crono", "Crono_0_1", 0), 2);
        QVERIFY(!ini.hasKey("Crono", "Crono_0_0"));
        SystemLayout back;
        VisFile::read(ini, back);
        QCOMPARE(back.slot(1, 0).CronoMark, (std::array<int, 4>{2, 2, 2, 2}));
    }

    void windowsFileKeepsItsOtherSections()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("windows.vis"));
        // Section and key names are given in mixed case and are still read. Brightness key 1 fills
        // BrightnessLevel[0]. The byte \xe8 in the Installer section must survive the save
        // unchanged.
        writeAll(path, "[display]\r\nx=1\r\ny=2\r\nLINE_0_00=9\r\nline_0_13=12\r\ndim_0_1=2\r\nStale=1\r\n"
                       "[Brightness]\r\n1=20\r\nContrast=7\r\n"
                       "[Installer]\r\nName=Stadio\xe8 Nord\r\n");
        SystemLayout layout;
        QVERIFY(VisFile::load(path, layout));
        QCOMPARE(layout.RowCount, 1);
        QCOMPARE(layout.ColumnCount, 2);
        QCOMPARE(layout.slot(0, 0).CellLine[0], 9);
        QCOMPARE(layout.slot(1, 0).CellLine[3], 12);
        QCOMPARE(layout.slot(1, 0).Dim, 2);
        QCOMPARE(layout.BrightnessLevel[0], 20);
        QVERIFY(VisFile::save(path, layout));
        const QByteArray text = fileContents(path);
        QVERIFY2(text.contains("[Installer]\r\nName=Stadio\xe8 Nord\r\n"), text.constData());
        QVERIFY(text.contains("Contrast=7\r\n"));
        // Only Display is rewritten, so keys it does not know are dropped while the other sections
        // stay.
        QVERIFY(!text.contains("Stale")); // section Display is written afresh
        SystemLayout again;
        QVERIFY(VisFile::load(path, again));
        QCOMPARE(again.slot(1, 0), layout.slot(1, 0));
    }

    void theDataFolder()
    {
        QTemporaryDir programs;
        // Resolution order: an explicit path first, then LUMETRA_HOME, then the program folder if
        // it already holds a settings file, otherwise a "lumetra" folder under the user's data
        // location.
        qunsetenv("LUMETRA_HOME");
        const QString user = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                 .filePath(QStringLiteral("lumetra"));
        // A writable program folder (a build folder) holds nothing of the user's...
        QCOMPARE(DataFolder::resolve({}, programs.path()), user);
        // ... unless a settings file already stands there: a portable installation.
        writeAll(DataFolder::settingsFile(programs.path()), "[File]\r\n");
        QCOMPARE(DataFolder::resolve({}, programs.path()), programs.path());
        qputenv("LUMETRA_HOME", "/srv/lumetra");
        QCOMPARE(DataFolder::resolve({}, programs.path()), QStringLiteral("/srv/lumetra"));
        QCOMPARE(DataFolder::resolve(QStringLiteral("/data/sign"), programs.path()),
                 QStringLiteral("/data/sign"));
        // The variable is removed again so later tests do not inherit it.
        qunsetenv("LUMETRA_HOME");
    }

    void pathsWindows1252CannotHoldSurviveTheSettingsFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lumetra.ini"));
        const QString cyrillic = QStringLiteral("/home/ольга/Табло/зал.vis");
        const QString latin = QStringLiteral("/home/josé/Tabellone.vis");
        IniFile ini;
        // Values that Windows-1252 can hold are written in it, so é becomes the byte \xe9. The
        // Cyrillic paths need the marked UTF-8 form. A value that only begins with "utf-8:" and a
        // value with leading and trailing spaces must both read back unchanged.
        ini.setValue("File", "File", cyrillic);
        ini.setValue("File", "Text", latin);
        ini.setValue("File", "Odd", QStringLiteral("utf-8:not a mark"));
        ini.setValue("File", "Spaced", QStringLiteral(" /home/ольга/с пробелом "));
        QVERIFY(ini.save(path));
        // Windows-1252 where it can; the marked UTF-8 form only where it cannot.
        QVERIFY(fileContents(path).contains("Text=/home/jos\xe9/Tabellone.vis\r\n"));
        IniFile again;
        QVERIFY(again.load(path));
        QCOMPARE(again.value("File", "File"), cyrillic);
        QCOMPARE(again.value("File", "Text"), latin);
        QCOMPARE(again.value("File", "Odd"), QStringLiteral("utf-8:not a mark"));
        QCOMPARE(again.value("File", "Spaced"), QStringLiteral(" /home/ольга/с пробелом "));
    }

    void aTypedSerialDeviceSurvivesARestart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lumetra.ini"));
        const TGlobal global(dir.path());
        AppSettings settings;
        IniFile ini;
        settings.load(ini, global);
        // A device path with port number 0 is stored under Communication Device and comes back
        // after a save and reload.
        settings.Connection.PortDevice = QStringLiteral("/dev/serial/by-id/usb-Prolific-if00-port0");
        settings.Connection.PortNumber = 0;
        settings.save(ini);
        QVERIFY(ini.save(path));
        IniFile again;
        QVERIFY(again.load(path));
        AppSettings back;
        back.load(again, global);
        QCOMPARE(back.Connection.PortDevice, settings.Connection.PortDevice);
        QCOMPARE(again.value("Communication", "Device"), settings.Connection.PortDevice);
    }

    void settingsDefaults()
    {
        IniFile ini;
        // An empty file yields every default. PowerLastPath and SystemFile are built on the folder
        // given to TGlobal.
        ini.loadData({});
        const TGlobal global(QStringLiteral("/data"));
        AppSettings settings;
        settings.load(ini, global);
        QCOMPARE(settings.Connection.UseLan, false);
        QCOMPARE(settings.Connection.PortNumber, 1);
        QCOMPARE(settings.Brightness, 3);
        QCOMPARE(settings.ScrollingSpeed, 1);
        QCOMPARE(settings.TestInterval, 1000); // the stepped test starts at 1000 ms
        QCOMPARE(settings.StartupConfigFile, QString());
        QCOMPARE(settings.PowerLastPath, QStringLiteral("/data/Driver/KzPower.s19"));
        QCOMPARE(settings.ToLine, 99);
        QVERIFY(settings.LoadReverse);
        QCOMPARE(settings.FactoryWords, (QStringList{"KVRN", "PLOQ"}));
        QCOMPARE(global.SystemFile, QStringLiteral("/data/System.ini"));
        QCOMPARE(global.Percorsi.Cpu.Version, 1.14f);
    }

    void testIntervalRule_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<int>("written");
        // Intervals from 100 to 2999 are written as given; 99 and 3000 fall outside that range and
        // are written as 500.
        QTest::newRow("99") << 99 << 500;
        QTest::newRow("100") << 100 << 100;
        QTest::newRow("2999") << 2999 << 2999;
        QTest::newRow("3000") << 3000 << 500;
    }
    void testIntervalRule()
    {
        QFETCH(int, interval);
        QFETCH(int, written);
        AppSettings settings;
        settings.TestInterval = interval;
        IniFile ini;
        settings.save(ini);
        QCOMPARE(ini.intValue("Test", "Interval", -1), written);
    }

    void forceOnlineNeedsTheTestKey_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("online");
        // ForceOnline is set only when Test=1 and OnLine=1 are both present, and OnLine is never
        // written back.
        QTest::newRow("both") << QByteArray("[Test]\nTest=1\nOnLine=1\n") << true;
        QTest::newRow("OnLine alone") << QByteArray("[Test]\nOnLine=1\n") << false;
        QTest::newRow("Test 0") << QByteArray("[Test]\nTest=0\nOnLine=1\n") << false;
    }
    void forceOnlineNeedsTheTestKey()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, online);
        IniFile ini;
        ini.loadData(file);
        AppSettings settings;
        settings.load(ini, TGlobal(QStringLiteral("/d")));
        QCOMPARE(settings.ForceOnline, online);
        IniFile written;
        settings.save(written);
        QVERIFY(!written.hasKey("Test", "OnLine"));
    }

    void emptyCurrentFileLeavesTheOldValue()
    {
        IniFile ini;
        // With no current file, File keeps /signs/old.vis. UseLan writes Type=1, and the unknown
        // section Mine is kept.
        ini.loadData("[File]\r\nFile=/signs/old.vis\r\n[Mine]\r\nKeep=1\r\n");
        AppSettings settings;
        settings.load(ini, TGlobal(QStringLiteral("/d")));
        settings.Connection.UseLan = true;
        settings.Connection.LanAddress = QStringLiteral("10.1.2.3");
        settings.save(ini);
        QCOMPARE(ini.value("File", "File"), QStringLiteral("/signs/old.vis"));
        QCOMPARE(ini.intValue("Communication", "Type", -1), 1);
        QCOMPARE(ini.intValue("Mine", "Keep", 0), 1);
        settings.CurrentConfigFile = QStringLiteral("/signs/new.vis");
        settings.save(ini);
        QCOMPARE(ini.value("File", "File"), QStringLiteral("/signs/new.vis"));
    }

    void factoryWordsComeFromTheSettings()
    {
        IniFile ini;
        // The words are split at commas, trimmed and upper-cased.
        ini.loadData("[Factory]\nWords=abcd, efgh\n");
        AppSettings settings;
        settings.load(ini, TGlobal(QStringLiteral("/d")));
        QCOMPARE(settings.FactoryWords, (QStringList{"ABCD", "EFGH"}));
    }
};

// The slots run without an application object.
QTEST_APPLESS_MAIN(TestFiles)
#include "tst_files.moc"
