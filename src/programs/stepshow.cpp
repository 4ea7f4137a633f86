#include "stepshow.h"

#include "bitmapfile.h"
#include "operationguard.h"
#include "operationstart.h"
#include "programimage.h"
#include "prompter.h"
#include "textpage.h"
#include "tsa.h"
#include "userfile.h"
#include "windowstate.h"

#include <QFileInfo>

namespace lumetra::programs {

namespace {

constexpr qsizetype BitmapHeaders = 62; // file header, information header, two-colour table
constexpr int HeaderSize = 8;

void putBigEndian16(QByteArray& bytes, int at, int value)
{
    bytes[at] = char((value >> 8) & 0xFF);
    bytes[at + 1] = char(value & 0xFF);
}

} // namespace

QByteArray StepShow::imageStepStream(const QImage& picture, const ProgramStep& step)
{
    const QByteArray rows = ProgramImage::buildImagePayload(picture).mid(BitmapHeaders);
    QByteArray header(HeaderSize, '\xFF');
    header[0] = 'B';
    // A time typed beyond what the header holds is the longest it holds, not another time.
    putBigEndian16(header, 1, qBound(0, step.Time, 0xFFFF));
    header[3] = char('0' + qBound(0, step.Effect, 9));
    header[4] = char('0' + qBound(1, step.Speed, 9));
    if (step.CancelPrevious)
        header[5] = '1';
    putBigEndian16(header, 6, int(rows.size()) + HeaderSize);
    return header + rows;
}

bool StepShow::Show(const QString& path, const ProgramStep& step)
{
    failure_ = Failure::File;
    // What stands there but is no file is named by the reader below.
    if (!QFileInfo::exists(path))
        return false;
    // As in a program's image, a page is a ".txt" or ".bmp" file, the extension as written.
    if (path.endsWith(QLatin1String(".txt")))
        return showText(path);
    if (path.endsWith(QLatin1String(".bmp")))
        return showImage(path, step);
    return false;
}

bool StepShow::showText(const QString& path)
{
    if (guard_.Busy()) {
        failure_ = Failure::Busy;
        return false;
    }
    QByteArray data;
    QString error;
    if (!files::readUserFile(path, data, error)) {
        prompter_.message(error);
        return false;
    }
    text::TextPage page;
    if (!page.loadFileData(data)) {
        prompter_.message(QStringLiteral("%1 is not a text page").arg(QFileInfo(path).fileName()));
        return false;
    }
    // The window state is read by running counters only, which a page sent whole does not start.
    device::WindowState state;
    text::TextSender sender(guard_, clock_, layout_, page, state, prompter_);
    sender.settings = textSettings;
    // The sender shows the link's failure itself.
    if (!sender.sendCells(false)) {
        failure_ = Failure::Link;
        return false;
    }
    failure_ = Failure::None;
    return true;
}

bool StepShow::showImage(const QString& path, const ProgramStep& step)
{
    QImage picture;
    QString error;
    if (!graphics::readPictureFile(path, picture, error)) {
        failure_ = Failure::Picture;
        prompter_.message(error);
        return false;
    }
    const QByteArray stream = imageStepStream(picture, step);
    device::DisplayOperation op(guard_, {ImageAddress, TimeOut, Tries});
    if (!device::operationStarted(op, prompter_, failure_))
        return false;
    if (!op.engine().SendMemoryStream(stream, StepArea)) {
        failure_ = Failure::Reply;
        prompter_.message(QStringLiteral("Communication error"));
        return false;
    }
    failure_ = Failure::None;
    return true;
}

} // namespace lumetra::programs
