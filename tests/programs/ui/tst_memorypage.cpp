// The Memory Manag. page used as an operator would: programs ticked and sent into banks, the
// banks' list read when the page shows, programs run, stopped and erased, against the simulated
// installation on virtual time.

#include "bankgrid.h"
#include "bankheader.h"
#include "memorypage.h"
#include "programsendgrid.h"
#include "programspage.h"
#include "windowbench.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleHints>
#include <QtTest>

using namespace lumetra;
using namespace lumetra::programs;
using namespace lumetra::testing;

namespace {

// The window showing the Memory Manag. page of a 2 x 2 sign, online.
struct MemoryBench : WindowBench {
    MemoryPage* page = nullptr;
    QString folder;

    MemoryBench()
    {
        open();
        QTest::mouseClick(find<QPushButton>(QStringLiteral("GBRead")), Qt::LeftButton);
        window->layout().ColumnCount = 2;
        window->layout().RowCount = 2;
        window->layout().LayoutModified = false;
        grafici.setGeometry(window->layout());
        folder = grafici.ImagesFolder();
        QDir().mkpath(folder);
        page = find<MemoryPage>(QStringLiteral("TSMemoria"));
        window->showPage(page);
    }
    // A program stored in `bank`, built for a display of `across` x `down` modules.
    void store(int bank, const QByteArray& name, int across, int down)
    {
        sim::Bank& stored = peer.state.banks[bank - 1];
        stored.data = QByteArray(256, '\0');
        stored.header = device::BuildFileHeader(
            {bank, across, down}, stored.data,
            device::packFileTime(QDateTime(QDate(2026, 12, 5), QTime(14, 3, 8))), name);
    }
    void tick(bool online = true) { page->tick({online, guard.Busy(), true, false, 0}); }
    BankGrid* banks() const { return page->bankGrid(); }
    QString cell(int bank, int column) const { return banks()->item(bank - 1, column)->text(); }
    void clickPlay(int bank) const
    {
        banks()->scrollToItem(banks()->item(bank - 1, BankGrid::PlayColumn));
        const QRect at = banks()->visualItemRect(banks()->item(bank - 1, BankGrid::PlayColumn));
        // Clicks further apart than a double click.
        QTest::mouseClick(banks()->viewport(), Qt::LeftButton, {}, at.center(),
                          QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1);
    }
    QByteArray written() const
    {
        QByteArray all;
        for (const Written& write : lan.writes)
            all += write.bytes;
        return all;
    }
};

} // namespace

class TestMemoryPage : public QObject {
    Q_OBJECT

private slots:
    // Shown online, the page reads the list once; a bank built for another size is grey without
    // an icon, and the hints say why.
    void theListIsReadWhenShown()
    {
        MemoryBench b;
        b.store(2, "DEMO.prg", 2, 2);
        b.store(3, "WIDE.prg", 3, 2);
        b.tick();
        QVERIFY(b.window->state().ProgramListRead);
        QCOMPARE(b.cell(2, BankGrid::NameColumn), QStringLiteral("DEMO"));
        QCOMPARE(b.cell(2, BankGrid::DateColumn), QStringLiteral("14:03:08   05/12/26"));
        QVERIFY(b.cell(2, BankGrid::SizeColumn).endsWith(QStringLiteral(" %")));
        QCOMPARE(b.cell(1, BankGrid::NameColumn), QStringLiteral("-"));
        b.tick();
        QCOMPARE(b.cell(1, BankGrid::PlayColumn), QString()); // an empty bank shows no icon and no text
        QTableWidgetItem* demo = b.banks()->item(1, BankGrid::PlayColumn);
        QTableWidgetItem* wide = b.banks()->item(2, BankGrid::PlayColumn);
        QVERIFY(!demo->icon().isNull());
        QVERIFY(wide->icon().isNull());
        QCOMPARE(wide->background().color(), QColor(0x80, 0x80, 0x80));
        QCOMPARE(demo->background().color(), QColor(0x00, 0x00, 0x80));
        QCOMPARE(wide->toolTip(),
                 QStringLiteral("This program isn't compatible with graphic display configuration !"));
        QCOMPARE(demo->toolTip(), QStringLiteral("Click to run/stop program"));
        QCOMPARE(b.banks()->item(1, BankGrid::NameColumn)->toolTip(), QStringLiteral("DEMO"));
        // The wide program does not run from its cell.
        b.clickPlay(3);
        QCOMPARE(b.peer.state.runningBank, 0);

        // Offline, the list is dropped and read again when the page is online once more.
        b.tick(false);
        QVERIFY(!b.window->state().ProgramListRead);
        QCOMPARE(b.cell(2, BankGrid::NameColumn), QString());
        b.tick();
        QCOMPARE(b.cell(2, BankGrid::NameColumn), QStringLiteral("DEMO"));
    }

