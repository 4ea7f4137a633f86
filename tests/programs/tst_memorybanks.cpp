// Reading the memory banks' list, running and stopping a stored program, erasing banks and the
// timing sample, against the simulated installation on virtual time.

#include "bankeraser.h"
#include "banklistreader.h"
#include "programrunner.h"
#include "programsender.h"
#include "serialbench.h"
#include "systemlayout.h"
#include "timingsamplesender.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumetra;
using namespace lumetra::programs;
using namespace lumetra::testing;

namespace {

// Message the eraser shows when an erase fails; in the all-banks erase it is left to the caller,
// as erasingAllStopsAfterTheSecondFailure's data show.
const QString EraseFailed = QStringLiteral("Error during cancellation");

// Each test builds its own Bench, so what one test stores or erases is not seen by another. The
// temporary folder holds the files store() writes, and the layout is the display the programs are
// built for.
struct Bench : SerialBench {
    QTemporaryDir dir;
    config::SystemLayout layout;

    Bench()
    {
        // Three modules across and one down: the same 3 x 1 the tests pass to Read, which is why a
        // stored program reads back as compatible there.
        layout.SetColumnCount(3);
        layout.SetRowCount(1);
        layout.AutoNumberLines(config::SystemLayout::LeftToRight);
    }
    // Stores a program of one empty text page, built for 3 x 1 modules, in each of `banks`.
    void store(const QString& name, const QList<int>& banks)
    {
        QFile page(dir.filePath(name + ".txt"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        QFile program(dir.filePath(name + ".prg"));
        QVERIFY(program.open(QIODevice::WriteOnly));
        // One step line naming the page, with its C, E, M and S fields, ended by CR LF and written
        // as Latin-1.
        program.write((name + ".txt/C5/E0/M0/S3\r\n").toLatin1());
        program.close();
        // The sender takes its files from the temporary folder and builds them for the bench's 3 x
        // 1 layout.
        ProgramSender sender(guard, prompter, dir.path(), layout);
        // One send per bank. A failing QVERIFY here ends only store(), with the failure recorded,
        // so the calling test goes on.
        for (int bank : banks)
            QVERIFY(sender.sendPrograms({{name, QString::number(bank), true}}));
    }
    bool erased(int bank) const { return peer.state.banks[bank - 1] == sim::Bank{}; }
    // The sign stops answering.
    void silence() { serial.responder = nullptr; }
};

} // namespace

class TstMemoryBanks : public QObject {
    Q_OBJECT

private slots:
    // The same program built for 3 x 1 is compatible only when the reader is given 3 across and 1
    // down; given 2 x 2 it is still listed, but marked not compatible.
    void theListTellsEachBanksProgram_data()
    {
        QTest::addColumn<int>("across");
        QTest::addColumn<int>("down");
        QTest::addColumn<bool>("compatible");
        QTest::newRow("built for this display") << 3 << 1 << true;
        QTest::newRow("built for another display") << 2 << 2 << false;
    }
    void theListTellsEachBanksProgram()
    {
        QFETCH(int, across);
        QFETCH(int, down);
        QFETCH(bool, compatible);
        Bench b;
        b.store("DEMO", {4});
        BankListReader reader(b.guard, b.prompter);
        // The across and down counts are the display each bank's program is checked against.
        QVERIFY(reader.Read(across, down));
        QCOMPARE(reader.failure(), BankListReader::Failure::None);
        const QList<BankEntry> banks = reader.banks();
        QCOMPARE(banks.size(), 16);
        const BankEntry demo = banks[3];
        QCOMPARE(demo.name, QStringLiteral("DEMO"));
        QCOMPARE(demo.fileName, QStringLiteral("DEMO.prg"));
        QCOMPARE(demo.size, QStringLiteral("0.39 %")); // 256 of 65280 bytes
        QVERIFY(QDateTime::fromString(demo.date, "hh:mm:ss   dd/MM/yy").isValid());
        QCOMPARE(demo.compatible, compatible);
        QVERIFY(!demo.empty());
        // Every other bank is empty; on failure the message gives the bank number counted from 1.
        for (int i = 0; i < 16; ++i)
            QVERIFY2(i == 3 || banks[i].empty(), qPrintable(QString::number(i + 1)));
        // The read leaves these settings in the bench's glmod record: address 160 with two
        // retries.
        QCOMPARE(b.glmod.Address, 160);
        QCOMPARE(b.glmod.Retries, 2);
        QVERIFY(!b.guard.Busy());
    }

