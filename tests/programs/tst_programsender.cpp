// Sending the ticked programs of the program list into the graphic display's memory banks,
// against the simulated installation on virtual time.

#include "bankheader.h"
#include "programimage.h"
#include "programrow.h"
#include "programsender.h"
#include "serialbench.h"
#include "systemlayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumetra;
using namespace lumetra::programs;
using namespace lumetra::testing;

namespace {

// The exact texts expectMessage compares: NotSelected when no ticked row names a program, Missing
// once for each ticked row without its .prg file, NotCreated after every ticked program was
// missing, and TooLong as the first line of the oversize message.
const QString NotSelected =
    QStringLiteral("No program has been selected.\r\nSelect program to send clicking on check box.");
const QString NotCreated =
    QStringLiteral("No program has been created.\r\nCreate a new program in the page Programs");
const QString Missing = QStringLiteral("File program doesn't exist!");
const QString TooLong = QStringLiteral("The size of the program is too long.");

// A page of one scroll line of `length` characters: its step takes 8 (header) + 5 (record) + 1
// (0x0D) + 1 (0x00) bytes more.
QByteArray scrollPage(int length)
{
    return QByteArray("\xA7S128=\xA7T") + QByteArray(length, 'A') + "\r\n";
}
// Matches the 8 + 5 + 1 + 1 bytes above, so a step shown with scrollPage(n) adds n + 15 bytes to
// the image; theSizeLimit relies on this to hit an exact image size.
constexpr int StepOverhead = 15;

// Members are built in declaration order, so dir and layout must stay above sender, which takes
// dir.path() and the layout when it is built.
struct Bench : SerialBench {
    QTemporaryDir dir;
    config::SystemLayout layout;
    ProgramSender sender{guard, prompter, dir.path(), layout};

    Bench()
    {
        // A 3 x 1 layout; aTextProgramLandsInItsBankWithItsName expects Across 3 and Down 1 in the
        // stored header because of it.
        layout.SetColumnCount(3);
        layout.SetRowCount(1);
        layout.AutoNumberLines(config::SystemLayout::LeftToRight);
    }
    // QVERIFY and QCOMPARE only return from this helper on failure; the test goes on, but the
    // failure is still recorded.
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // A program "name.prg" of one text step showing `page`.
    void program(const QString& name, const QByteArray& page)
    {
        write(name + ".txt", page);
        // The .prg file has a single line naming the page file, so the program has exactly one
        // step.
        write(name + ".prg", (name + ".txt/C5/E0/M0/S3\r\n").toLatin1());
    }
    // Bank numbers are 1-based: bank 1 is banks[0].
    const sim::Bank& bank(int number) const { return peer.state.banks[number - 1]; }
    device::BankEntry entry(int number) const { return device::DecodeFileHeader(bank(number).header); }
    // True when the bank still compares equal to a default-constructed sim::Bank, with no header
    // and no data written.
    bool erased(int number) const { return bank(number) == sim::Bank{}; }
};

} // namespace

