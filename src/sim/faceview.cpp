/*
 * Keeps the sign's face picture in step with the state. refresh draws the face at the phase
 * callback's time, compares it with the last picture, and sends any change to the optional window
 * and, through writeFile, to the PNG file. fileBehind_ marks a picture not yet saved, and
 * lastWriteMs_ spaces out saves of a face that animates. Each refresh re-arms the single-shot
 * timer for the earlier of the face's next change and the next allowed save, so the constructor's
 * first refresh starts the cycle.
 */
#include "faceview.h"

#include "facewindow.h"
#include "userfile.h"

#include <QBuffer>
#include <QFileInfo>

#include <limits>

namespace lumetra::sim {

namespace {

constexpr int AnimatedWriteMs = 1000;

} // namespace

FaceView::FaceView(const SignState& state, const ledfont::LedFont& font, std::function<qint64()> phase,
                   const QString& facePath, bool window, QObject* parent)
    : QObject(parent), state_(state), face_(font), facePath_(facePath), phase_(std::move(phase))
{
    if (window) {
        window_ = std::make_unique<FaceWindow>();
        window_->show();
    }
    tick_.setSingleShot(true);
    connect(&tick_, &QTimer::timeout, this, [this] { refresh(false); });
    refresh(true);
}

FaceView::~FaceView() = default;

bool FaceView::writable(QString& error) const
{
    // With no path there is nothing to write, so this reports true; otherwise it fails only while
    // a drawn picture is still waiting to be saved.
    if (facePath_.isEmpty() || !fileBehind_)
        return true;
    error = QStringLiteral("cannot write the face %1").arg(facePath_);
    return false;
}

void FaceView::changed()
{
    refresh(true);
}

void FaceView::refresh(bool stateChanged)
{
    const qint64 elapsed = phase_();
    const QImage picture = face_.picture(state_, elapsed);
    if (picture != shown_) {
        shown_ = picture;
        fileBehind_ = true;
        if (window_)
            window_->setPicture(picture);
    }
    // A moving face is written at most once a second; a change the PC made at once.
    if (fileBehind_ && (stateChanged || lastWriteMs_ < 0 || elapsed - lastWriteMs_ >= AnimatedWriteMs)) {
        writeFile();
        lastWriteMs_ = elapsed;
    }
    // Wake up when the face next changes, or when a held-back write of the file is due.
    qint64 wait = face_.nextChangeMs(state_, elapsed);
    if (fileBehind_ && !facePath_.isEmpty()) {
        // Example: last save at 2300 ms and now 2800 ms gives a wait of 500; qMax keeps the wait
        // at least 1 ms, so the timer does not fire again at the same instant.
        const qint64 due = qMax<qint64>(1, lastWriteMs_ + AnimatedWriteMs - elapsed);
        wait = wait < 0 ? due : qMin(wait, due);
    }
    if (wait < 0)
        tick_.stop();
    else
        tick_.start(int(qMin<qint64>(wait, std::numeric_limits<int>::max())));
}

void FaceView::writeFile()
{
    if (facePath_.isEmpty()) {
        fileBehind_ = false;
        return;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A failed encode or write leaves fileBehind_ set, so writable reports the error and the timer
    // comes back to try again.
    if (QString unused; shown_.save(&buffer, "PNG") && files::writeUserFile(facePath_, png, unused))
        fileBehind_ = false;
}

} // namespace lumetra::sim
