// The names file on the sign: into memory area 7, into the names bank and back, and kept in step
// with a spreadsheet on the one-second timer; against the simulated installation on virtual time.

#include "bankheader.h"
#include "framedecoder.h"
#include "ledfont.h"
#include "namesbuild.h"
#include "namesrecord.h"
#include "namessender.h"
#include "namessync.h"
#include "serialbench.h"
#include "sheetlinesender.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumetra;
using namespace lumetra::timing;
using namespace lumetra::testing;

namespace {

sim::FaultOptions silent(int address)
{
    sim::FaultOptions faults;
    faults.silentAddresses = {address};
    return faults;
}

struct Bench : SerialBench {
    QTemporaryDir dir;
    ledfont::LedFont font;
    NamesSettings settings;
    // Declared after the font so that the font it is handed already exists; guard and clock belong
    // to the base and are built before any member.
    NamesSync sync{guard, clock, font};
    // Every status the sync reports, in order, so a test can compare the whole sequence.
    QList<NamesSync::Status> statuses;

    Bench()
    {
        // The sheet lives in the bench's own temporary folder, so each test starts with no
        // spreadsheet at all.
        settings.sheetFile = dir.filePath(QStringLiteral("race.csv"));
        settings.alignment = NamesSettings::Left;
        // The sync reads the settings through this lambda, which returns the field as it stands at
        // each call, so later changes to settings are seen.
        sync.settings = [this] { return settings; };
        sync.statusChanged = [this](NamesSync::Status status) { statuses.append(status); };
    }

    // Writes the spreadsheet, stamped `secondsLater` after a fixed time, as an editor saving it would.
    void writeSheet(const QByteArray& csv, int secondsLater = 0)
    {
        QFile file(settings.sheetFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(csv);
        file.flush(); // before the stamp: closing writes nothing more
        // A fixed stamp keeps runs repeatable; a test that writes the sheet again passes a larger
        // secondsLater so the new stamp differs from the last.
        QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(9, 0)).addSecs(secondsLater),
                                 QFileDevice::FileModificationTime));
    }

    // Empty when nothing was ever written to area 7.
    QByteArray area7() const { return peer.state.memoryAreas.value(NamesSender::NamesArea); }

    // How many times memory area 7 was erased: one for every send.
    int sends() const
    {
        int erased = 0;
        // Decodes every frame the bench wrote, in order; a frame counts once, whatever follows
        // "GE" in its payload.
        for (const Written& written : serial.writes)
            erased += device::decodeFrame(written.bytes).payload.startsWith("GE") ? 1 : 0;
        return erased;
    }
};

} // namespace

// Each slot builds its own Bench, so no port, peer state or spreadsheet carries over from one test
// to the next.
class TstNamesTransfer : public QObject {
    Q_OBJECT

private slots:
    void imageReachesMemoryAreaSeven()
    {
        Bench b;
        // The empty middle record stands for a number with no name; the image must arrive byte for
        // byte, gap included.
        const QByteArray image = Record("Anna Rossi") + Record("") + Record("Luca Bianchi");
        NamesSender sender(b.guard, b.prompter);
        QVERIFY(sender.SendNamesFile(image));
        QCOMPARE(b.area7(), image);
        // The port is closed again once the send returns.
        QVERIFY(!b.serial.isOpen());
    }

    void aSilentDisplayIsAReplyFailure()
    {
        Bench b;
        b.peer.setFaults(silent(17));
        NamesSender sender(b.guard, b.prompter);
        QVERIFY(!sender.SendNamesFile(Record("x")));
        QCOMPARE(sender.failure(), NamesSender::Failure::Reply);
        // The failure is left to the caller through failure(); the sender shows no message of its
        // own.
        QVERIFY(b.prompter.messages.isEmpty());
    }

    void loadStoresAProgramFileThatReadsBack()
    {
        Bench b;
        const QByteArray image = Record("Anna") + Record("Ugo");
        NamesSender sender(b.guard, b.prompter);
        // The stored name comes from the spreadsheet's path: the folder is dropped and the
        // extension becomes .prg.
        QVERIFY(sender.loadNamesFile(image, QStringLiteral("/races/Final 10k.xls")));
        StoredNamesFile stored;
        QVERIFY(sender.readNamesFile(stored));
        QCOMPARE(stored.fileName, QStringLiteral("Final 10k.prg"));
        QCOMPARE(stored.image, image);
        QVERIFY(stored.info.endsWith(QStringLiteral("%    -")));
        // The program banks are left alone.
        for (int bank = 0; bank < 16; ++bank)
            QVERIFY(b.peer.state.banks[bank].data.isEmpty());
    }

    void anEmptyNamesBankReadsAsNoFile()
    {
        Bench b;
        NamesSender sender(b.guard, b.prompter);
        StoredNamesFile stored;
        // Reading an empty bank still succeeds; only the empty file name says that no file is
        // there.
        QVERIFY(sender.readNamesFile(stored));
        QVERIFY(stored.fileName.isEmpty());
    }

