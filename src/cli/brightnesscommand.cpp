// brightness: the level every display shows at, or the percentages of the three levels in a
// configuration file; clear: what every display shows cleared.

#include "cliarguments.h"
#include "clicommands.h"
#include "clisession.h"
#include "displayclearer.h"
#include "levelsender.h"
#include "stderrprompter.h"
#include "systemlayout.h"
#include "visfile.h"

namespace lumetra::cli {

namespace {

// These bounds are used both to check each --levels percentage and to build the usage message.
constexpr int MinLux = 5;
constexpr int MaxLux = 100;

// "40,70,100": three percentages from MinLux to MaxLux.
bool parseLevels(const QString& text, std::array<int, 3>& levels)
{
    // A text with other than three parts fails: for example "40,70" gives two parts. "40,,100"
    // does give three parts, but the empty middle one is then rejected.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return false;
    for (int k = 0; k < 3; ++k) {
        // Trimming lets "40, 70, 100" pass. A part that fails can leave the earlier entries
        // written, but the caller then stops anyway.
        const std::optional<int> level = CliArguments::wholeNumber(parts[k].trimmed(), MinLux, MaxLux);
        if (!level)
            return false;
        levels[k] = *level;
    }
    return true;
}

// The level text is checked before the presence of --config, so a bad list is reported even when
// no file is named. Nothing is sent to the sign here; the file is loaded, changed and saved.
int writeLevels(CliSession& session, const QString& text, const QString& configPath)
{
    std::array<int, 3> levels{};
    if (!parseLevels(text, levels))
        return session.usageFailed(
            QStringLiteral("--levels takes three percentages from %1 to %2, such as 40,70,100")
                .arg(MinLux)
                .arg(MaxLux));
    if (configPath.isEmpty())
        return session.usageFailed(QStringLiteral("--levels needs --config FILE.vis"));
    config::SystemLayout layout;
    // Any non-Success code from loading the file is returned unchanged.
    if (const int refused = session.loadConfiguration(configPath, layout); refused != Success)
        return refused;
    // Only the three levels are replaced; the rest of the loaded layout is saved back as it was
    // read.
    layout.BrightnessLevel = levels;
    QString error;
    if (!config::VisFile::save(configPath, layout, &error))
        return session.usageFailed(error);
    session.out() << QStringLiteral("%1: levels %2 %, %3 %, %4 % (sent with the configuration)")
                         .arg(configPath)
                         .arg(levels[0])
                         .arg(levels[1])
                         .arg(levels[2])
                  << Qt::endl;
    return Success;
}

} // namespace

int runBrightness(CliSession& session, CliArguments& args)
{
    const QString levels = args.takeValue(QStringLiteral("--levels"));
    const QString configPath = args.takeValue(QStringLiteral("--config"));
    // The fallback of 0 lies outside 1..3, so 0 means "not given". A value given outside 1..3 also
    // yields 0, and its range error is already recorded.
    const int level = args.takeInt(QStringLiteral("--level"), 0, 1, 3);
    // The two sides are equal when both options are given or neither is, so exactly one of them
    // must be used. An empty "--levels=" counts as absent, and an earlier range error from --level
    // is kept instead of this message.
    if (levels.isEmpty() == (level == 0))
        args.fail(QStringLiteral("brightness takes --level 1..3 or --levels L1,L2,L3 --config FILE.vis"));
    if (!args.finish())
        return session.usageFailed(args.error());
    // Writing levels only edits the file, so the session is configured only on the sending path
    // below.
    if (!levels.isEmpty())
        return writeLevels(session, levels, configPath);
    if (QString problem; !session.configure(problem))
        return session.usageFailed(problem);
    StderrPrompter prompter(session.err());
    // The level line carries the level alone: no text height reaches the displays with it.
    constexpr int AnyHeight = 1;
    // A failed send ends with LinkError rather than a usage failure.
    return text::LevelSender(session.guard(), prompter).sendLevel(level, AnyHeight) ? Success : LinkError;
}

int runClear(CliSession& session, CliArguments& args)
{
    // Defaults are brightness 3 and height 1; a value out of range leaves the default in place but
    // makes finish() fail before anything is sent.
    const int brightness = args.takeInt(QStringLiteral("--brightness"), 3, 1, 3);
    const int height = args.takeInt(QStringLiteral("--height"), 1, 1, 2);
    if (!args.finish())
        return session.usageFailed(args.error());
    StderrPrompter prompter(session.err());
    return text::DisplayClearer(session.guard(), session.clock(), prompter).clear(brightness, height)
               ? Success
               : LinkError;
}

} // namespace lumetra::cli
