// How lumetra-cli times its exchanges, against lumetra-sign at 9600 baud: replies taken when the
// line falls quiet or as soon as they are whole (with a stray byte after every answer), and
// requests sent to a serial-to-Ethernet adapter with a small buffer, with fixed pauses or paced by
// the wire.

#include "clifixture.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using namespace lumetra::testing;

namespace {

// A file of the given size whose bytes all differ from their neighbours.
QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

} // namespace

class TestE2eCliTiming : public QObject {
    Q_OBJECT

private slots:
    // Both rules take the same answers; the stray byte after each is never taken for the next
    // one. The cases run side by side: their time is the line's.
    void bothReplyRulesOutlastAStrayByteAfterEveryAnswer()
    {
        struct Case {
            QString timing;
            std::unique_ptr<SignProcess> sign;
            std::unique_ptr<CliSequence> runs;
        };
        std::vector<Case> cases;
        for (const QString& timing : {QStringLiteral("quiet"), QStringLiteral("frame")}) {
            for (const QString& endpoint : Endpoints) {
                auto sign = std::make_unique<SignProcess>(
                    QStringList{endpoint, QStringLiteral("--stray-byte"), QStringLiteral("--baud"),
                                QStringLiteral("9600")});
                QVERIFY(sign->started());
                const QStringList options =
                    QStringList{QStringLiteral("--reply-timing"), timing} + sign->link();
                auto runs = std::make_unique<CliSequence>(QList<QStringList>{
                    options + QStringList{QStringLiteral("clock"), QStringLiteral("read")},
                    options + QStringList{QStringLiteral("bank"), QStringLiteral("list")}});
                cases.push_back({timing + QLatin1Char(' ') + endpoint, std::move(sign), std::move(runs)});
            }
        }
        for (Case& c : cases) {
            for (const CliRun& run : c.runs->results()) {
                QVERIFY2(run.exitCode == 0, qPrintable(c.timing + QStringLiteral(": ") + describe(run)));
                QVERIFY2(!run.err.contains(QStringLiteral("did not answer")),
                         qPrintable(c.timing + describe(run)));
            }
        }
    }

    // Paced by the wire, a bank write reaches the sign whole through an adapter that holds less
    // than one request, and reads back the same; with fixed pauses the same adapter loses bytes and
    // the write fails.
    void aSmallAdapterLosesNothingPacedByTheWire()
    {
        QTemporaryDir dir;
        const QByteArray data = pattern(1500);
        const QString file = WriteFile(dir.filePath(QStringLiteral("DATA.PRG")), data);
        const QString back = dir.filePath(QStringLiteral("BACK.PRG"));
        const QStringList adapter{QStringLiteral("--lan"), QStringLiteral("--baud"), QStringLiteral("9600"),
                                  QStringLiteral("--adapter-buffer"), QStringLiteral("100")};
        SignProcess paced(adapter);
        SignProcess fixed(adapter);
        QVERIFY(paced.started() && fixed.started());
        const auto options = [](const QString& pacing, SignProcess& sign) {
            return QStringList{QStringLiteral("--lan-pacing"), pacing, QStringLiteral("--adapter-buffer"),
                               QStringLiteral("100")} +
                   sign.link();
        };
        const QStringList write{QStringLiteral("bank"), QStringLiteral("write"), QStringLiteral("--bank"),
                                QStringLiteral("3"), file};
        CliSequence wire(
            {options(QStringLiteral("wire"), paced) + write,
             options(QStringLiteral("wire"), paced) +
                 QStringList{QStringLiteral("bank"), QStringLiteral("read"), QStringLiteral("--bank"),
                             QStringLiteral("3"), QStringLiteral("--out"), back}});
        CliSequence pauses({options(QStringLiteral("fixed"), fixed) + write});

        const QList<CliRun>& wireRuns = wire.results();
        QVERIFY2(wireRuns[0].exitCode == 0, qPrintable(describe(wireRuns[0])));
        QVERIFY2(wireRuns[1].exitCode == 0, qPrintable(describe(wireRuns[1])));
        QFile copy(back);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), data);
        QVERIFY2(!paced.output().contains(QStringLiteral("adapter lost")), qPrintable(paced.output()));

        const CliRun& lost = pauses.results().first();
        QVERIFY2(lost.exitCode == 4, qPrintable(describe(lost)));
        QVERIFY(fixed.waitForOutput(QStringLiteral("adapter lost")));
    }
};

QTEST_GUILESS_MAIN(TestE2eCliTiming)
#include "tst_e2e_cli_timing.moc"
