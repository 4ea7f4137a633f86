#include "faceview.h"

#include "facewindow.h"

#include <QFileInfo>
#include <QSaveFile>

namespace lumetra::sim {

namespace {

constexpr int TickMs = 50;
constexpr int AnimatedWriteMs = 1000;

} // namespace

FaceView::FaceView(const SignState& state, const graphics::LedFont& font, const QString& facePath, bool window, QObject* parent)
    : QObject(parent), state_(state), face_(font), facePath_(facePath)
{
    clock_.start();
    if (window) {
        window_ = std::make_unique<FaceWindow>();
        window_->show();
    }
    tick_.setInterval(TickMs);
    connect(&tick_, &QTimer::timeout, this, [this] { refresh(false); });
    refresh(true);
}

FaceView::~FaceView() = default;

bool FaceView::writable(QString& error) const
{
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
    const qint64 elapsed = clock_.elapsed();
    const QImage picture = face_.picture(state_, elapsed);
    if (face_.animated(state_)) {
        if (!tick_.isActive())
            tick_.start();
    } else {
        tick_.stop();
    }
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
}

void FaceView::writeFile()
{
    if (facePath_.isEmpty()) {
        fileBehind_ = false;
        return;
    }
    QSaveFile file(facePath_);
    if (file.open(QIODevice::WriteOnly) && shown_.save(&file, "PNG") && file.commit())
        fileBehind_ = false;
}

} // namespace lumetra::sim
