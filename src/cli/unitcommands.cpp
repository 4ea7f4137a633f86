// Commands that talk to one unit with the display protocol.

#include "cliarguments.h"
#include "clicommands.h"
#include "clisession.h"
#include "interruptwatch.h"
#include "numberset.h"
#include "productiontest.h"
#include "signclock.h"
#include "stderrprompter.h"
#include "steppedtest.h"

#include <QRegularExpression>

#include <optional>

namespace lumetra::cli {

using device::DisplayOperation;
using device::TSA;

namespace {

// The time-out given to session.operation by clock read, status, hold, release and the numbered
// tests.
constexpr int NormalTimeOut = 2000;

// "YYYY-MM-DD hh:mm:ss" within the sign's years 2000..2099; `wrong` names the field that is not.
QDateTime parseClockTime(const QString& text, QString& wrong)
{
    // Anchored at both ends and with fixed-width digit groups, so "2-3-4 5:6:7" or extra text
    // fails; only leading and trailing blanks are trimmed away.
    const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch()) {
        wrong = QStringLiteral("the form is \"YYYY-MM-DD hh:mm:ss\"");
        return {};
    }
    // Each capture holds digits only, so toInt cannot fail here.
    const auto field = [&m](int i) { return m.captured(i).toInt(); };
    // The day has no entry because its range depends on the month and year; QDate checks it below.
    // For example, day 31 in month 04 passes this table but fails there.
    const struct {
        const char* name;
        int value;
        int low;
        int high;
    } fields[] = {{"year", field(1), 2000, 2099},
                  {"month", field(2), 1, 12},
                  {"hour", field(4), 0, 23},
                  {"minute", field(5), 0, 59},
                  {"second", field(6), 0, 59}};
    // Fields are checked in table order, and only the first one out of range is reported.
    for (const auto& f : fields) {
        if (f.value < f.low || f.value > f.high) {
            wrong = QStringLiteral("the %1 %2 is not within %3..%4")
                        .arg(QString::fromLatin1(f.name))
                        .arg(f.value)
                        .arg(f.low)
                        .arg(f.high);
            return {};
        }
    }
    // Reached only with year, month and time in range, so an invalid date here can only mean the
    // day does not exist in that month, leap years included.
    const QDate date(field(1), field(2), field(3));
    if (!date.isValid()) {
        // The month is zero-padded to two digits in the message.
        wrong = QStringLiteral("the day %1 is not a day of %2-%3")
                    .arg(field(3))
                    .arg(field(1))
                    .arg(field(2), 2, 10, QLatin1Char('0'));
        return {};
    }
    // The returned date and time are valid exactly when `wrong` was left empty.
    return QDateTime(date, QTime(field(4), field(5), field(6)));
}
// The time-out for identify.
constexpr int IdentifyTimeOut = 350;
// The time-out for clock set and for setup read and write.
constexpr int SetTimeOut = 3000;
// The readings of "clock watch" and the steps of "test rows|columns": without --count or --steps
// they go on until Ctrl+C; a count given is at least 1.
constexpr int UntilInterrupted = 0;
// Upper bound of --count and --steps.
constexpr int MaxRepeats = 1000000;

// What the value of a test kind that carries one is: the index of an LED row or column.
struct TestValue {
    // The highest value allowed: the row or column count less one.
    int top;
    const char* what;
};

// Only kinds 3 (rows) and 4 (columns) carry a value; every other kind gives nullopt.
std::optional<TestValue> testValueOf(int kind)
{
    if (kind == 3)
        return TestValue{maintenance::DisplayTests::Rows - 1, "row"};
    if (kind == 4)
        return TestValue{maintenance::DisplayTests::Columns - 1, "column"};
    return std::nullopt;
}

} // namespace

