// render: a text page drawn as the graphic display shows it.

#include "bitmapfile.h"
#include "cliarguments.h"
#include "clicommands.h"
#include "clisession.h"
#include "ledlookimage.h"
#include "systemlayout.h"
#include "textpage.h"
#include "tgrafici.h"
#include "userfile.h"
#include "visfile.h"

#include <QBuffer>
#include <QDir>

namespace lumetra::cli {

namespace {

// The session's clock, except that the time of day stands still at the moment asked for.
class StoppedClock : public device::Clock {
public:
    // Keeps a reference to the session's clock, so that clock must outlive this object; an invalid
    // `at` hands every currentDateTime call on to the session's clock.
    StoppedClock(const device::Clock& clock, const QDateTime& at) : clock_(clock), at_(at) {}
    // Only the time of day is held still: now() still runs with the session's clock.
    qint64 now() const override { return clock_.now(); }
    QDateTime currentDateTime() const override { return at_.isValid() ? at_ : clock_.currentDateTime(); }

protected:
    // wait and dispatch are emptied, so a call to either returns at once.
    void wait(int) override {}
    void dispatch() override {}

private:
    const device::Clock& clock_;
    QDateTime at_;
};

// The picture of the LEDs as PNG bytes.
QByteArray pngData(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An empty result stands for a failed encoding, and runRender reports it as "cannot be
    // encoded".
    return picture.save(&buffer, "PNG") ? bytes : QByteArray();
}

} // namespace

int runRender(CliSession& session, CliArguments& args)
{
    const QString configPath = args.takeRequired(QStringLiteral("--config"));
    const QString outPath = args.takeRequired(QStringLiteral("--out"));
    const QString atText = args.takeValue(QStringLiteral("--at"));
    // The suffix test ignores case, so "out.PNG" also gives PNG; "-" without --png gives the
    // monochrome bitmap.
    const bool png = args.takeFlag(QStringLiteral("--png")) ||
                     outPath.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
    const QString pagePath = args.takePositional(QStringLiteral("PAGE.txt"));
    // A missing option is told before what the given ones hold.
    args.checkRequired();
    // Stays invalid without --at, and StoppedClock then falls back to the session's clock.
    QDateTime at;
    if (!atText.isEmpty()) {
        at = QDateTime::fromString(atText, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // fail only records the error; it is reported by the finish call below, together with any
        // other.
        if (!at.isValid())
            args.fail(QStringLiteral("--at takes \"YYYY-MM-DD HH:MM:SS\", not \"%1\"").arg(atText));
    }
    if (!args.finish())
        return session.usageFailed(args.error());

    QByteArray page;
    QString error;
    if (!files::readUserFile(pagePath, page, error))
        return session.usageFailed(error);
    // Said before the page is drawn: a large page takes a while.
    if (outPath != QLatin1String("-") && (!files::checkWritableTarget(outPath, error) ||
                                          !files::checkNotAnInput(outPath, {pagePath, configPath}, error)))
        return session.usageFailed(error);
    // The probe only checks that the bytes are a text page; the drawing below works from the raw
    // bytes.
    if (text::TextPage probe; !probe.loadFileData(page))
        return session.usageFailed(QStringLiteral("%1 is not a text page").arg(pagePath));
    config::SystemLayout layout;
    QStringList problems;
    if (!config::VisFile::load(configPath, layout, &error, &problems))
        return session.usageFailed(error);
    // An incomplete configuration still loads; its problems are only noted and the rendering goes
    // on.
    if (!problems.isEmpty())
        session.err() << "note: " << config::incompleteFileMessage(configPath, problems) << Qt::endl;

    // Declared before grafici, which is given this clock, so the clock lives as long as the
    // renderer.
    const StoppedClock clock(session.clock(), at);
    graphics::TGrafici grafici(session.dataFolder(), clock);
    // An empty FontPath only warns: the page is still drawn, with blank characters.
    if (grafici.FontPath.isEmpty())
        session.err() << "note: the LED font " << ledfont::LedFont::RelativePath << " is neither in "
                      << QDir::toNativeSeparators(session.dataFolder())
                      << " nor installed with the programs: every character is drawn blank" << Qt::endl;
    // The geometry must be set before the page is drawn, and the big modules are enlarged only
    // after it.
    grafici.setGeometry(layout);
    QImage bitmap;
    grafici.renderTextPageData(bitmap, page);
    grafici.EnlargeBigModules(bitmap, graphics::heightsOf(layout));

    const QRgb background = grafici.BackgroundColor.rgb();
    // Any pixel whose colour differs from the background colour, even slightly, counts as a lit
    // LED.
    const auto lit = [background](QRgb colour) { return colour != background; };
    const QByteArray data = png ? pngData(graphics::ledLookImage(bitmap, {}, lit))
                                : graphics::bitmapFileData(graphics::toMonoBitmap(bitmap, lit));
    if (data.isEmpty())
        return session.usageFailed(
            QStringLiteral("Cannot write %1: the picture cannot be encoded").arg(outPath));
    if (!files::writeUserFileOrStandardOutput(outPath, data, error))
        return session.usageFailed(error);
    // The size line is printed only for a real file, so picture bytes on standard output are not
    // mixed with it.
    if (outPath != QLatin1String("-"))
        session.out() << QDir::toNativeSeparators(outPath) << ": " << bitmap.width() << " x "
                      << bitmap.height() << Qt::endl;
    return Success;
}

} // namespace lumetra::cli
