// The system search, its report and the simple identification's version check, against the
// simulated installation on virtual time.

#include "identificationbench.h"
#include "searchview.h"
#include "signoptions.h"
#include "simpleidentification.h"
#include "systemsearch.h"

#include <QTest>

// These registrations let the data tables below use these types as columns through
// QTest::addColumn and QFETCH; without them those calls fail to compile.
Q_DECLARE_METATYPE(lumetra::maintenance::SearchCounts)
Q_DECLARE_METATYPE(lumetra::maintenance::FileVersions)
Q_DECLARE_METATYPE(lumetra::maintenance::KindFlags)

using namespace lumetra;
using namespace lumetra::maintenance;
using namespace lumetra::testing;

namespace {

// Versions the simulated units report instead of their kind's, by unit name.
using Versions = QMap<QString, QString>;

// Appends every call instead of keeping the latest value, so the tests can check the whole order
// of texts, percentages, reports and searching switches the search produced.
struct RecordingView : SearchView {
    QList<int> unitProgress;
    QList<int> displayProgress;
    QStringList unitTexts;
    QStringList displayTexts;
    QList<QStringList> reports;
    QList<bool> searching;
    void setUnitText(const QString& text) override { unitTexts.append(text); }
    void setUnitProgress(int percent) override { unitProgress.append(percent); }
    void setDisplayText(const QString& text) override { displayTexts.append(text); }
    void setDisplayProgress(int percent) override { displayProgress.append(percent); }
    void setReport(const QStringList& lines) override { reports.append(lines); }
    void setSearching(bool on) override { searching.append(on); }
};

// Runs a search on an open link, as the simple identification and the system update do.
SearchCounts searchSystem(IdentificationBench& b, SystemSearch& search)
{
    device::DisplayOperation op(b.guard, {-1, IdTimeOut, 2});
    // The search runs only when the operation opened the link; otherwise every count is -1, which
    // no search reports, so any comparison against expected counts fails.
    return op.opened() ? search.SearchSystem(op.engine()) : SearchCounts{-1, -1, -1};
}

} // namespace