int runIdentify(CliSession& session, CliArguments& args)
{
    // --all is handed off before any other option is taken, so runIdentifyAll takes the remaining
    // options itself.
    if (args.takeFlag(QStringLiteral("--all")))
        return runIdentifyAll(session, args);
    const int address = args.takeInt(QStringLiteral("--address"), 17, device::unitAddresses());
    // Module 0 is the unit itself; 1..6 picks an LED module behind a display.
    const int module = args.takeInt(QStringLiteral("--module"), 0, 0, 6);
    // LED modules sit behind the displays only.
    if (module > 0 && !device::displayAddresses().contains(address))
        args.fail(QStringLiteral("--module needs --address %1: LED modules sit behind the displays")
                      .arg(device::displayAddresses().describe()));
    if (!args.finish())
        return session.usageFailed(args.error());
    TSA& sa = session.sa();
    DisplayOperation link(session.guard(), session.operation(address, IdentifyTimeOut));
    if (!link.opened())
        return session.linkFailed(link);
    // Power boxes answer the short form; displays and the LED modules behind them the framed one.
    const QString identity = module > 0                       ? sa.IdentifyModule(address, module)
                             : address >= 17 && address <= 20 ? sa.Identify()
                                                              : sa.IdentifyAt(address);
    // An empty identity is taken as no answer.
    if (identity.isEmpty())
        return session.requestFailed();
    session.out() << identity << Qt::endl;
    return Success;
}

// The clock and the temperature every second, with the link kept open, until `count` readings
// were shown (UntilInterrupted: until Ctrl+C); then the reading stops and the link closes.
int watchClock(CliSession& session, int count)
{
    StderrPrompter prompter(session.err());
    maintenance::SignClock signClock(session.guard(), session.clock(), prompter);
    // SignClock must start reading before any TmOraTimer call.
    if (!signClock.DBLetturaOraClick())
        return session.startFailed(); // the prompter said why
    bool interrupted = false;
    // The handler only sets the flag; the loop checks it before and after each sleep.
    const InterruptWatch watch([&interrupted] { interrupted = true; });
    // One reading a second, however long each one takes.
    const qint64 start = session.clock().now();
    for (int shown = 0; (count == UntilInterrupted || shown < count) && !interrupted; ++shown) {
        const qint64 due = start + qint64(shown + 1) * maintenance::SignClock::TickMs;
        session.clock().sleep(int(qMax<qint64>(0, due - session.clock().now())));
        // Ctrl+C may arrive during the sleep; checking again here avoids one more reading.
        if (interrupted)
            break;
        signClock.TmOraTimer();
        const maintenance::ClockDisplay& d = signClock.display();
        session.out() << d.time << ' ' << d.date << "  " << d.temperature << Qt::endl;
    }
    // Reached on every way out of the loop, so the reading is always stopped before the link
    // closes.
    signClock.DBStopReadingClick();
    return Success;
}

int runClock(CliSession& session, CliArguments& args)
{
    const QString action = args.takePositional(QStringLiteral("read, set or watch"));
    const QString at = args.takeValue(QStringLiteral("--at"));
    // Not given, it stays 0 (UntilInterrupted); a given value must be 1..MaxRepeats.
    const int count = args.takeInt(QStringLiteral("--count"), UntilInterrupted, 1, MaxRepeats);
    if (!args.finish())
        return session.usageFailed(args.error());
    if (action == QLatin1String("watch"))
        return watchClock(session, count);
    TSA& sa = session.sa();
    if (action == QLatin1String("read")) {
        DisplayOperation link(session.guard(), session.operation(17, NormalTimeOut));
        if (!link.opened())
            return session.linkFailed(link);
        // An invalid date and time means the sign did not answer usefully.
        const QDateTime clock = sa.ReadClock();
        if (!clock.isValid())
            return session.requestFailed();
        session.out() << clock.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) << Qt::endl;
        return Success;
    }
    if (action != QLatin1String("set"))
        return session.usageFailed(QStringLiteral("clock takes read, set or watch"));
    // Without --at, this computer's current local time is written.
    QDateTime when = QDateTime::currentDateTime();
    if (!at.isEmpty()) {
        QString wrong;
        when = parseClockTime(at, wrong);
        // parseClockTime marks a failure by a non-empty `wrong`, so that is what is tested.
        if (!wrong.isEmpty())
            return session.usageFailed(QStringLiteral("--at %1: %2").arg(at, wrong));
    }
    DisplayOperation link(session.guard(), session.operation(17, SetTimeOut));
    if (!link.opened())
        return session.linkFailed(link);
    return sa.WriteClock(when) ? Success : session.requestFailed();
}

int runStatus(CliSession& session, CliArguments& args)
{
    // Status is read only from power box addresses.
    const int address = args.takeInt(QStringLiteral("--address"), 17, device::powerBoxAddresses());
    if (!args.finish())
        return session.usageFailed(args.error());
    TSA& sa = session.sa();
    DisplayOperation link(session.guard(), session.operation(address, NormalTimeOut));
    if (!link.opened())
        return session.linkFailed(link);
    device::StatusRecord status;
    if (!sa.ReadStatus(status))
        return session.requestFailed();
    session.out() << "temperature=" << status.Temperature << " flash_error=" << (status.FlashError ? 1 : 0)
                  << " sensor_error=" << (status.SensorError ? 1 : 0) << Qt::endl;
    return Success;
}

