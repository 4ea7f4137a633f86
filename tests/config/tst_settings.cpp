// The settings file as every front end reads it: its connection values pass the checks of the
// Setup dialog and of the command line, and a file that cannot be read is named.

#include "appsettings.h"
#include "communicationsettings.h"
#include "datafolder.h"
#include "inifile.h"
#include "tglobal.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace lumetra::config;
using lumetra::device::ConnectionSettings;
using lumetra::device::LanPacing;
using lumetra::device::LinkTiming;
using lumetra::device::ReplyTiming;

// Registers LinkTiming with Qt's meta-type system so that QTest::addColumn<LinkTiming> and QFETCH
// can carry it as a column of a data-driven test.
Q_DECLARE_METATYPE(lumetra::device::LinkTiming)

namespace {

// Writes the bytes to path and replaces any earlier content. A failed open or short write marks
// the current test failed, but QVERIFY and QCOMPARE return only from this helper, so the caller
// goes on to its next lines.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Expected reason for a rejected Com value, compared word for word inside ReplacedSetting::text().
// The accepted ranges are 1-300 and 1001 upward, so 0, 301 and negatives fail.
const QString NotASerialPort = QStringLiteral("is not a serial port: give a port number (1-300, or 1001 and "
                                              "above for a pseudo-terminal) or a device path "
                                              "such as /dev/ttyUSB0");

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a settings file, the connection values AppSettings::load should produce from
    // it, and the replacements it should report, in the order they are reported.
    void connectionValuesPassTheSetupChecks_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("useLan");
        QTest::addColumn<int>("com");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<QStringList>("replaced"); // "KEY|FOUND|USED INSTEAD"

