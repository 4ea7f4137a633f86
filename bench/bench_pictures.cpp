// How long the work on pictures takes, on generated files in a temporary folder.
//
//   render:  a text page of 4 MB read and rendered as `lumetra-cli render` renders it (the best of
//            three runs), on a layout of 3 x 5 displays with one double-height module.
//   list:    the Image page's list shown on a folder of 500 small image pages, the first time and
//            again (the thumbnails kept), then the same for 20 bitmaps of 18 MB; each time is the
//            listing and the painting of the rows that show.
//   import:  an 8000 x 8000 PNG opened by the picture import and composed for a display of 288 x 80.
//            The import runs in a child process of its own (this program, "import-child FILE"), so
//            that its peak resident memory (VmHWM of /proc/self/status) is the import's: it is given
//            with the child's peak before the import, the program's own.
//
// Usage: bench_pictures [render|list|import|all]
// Without a display it runs on the offscreen platform.

#include "bitmapfile.h"
#include "eventloopclock.h"
#include "imagepage.h"
#include "operationguard.h"
#include "pictureimport.h"
#include "silentprompter.h"
#include "systemlayout.h"
#include "tglmod.h"
#include "tgrafici.h"
#include "tsa.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

using namespace lumetra;

namespace {

using bench::SilentPrompter;

double elapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The peak resident memory of this process so far, in kB; -1 when /proc does not tell.
qint64 peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// A text page of just under 4 MB: every cell of a 3 x 5 layout again and again with texts of 24
// characters, one in ten blinking, and now and then the scrolling row at single or double size.
QByteArray largeTextPage(int& lines)
{
    const QByteArray section(1, '\xA7');
    QByteArray page;
    lines = 0;
    for (;;) {
        QByteArray line;
        if (lines % 20 == 19) {
            line = section + 'S' + QByteArray::number(128 + lines % 10) + '=' + section +
                   (lines % 40 == 39 ? "H2" : "H1") + section + 'T' + QByteArray(100, char('A' + lines % 26));
        } else {
            const int cell = lines % 60;
            line = section + 'L' + QByteArray::number(cell / 20) + '_' + QByteArray::number(cell / 4 % 5) +
                   '_' + QByteArray::number(cell % 4) + '=' +
                   (lines % 10 == 0 ? QByteArray(section + 'B') : QByteArray()) + "LINE " +
                   QByteArray::number(lines).rightJustified(7, '0') + " OF THE PAGE";
        }
        line += "\r\n";
        if (page.size() + line.size() > 4 * 1024 * 1024)
            return page;
        page += line;
        ++lines;
    }
}

int runRender()
{
    QTemporaryDir dir;
    int lines = 0;
    const QByteArray page = largeTextPage(lines);
    const QString path = dir.filePath(QStringLiteral("page.txt"));
    if (!writeFile(path, page))
        return 1;
    device::EventLoopClock clock;
    graphics::TGrafici grafici(dir.path(), clock);
    if (grafici.FontPath.isEmpty())
        std::fprintf(stderr, "bench_pictures: no LED font found; every glyph is drawn blank\n");
    grafici.ModulesAcross = 3;
    grafici.ModulesDown = 5;
    graphics::ModuleHeights heights{};
    for (auto& column : heights)
        column.fill(1);
    heights[2][4] = 2;
    double best = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        QImage bitmap;
        grafici.RenderTextPage(bitmap, path);
        grafici.EnlargeBigModules(bitmap, heights);
        best = run == 0 ? elapsedMs(timer) : qMin(best, elapsedMs(timer));
    }
    std::printf("render: a text page of %lld bytes (%d lines) in %.1f ms\n",
                static_cast<long long>(page.size()), lines, best);
    return 0;
}

// The Image page on a data folder of its own, shown, with the images folder of its 192 x 32 display.
struct ListBench {
    QTemporaryDir dir;
    device::EventLoopClock clock;
    device::TSA sa{clock, nullptr, nullptr};
    device::TGLMOD glmod{clock, nullptr, nullptr};
    device::OperationGuard guard{sa, glmod};
    SilentPrompter prompter;
    config::SystemLayout layout;
    graphics::TGrafici grafici{dir.path(), clock};
    graphics::ImagePage page{layout, guard, prompter, grafici};