    // A click on a playing bank's cell stops it; a click on another bank's starts that one.
    void playCellsRunAndStop()
    {
        MemoryBench b;
        b.store(5, "FIVE.prg", 2, 2);
        b.store(12, "TWELVE.prg", 2, 2);
        b.tick();
        b.tick();
        b.clickPlay(5);
        QCOMPARE(b.peer.state.runningBank, 5);
        QVERIFY(b.written().contains("\xA7PRG5   "));
        b.tick();
        QCOMPARE(b.banks()->item(4, BankGrid::PlayColumn)->background().color(), QColor(0x00, 0x80, 0x00));
        b.clickPlay(5);
        QCOMPARE(b.peer.state.runningBank, 0);
        QVERIFY(b.written().contains("\xA7PRG99  "));
        b.clickPlay(12);
        QCOMPARE(b.peer.state.runningBank, 12);
        QVERIFY(b.written().contains("\xA7PRG12  "));
        QVERIFY(b.banks()->playing(12));
        QVERIFY(!b.banks()->playing(5));
        // Reading the list again leaves the playing bank marked: its cell stops it.
        b.page->LeggiListaProgExecute();
        QVERIFY(b.banks()->playing(12));
        b.clickPlay(12);
        QCOMPARE(b.peer.state.runningBank, 0);
    }

    // With the sign switched off, erasing all programs stops after the second bank, with one
    // message; erasing all banks shows "Error!" and clears the production verdict.
    void erasuresGiveUpAfterTwoFailures()
    {
        MemoryBench b;
        b.tick();
        b.lan.responder = {};
        b.prompter.expectMessage(QStringLiteral("Error during cancellation"));
        b.page->CancAllProgExecute();
        QCOMPARE(b.banks()->currentRow(), 1);
        QCOMPARE(b.prompter.pending(), 0);

        b.window->state().TestAllPassed = true;
        b.page->CancAllBanksExecute();
        QCOMPARE(b.page->eraseCaption(), QStringLiteral("Error!"));
        QVERIFY(!b.window->state().TestAllPassed);

        b.lan.responder = b.peer.answering();
        b.store(7, "SEVEN.prg", 2, 2);
        b.page->CancAllBanksExecute();
        QCOMPARE(b.page->eraseCaption(), QStringLiteral("Ok"));
        QVERIFY(b.peer.state.banks[6] == sim::Bank{});
    }

    // Banks that stop answering keep what was shown, and the page says so: an empty line would
    // claim that nothing is stored there.
    void silentBanksKeepTheirLinesAndAreNamed()
    {
        MemoryBench b;
        b.store(1, "ONE.prg", 2, 2);
        b.store(9, "NINE.prg", 2, 2);
        b.tick();
        QCOMPARE(b.cell(9, BankGrid::NameColumn), QStringLiteral("NINE"));
        QCOMPARE(b.page->findChild<QLabel*>(QStringLiteral("GLLettura"))->text(), QString());

        b.peer.setFaults([] {
            sim::FaultOptions f;
            f.silentAddresses = {sim::FaultOptions::BankUnit};
            return f;
        }());
        b.prompter.expectMessage(QStringLiteral("Error during cancellation"));
        b.page->CancAllProgExecute();
        QCOMPARE(b.prompter.pending(), 0);
        QCOMPARE(b.cell(1, BankGrid::NameColumn), QStringLiteral("ONE"));
        QCOMPARE(b.cell(9, BankGrid::NameColumn), QStringLiteral("NINE"));
        QCOMPARE(b.page->findChild<QLabel*>(QStringLiteral("GLLettura"))->text(),
                 QStringLiteral("The program list could not be read: the display did not answer. The list "
                                "shows what was read before."));

        // Answering again, the list is the sign's once more and the word goes.
        b.peer.setFaults({});
        b.peer.state.banks[8] = sim::Bank{};
        b.page->LeggiListaProgExecute();
        QCOMPARE(b.cell(1, BankGrid::NameColumn), QStringLiteral("ONE"));
        QCOMPARE(b.cell(9, BankGrid::NameColumn), QStringLiteral("-"));
        QCOMPARE(b.page->findChild<QLabel*>(QStringLiteral("GLLettura"))->text(), QString());
    }