namespace {

int holdOrRelease(CliSession& session, CliArguments& args, bool hold)
{
    if (!args.finish())
        return session.usageFailed(args.error());
    TSA& sa = session.sa();
    DisplayOperation link(session.guard(), session.operation(32, NormalTimeOut));
    if (!link.opened())
        return session.linkFailed(link);
    hold ? sa.HoldAll() : sa.ReleaseAll(); // never fail: every unit is asked eight times
    return Success;
}

} // namespace

int runHold(CliSession& session, CliArguments& args)
{
    return holdOrRelease(session, args, true);
}

int runRelease(CliSession& session, CliArguments& args)
{
    return holdOrRelease(session, args, false);
}

// One LED row (or column) after the other, a step every `speed` ms from `from` on, until `steps`
// steps were shown (UntilInterrupted: until Ctrl+C); then the link closes.
int steppedTestRun(CliSession& session, maintenance::DisplayTests::Line line, int from, int speed, int steps)
{
    StderrPrompter prompter(session.err());
    maintenance::SteppedTest test(session.guard(), prompter);
    // Both are set because only one of them is used, depending on the test started below.
    test.row = test.column = from;
    test.interval = speed;
    const bool rows = line == maintenance::DisplayTests::Line::Rows;
    int shown = 0;
    // Counted and printed from the test's own step callback, so `shown` counts steps actually
    // taken.
    test.onStep = [&] {
        ++shown;
        session.out() << (rows ? "row " : "column ") << (rows ? test.row : test.column) << Qt::endl;
    };
    if (!(rows ? test.GBTestRigheClick() : test.GBTestColClick()))
        return session.startFailed(); // the prompter said why
    bool interrupted = false;
    const InterruptWatch watch([&interrupted] { interrupted = true; });
    // Each pass waits one tick and then lets the test advance; it stops when the test ends by
    // itself, on Ctrl+C, or after `steps` steps.
    while (test.running() && !interrupted && (steps == UntilInterrupted || shown < steps)) {
        session.clock().sleep(maintenance::SteppedTest::TickMs);
        test.TmGraphicTimer();
    }
    // Read before GBStop1Click, which would stop the test anyway: a test that stopped by itself
    // counts as failed.
    const bool failed = !test.running();
    test.GBStop1Click();
    return failed ? ReplyError : Success;
}

// The power box's production test: its check list a line a step, then the verdict.
int productionTestRun(CliSession& session, bool withFan, int brightness)
{
    StderrPrompter prompter(session.err());
    maintenance::ProductionTest test(session.guard(), session.clock(), prompter);
    test.withFan = withFan;
    test.brightness = brightness;
    if (!test.GBTestClick())
        return LinkError; // the prompter said why
    const maintenance::ProductionResult& r = test.result();
    // The entries refer into `r`, the test's result, which lives as long as `test`, to the end of
    // this function.
    const struct {
        const char* caption;
        const maintenance::ProductionStep& step;
    } steps[] = {{"Writing date and time", r.date},
                 {"Power firmware", r.firmware},
                 {"State (flash and temperature)", r.state},
                 {"Checking date and time", r.clock},
                 {"Ventola", r.fan}};
    for (const auto& [caption, step] : steps) {
        // A step not run shows "not run", whatever its passed flag.
        const QString outcome = !step.done    ? QStringLiteral("not run")
                                : step.passed ? QStringLiteral("ok")
                                              : QStringLiteral("error");
        session.out() << caption << ": " << outcome
                      << (step.finding.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(step.finding))
                      << Qt::endl;
    }
    session.out() << (r.passed ? "Ok" : "Error !") << Qt::endl;
    return r.passed ? Success : ReplyError;
}