class TstProgramSender : public QObject {
    Q_OBJECT

private slots:
    void findFreeBank_data()
    {
        QTest::addColumn<QList<ProgramRow>>("rows");
        QTest::addColumn<int>("bank");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("onlyTicked");
        QTest::addColumn<int>("expected");
        // Ticked A and B hold banks 1 and 3; C and D are unticked, and D names bank 3 as B does.
        // Row numbers in the cases are 1-based, so row 2 is B and row 4 is D.
        const QList<ProgramRow> twoTicked{
            {"A", "1", true}, {"B", "3", true}, {"C", "2", false}, {"D", "3", false}};
        QTest::newRow("free bank kept") << twoTicked << 4 << 4 << true << 4;
        // Row 4 asks for bank 3, which ticked B holds; bank 1 is A's, so the lowest bank nobody
        // holds is 2.
        QTest::newRow("used by a ticked row: lowest free") << twoTicked << 3 << 4 << true << 2;
        QTest::newRow("own row does not count") << twoTicked << 3 << 2 << true << 3;
        QTest::newRow("unticked rows do not use their bank") << twoTicked << 2 << 4 << true << 2;
        // With onlyTicked false no row counts as holding a bank, so bank 1 is kept although ticked
        // A names it.
        QTest::newRow("not only ticked: nothing used") << twoTicked << 1 << 4 << false << 1;
        // "1x", "" and " 2" are not all digits, so none of these rows holds a bank and bank 1
        // stays free.
        QTest::newRow("cell not all digits does not count")
            << QList<ProgramRow>{{"A", "1x", true}, {"B", "", true}, {"C", " 2", true}} << 1 << 4 << true
            << 1;
        QTest::newRow("lowest free skips the used ones")
            << QList<ProgramRow>{{"A", "1", true}, {"B", "2", true}, {"C", "3", true}, {"D", "1", false}} << 1
            << 4 << true << 4;
        // Every row ticked with the bank equal to its number: no bank is free and the asked bank 5
        // comes back unchanged.
        QList<ProgramRow> full;
        for (int r = 1; r <= ProgramRows; ++r)
            full.append({QString::number(r), QString::number(r), true});
        QTest::newRow("every bank used: unchanged") << full << 5 << 17 << true << 5;
        // Unticking row 9 frees bank 9, the only free one, so row 9 asking for bank 5 gets 9.
        full[8].ticked = false;
        QTest::newRow("one free bank left") << full << 5 << 9 << true << 9;
    }
    void findFreeBank()
    {
        QFETCH(QList<ProgramRow>, rows);
        QFETCH(int, bank);
        QFETCH(int, row);
        QFETCH(bool, onlyTicked);
        QFETCH(int, expected);
        QCOMPARE(FindFreeBank(bank, row, onlyTicked, rows), expected);
    }

    void aTextProgramLandsInItsBankWithItsName()
    {
        Bench b;
        b.program("HELLO", "\xA7L0_0_0=HI\r\n");
        QStringList announced; // what the sending label shows
        b.sender.sending = [&announced](const QString& file) { announced.append(file); };
        // Only the ticked row is sent: OTHER's bank 1 must stay erased, and the sending callback
        // sees HELLO.prg alone.
        QVERIFY(b.sender.sendPrograms({{"OTHER", "1", false}, {"HELLO", "7", true}}));
        QCOMPARE(announced, QStringList{QStringLiteral("HELLO.prg")});
        QCOMPARE(b.sender.failure(), ProgramSender::Failure::None);
        QCOMPARE(b.sender.sentBanks(), QList<int>{7});
        // The image is built again on its own from the same folder and layout, so the bank's data
        // can be compared byte for byte.
        ProgramImage builder(b.dir.path(), b.layout);
        QByteArray image;
        QString error;
        QVERIFY(builder.BuildProgramImage("HELLO.prg", image, error));
        QCOMPARE(b.bank(7).data, image);
        const device::BankEntry entry = b.entry(7);
        QCOMPARE(entry.Name, QStringLiteral("HELLO.prg"));
        QCOMPARE(entry.BankNumber, 7);
        QCOMPARE(entry.Size, quint32(image.size()));
        QCOMPARE(entry.Across, 3);
        QCOMPARE(entry.Down, 1);
        // The header's date, packed back, must equal the program's age as the builder reports it.
        QCOMPARE(device::packFileTime(entry.Date), builder.programAge());
        QVERIFY(b.erased(1));
        QVERIFY(b.erased(2));
    }

    void aBankWriteTheSignRefusesIsSaid_data()
    {
        QTest::addColumn<int>("fault"); // 0: the bank's open refused, 1: the banks silent
        QTest::newRow("the open refused") << 0;
        QTest::newRow("no answer") << 1;
    }
    void aBankWriteTheSignRefusesIsSaid()
    {
        QFETCH(int, fault);
        Bench b;
        b.program("HELLO", "\xA7L0_0_0=HI\r\n");
        b.program("WORLD", "\xA7L0_0_0=YO\r\n");
        sim::FaultOptions options;
        // Either the bank's open is refused, or the bank unit's address never answers; both must
        // end as a Reply failure.
        if (fault == 0)
            options.openAnswer = sim::FaultOptions::OpenAnswer::Refuse;
        else
            options.silentAddresses.insert(sim::FaultOptions::BankUnit);
        b.peer.setFaults(options);
        // Each program gets its own message naming its bank, so the failure on HELLO does not stop
        // WORLD from being tried.
        b.prompter.expectMessageStartingWith(QStringLiteral("HELLO.prg was not stored in bank 7 (error "))
            .expectMessageStartingWith(QStringLiteral("WORLD.prg was not stored in bank 8 (error "));
        // sendPrograms still returns true here, yet no bank is reported sent and bank 7 stays
        // erased.
        QVERIFY(b.sender.sendPrograms({{"HELLO", "7", true}, {"WORLD", "8", true}}));
        QCOMPARE(b.sender.failure(), ProgramSender::Failure::Reply);
        QVERIFY(b.sender.sentBanks().isEmpty());
        QVERIFY(b.erased(7));
    }