    // The programs page's list is the send list; ticked programs go to their banks and the list is
    // read back.
    void tickedProgramsAreSent()
    {
        MemoryBench b;
        QFile page(b.folder + "a.txt");
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        // A program copied from elsewhere may have its extension in capitals.
        for (const char* name : {"ONE.prg", "TWO.prg", "42.prg", "UPPER.PRG"}) {
            QFile program(b.folder + name);
            QVERIFY(program.open(QIODevice::WriteOnly));
            program.write("a.txt/C5/E0/M0/S3\r\n");
        }
        b.find<ProgramsPage>(QStringLiteral("TSProgrammi"))->ListPrograms();
        ProgramSendGrid* grid = b.page->sendGrid();
        const QList<ProgramRow> rows = grid->rows();
        QCOMPARE(rows[0].name, QStringLiteral("42"));
        QCOMPARE(rows[0].bank, QString()); // a name of digits goes to its row's bank
        QCOMPARE(rows[1].bank, QStringLiteral("2"));
        QCOMPARE(rows[2].bank, QStringLiteral("3"));
        QCOMPARE(rows[3].name, QStringLiteral("UPPER"));
        // Two ticked programs never keep one bank: the one not being edited moves.
        grid->setTicked(1, true);
        grid->setTicked(2, true);
        grid->item(2, ProgramSendGrid::BankColumn)->setText(QStringLiteral("2"));
        grid->setCurrentCell(1, 0);
        b.tick();
        QCOMPARE(grid->rows()[2].bank, QStringLiteral("1"));
        grid->item(2, ProgramSendGrid::BankColumn)->setText(QStringLiteral("40"));
        QCOMPARE(grid->rows()[2].bank, QStringLiteral("16"));
        grid->item(2, ProgramSendGrid::BankColumn)->setText(QStringLiteral("0"));
        QCOMPARE(grid->rows()[2].bank, QStringLiteral("1"));

        grid->setTicked(3, true);
        b.page->GBInviaPrgClick();
        QVERIFY(!b.find<QProgressBar>(QStringLiteral("ProgressBar1"))->isVisible());
        QCOMPARE(b.cell(2, BankGrid::NameColumn), QStringLiteral("ONE"));
        QCOMPARE(b.cell(1, BankGrid::NameColumn), QStringLiteral("TWO"));
        QCOMPARE(b.cell(4, BankGrid::NameColumn), QStringLiteral("UPPER"));
        QCOMPARE(b.cell(3, BankGrid::NameColumn), QStringLiteral("-"));

        // Nothing ticked: the operator is told how to choose.
        grid->setAllTicked(false);
        b.prompter.expectMessage(
            QStringLiteral("No program has been selected.\r\nSelect program to send clicking on check box."));
        b.page->GBInviaPrgClick();
    }

    // The sign goes away in the middle of a bank write: the failure is said once, and the window is
    // offline once the operation has ended, not ONLINE beside "Not Active LAN".
    void aSignLostDuringTheWriteIsSaidOnceAndGoesOffline()
    {
        MemoryBench b;
        QFile page(b.folder + "a.txt");
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        QFile program(b.folder + "ONE.prg");
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("a.txt/C5/E0/M0/S3\r\n");
        program.close();
        b.find<ProgramsPage>(QStringLiteral("TSProgrammi"))->ListPrograms();
        b.tick();
        b.window->Timer1Timer();
        b.page->sendGrid()->setTicked(0, true);
        // The file's first block goes unanswered: the sign is gone, and stays away.
        const qsizetype before = b.lan.writes.size();
        b.lan.responder = [&b, before, answering = b.peer.answering()](const QByteArray& written,
                                                                       int index) -> QList<Delivery> {
            if (index < before + 1)
                return answering(written, index);
            b.lan.close();
            b.lan.openResult = 1;
            return {};
        };
        b.prompter.expectMessageStartingWith(QStringLiteral("ONE.prg was not stored in bank 1 ("));
        b.page->GBInviaPrgClick();
        QCOMPARE(b.prompter.pending(), 0);
        b.window->Timer1Timer();
        QCOMPARE(b.window->statusPanel(0), QStringLiteral("OFFLINE"));
        QCOMPARE(b.prompter.notices.value(0),
                 QStringLiteral(
                     "The connection to the sign was lost: read the configuration to go online again."));
    }
};

QTEST_MAIN(TestMemoryPage)
#include "tst_memorypage.moc"