    ListBench()
    {
        page.resize(1200, 800);
        page.show();
        QApplication::processEvents();
        QDir().mkpath(grafici.ImagesFolder());
    }
    // The page entered again: its files listed, and the rows that show painted.
    double show()
    {
        QElapsedTimer timer;
        timer.start();
        page.entered();
        page.imageList()->viewport()->repaint();
        return elapsedMs(timer);
    }
    void measure(int count, const QByteArray& file, const char* what)
    {
        for (int i = 0; i < count; ++i)
            writeFile(grafici.ImagesFolder() + QStringLiteral("page%1.bmp").arg(i, 3, 10, QLatin1Char('0')),
                      file);
        const double first = show();
        const double again = show();
        std::printf("list: %d %s of %lld bytes, %d rows showing: first %.1f ms, again %.1f ms\n", count, what,
                    static_cast<long long>(file.size()), visibleRows(), first, again);
    }
    int visibleRows() const
    {
        QTableWidget* table = page.imageList();
        const int bottom = table->rowAt(table->viewport()->height() - 1);
        return (bottom < 0 ? table->rowCount() - 1 : bottom) - table->rowAt(0) + 1;
    }
};

int runList()
{
    // An image page of the display's size, with a diagonal drawn on it.
    QImage small(192, 32, QImage::Format_RGB32);
    small.fill(Qt::white);
    for (int x = 0; x < 192; ++x)
        small.setPixel(x, x % 32, qRgb(0, 0, 0));
    ListBench{}.measure(500, graphics::bitmapFileData(graphics::toMonoBitmap(small)), "small image pages");

    // A 24-bit bitmap of 3000 x 2000, black and white stripes: 18 MB.
    QImage large(3000, 2000, QImage::Format_RGB32);
    large.fill(Qt::white);
    for (int y = 0; y < 2000; y += 2)
        std::memset(large.scanLine(y), 0, size_t(large.bytesPerLine()));
    ListBench{}.measure(20, graphics::bitmapFileData(large), "bitmaps");
    return 0;
}

// The import of one picture, alone in this process: its time, and the peak memory before and after.
int runImportChild(const QString& path)
{
    const qint64 before = peakResidentKb();
    QElapsedTimer timer;
    timer.start();
    graphics::PictureImport import;
    import.setDisplay({288, 80});
    QString error;
    if (!import.Open(path, error)) {
        std::fprintf(stderr, "bench_pictures: %s\n", qPrintable(error));
        return 1;
    }
    const QImage page = import.Redraw();
    const double ms = elapsedMs(timer);
    std::printf("%.1f %lld %lld %dx%d\n", ms, static_cast<long long>(before),
                static_cast<long long>(peakResidentKb()), page.width(), page.height());
    return page.isNull() ? 1 : 0;
}

int runImport()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.png"));
    {
        // White with a black band across the middle: a small file of a large picture.
        QImage picture(8000, 8000, QImage::Format_RGB888);
        picture.fill(Qt::white);
        for (int y = 3000; y < 5000; ++y)
            std::memset(picture.scanLine(y), 0, size_t(picture.bytesPerLine()));
        if (!picture.save(path)) {
            std::fprintf(stderr, "bench_pictures: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("import-child"), path});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::fprintf(stderr, "bench_pictures: the import failed\n");
        return 1;
    }
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    if (figures.size() != 4)
        return 1;
    std::printf("import: an 8000 x 8000 PNG of %lld bytes in %.1f ms, peak resident memory %.1f MB "
                "(VmHWM of a child process that only imports; %.1f MB before the import)\n",
                static_cast<long long>(QFileInfo(path).size()), figures[0].toDouble(),
                figures[2].toDouble() / 1024, figures[1].toDouble() / 1024);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("all");
    if (what == QLatin1String("import-child") && argc > 2) {
        QCoreApplication app(argc, argv);
        return runImportChild(QString::fromLocal8Bit(argv[2]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool all = what == QLatin1String("all");
    if (!all && what != QLatin1String("render") && what != QLatin1String("list") &&
        what != QLatin1String("import")) {
        std::fprintf(stderr, "usage: bench_pictures [render|list|import|all]\n");
        return 2;
    }
    int failed = 0;
    if (all || what == QLatin1String("render"))
        failed |= runRender();
    if (all || what == QLatin1String("list"))
        failed |= runList();
    if (all || what == QLatin1String("import"))
        failed |= runImport();
    return failed;
}