    // The engine's info text reads as size;date;flag. The size gets " %" added, and a flag of 1
    // marks the entry compatible. The name is the file name without its last extension, so
    // "a.b.prg" gives "a.b" and "RAW" stays whole. No text at all gives an empty entry.
    void entryFromTheEnginesText_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("info");
        QTest::addColumn<BankEntry>("expected");
        QTest::newRow("empty bank") << QString() << QString() << BankEntry{};
        QTest::newRow("a program") << "SHOW.prg"
                                   << "12.50;10:11:12   01/02/26;1"
                                   << BankEntry{"SHOW", "SHOW.prg", "12.50 %", "10:11:12   01/02/26", true};
        QTest::newRow("dots in the name, no date")
            << "a.b.prg"
            << "0.39;;0" << BankEntry{"a.b", "a.b.prg", "0.39 %", "", false};
        QTest::newRow("no extension") << "RAW"
                                      << "1.00;;1" << BankEntry{"RAW", "RAW", "1.00 %", "", true};
    }
    void entryFromTheEnginesText()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, info);
        QFETCH(BankEntry, expected);
        QCOMPARE(BankListReader::makeEntry(fileName, info), expected);
    }

    // With openResult 5 the port fails to open and the technician is told to check it. With the
    // port open but no answer, the failure is Reply and no message is expected.
    void aListReadFails_data()
    {
        QTest::addColumn<bool>("linkOpens");
        QTest::addColumn<int>("failure");
        QTest::newRow("the link does not open") << false << int(BankListReader::Failure::Link);
        QTest::newRow("the banks do not answer") << true << int(BankListReader::Failure::Reply);
    }
    void aListReadFails()
    {
        QFETCH(bool, linkOpens);
        QFETCH(int, failure);
        Bench b;
        b.silence();
        if (!linkOpens) {
            b.serial.openResult = 5;
            b.prompter.expectMessageStartingWith(QStringLiteral("Check serial port"));
        }
        BankListReader reader(b.guard, b.prompter);
        QVERIFY(!reader.Read(3, 1));
        QCOMPARE(int(reader.failure()), failure);
        // A failed read leaves every entry empty rather than a partial list.
        for (const BankEntry& bank : reader.banks())
            QVERIFY(bank.empty());
        QVERIFY(!b.guard.Busy());
    }

    // The frame is 0x02, then '1' and the brightness digit, the run text, and 0x0A. Bank 99 is the
    // stop, after which the sign's running bank is 0. The sign starts on bank 7 so every row shows
    // a change.
    void runAndStopSendTheirTextLine_data()
    {
        QTest::addColumn<int>("bank"); // 99: stop
        QTest::addColumn<int>("brightness");
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<int>("running");
        QTest::newRow("run 5") << 5 << 3
                               << QByteArray("\x02"
                                             "13\xA7PRG5   \x0A")
                               << 5;
        QTest::newRow("run 12, dim") << 12 << 1
                                     << QByteArray("\x02"
                                                   "11\xA7PRG12  \x0A")
                                     << 12;
        QTest::newRow("run 16, middle") << 16 << 2
                                        << QByteArray("\x02"
                                                      "12\xA7PRG16  \x0A")
                                        << 16;
        QTest::newRow("stop") << 99 << 3
                              << QByteArray("\x02"
                                            "13\xA7PRG99  \x0A")
                              << 0;
    }
    void runAndStopSendTheirTextLine()
    {
        QFETCH(int, bank);
        QFETCH(int, brightness);
        QFETCH(QByteArray, wire);
        QFETCH(int, running);
        Bench b;
        b.peer.state.runningBank = 7;
        ProgramRunner runner(b.guard, b.prompter);
        QVERIFY(bank == 99 ? runner.Stop(brightness) : runner.Run(bank, brightness));
        QCOMPARE(runner.failure(), ProgramRunner::Failure::None);
        QCOMPARE(b.serial.writes.size(), 1);
        QCOMPARE(b.serial.writes[0].bytes, wire);
        QCOMPARE(b.peer.state.runningBank, running);
        // The command goes to address 17 with a time-out of 2000 and two retries.
        QCOMPARE(b.sa.Address, 17);
        QCOMPARE(b.sa.TimeOut, 2000);
        QCOMPARE(b.sa.Retries, 2);
        // Nothing is awaited.
        QCOMPARE(b.clock.now(), 0);
        QVERIFY(!b.guard.Busy());
    }

    void runText_data()
    {
        QTest::addColumn<int>("bank");
        QTest::addColumn<QByteArray>("text");
        // The run text is eight bytes in each row: after the 0xA7 byte and "PRG", the bank number
        // is padded with blanks to four characters, so 5 gets three blanks and 12 two.
        QTest::newRow("5") << 5 << QByteArray("\xA7PRG5   ");
        QTest::newRow("12") << 12 << QByteArray("\xA7PRG12  ");
        QTest::newRow("99") << 99 << QByteArray("\xA7PRG99  ");
    }
    void runText()
    {
        QFETCH(int, bank);
        QFETCH(QByteArray, text);
        QCOMPARE(ProgramRunner::runText(bank), text);
    }

    // When the port does not open, nothing is written and the failure is Link.
    void aRunWithoutLinkSendsNothing()
    {
        Bench b;
        b.serial.openResult = 5;
        b.prompter.expectMessageStartingWith(QStringLiteral("Check serial port"));
        ProgramRunner runner(b.guard, b.prompter);
        QVERIFY(!runner.Run(3, 3));
        QCOMPARE(runner.failure(), ProgramRunner::Failure::Link);
        QVERIFY(b.serial.writes.isEmpty());
    }

    // DEMO sits in banks 3 and 4. Erasing bank 3 empties index 2 of the list and leaves bank 4
    // listed, so only the bank asked for is cleared.
    void erasingOneBankClearsIt()
    {
        Bench b;
        b.store("DEMO", {3, 4});
        BankEraser eraser(b.guard, b.prompter);
        QVERIFY(eraser.eraseBank(3));
        QCOMPARE(eraser.failure(), BankEraser::Failure::None);
        BankListReader reader(b.guard, b.prompter);
        QVERIFY(reader.Read(3, 1));
        QVERIFY(reader.banks()[2].empty());
        QCOMPARE(reader.banks()[3].name, QStringLiteral("DEMO"));
    }

    // Erasing all programs covers banks 1 to 16; erasing all banks goes one further, to 17, which
    // the 16-entry list does not show.
    void erasingAllBanksOfAnAnsweringSign_data()
    {
        QTest::addColumn<bool>("allBanks");
        QTest::addColumn<int>("last");
        QTest::newRow("all programs") << false << 16;
        QTest::newRow("all banks") << true << 17;
    }
    void erasingAllBanksOfAnAnsweringSign()
    {
        QFETCH(bool, allBanks);
        QFETCH(int, last);
        Bench b;
        b.store("DEMO", {1, 9, 16});
        BankEraser eraser(b.guard, b.prompter);
        QList<int> told;
        // Taken after store(), so the check below counts only the opens made by the erase.
        const int opensBefore = b.serial.openCalls;
        const auto onBank = [&told](int bank) { told.append(bank); };
        // The callback hears each bank as it is tried, in order, and tries() counts them.
        QVERIFY(allBanks ? eraser.eraseAllBanks(onBank) : eraser.eraseAllPrograms(onBank));
        QList<int> expected;
        for (int bank = 1; bank <= last; ++bank)
            expected.append(bank);
        QCOMPARE(told, expected);
        QCOMPARE(eraser.tries(), last);
        QVERIFY(eraser.failedBanks().isEmpty());
        // One operation for the whole press.
        QCOMPARE(b.serial.openCalls, opensBefore + 1);
        BankListReader reader(b.guard, b.prompter);
        QVERIFY(reader.Read(3, 1));
        for (const BankEntry& bank : reader.banks())
            QVERIFY(bank.empty());
    }

    void erasingAllStopsAfterTheSecondFailure_data()
    {
        QTest::addColumn<bool>("allBanks");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("all programs: one message") << false << QStringList{EraseFailed};
        QTest::newRow("all banks: the caller tells") << true << QStringList{};
    }
    void erasingAllStopsAfterTheSecondFailure()
    {
        QFETCH(bool, allBanks);
        QFETCH(QStringList, messages);
        // How long one erasure of a silent sign takes.
        qint64 oneErasure = 0;
        {
            // A bench of its own, so the clock starts from zero and its reading after one failing
            // erasure is that erasure's whole length.
            Bench b;
            b.silence();
            b.prompter.expectMessage(EraseFailed);
            BankEraser eraser(b.guard, b.prompter);
            QVERIFY(!eraser.eraseBank(5));
            QCOMPARE(eraser.failedBanks(), QList<int>{5});
            oneErasure = b.clock.now();
            QVERIFY(oneErasure > 0);
        }
        // On this bench the erase gives up once banks 1 and 2 have both failed, so it never
        // reaches bank 3.
        Bench b;
        b.silence();
        for (const QString& message : messages)
            b.prompter.expectMessage(message);
        BankEraser eraser(b.guard, b.prompter);
        QList<int> told;
        const auto onBank = [&told](int bank) { told.append(bank); };
        QVERIFY(!(allBanks ? eraser.eraseAllBanks(onBank) : eraser.eraseAllPrograms(onBank)));
        QCOMPARE(told, (QList<int>{1, 2}));
        QCOMPARE(eraser.tries(), 2);
        QCOMPARE(eraser.failedBanks(), (QList<int>{1, 2}));
        QCOMPARE(eraser.failure(), BankEraser::Failure::Reply);
        // Exactly two erasures' time: nothing is waited between the failed banks or after giving
        // up.
        QCOMPARE(b.clock.now(), 2 * oneErasure);
        // A single open serves both tries, though both failed.
        QCOMPARE(b.serial.openCalls, 1);
        QVERIFY(!b.guard.Busy());
    }

    // With no link the callback is never called and no bank counts as tried.
    void anEraseWithoutLinkIsReported()
    {
        Bench b;
        b.serial.openResult = 5;
        b.prompter.expectMessageStartingWith(QStringLiteral("Check serial port"));
        BankEraser eraser(b.guard, b.prompter);
        QList<int> told;
        QVERIFY(!eraser.eraseAllPrograms([&told](int bank) { told.append(bank); }));
        QCOMPARE(eraser.failure(), BankEraser::Failure::Link);
        QVERIFY(told.isEmpty());
        QCOMPARE(eraser.tries(), 0);
    }

    // The sample goes as one frame, and the sa record is left with address -1, a time-out of 300
    // and three retries.
    void theTimingSample()
    {
        Bench b;
        TimingSampleSender sender(b.guard, b.prompter);
        QVERIFY(sender.Send());
        QCOMPARE(b.serial.writes.size(), 1);
        QCOMPARE(b.serial.writes[0].bytes, QByteArray("\x02L0\x09"
                                                      "A  1\x09"
                                                      "12:11:11.111\x09\x0D\x0A"));
        QCOMPARE(b.sa.Address, -1);
        QCOMPARE(b.sa.TimeOut, 300);
        QCOMPARE(b.sa.Retries, 3);
    }
};

// No widgets are tested, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TstMemoryBanks)
#include "tst_memorybanks.moc"