        // Shared LAN prefix with CR LF line ends and no Port key. Rows append their own Port line,
        // and "no Port on the LAN" uses it unchanged.
        const QByteArray lan = "[Communication]\r\nType=1\r\nIpAddress=192.0.2.7\r\n";
        // Used-instead text for a bad port when Type selects the LAN. On serial the same fault
        // reads "0 (no port)" instead, as in the Port=-5 row.
        const QString noLanPort = QStringLiteral("no port: the LAN is not connected until Setup gives one");
        // Values that fail: each is replaced by its default and named.
        QTest::newRow("Port=112686") << lan + "Port=112686\r\n"
                                     << true << 1 << ""
                                     << "192.0.2.7" << 0 << QStringList{"Port|112686|" + noLanPort};
        // Port=0 is replaced on the LAN, yet the row Com=3 keeps Port=0 on serial with no report.
        // Zero counts as a fault only when the LAN is in use.
        QTest::newRow("Port=0 on the LAN") << lan + "Port=0\r\n"
                                           << true << 1 << ""
                                           << "192.0.2.7" << 0 << QStringList{"Port|0|" + noLanPort};
        // A missing key that the LAN needs is reported with an empty FOUND field, giving
        // "Port||...".
        QTest::newRow("no Port on the LAN") << lan << true << 1 << ""
                                            << "192.0.2.7" << 0 << QStringList{"Port||" + noLanPort};
        // With no Type key the connection is serial. A negative port is still reported, but with
        // the serial wording.
        QTest::newRow("Port=-5") << QByteArray("[Communication]\nPort=-5\n") << false << 1 << ""
                                 << "" << 0 << QStringList{"Port|-5|0 (no port)"};
        // Trailing characters fail the whole value: "4001x" is not read as 4001, so LanPort falls
        // back to 0.
        QTest::newRow("Port=4001x") << lan + "Port=4001x\r\n"
                                    << true << 1 << ""
                                    << "192.0.2.7" << 0 << QStringList{"Port|4001x|" + noLanPort};
        // Com must be an integer in 1-300 or from 1001. The values -1, COM1, abc, 0 and 301 all
        // fall back to port 1, whose text shows the device path /dev/ttyS0.
        QTest::newRow("Com=-1") << QByteArray("[Communication]\nCom=-1\n") << false << 1 << ""
                                << "" << 0 << QStringList{"Com|-1|port 1 (/dev/ttyS0)"};
        QTest::newRow("Com=COM1") << QByteArray("[Communication]\nCom=COM1\n") << false << 1 << ""
                                  << "" << 0 << QStringList{"Com|COM1|port 1 (/dev/ttyS0)"};
        QTest::newRow("Com=abc") << QByteArray("[Communication]\nCom=abc\n") << false << 1 << ""
                                 << "" << 0 << QStringList{"Com|abc|port 1 (/dev/ttyS0)"};
        QTest::newRow("Com=0") << QByteArray("[Communication]\nCom=0\n") << false << 1 << ""
                               << "" << 0 << QStringList{"Com|0|port 1 (/dev/ttyS0)"};
        // 301 lies in the gap between 300 and 1001, so it fails while the rows Com=300 and
        // Com=1001 pass.
        QTest::newRow("Com=301") << QByteArray("[Communication]\nCom=301\n") << false << 1 << ""
                                 << "" << 0 << QStringList{"Com|301|port 1 (/dev/ttyS0)"};
        // A bad Com is reported even though the LAN is in use, and the valid LAN address and port
        // are kept alongside it.
        QTest::newRow("Com=-1 on the LAN")
            << lan + "Port=4001\r\nCom=-1\r\n"
            << true << 1 << ""
            << "192.0.2.7" << 4001 << QStringList{"Com|-1|port 1 (/dev/ttyS0)"};
        // A Windows-style device name is dropped in favour of the Com number, so PortDevice ends
        // empty and PortNumber stays 3. The text names /dev/ttyS2, the device of port 3.
        QTest::newRow("Device=COM3") << QByteArray("[Communication]\nCom=3\nDevice=COM3\n") << false << 3
                                     << ""
                                     << "" << 0
                                     << QStringList{"Device|COM3|the port of Com, port 3 (/dev/ttyS2)"};
        // Type must be numeric. "lan" falls back to 0, so UseLan stays false and Com=2 is used.
        QTest::newRow("Type=lan") << QByteArray("[Communication]\nType=lan\nCom=2\n") << false << 2 << ""
                                  << "" << 0 << QStringList{"Type|lan|0 (the serial port)"};
        // LAN wording for a bad or missing address. On serial the row "address garbage, serial"
        // expects only "no address".
        const QString noAddress =
            QStringLiteral("no address: the LAN is not connected until Setup gives one");
        QTest::newRow("address garbage")
            << QByteArray("[Communication]\nType=1\nIpAddress=sign at the gym!\nPort=4001\n") << true << 1
            << ""
            << "" << 4001 << QStringList{"IpAddress|sign at the gym!|" + noAddress};
        // A dotted address with an octet above 255 is rejected instead of being taken as a host
        // name, while sign-3.local and fe80::1 pass.
        QTest::newRow("address 300.1.2.3")
            << QByteArray("[Communication]\nType=1\nIpAddress=300.1.2.3\nPort=4001\n") << true << 1 << ""
            << "" << 4001 << QStringList{"IpAddress|300.1.2.3|" + noAddress};
        QTest::newRow("address garbage, serial")
            << QByteArray("[Communication]\nIpAddress=-x-\n") << false << 1 << ""
            << "" << 0 << QStringList{"IpAddress|-x-|no address"};
        // As with Port, a missing IpAddress on the LAN gives an empty FOUND field.
        QTest::newRow("LAN without address")
            << QByteArray("[Communication]\nType=1\nPort=4001\n") << true << 1 << ""
            << "" << 4001 << QStringList{"IpAddress||" + noAddress};
        // Every bad key gives its own entry, in the order Com, IpAddress, Port. The final
        // comparison is order-sensitive, so this order is part of what is checked.
        QTest::newRow("everything wrong")
            << QByteArray("[Communication]\nType=1\nCom=COM1\nIpAddress=a b\nPort=70000\n") << true << 1 << ""
            << "" << 0
            << QStringList{"Com|COM1|port 1 (/dev/ttyS0)", "IpAddress|a b|" + noAddress,
                           "Port|70000|" + noLanPort};