    void aBankCellThatIsNoNumberSendsToTheRowsBank()
    {
        Bench b;
        b.program("12", "");
        // The two default rows fill rows 1 and 2; the third row's bank cell is empty, so the
        // program goes to bank 3, its row's number.
        QVERIFY(b.sender.sendPrograms({{}, {}, {"12", "", true}}));
        QCOMPARE(b.entry(3).Name, QStringLiteral("12.prg"));
    }

    void theSizeLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("sent");
        // 65280 is the capacity the refusal message states for a memory bank.
        QTest::newRow("65280 bytes are sent") << 65280 << true;
        QTest::newRow("65281 bytes are refused") << 65281 << false;
    }
    void theSizeLimit()
    {
        QFETCH(int, size);
        QFETCH(bool, sent);
        Bench b;
        // 64 steps of a 1000-character scroll line, then one that makes up the rest.
        constexpr int steps = 64;
        constexpr int length = 1000;
        b.write("long.txt", scrollPage(length));
        // For 65280: 64 x (1000 + 15) = 64960, so the rest page gets 65280 - 64960 - 15 = 305
        // characters and its step adds 320 bytes, 65280 in all.
        b.write("rest.txt", scrollPage(size - steps * (length + StepOverhead) - StepOverhead));
        QByteArray program;
        for (int i = 0; i < steps; ++i)
            program += "long.txt/C5/E0/M0/S3\r\n";
        b.write("BIG.prg", program + "rest.txt/C5/E0/M0/S3\r\n");
        ProgramImage builder(b.dir.path(), b.layout);
        QByteArray image;
        QString error;
        QVERIFY(builder.BuildProgramImage("BIG.prg", image, error));
        QCOMPARE(image.size(), size);
        // fitsInBank is checked directly as well as through sendPrograms, so the limit holds in
        // both.
        QCOMPARE(ProgramSender::fitsInBank(image), sent);
        if (!sent)
            b.prompter.expectMessage(
                TooLong + QStringLiteral("\r\nBIG.prg is %1 bytes; a memory bank holds 65280.").arg(size));
        QVERIFY(b.sender.sendPrograms({{"BIG", "2", true}}));
        // A refused program writes nothing: bank 2 keeps no data and the failure is Program.
        QCOMPARE(b.bank(2).data.size(), sent ? size : 0);
        QCOMPARE(b.sender.failure(), sent ? ProgramSender::Failure::None : ProgramSender::Failure::Program);
    }

    void aSkippedProgramDoesNotStopTheOthers()
    {
        Bench b;
        b.program("FIRST", "");
        b.write("BROKEN.prg", "gone.txt/C5/E0/M0/S3\r\n");
        b.program("LAST", "\xA7L1_0_0=X\r\n");
        b.prompter.expectMessage(Missing).expectMessage(
            QStringLiteral(
                "Error creating BROKEN.prg. Check files program.\r\nStep 1 (gone.txt): %1 does not exist")
                .arg(b.dir.filePath("gone.txt")));
        // FIRST goes to bank 4; NONE has no file and gives Missing; BROKEN names a page that does
        // not exist; LAST has an empty bank cell and goes to its row's bank 4, overwriting FIRST.
        QVERIFY(b.sender.sendPrograms(
            {{"FIRST", "4", true}, {"NONE", "5", true}, {"BROKEN", "6", true}, {"LAST", "", true}}));
        // Bank 4 appears twice, once for each program stored there, in row order.
        QCOMPARE(b.sender.sentBanks(), (QList<int>{4, 4}));
        QCOMPARE(b.entry(4).Name, QStringLiteral("LAST.prg"));
        QVERIFY(b.erased(5));
        QVERIFY(b.erased(6));
        QCOMPARE(b.sender.failure(), ProgramSender::Failure::Program);
    }

    void closingMessages_data()
    {
        QTest::addColumn<QList<ProgramRow>>("rows");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("nothing ticked")
            << QList<ProgramRow>{{"A", "1", false}, {"", "2", true}} << QStringList{NotSelected};
        QTest::newRow("empty list") << QList<ProgramRow>{} << QStringList{NotSelected};
        QTest::newRow("every ticked program missing") << QList<ProgramRow>{{"A", "1", true}, {"B", "2", true}}
                                                      << QStringList{Missing, Missing, NotCreated};
    }
    void closingMessages()
    {
        QFETCH(QList<ProgramRow>, rows);
        QFETCH(QStringList, messages);
        Bench b;
        for (const QString& message : messages)
            b.prompter.expectMessage(message);
        // In each case sendPrograms returns false and no bank is written.
        QVERIFY(!b.sender.sendPrograms(rows));
        for (int bank = 1; bank <= ProgramRows; ++bank)
            QVERIFY(b.erased(bank));
    }

    // What the build refuses is named and stored nowhere: no empty program over a bank's, no
    // program with fewer records than its file has steps. The bank keeps what it held.
    void programsTheBuildRefusesAreNotStored_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("reason");
        // Bytes from a linear congruential generator with a fixed seed, so every run gets the same
        // 3000 bytes.
        QByteArray random(3000, '\0');
        quint32 seed = 3000;
        for (char& c : random) {
            seed = seed * 1103515245 + 12345;
            c = char(seed >> 16);
        }
        QTest::newRow("3000 random bytes")
            << random
            << "FOLDER/BAD.prg holds no step of a text page (.txt) or an image page (.bmp): there is "
               "nothing to build";
        QTest::newRow("an empty file")
            << QByteArray()
            << "FOLDER/BAD.prg holds no step of a text page (.txt) or an image page (.bmp): there is "
               "nothing to build";
        // sub/KEPT.txt exists (the test writes it), so step 2 is refused for being a path, not for
        // being missing; step 1 is fine.
        QTest::newRow("a step in a sub-folder")
            << QByteArray("KEPT.txt/C5/E0/M0/S3\r\nsub/KEPT.txt/C5/E0/M0/S3\r\n")
            << "Step 2 (sub/KEPT.txt): a step names a file of the images folder, not a path";
        QTest::newRow("a step in the parent folder")
            << QByteArray("../KEPT.txt/C5/E0/M0/S3\r\n")
            << "Step 1 (../KEPT.txt): a step names a file of the images folder, not a path";
        QTest::newRow("an absolute step")
            << QByteArray("/etc/passwd.txt/C5/E0/M0/S3\r\n")
            << "Step 1 (/etc/passwd.txt): a step names a file of the images folder, not a path";
    }
    void programsTheBuildRefusesAreNotStored()
    {
        QFETCH(QByteArray, program);
        QFETCH(QString, reason);
        Bench b;
        b.program("KEPT", "\xA7L1_0_0=X\r\n");
        QVERIFY(QDir(b.dir.path()).mkpath("sub"));
        b.write("sub/KEPT.txt", "\xA7L1_0_0=Y\r\n");
        // KEPT is stored first so bank 3 holds a known program to compare with after the refused
        // send.
        QVERIFY(b.sender.sendPrograms({{"KEPT", "3", true}}));
        const sim::Bank kept = b.bank(3);
        b.write("BAD.prg", program);
        b.prompter.expectMessage(QStringLiteral("Error creating BAD.prg. Check files program.\r\n") +
                                 QString(reason).replace("FOLDER", b.dir.path()));
        QVERIFY(b.sender.sendPrograms({{"BAD", "3", true}}));
        QCOMPARE(b.sender.failure(), ProgramSender::Failure::Program);
        QCOMPARE(b.sender.sentBanks(), QList<int>());
        QCOMPARE(b.bank(3), kept);
    }

    void aLinkThatCannotOpenIsReported()
    {
        Bench b;
        b.program("A", "");
        // A nonzero open result makes the port fail to open.
        b.serial.openResult = 5;
        b.prompter.expectMessageStartingWith(QStringLiteral("Check serial port"));
        QVERIFY(!b.sender.sendPrograms({{"A", "1", true}}));
        QCOMPARE(b.sender.failure(), ProgramSender::Failure::Link);
        // Even when the link fails, the guard must be released, not left busy.
        QVERIFY(!b.guard.Busy());
    }
};

QTEST_GUILESS_MAIN(TstProgramSender)
#include "tst_programsender.moc"