int runTest(CliSession& session, CliArguments& args)
{
    // The stepped test's options come first: a value after an option is no positional word.
    const int from = args.takeInt(QStringLiteral("--from"), 1, 1, maintenance::DisplayTests::Columns);
    const int speed = args.takeInt(QStringLiteral("--speed"), 1000, maintenance::SteppedTest::MinInterval,
                                   maintenance::SteppedTest::MaxInterval);
    const int steps = args.takeInt(QStringLiteral("--steps"), UntilInterrupted, 1, MaxRepeats);
    const bool withFan = args.takeFlag(QStringLiteral("--fan"));
    const int brightness = args.takeInt(QStringLiteral("--brightness"), 3, 1, 3);
    const int address = args.takeInt(QStringLiteral("--address"), 17, device::unitAddresses());
    // KIND is taken after every option, so an option's value is not read as the kind.
    const QString kindText = args.takePositional(QStringLiteral("KIND"));
    if (kindText == QLatin1String("production")) {
        if (!args.finish())
            return session.usageFailed(args.error());
        return productionTestRun(session, withFan, brightness);
    }
    if (kindText == QLatin1String("rows") || kindText == QLatin1String("columns")) {
        const bool rows = kindText == QLatin1String("rows");
        // For example, --from one past Rows passes the first check but fails here.
        if (rows && from > maintenance::DisplayTests::Rows)
            args.fail(QStringLiteral("--from takes a row from 1 to %1").arg(maintenance::DisplayTests::Rows));
        if (!args.finish())
            return session.usageFailed(args.error());
        return steppedTestRun(
            session, rows ? maintenance::DisplayTests::Line::Rows : maintenance::DisplayTests::Line::Columns,
            from, speed, steps);
    }
    // VALUE is optional (false); whether it is needed depends on the kind.
    const QString valueText = args.takePositional(QStringLiteral("VALUE"), false);
    if (!args.finish())
        return session.usageFailed(args.error());
    // Only 0..4 is a numbered kind; any other word falls through to this usage error.
    const std::optional<int> kindNumber = CliArguments::wholeNumber(kindText, 0, 4);
    if (!kindNumber)
        return session.usageFailed(QStringLiteral("test takes KIND 0..4, rows, columns or production"));
    const int kind = *kindNumber;
    // Kinds 3 and 4 carry the index of the LED row or column they light; the others carry none.
    const std::optional<TestValue> carried = testValueOf(kind);
    if (!carried && !valueText.isEmpty())
        return session.usageFailed(QStringLiteral("test %1 takes no VALUE").arg(kind));
    // Kinds without a value send 0; kinds 3 and 4 need 0..top, for a row Rows-1.
    const std::optional<int> value =
        carried ? CliArguments::wholeNumber(valueText, 0, carried->top) : std::optional<int>(0);
    // carried is set whenever value is empty, since kinds without a value always get 0, so
    // carried-> is used on a valid object.
    if (!value)
        return session.usageFailed(QStringLiteral("test %1 takes its VALUE 0..%2 (the LED %3 less one)")
                                       .arg(kind)
                                       .arg(carried->top)
                                       .arg(QString::fromLatin1(carried->what)));
    TSA& sa = session.sa();
    DisplayOperation link(session.guard(), session.operation(address, NormalTimeOut));
    if (!link.opened())
        return session.linkFailed(link);
    return sa.TestCommand(kind, *value) ? Success : session.requestFailed();
}

int runSetup(CliSession& session, CliArguments& args)
{
    const int address = args.takeInt(QStringLiteral("--address"), 17, device::powerBoxAddresses());
    const QString action = args.takePositional(QStringLiteral("read or write"));
    // VALUE is taken only for write; after read, an extra word is left to finish to reject.
    const QString valueText =
        action == QLatin1String("write") ? args.takePositional(QStringLiteral("VALUE")) : QString();
    if (!args.finish())
        return session.usageFailed(args.error());
    TSA& sa = session.sa();
    if (action == QLatin1String("read")) {
        DisplayOperation link(session.guard(), session.operation(address, SetTimeOut));
        if (!link.opened())
            return session.linkFailed(link);
        const int setup = sa.ReadSetup();
        // A negative setup means no valid answer.
        if (setup < 0)
            return session.requestFailed();
        session.out() << setup << Qt::endl;
        return Success;
    }
    const std::optional<int> value = CliArguments::wholeNumber(valueText, 0, 127);
    // An unknown action and a missing or out-of-range value get the same usage message.
    if (action != QLatin1String("write") || !value)
        return session.usageFailed(QStringLiteral("setup takes read, or write with a VALUE from 0 to 127"));
    DisplayOperation link(session.guard(), session.operation(address, SetTimeOut));
    if (!link.opened())
        return session.linkFailed(link);
    return sa.WriteSetup(*value) ? Success : session.requestFailed();
}

} // namespace lumetra::cli