        // Values that pass stay as they are.
        QTest::newRow("no file") << QByteArray() << false << 1 << ""
                                 << "" << 0 << QStringList{};
        // Port=0 on serial passes without a report, and Type=0 is accepted as given.
        QTest::newRow("Com=3") << QByteArray("[Communication]\nType=0\nCom=3\nPort=0\n") << false << 3 << ""
                               << "" << 0 << QStringList{};
        // Spaces around the number are trimmed before the range check, so " 101 " reads as 101.
        QTest::newRow("Com=101, spaced") << QByteArray("[Communication]\nCom= 101 \n") << false << 101 << ""
                                         << "" << 0 << QStringList{};
        QTest::newRow("Com=1001") << QByteArray("[Communication]\nCom=1001\n") << false << 1001 << ""
                                  << "" << 0 << QStringList{};
        QTest::newRow("Com=300") << QByteArray("[Communication]\nCom=300\n") << false << 300 << ""
                                 << "" << 0 << QStringList{};
        // With Com=0 a typed device path is kept as it is and PortNumber stays 0. Contrast
        // Device=COM3, where the Com number wins.
        QTest::newRow("typed device")
            << QByteArray("[Communication]\nCom=0\nDevice=/dev/serial/by-id/usb-x-port0\n") << false << 0
            << "/dev/serial/by-id/usb-x-port0"
            << "" << 0 << QStringList{};
        // LAN values stay in place on a serial connection, and they are not reported even though
        // Type=0.
        QTest::newRow("serial, LAN kept")
            << QByteArray("[Communication]\nType=0\nCom=2\nIpAddress=10.1.2.3\nPort=4001\n") << false << 2
            << ""
            << "10.1.2.3" << 4001 << QStringList{};
        QTest::newRow("LAN") << lan + "Port=4001\r\n"
                             << true << 1 << ""
                             << "192.0.2.7" << 4001 << QStringList{};
        // Type=2 also selects the LAN. Port=1 is the lowest TCP port accepted.
        QTest::newRow("LAN, Type=2") << QByteArray("[Communication]\nType=2\nIpAddress=10.0.0.1\nPort=1\n")
                                     << true << 1 << ""
                                     << "10.0.0.1" << 1 << QStringList{};
        // 65535, the top of the TCP range, passes, while 70000 in the "everything wrong" row does
        // not.
        QTest::newRow("LAN host name")
            << QByteArray("[Communication]\nType=1\nIpAddress=sign-3.local\nPort=65535\n") << true << 1 << ""
            << "sign-3.local" << 65535 << QStringList{};
        QTest::newRow("LAN IPv6") << QByteArray("[Communication]\nType=1\nIpAddress=fe80::1\nPort=4001\n")
                                  << true << 1 << ""
                                  << "fe80::1" << 4001 << QStringList{};
    }
    // Loads the row's bytes into AppSettings with a TGlobal for "/d" and compares each connection
    // field. It then flattens every ReplacedSetting to KEY|FOUND|USED INSTEAD and compares that
    // list in order.
    void connectionValuesPassTheSetupChecks()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, useLan);
        QFETCH(int, com);
        QFETCH(QString, device);
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(QStringList, replaced);
        IniFile ini;
        // The "no file" row loads empty bytes, which must give the defaults: serial, port 1, no
        // device and no LAN values.
        ini.loadData(file);
        AppSettings settings;
        QList<ReplacedSetting> found;
        settings.load(ini, TGlobal(QStringLiteral("/d")), &found);
        QCOMPARE(settings.Connection.UseLan, useLan);
        QCOMPARE(settings.Connection.PortNumber, com);
        QCOMPARE(settings.Connection.PortDevice, device);
        QCOMPARE(settings.Connection.LanAddress, address);
        QCOMPARE(settings.Connection.LanPort, port);
        QStringList seen;
        for (const ReplacedSetting& setting : std::as_const(found)) {
            seen.append(setting.key + QLatin1Char('|') + setting.found + QLatin1Char('|') +
                        setting.usedInstead);
            // Every replacement must also carry a non-empty reason. The key is printed if one
            // lacks it.
            QVERIFY2(!setting.why.isEmpty(), qPrintable(setting.key));
        }
        QCOMPARE(seen, replaced);
    }

    // Checks three levels of wording: text() is the full line with the used-instead part,
    // problem() stops before it, and replacedSettingsMessage lists the texts as bullets under a
    // heading that names the file.
    void aReplacedValueSaysWhichKeyWhatWasFoundWhyAndWhatIsUsed()
    {
        IniFile ini;
        // Both Com and Port are bad, while Type and IpAddress are valid. That gives exactly two
        // replacements, with Com first.
        ini.loadData("[Communication]\r\nType=1\r\nCom=-1\r\nIpAddress=192.0.2.7\r\nPort=112686\r\n");
        QList<ReplacedSetting> replaced;
        readCommunicationSettings(ini, &replaced);
        QCOMPARE(replaced.size(), 2);
        QCOMPARE(replaced[0].text(),
                 QStringLiteral("[Communication] Com=-1: \"-1\" %1; used instead: port 1 (/dev/ttyS0)")
                     .arg(NotASerialPort));
        // 112686 exceeds 65535, hence the "(1-65535)" range in the problem text.
        QCOMPARE(replaced[1].problem(),
                 QStringLiteral("[Communication] Port=112686: \"112686\" is not a TCP port (1-65535)"));
        QCOMPARE(
            replacedSettingsMessage(QStringLiteral("/d/lumetra.ini"), replaced),
            QStringLiteral(
                "These connection values of the settings file /d/lumetra.ini cannot be used:\n- %1\n- %2\n"
                "Setup changes the connection; the values in use are saved when Lumetra closes.")
                .arg(replaced[0].text(), replaced[1].text()));
    }

    // Rows pair a settings file with the LinkTiming expected from it and the keys expected to be
    // replaced, in order.
    void theLinkTimingIsReadCheckedAndWritten_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<LinkTiming>("expected");
        QTest::addColumn<QStringList>("replacedKeys");
        const LinkTiming recommended = LinkTiming::recommended();
        QTest::newRow("missing: recommended")
            << QByteArray("[Communication]\nCom=2\n") << recommended << QStringList();
        QTest::newRow("quiet line and fixed pauses")
            << QByteArray("[Communication]\nReplyTiming=quiet\nLanPacing=fixed\nAdapterBuffer=1024\n")
            << LinkTiming{ReplyTiming::QuietLine, LanPacing::FixedPauses, 1024} << QStringList();
        // Words are trimmed and matched regardless of case. " Frame " and "WIRE" give no report
        // and the recommended timing, so they are the words for the recommended choices.
        QTest::newRow("words in any case")
            << QByteArray("[Communication]\nReplyTiming= Frame \nLanPacing=WIRE\n") << recommended
            << QStringList();
        // An unknown word, a numeric LanPacing and an AdapterBuffer of 8 each fall back to the
        // recommended value and are reported in key order. The 1024 of the row above is accepted.
        QTest::newRow("wrong words and sizes")
            << QByteArray("[Communication]\nReplyTiming=fast\nLanPacing=0\nAdapterBuffer=8\n") << recommended
            << QStringList{QStringLiteral("ReplyTiming"), QStringLiteral("LanPacing"),
                           QStringLiteral("AdapterBuffer")};
    }
    // After the read checks, writes the settings into an empty IniFile and reads them back. The
    // timing must survive this round trip unchanged.
    void theLinkTimingIsReadCheckedAndWritten()
    {
        QFETCH(QByteArray, file);
        QFETCH(LinkTiming, expected);
        QFETCH(QStringList, replacedKeys);
        IniFile ini;
        ini.loadData(file);
        QList<ReplacedSetting> replaced;
        const ConnectionSettings settings = readCommunicationSettings(ini, &replaced);
        QCOMPARE(settings.timing, expected);
        QStringList keys;
        for (const ReplacedSetting& setting : std::as_const(replaced))
            keys.append(setting.key);
        QCOMPARE(keys, replacedKeys);
        IniFile written;
        writeCommunicationSettings(written, settings);
        // The read-back passes no list for replacements.
        QCOMPARE(readCommunicationSettings(written).timing, expected);
    }

    // Bad values are replaced on load, and save must write those replacements. A second load must
    // then report nothing and give equal Connection values, while the foreign [Mine] section
    // survives the save.
    void theValuesInUseAreWhatIsSavedAndReadBackWithoutComplaint()
    {
        IniFile ini;
        ini.loadData(
            "[Communication]\r\nType=0\r\nCom=COM1\r\nIpAddress=??\r\nPort=-5\r\n[Mine]\r\nKeep=1\r\n");
        AppSettings settings;
        QList<ReplacedSetting> replaced;
        settings.load(ini, TGlobal(QStringLiteral("/d")), &replaced);
        // Three replacements: Com, IpAddress and Port. Type=0 is valid.
        QCOMPARE(replaced.size(), 3);
        // save writes into the same IniFile that was loaded, over the bad values.
        settings.save(ini);
        IniFile again;
        // Parses the saved text anew instead of reusing ini, so the check also covers what toData
        // produces.
        again.loadData(ini.toData());
        replaced.clear();
        AppSettings back;
        back.load(again, TGlobal(QStringLiteral("/d")), &replaced);
        QVERIFY(replaced.isEmpty());
        QCOMPARE(back.Connection, settings.Connection);
        QCOMPARE(again.intValue("Mine", "Keep", 0), 1);
    }

    // kind says what to put at the settings path. error is a prefix of the expected reason, with
    // %1 for the path, so a row can stop before variable parts such as the hex value of the
    // control byte.
    void unreadableSettingsFilesAreNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("error"); // %1: the path
        QTest::newRow("folder") << "folder"
                                << "%1 is a folder";
        QTest::newRow("FIFO") << "fifo"
                              << "%1 is not a regular file";
        // One byte over the limit: 4 MiB is 4194304 bytes, and the message gives the size and the
        // limit.
        QTest::newRow("over 4 MiB") << "large"
                                    << "%1 is too large (4194305 bytes; at most 4194304)";
        QTest::newRow("random bytes") << "random"
                                      << "%1 is not a settings file: line 1 holds the control byte 0x";
        QTest::newRow("a text that is no settings file")
            << "text"
            << "%1 is not a settings file: line 1 is neither a [section] nor a key=value within one";
        QTest::newRow("a key before any section")
            << "nosection"
            << "%1 is not a settings file: line 2 is neither a [section] nor a key=value within one";
    }
    // Prepares the path as the row's kind says, then reads it into an IniFile that already holds
    // Com=7. The read must fail with a reason starting with the row's prefix, the earlier content
    // must be gone, and the startup message must wrap that reason.
    void unreadableSettingsFilesAreNamed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = DataFolder::settingsFile(dir.path());
        if (kind == QLatin1String("folder")) {
            // mkpath turns the settings file path itself into a directory.
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("fifo")) {
            // A named pipe. Opening a FIFO for reading blocks until a writer appears, so this row
            // also checks that the file type is refused without hanging.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("large")) {
            QByteArray big = "[File]\r\n";
            // Pads a valid section header with ';' up to 4*1024*1024+1 = 4194305 bytes. The
            // content would otherwise parse, so only the size can make the read fail.
            big += QByteArray(4 * 1024 * 1024 + 1 - big.size(), ';');
            writeAll(path, big);
        } else if (kind == QLatin1String("random")) {
            QByteArray noise(4096, '\0');
            // A fixed seed gives the same noise on every run, so a failure can be reproduced.
            QRandomGenerator generator(22);
            for (char& c : noise)
                c = static_cast<char>(generator.bounded(256));
            noise[0] = '\x02';
            writeAll(path, noise);
        } else if (kind == QLatin1String("text")) {
            writeAll(path, "Dear diary,\ntoday the sign said hello.\n");
        } else {
            writeAll(path, "; my settings\nCom=3\n[Communication]\nType=0\n");
        }
        IniFile ini;
        // The IniFile starts with content so the test can see that a failed read clears it instead
        // of leaving the earlier values.
        ini.loadData("[Communication]\nCom=7\n");
        QString why;
        QVERIFY(!readSettingsFile(path, ini, why));
        QVERIFY2(why.startsWith(error.arg(path)), qPrintable(why));
        // Nothing of it is used: the defaults are.
        QVERIFY(!ini.hasKey("Communication", "Com"));
        // The reason is embedded before a period, so it must not end with its own period.
        QCOMPARE(unreadableSettingsMessage(why),
                 QStringLiteral("The settings cannot be read: %1.\nLumetra starts with the default settings "
                                "and leaves the file as "
                                "it is when it closes.")
                     .arg(why));
    }

    // Each row is a layout the reader must accept: CR LF, LF and lone CR line ends, comments with
    // ';' or '#', blank lines, a tab indent, spaces around '=', an empty value, a UTF-8 byte-order
    // mark and a byte that is not valid UTF-8.
    void readableSettingsFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CR LF") << QByteArray("[Communication]\r\nCom=7\r\n");
        QTest::newRow("LF, comments, blank lines, tabs")
            << QByteArray("; written by hand\n\n# another\n[Communication]\n\tCom = 7\n\n[Empty]\nKey=\n");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[Communication]\r\nCom=7\r\n");
        QTest::newRow("Windows-1252")
            << QByteArray("[File]\r\nFile=C:\\Tabellone\\Citt\xe0.vis\r\n[Communication]\r\nCom=7\r\n");
        // Lone CR must also end a line. Otherwise Com=7 would not be read as its own key.
        QTest::newRow("old Mac line ends") << QByteArray("[Communication]\rCom=7\r");
    }
    // Each layout must read without a reason and give Com=7.
    void readableSettingsFiles()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = DataFolder::settingsFile(dir.path());
        writeAll(path, bytes);
        IniFile ini;
        QString why;
        QVERIFY2(readSettingsFile(path, ini, why), qPrintable(why));
        QCOMPARE(ini.intValue("Communication", "Com", 0), 7);
    }

    // A missing file is not an error: readSettingsFile returns true with an empty reason, and
    // still clears the earlier content.
    void aMissingSettingsFileReadsAsEmpty()
    {
        QTemporaryDir dir;
        IniFile ini;
        ini.loadData("[Communication]\nCom=7\n");
        QString why;
        QVERIFY(readSettingsFile(DataFolder::settingsFile(dir.path()), ini, why));
        QVERIFY(!ini.hasKey("Communication", "Com"));
        QVERIFY(why.isEmpty());
    }

    // Rows give what sits at the path, the Missing mode passed to check, and the expected reason
    // prefix. An empty reason means check must succeed.
    void theDataFolderMustBeAFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("missing");
        QTest::addColumn<QString>("error"); // empty: accepted
        using M = DataFolder::Missing;
        // An existing folder passes under every mode, even Refused.
        QTest::newRow("folder") << "folder" << int(M::Refused) << "";
        QTest::newRow("file") << "file" << int(M::Created) << "%1 is not a folder";
        // The mode matters only when nothing exists at the path. A FIFO fails even with Allowed.
        QTest::newRow("FIFO") << "fifo" << int(M::Allowed) << "%1 is not a folder";
        // A link whose target is missing is refused as "not a folder" rather than treated as
        // missing, even under Created.
        QTest::newRow("link to nothing") << "dangling" << int(M::Created) << "%1 is not a folder";
        QTest::newRow("missing, allowed") << "missing" << int(M::Allowed) << "";
        QTest::newRow("missing, made") << "missing" << int(M::Created) << "";
        QTest::newRow("missing, refused") << "missing" << int(M::Refused) << "%1 does not exist";
        // Created fails when a parent on the path is a regular file.
        QTest::newRow("under a file") << "under a file" << int(M::Created) << "%1 cannot be made";
    }
    // Prepares the path, calls check, and compares both the result and the reason. When check
    // succeeds under a mode other than Allowed, a folder must exist afterwards, which shows that
    // Created really made it.
    void theDataFolderMustBeAFolder()
    {
        QFETCH(QString, kind);
        QFETCH(int, missing);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QString folder = dir.filePath(QStringLiteral("data"));
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(folder));
        else if (kind == QLatin1String("file"))
            writeAll(folder, "[File]\r\n");
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(folder).constData(), 0600), 0);
        else if (kind == QLatin1String("dangling"))
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), folder));
        else if (kind == QLatin1String("under a file")) {
            writeAll(folder, "x");
            // The parent is now a file, so no folder can be made below it.
            folder += QStringLiteral("/inner");
        }
        QString why;
        const bool ok = DataFolder::check(folder, static_cast<DataFolder::Missing>(missing), why);
        QCOMPARE(ok, error.isEmpty());
        QCOMPARE(why, error.isEmpty() ? QString() : error.arg(folder));
        // Allowed accepts a missing path without creating it, so the folder check is skipped for
        // that mode.
        if (ok && missing != int(DataFolder::Missing::Allowed))
            QVERIFY(QFileInfo(folder).isDir());
    }
};

// Runs the slots without creating any Q*Application object.
QTEST_APPLESS_MAIN(TestSettings)
#include "tst_settings.moc"
