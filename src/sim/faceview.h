#pragma once

#include "signface.h"

#include <QImage>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace lumetra::sim {

class FaceWindow;

// Keeps the pictures of the sign's face up to date: the PNG file (rewritten whenever the face
// changes, at most once a second while it moves by itself) and the live window. The face is drawn
// again when the state changes and when the face says it next changes with time (a blinking
// line's half second, a scrolling row's frame, a program's next pixel of scrolling or next step);
// no timer runs while nothing moves.
class FaceView : public QObject {
    Q_OBJECT
public:
    // `phase` gives the sign's running time in milliseconds, the phase the face is drawn at.
    FaceView(const SignState& state, const ledfont::LedFont& font, std::function<qint64()> phase,
             const QString& facePath, bool window, QObject* parent = nullptr);
    ~FaceView() override;

    // The state changed: the face is drawn again at once.
    void changed();
    // False with the reason when the face file cannot be written.
    bool writable(QString& error) const;

private:
    void refresh(bool stateChanged);
    void writeFile();

    const SignState& state_;
    SignFace face_;
    QString facePath_;
    std::unique_ptr<FaceWindow> window_;
    QTimer tick_;
    std::function<qint64()> phase_;
    QImage shown_;
    qint64 lastWriteMs_ = -1;
    bool fileBehind_ = false;
};

} // namespace lumetra::sim