    // A spreadsheet's name the bank cannot hold is stored under one it can, with the reason; read
    // back, the names bank holds the names under that name instead of reading as empty.
    void theNamesAreStoredUnderANameTheBankHolds_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("why"); // empty: the spreadsheet's own name
        QTest::newRow("its own") << "race.xls"
                                 << "race.prg"
                                 << "";
        QTest::newRow("Windows-1252 past the first character")
            << QStringLiteral("Søren 10k.csv") << QStringLiteral("Søren 10k.prg") << "";
        QTest::newRow("a first character above 127")
            << QStringLiteral("Étape 3.xls") << "Etape 3.prg"
            << "a bank's name starting with a character above 127 reads as an erased bank";
        // Only the letters outside Windows-1252 change: Ł and ź lose their marks, while ó, which
        // Windows-1252 has, stays.
        QTest::newRow("no Windows-1252") << QStringLiteral("Łódź.csv") << QStringLiteral("Lódz.prg")
                                         << "a bank's name holds Windows-1252 characters only";
        // With both reasons the note joins them with "; ", in the same order and wording as the
        // rows above give them singly.
        QTest::newRow("neither") << QStringLiteral("€ 雪.csv") << "_ _.prg"
                                 << "a bank's name holds Windows-1252 characters only; a bank's name "
                                    "starting with a character above 127 reads as an erased bank";
        // 200 characters plus ".csv" become 122 plus ".prg", 126 in all, the limit: the cut falls
        // on the name and the extension is kept whole.
        QTest::newRow("200 characters")
            << QString(200, u'n') + QStringLiteral(".csv") << QString(122, u'n') + QStringLiteral(".prg")
            << "a bank's name holds at most 126 characters";
    }
    void theNamesAreStoredUnderANameTheBankHolds()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, stored);
        QFETCH(QString, why);
        const QString path = QStringLiteral("/races/") + sheet;
        QCOMPARE(namesProgramName(path), stored);
        // Every expected name must pass the bank's own name check, so the table cannot hold a name
        // the bank would refuse.
        QCOMPARE(device::bankNameProblem(stored), QString());
        QCOMPARE(namesProgramNameNote(path),
                 why.isEmpty()
                     ? QString()
                     : QStringLiteral("\"%1\" is stored in bank 17 as \"%2\": %3").arg(sheet, stored, why));
        // The same path then goes through a real store and read-back on the simulated
        // installation.
        Bench b;
        NamesSender sender(b.guard, b.prompter);
        QVERIFY(sender.loadNamesFile(Record("Anna"), path));
        StoredNamesFile read;
        QVERIFY(sender.readNamesFile(read));
        QCOMPARE(read.fileName, stored);
        QCOMPARE(read.image, Record("Anna"));
    }

    void syncSendsOnlyWhatChanged()
    {
        Bench b;
        b.writeSheet("1,Anna,Rossi\n");
        b.sync.Step(); // off: nothing
        QCOMPARE(b.sends(), 0);
        // Checking the box only arms the sync; nothing goes out until the next Step.
        b.sync.CHSincroClick(true);
        b.sync.Step();
        QCOMPARE(b.area7(), Record("Anna Rossi"));
        // A good send reports Sending and then Sent, and the tick with the box unchecked reported
        // nothing.
        QCOMPARE(b.statuses, (QList<NamesSync::Status>{NamesSync::Status::Sending, NamesSync::Status::Sent}));
        b.sync.Step(); // unchanged: nothing goes out
        QCOMPARE(b.sends(), 1);
        // Row 3 with no row 2: the image gets an empty record in place of number 2, and the stamp
        // one second later marks the file as changed.
        b.writeSheet("1,Anna,Rossi\n3,Ugo,Neri\n", 1);
        b.sync.Step();
        QCOMPARE(b.sends(), 2);
        QCOMPARE(b.area7(), Record("Anna Rossi") + Record("") + Record("Ugo Neri"));
    }

    void togglingTheCheckBoxSendsAgainAtTheNextTick()
    {
        Bench b;
        b.writeSheet("1,Anna,Rossi\n");
        b.sync.CHSincroClick(true);
        b.sync.Step();
        // Unchecking resets the file's age to -1, so checking again sends even a sheet that has
        // not changed.
        b.sync.CHSincroClick(false);
        QCOMPARE(b.sync.NamesFileAge(), -1);
        // With the box unchecked the tick sends nothing.
        b.sync.Step();
        QCOMPARE(b.sends(), 1);
        b.sync.CHSincroClick(true);
        b.sync.Step();
        QCOMPARE(b.sends(), 2);
    }

    void syncWaitsWhileAnotherOperationRuns()
    {
        Bench b;
        b.writeSheet("1,Anna,Rossi\n");
        b.sync.CHSincroClick(true);
        {
            // Another operation holds the guard for this scope; the tick must neither send nor
            // report a status while it lasts.
            device::DisplayOperation other(b.guard, {17, 2000, 2});
            b.sync.Step();
            QCOMPARE(b.sends(), 0);
            QVERIFY(b.statuses.isEmpty());
        }
        // Once the other operation has ended, the waiting send goes out at the next tick.
        b.sync.Step();
        QCOMPARE(b.sends(), 1);
    }

    // Not on every tick: a dead link would keep the program busy.
    void aFailedSendIsTriedAgainLater()
    {
        Bench b;
        b.writeSheet("1,Anna,Rossi\n");
        b.sync.CHSincroClick(true);
        b.peer.setFaults(silent(17));
        b.sync.Step();
        QCOMPARE(b.sync.status(), NamesSync::Status::Failed);
        QCOMPARE(NamesSync::statusText(b.sync.status()), QStringLiteral("Communication error"));
        const int tried = b.sends();
        b.peer.setFaults({});
        // One tick after the failure is too early: the retry waits for RetryMs, so the count of
        // sends is unchanged.
        b.clock.advance(NamesSync::TickMs);
        b.sync.Step();
        QCOMPARE(b.sends(), tried);
        // After a further RetryMs the retry goes out and, with the fault cleared, succeeds.
        b.clock.advance(NamesSync::RetryMs);
        b.sync.Step();
        QCOMPARE(b.sync.status(), NamesSync::Status::Sent);
        QCOMPARE(b.area7(), Record("Anna Rossi"));
        // No message box: the state is the page's label.
        QVERIFY(b.prompter.messages.isEmpty());
    }

    void strictSyncSendsNoNamesTheDisplayCannotShow()
    {
        Bench b;
        b.writeSheet("1,\xC5\x81ukasz,Nowak\n");
        b.sync.strict = true;
        QStringList told;
        // built receives each build of the sheet, and with it the names the display cannot show.
        b.sync.built = [&told](const NamesBuild& build) { told = build.unshowable; };
        b.sync.CHSincroClick(true);
        b.sync.Step();
        // One name cannot be shown, so the sync refuses the sheet and nothing is erased or sent.
        QCOMPARE(b.sync.status(), NamesSync::Status::Refused);
        QCOMPARE(told.size(), 1);
        QCOMPARE(b.sends(), 0);
        // Without strict they go, "?" in place.
        b.sync.strict = false;
        // The box is checked again so that the next tick takes up the unchanged sheet under the
        // new setting.
        b.sync.CHSincroClick(true);
        b.sync.Step();
        QCOMPARE(b.area7(), Record("?ukasz Nowak"));
    }

    void aMissingOrEmptySpreadsheetSendsNothing()
    {
        Bench b;
        b.sync.CHSincroClick(true);
        b.sync.Step(); // no file yet
        // A missing file gives no status at all, not even Unreadable.
        QVERIFY(b.statuses.isEmpty());
        // A first column that is not a number makes the sheet unreadable, not a sheet with no
        // names.
        b.writeSheet("not a number,Anna\n");
        b.sync.Step();
        QCOMPARE(b.sync.status(), NamesSync::Status::Unreadable);
        QCOMPARE(b.sends(), 0);
    }

    // "Read from Xls": the list's texts to lines 1, 2, 3 ... as they come, at most 40.
    void sheetRowsGoToTextLines()
    {
        Bench b;
        QList<NameEntry> entries{{7, "      Anna      ", 1}, {3, "                ", 2}, {9, "Ugo", 3}};
        // With three entries the result is 3.
        QCOMPARE(SheetLineSender(b.guard, b.prompter).XlsExecute(entries, 2), 3);
        QCOMPARE(b.peer.state.lines.value(1).trimmed(), QByteArray("Anna"));
        QVERIFY(b.peer.state.lines.contains(2)); // an empty name empties its line
        QCOMPARE(b.peer.state.lines.value(2).trimmed(), QByteArray());
        QCOMPARE(b.peer.state.lines.value(3).trimmed(), QByteArray("Ugo"));
        for (int n = 4; n <= 45; ++n)
            entries.append({n, "x", n});
        QCOMPARE(SheetLineSender(b.guard, b.prompter).XlsExecute(entries, 2), SheetLineSender::LastLine);
        QVERIFY(!b.peer.state.lines.contains(41));
    }

    void buildFromSettingsReportsAnUnreadableFile()
    {
        NamesSettings s;
        s.sheetFile = QStringLiteral("/nonexistent/race.csv");
        // fromSettings reads the sheet itself, and a missing file is reported through read and
        // error rather than as an empty list of names.
        const NamesBuild build = NamesBuild::fromSettings(s, ledfont::LedFont());
        QVERIFY(!build.read);
        // The error names the file that could not be read.
        QVERIFY(build.error.contains(QStringLiteral("race.csv")));
        QVERIFY(build.image.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstNamesTransfer)
#include "tst_namestransfer.moc"
