#pragma once

#include "signface.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QTimer>

#include <memory>

namespace lumetra::sim {

class FaceWindow;

// Keeps the pictures of the sign's face up to date: the PNG file (rewritten whenever the face
// changes, at most once a second while it only blinks or scrolls) and the live window. Idle while
// nothing changes and nothing moves.
class FaceView : public QObject {
    Q_OBJECT
public:
    FaceView(const SignState& state, const graphics::LedFont& font, const QString& facePath, bool window,
             QObject* parent = nullptr);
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
    QElapsedTimer clock_;
    QImage shown_;
    qint64 lastWriteMs_ = -1;
    bool fileBehind_ = false;
};

} // namespace lumetra::sim
