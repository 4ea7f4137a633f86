// The full identification of an installation and its table, against the simulated installation on
// virtual time.

#include "identification.h"
#include "identificationbench.h"
#include "identificationtable.h"
#include "identificationview.h"

#include <QTest>

using namespace lumetra;
using namespace lumetra::maintenance;
using namespace lumetra::testing;

namespace {

using Grid = IdentificationGrid;

// Stands in for the page: counts how often the page is shown and keeps every status text in the
// order it was set, so a test can check both after the run.
struct RecordingView : IdentificationView {
    QStringList statuses;
    int pagesShown = 0;
    void showPage() override { ++pagesShown; }
    void setStatus(const QString& text) override { statuses.append(text); }
};

// Returns `request` `times` times in a row; zero or a negative count gives an empty list.
QStringList repeated(const QString& request, int times)
{
    QStringList out;
    for (int i = 0; i < times; ++i)
        out.append(request);
    return out;
}

} // namespace

class TstIdentification : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the number of power boxes fitted, the units left out, which of the four
    // labels should hold an identity, and how many displays the scan should ask. The expected
    // counts are one box 4, two 8, three or four 10. With 18 missing among three boxes, only the
    // first label is filled and 4 displays are asked, the same as a single box.
    void powerBoxesDecideTheDisplaysAsked_data()
    {
        QTest::addColumn<int>("powerBoxes");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QList<bool>>("labelled"); // which of the four power box labels hold a text
        QTest::addColumn<int>("displaysAsked");
        QTest::newRow("no power box") << 0 << QStringList{} << QList<bool>{false, false, false, false} << 0;
        QTest::newRow("17 and 19 without 18")
            << 3 << QStringList{"18"} << QList<bool>{true, false, false, false} << 4;
        QTest::newRow("one") << 1 << QStringList{} << QList<bool>{true, false, false, false} << 4;
        QTest::newRow("two") << 2 << QStringList{} << QList<bool>{true, true, false, false} << 8;
        QTest::newRow("three") << 3 << QStringList{} << QList<bool>{true, true, true, false} << 10;
        QTest::newRow("four") << 4 << QStringList{} << QList<bool>{true, true, true, true} << 10;
    }
    void powerBoxesDecideTheDisplaysAsked()
    {
        QFETCH(QStringList, missing);
        QFETCH(int, powerBoxes);
        QFETCH(QList<bool>, labelled);
        QFETCH(int, displaysAsked);
        // Ten displays are fitted, so the number asked depends only on the power boxes that
        // answered.
        IdentificationBench b(powerBoxes, 10, missing);
        Identification identification(b.guard, b.prompter);
        QVERIFY(identification.IdentificaExecute());
        const IdentificationResult& result = identification.result();
        // Label k belongs to address 16 + k; for example label 1 is power box 17. A label whose
        // box did not answer must be empty, not just left alone.
        for (int k = 1; k <= MaxPower; ++k) {
            const QString expected = labelled[k - 1] ? b.peer.units.powerIdentity(16 + k) : QString();
            QCOMPARE(result.powerLabels[k - 1], expected);
        }
        // Displays must be asked in address order, 1 up to the expected count, with none skipped
        // or repeated.
        QList<int> expectedDisplays;
        for (int d = 1; d <= displaysAsked; ++d)
            expectedDisplays.append(d);
        QCOMPARE(b.displaysAsked(), expectedDisplays);
        // Every display asked answered: a row of its own and six for its LED modules.
        QCOMPARE(result.grid.rowCount(), Grid::InitialRows + 6 * displaysAsked);
        // Presence is indexed by address, so slot 0 is never set and only addresses
        // 1..displaysAsked count as present.
        for (int d = 0; d < IdentificationResult::AddressSlots; ++d)
            QCOMPARE(result.DisplayPresent[d], d >= 1 && d <= displaysAsked);
        // With nothing asked, only the header row may hold text.
        if (displaysAsked == 0) {
            for (int r = 1; r < result.grid.rowCount(); ++r) {
                for (int c = 0; c < Grid::ColumnCount; ++c)
                    QVERIFY(result.grid.text(c, r).isEmpty());
            }
        }
        // After the scan the guard must be free again, and the link must be left on the
        // identification's time-out with 2 retries.
        QVERIFY(!b.guard.Busy());
        QCOMPARE(b.sa.TimeOut, IdTimeOut);
        QCOMPARE(b.sa.Retries, 2);
    }

    // Display 2 is not fitted, nor modules 1 and 4 behind display 1; the displays carry `leds`
    // modules.
    void theGridListsEveryDisplayAskedAndItsSixModules_data()
    {
        QTest::addColumn<int>("leds");
        QTest::newRow("six modules") << 6;
        QTest::newRow("no module answers") << 0;
    }
    void theGridListsEveryDisplayAskedAndItsSixModules()
    {
        QFETCH(int, leds);
        // One power box, three displays, with display 2 and modules 1 and 4 of display 1 missing.
        IdentificationBench b(1, 3, {"2", "1.1", "1.4"});
        b.peer.units.ledsPerDisplay = leds;
        RecordingView view;
        Identification identification(b.guard, b.prompter, &view);
        QVERIFY(identification.IdentificaExecute());
        const IdentificationResult& result = identification.result();
        const Grid& grid = result.grid;
        // Displays 1 and 3 answer, and each gets six module rows: 2 × 6 = 12 rows after the
        // initial ones.
        QCOMPARE(grid.rowCount(), Grid::InitialRows + 12);
        QCOMPARE(grid.cell(Grid::ColAddress, 0), (Grid::Cell{"Address", Qt::AlignHCenter}));
        QCOMPARE(grid.cell(Grid::ColDisplay, 0), (Grid::Cell{"Display", Qt::AlignHCenter}));
        QCOMPARE(grid.cell(Grid::ColLed, 0), (Grid::Cell{"Led", Qt::AlignHCenter}));
        const sim::SignUnits& units = b.peer.units;
        // One power box: displays 1..4 are asked; 1 at row 1, 2 (not fitted) at row 8, 3 at row 9,
        // 4 (none) at row 16.
        const QList<std::pair<int, int>> displayRows{{1, 1}, {2, 8}, {3, 9}, {4, 16}};
        for (const auto& [d, row] : displayRows) {
            QCOMPARE(grid.cell(Grid::ColAddress, row), (Grid::Cell{QString::number(d), Qt::AlignHCenter}));
            // An address that did not answer still gets its row, shown as "----" in the display
            // column.
            const QString shown = units.isDisplay(d) ? units.displayIdentity(d) : QStringLiteral("----");
            QCOMPARE(grid.cell(Grid::ColDisplay, row), (Grid::Cell{shown, Qt::AlignHCenter}));
            // Only a display that answered gets module rows beneath it, which is why display 2 at
            // row 8 is followed directly by display 3 at row 9.
            if (!units.isDisplay(d))
                continue;
            // Module rows carry "m." right-aligned in the display column and leave the address
            // column empty.
            for (int m = 1; m <= 6; ++m) {
                const QString module = units.isLedModule(d, m) ? units.ledIdentity(d, m) : QString();
                QCOMPARE(grid.cell(Grid::ColDisplay, row + m),
                         (Grid::Cell{QStringLiteral("%1.").arg(m), Qt::AlignRight}));
                QCOMPARE(grid.text(Grid::ColAddress, row + m), QString());
                QCOMPARE(grid.cell(Grid::ColLed, row + m), (Grid::Cell{module, Qt::AlignHCenter}));
                // The first module counts as present whenever its display answered.
                QCOMPARE(result.LedPresent[d][m], m == 1 || !module.isEmpty());
            }
        }
        // Nothing follows display 4's row except rows that are empty in both the address and
        // display columns.
        for (int r = 17; r < grid.rowCount(); ++r)
            QVERIFY(grid.text(Grid::ColAddress, r).isEmpty() && grid.text(Grid::ColDisplay, r).isEmpty());
        QCOMPARE(result.DisplayPresent[2], false);
        // The page is shown once, and the status is set to "Identification ..." and then cleared.
        QCOMPARE(view.pagesShown, 1);
        QCOMPARE(view.statuses, (QStringList{"Identification ...", ""}));
    }

    // Every unit is held before the power boxes are asked and again before the displays, and
    // released at the end; a unit that does not answer is asked twice.
    void theScanIsBracketedByHoldAndRelease()
    {
        // Two power boxes with 18 missing, one display carrying five modules, so module 6 is
        // silent.
        IdentificationBench b(2, 1, {"18"});
        b.peer.units.ledsPerDisplay = 5;
        Identification identification(b.guard, b.prompter);
        QVERIFY(identification.IdentificaExecute());
        // The expected traffic is eight holds to address 32, then 17 once and 18 twice because it
        // is silent. After 18 fails, no further power box address is asked.
        QStringList expected = repeated("32:H", 8);
        expected << "17:I"
                 << "18:I"
                 << "18:I";
        expected << repeated("32:H", 8);
        // Only display 1 answers. Its modules 1..5 answer once, and module 6 is asked twice.
        // Silent displays 2..4 are each asked twice.
        for (int d = 1; d <= 4; ++d) {
            expected << QStringLiteral("%1:I").arg(d);
            if (d == 1) {
                for (int m = 1; m <= 6; ++m)
                    expected << repeated(QStringLiteral("1:X%1").arg(m), m == 6 ? 2 : 1);
            } else {
                expected << QStringLiteral("%1:I").arg(d);
            }
        }
        // Eight release requests to address 32 end the scan.
        expected << repeated("32:H0", 8);
        QCOMPARE(b.requests(), expected);
        QVERIFY(!b.peer.state.held);
        // The pauses after holding (2000 ms twice) and after releasing (1000 ms).
        QCOMPARE(b.clock.sleeps.count(2000), 2);
        QCOMPARE(b.clock.sleeps.last(), 1000);
    }

    // A unit that does not answer costs both its tries on the identification's time-out.
    void silenceCostsTheTimeOutPerTry_data()
    {
        QTest::addColumn<int>("powerBoxes");
        QTest::addColumn<int>("displays");
        QTest::addColumn<int>("silentTries");
        // Each row counts the silent tries. In the first row, 17 is asked twice. In the second, 18
        // and displays 1..4 are each asked twice: 5 × 2 = 10. In the third, 19 is asked twice.
        QTest::newRow("no power box: 17 twice") << 0 << 0 << 2;
        QTest::newRow("one box, no display: 18 and displays 1..4, twice each") << 1 << 0 << 10;
        QTest::newRow("two boxes, eight displays: 19 twice") << 2 << 8 << 2;
    }
    void silenceCostsTheTimeOutPerTry()
    {
        QFETCH(int, powerBoxes);
        QFETCH(int, displays);
        QFETCH(int, silentTries);
        // The same installation is scanned with time-outs of 400 and 1000 ms. Everything that
        // answers costs the same in both runs, so the difference in virtual time is silent tries ×
        // 600 ms; for example 10 tries give 6000 ms.
        qint64 took[2] = {0, 0};
        const int timeOuts[2] = {400, 1000};
        for (int i = 0; i < 2; ++i) {
            IdentificationBench b(powerBoxes, displays);
            Identification identification(b.guard, b.prompter);
            identification.setIdTimeOut(timeOuts[i]);
            QVERIFY(identification.IdentificaExecute());
            QCOMPARE(b.sa.TimeOut, timeOuts[i]);
            took[i] = b.clock.now();
        }
        QCOMPARE(took[1] - took[0], qint64(silentTries) * (timeOuts[1] - timeOuts[0]));
    }

    void aLinkThatDoesNotOpenAsksNothing()
    {
        // A non-zero open result makes the link fail to open. The prompter must then see a message
        // starting with "Check serial port", and nothing is written, shown or kept, with the guard
        // left free.
        IdentificationBench b(1, 2);
        b.serial.openResult = 5;
        b.prompter.expectMessageStartingWith(QStringLiteral("Check serial port"));
        RecordingView view;
        Identification identification(b.guard, b.prompter, &view);
        QVERIFY(!identification.IdentificaExecute());
        QVERIFY(b.serial.writes.isEmpty());
        QVERIFY(view.statuses.isEmpty());
        QVERIFY(identification.result().units.isEmpty());
        QVERIFY(!b.guard.Busy());
    }

    void theTableSaysWhoAnsweredAndWhoIsOutOfDate()
    {
        // One unit of each kind. Power box 18 has an empty identity, and the second LED module's
        // identity has no version word.
        const QList<IdentifiedUnit> units{
            {UnitKind::PowerBox, 17, 0, "KzPower V1.09 PowerBox 1"},
            {UnitKind::PowerBox, 18, 0, ""},
            {UnitKind::Display, 1, 0, "KzCpu V1.20 Display 1"},
            {UnitKind::LedModule, 1, 1, "GMX210 V1.03 Led 1.1"},
            {UnitKind::LedModule, 1, 2, "GMX210 Led"},
        };
        // No LED file version is set, so both module rows report "no file". The display's 1.20
        // prints as 1.2 and is out of date against 1.3. The power box at 1.09 matches its file. An
        // empty identity shows "----" with "-" in the version and out-of-date columns, and an
        // identity without a version shows "none".
        FileVersions files;
        files.power = 1.09;
        files.cpu = 1.3;
        const QStringList expected{
            "unit        address  identity                  version  out of date",
            "PowerBox 1  17       KzPower V1.09 PowerBox 1  1.09     no",
            "PowerBox 2  18       ----                      -        -",
            "Display 1   1        KzCpu V1.20 Display 1     1.2      yes",
            "Led 1.1     1        GMX210 V1.03 Led 1.1      1.03     no file",
            "Led 1.2     1        GMX210 Led                none     no file",
        };
        QCOMPARE(identificationTable(units, files), expected);
    }
};

// Runs the slots under a core application without a GUI.
QTEST_GUILESS_MAIN(TstIdentification)
#include "tst_identification.moc"