class TstSystemSearch : public QObject {
    Q_OBJECT

private slots:
    // In the rows, the displays asked follow the power boxes that answered, four per box: with one
    // box and display 3 and module 2.5 missing, displays 1..4 are asked, 3 answer, and their 3 x 6
    // modules less one give 17.
    void everyPowerBoxIsAsked_data()
    {
        QTest::addColumn<int>("powerBoxes");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QList<int>>("displaysAsked");
        QTest::addColumn<SearchCounts>("counts");
        QTest::newRow("no power box") << 0 << QStringList{} << QList<int>{} << SearchCounts{0, 0, 0};
        // 17 and 19 count two power boxes, which feed displays 1..8.
        QTest::newRow("17 and 19 without 18")
            << 3 << QStringList{"18"} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << SearchCounts{2, 8, 48};
        QTest::newRow("one, display 3 and a module missing")
            << 1 << QStringList{"3", "2.5"} << QList<int>{1, 2, 3, 4} << SearchCounts{1, 3, 17};
        QTest::newRow("four") << 4 << QStringList{} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}
                              << SearchCounts{4, 10, 60};
    }
    void everyPowerBoxIsAsked()
    {
        QFETCH(int, powerBoxes);
        QFETCH(QStringList, missing);
        QFETCH(QList<int>, displaysAsked);
        QFETCH(SearchCounts, counts);
        IdentificationBench b(powerBoxes, 10, missing);
        SystemSearch search;
        // The returned counts and the ones the search keeps must agree.
        QCOMPARE(searchSystem(b, search), counts);
        QCOMPARE(search.counts(), counts);
        QCOMPARE(b.displaysAsked(), displaysAsked);
        const sim::SignUnits& units = b.peer.units;
        const SystemImage& image = search.image();
        // Power slot k holds the unit at address 17 + k, empty where no power box sits.
        for (int k = 0; k < MaxPower; ++k)
            QCOMPARE(image.power[k], units.isPowerBox(17 + k) ? units.powerIdentity(17 + k) : QString());
        for (int d = 1; d <= MaxDisplays; ++d) {
            // A display's slot and all its module slots are filled only when it was asked and
            // exists, so unasked displays past the power boxes' reach stay empty.
            const bool answered = displaysAsked.contains(d) && units.isDisplay(d);
            QCOMPARE(image.displays[d - 1], answered ? units.displayIdentity(d) : QString());
            for (int m = 1; m <= LedPerDisplay; ++m)
                QCOMPARE(image.leds[d - 1][m - 1],
                         answered && units.isLedModule(d, m) ? units.ledIdentity(d, m) : QString());
        }
        // The search must not leave the simulated installation held once it ends.
        QVERIFY(!b.peer.state.held);
    }

    // Each line names the unit of its kind with the lowest version above 0, and how many answered.
    void theReportNamesTheLowestVersionOfEachKind_data()
    {
        QTest::addColumn<int>("powerBoxes");
        QTest::addColumn<Versions>("versions");
        QTest::addColumn<QStringList>("report");
        QTest::newRow("nothing answers") << 0 << Versions{} << QStringList{"", "", ""};
        QTest::newRow("all alike: the first of each kind")
            << 1 << Versions{}
            << QStringList{"KzPower V1.09 PowerBox 1 (1)", "KzCpu V1.20 Display 1 (2)",
                           "GMX210 V1.03 Led 1.1 (12)"};
        // Power box 18 at 1.05 beats 17's default, display 1's "0" is skipped as no version so
        // display 2 at 1.15 is lowest, and module 2.6's "1,01" is taken as the lowest LED version;
        // the counts stay 2, 2 and 12.
        QTest::newRow("a lower one later; 0 is no version")
            << 2 << Versions{{"18", "1.05"}, {"1", "0"}, {"2", "1.15"}, {"2.6", "1,01"}, {"1.2", "1.10"}}
            << QStringList{"KzPower V1.05 PowerBox 2 (2)", "KzCpu V1.15 Display 2 (2)",
                           "GMX210 V1,01 Led 2.6 (12)"};
    }
    void theReportNamesTheLowestVersionOfEachKind()
    {
        QFETCH(int, powerBoxes);
        QFETCH(Versions, versions);
        QFETCH(QStringList, report);
        IdentificationBench b(powerBoxes, 2);
        b.peer.units.versions = versions;
        RecordingView view;
        SystemSearch search(&view);
        searchSystem(b, search);
        QCOMPARE(search.report(), report);
        QCOMPARE(view.reports.first(), QStringList{}); // cleared first
        QCOMPARE(view.reports.last(), report);
    }

    void theTwoBarsFollowTheSearch()
    {
        // One power box, four displays, display 2 missing.
        IdentificationBench b(1, 4, {"2"});
        RecordingView view;
        SystemSearch search(&view);
        searchSystem(b, search);
        // The unit bar climbs 25 per power box address over the four asked and returns to 0; the
        // display bar stops at 75 before its reset, and "Display : 3" counts the three displays
        // that answered.
        QCOMPARE(view.unitProgress, (QList<int>{0, 0, 25, 50, 75, 100, 0}));
        QCOMPARE(view.displayProgress, (QList<int>{0, 0, 25, 50, 75, 0}));
        QCOMPARE(view.unitTexts.last(), QStringLiteral("PowerBox : 1"));
        QCOMPARE(view.unitTexts.count(QStringLiteral("Searching PowerBox ...")), 4);
        QCOMPARE(view.displayTexts.count(QStringLiteral("Searching display ...")), 4);
        QCOMPARE(view.displayTexts.last(), QStringLiteral("Display : 3"));
    }

    // Each row gives the file versions, the unit versions that differ from the kind's own, the
    // expected up-to-date flags as all, power, displays and LEDs, and the message; KindFlags{} is
    // what a row expects when no kind is behind.
    void outOfDateKindsAreTold_data()
    {
        QTest::addColumn<FileVersions>("files");
        QTest::addColumn<Versions>("versions");
        QTest::addColumn<KindFlags>("upToDate");
        QTest::addColumn<QString>("message"); // empty: none
        const Versions same;
        QTest::newRow("all current") << FileVersions{1.09, 1.2, 1.03} << same << KindFlags{} << QString();
        // A power file at 1.1 is above the units' 1.09, so power and all turn false and the
        // message names Power followed by a separator.
        QTest::newRow("power boxes behind")
            << FileVersions{1.1, 1.2, 1.03} << same << KindFlags{false, false, true, true}
            << "Some units have not been updated : Power, ";
        QTest::newRow("one LED module behind")
            << FileVersions{1.09, 1.2, 1.03} << Versions{{"2.3", "1.02"}}
            << KindFlags{false, true, true, false} << "Some units have not been updated : Led";
        QTest::newRow("all behind") << FileVersions{2, 2, 2} << same << KindFlags{false, false, false, false}
                                    << "Some units have not been updated : Power, Display, Led";
        // A kind without a file is never out of date.
        QTest::newRow("missing files")
            << FileVersions{-1, 1.2, -1} << Versions{{"17", "0.5"}, {"1.1", "9"}} << KindFlags{} << QString();
        QTest::newRow("no file at all") << FileVersions{} << same << KindFlags{} << QString();
        // The driver records hold their versions in single precision.
        QTest::newRow("file versions of the driver records")
            << FileVersions{1.09f, 1.2f, 1.03f} << same << KindFlags{} << QString();
    }
    void outOfDateKindsAreTold()
    {
        QFETCH(FileVersions, files);
        QFETCH(Versions, versions);
        QFETCH(KindFlags, upToDate);
        QFETCH(QString, message);
        IdentificationBench b(1, 2);
        b.peer.units.versions = versions;
        // The prompter expects the message only for rows that name one.
        if (!message.isEmpty())
            b.prompter.expectMessage(message);
        RecordingView view;
        SimpleIdentification identification(b.guard, b.prompter, &view);
        QVERIFY(identification.IdentificaSimpleExecute(files));
        QCOMPARE(identification.upToDate(), upToDate);
        // Whatever the versions, the same installation is found: one power box, two displays,
        // twelve modules.
        QCOMPARE(identification.search().counts(), (SearchCounts{1, 2, 12}));
        QCOMPARE(view.searching, (QList<bool>{true, false}));
        QVERIFY(!b.guard.Busy());
    }

    void aSimpleIdentificationWithoutLinkAsksNothing()
    {
        IdentificationBench b(1, 2);
        // This open result makes the link fail, so the identification reports the serial port and
        // asks no unit, yet still switches the searching state on and off.
        b.serial.openResult = 5;
        b.prompter.expectMessageStartingWith(QStringLiteral("Check serial port"));
        RecordingView view;
        SimpleIdentification identification(b.guard, b.prompter, &view);
        QVERIFY(!identification.IdentificaSimpleExecute(FileVersions{2, 2, 2}));
        QVERIFY(b.serial.writes.isEmpty());
        QCOMPARE(view.searching, (QList<bool>{true, false}));
        QVERIFY(!b.guard.Busy());
    }

    // The simulated sign's options make the same installation a search finds.
    void theSignsOptionsShapeTheInstallation()
    {
        sim::SignOptions options;
        QString error;
        bool help = false;
        // Three power boxes without 18 leave 17 and 19, two displays with module 1.2 missing give
        // 11 modules, and 19's 1.05 becomes the lowest power version, named as PowerBox 3 with two
        // answering.
        QVERIFY(sim::parseSignOptions({"--power", "3", "--displays", "2", "--missing", "18,1.2",
                                       "--unit-version", "19=1.05", "--cpu-version", "1.30"},
                                      options, error, help));
        IdentificationBench b(0, 0);
        b.peer.units = options.units;
        SystemSearch search;
        QCOMPARE(searchSystem(b, search), (SearchCounts{2, 2, 11}));
        QCOMPARE(search.image().power[1], QString());
        QCOMPARE(search.image().power[2], QStringLiteral("KzPower V1.05 PowerBox 3"));
        QCOMPARE(search.image().displays[1], QStringLiteral("KzCpu V1.30 Display 2"));
        QCOMPARE(search.image().leds[0][1], QString());
        QCOMPARE(search.report().first(), QStringLiteral("KzPower V1.05 PowerBox 3 (2)"));
    }

    void unitNamesAreChecked_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Each row holds one option whose value names no valid unit or leaves out a unit or a
        // version.
        QTest::newRow("power box past 20") << QStringList{"--missing", "21"};
        QTest::newRow("module 7") << QStringList{"--missing", "3.7"};
        QTest::newRow("module behind a power box") << QStringList{"--missing", "17.1"};
        QTest::newRow("version without unit") << QStringList{"--unit-version", "=1.0"};
        QTest::newRow("unit without version") << QStringList{"--unit-version", "3="};
    }
    void unitNamesAreChecked()
    {
        QFETCH(QStringList, arguments);
        sim::SignOptions options;
        QString error;
        bool help = false;
        QVERIFY(!sim::parseSignOptions(arguments, options, error, help));
        // The error message must start with the option that was rejected.
        QVERIFY(error.startsWith(arguments.first()));
    }
};

// Runs the slots under a core application, so no display server is needed.
QTEST_GUILESS_MAIN(TstSystemSearch)
#include "tst_systemsearch.moc"
