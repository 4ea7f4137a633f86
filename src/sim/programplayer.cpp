/*
 * Turns the running bank's stored steps into frames as a pure function of program time. The
 * constructor decodes the steps and rejects a bank built for another module size. positionAt folds
 * the time into a round and a step, frame redraws the visible stack of steps over white, and
 * nextChangeMs tells when that picture next differs. Both use entranceMs and durationMs, so they
 * agree on where steps begin and end.
 */
#include "programplayer.h"

#include "bankheader.h"
#include "configurationrecord.h"

namespace lumetra::sim {

namespace {

// Lights in `frame` every lit (black) pixel of `layer` placed at `at`.
void lightOver(QImage& frame, const QImage& layer, QPoint at)
{
    // Clipping to the frame lets a picture that is still scrolling in start partly off the edge;
    // only pixels inside both rectangles are touched.
    const QRect target = QRect(at, layer.size()) & frame.rect();
    for (int y = target.top(); y <= target.bottom(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(layer.constScanLine(y - at.y()));
        auto* to = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = target.left(); x <= target.right(); ++x)
            if ((from[x - at.x()] & 0xFFFFFF) == 0)
                to[x] = qRgb(0, 0, 0);
    }
}

} // namespace

ProgramPlayer::ProgramPlayer(const SignFace& face, const SignState& state) : face_(face), state_(state)
{
    const int number = state.runningBank;
    const QByteArray name = QByteArray("bank ") + QByteArray::number(number) + ": ";
    if (number < 1 || number > SignState::BankCount) {
        notice_ = name + "empty";
        return;
    }
    const Bank& bank = state.banks[number - 1];
    steps_ = StoredProgram(bank.data).steps();
    if (steps_.isEmpty()) {
        notice_ = name + "empty";
        return;
    }
    const device::BankEntry entry = device::DecodeFileHeader(bank.header);
    const device::ConfigurationRecord layout = device::DecodeConfiguration(state.configuration);
    // The bank header's size must match the configuration after the same bounds the face drawing
    // applies (1–3 across, 1–5 down), or the steps are dropped and the bank is not played.
    if (entry.Across != qBound(1, layout.Columns, 3) || entry.Down != qBound(1, layout.Rows, 5)) {
        notice_ = name + "other size";
        steps_.clear();
        return;
    }
    display_ = face.blank(state).size();
}

int ProgramPlayer::entranceDistance(const StoredStep& step) const
{
    if (step.kind != StoredStep::Kind::Image || step.effect == 0)
        return 0;
    // Effects 1 and 2 travel the full width, and effects 3 and 4 the full height.
    return step.effect <= 2 ? display_.width() : display_.height();
}

qint64 ProgramPlayer::entranceMs(const StoredStep& step) const
{
    const qint64 pps = pixelsPerSecond(step.speed);
    // Rounded up: a 96-pixel width at speed 1 (12 px/s) gives 96000 / 12 = 8000 ms.
    return (entranceDistance(step) * 1000 + pps - 1) / pps;
}

qint64 ProgramPlayer::durationMs(const StoredStep& step) const
{
    // Example: that 8000 ms entrance plus 3 seconds lasts 11000 ms; with 0 seconds it lasts 8100
    // ms.
    return entranceMs(step) + (step.seconds > 0 ? step.seconds * qint64(1000) : ZeroTimeShowMs);
}

ProgramPlayer::Position ProgramPlayer::positionAt(qint64 programMs) const
{
    Position position;
    if (steps_.isEmpty())
        return position;
    qint64 total = 0;
    for (const StoredStep& step : steps_)
        total += durationMs(step);
    const qint64 ms = qMax<qint64>(0, programMs);
    // total is never zero, because every step lasts at least ZeroTimeShowMs.
    position.rounds = ms / total;
    qint64 left = ms % total;
    for (int i = 0; i < steps_.size(); ++i) {
        const qint64 duration = durationMs(steps_[i]);
        if (left < duration) {
            position.step = i;
            position.stepMs = left;
            break;
        }
        left -= duration;
    }
    return position;
}

void ProgramPlayer::drawStep(QImage& frame, int index, qint64 stepMs) const
{
    const StoredStep& step = steps_[index];
    if (step.kind == StoredStep::Kind::Text) {
        QImage layer = face_.blank(state_);
        face_.drawLines(layer, state_, step.lines, step.lineStyles, stepMs);
        lightOver(frame, layer, {});
        return;
    }
    const int distance = entranceDistance(step);
    // moved grows with time until it reaches distance. away is how far the picture still sits from
    // its place along the effect's direction, so effect 1 starts at x = width and slides left to
    // 0.
    const int moved = int(qMin<qint64>(distance, stepMs * pixelsPerSecond(step.speed) / 1000));
    const int away = distance - moved;
    static constexpr int DirectionX[] = {0, 1, -1, 0, 0};
    static constexpr int DirectionY[] = {0, 0, 0, 1, -1};
    lightOver(frame, StoredProgram::Picture(step.bitmap),
              QPoint(DirectionX[step.effect] * away, DirectionY[step.effect] * away));
}

QImage ProgramPlayer::frame(qint64 programMs) const
{
    QImage frame = display_.isEmpty() ? face_.blank(state_) : QImage(display_, QImage::Format_RGB32);
    frame.fill(Qt::white);
    if (steps_.isEmpty())
        return frame;
    const Position position = positionAt(programMs);
    // The steps the current one is drawn over, as each left the display, the oldest first.
    QList<int> under;
    // most counts the layers under the current step, so no more than MostLayers steps are drawn in
    // all.
    const int most = qMin<int>(steps_.size(), MostLayers) - 1;
    int index = position.step;
    qint64 rounds = position.rounds;
    // Walks back until a step that clears the display. Wrapping past step 0 goes into the previous
    // round, so the last steps of one round show under the first steps of the next.
    while (!steps_[index].clearPrevious && under.size() < most) {
        if (index == 0) {
            if (rounds == 0)
                break; // nothing was shown before the first step
            --rounds;
            index = int(steps_.size());
        }
        --index;
        under.prepend(index);
    }
    for (int i : under)
        drawStep(frame, i, durationMs(steps_[i]));
    drawStep(frame, position.step, position.stepMs);
    return frame;
}

qint64 ProgramPlayer::nextChangeMs(qint64 programMs) const
{
    if (steps_.isEmpty())
        return -1;
    const Position position = positionAt(programMs);
    const StoredStep& step = steps_[position.step];
    qint64 next = durationMs(step) - position.stepMs; // the next step
    if (position.stepMs < entranceMs(step)) {
        const qint64 pps = pixelsPerSecond(step.speed);
        // Works out when moved reaches its next whole pixel. Example at 12 px/s and stepMs 100:
        // moved is 1, pixel 2 comes at ceil(2000 / 12) = 167 ms, so 67 ms away. That wait is then
        // raised to at least ShortestFrameMs.
        const qint64 nextPixelMs = ((position.stepMs * pps / 1000 + 1) * 1000 + pps - 1) / pps;
        next = qMin(next, qMax<qint64>(ShortestFrameMs, nextPixelMs - position.stepMs));
    }
    if (step.kind == StoredStep::Kind::Text)
        if (const qint64 lines = SignFace::linesNextChangeMs(step.lines, step.lineStyles, position.stepMs);
            lines >= 0)
            next = qMin(next, lines);
    // Never 0, so a timer that relies on it always moves forward.
    return qMax<qint64>(1, next);
}

} // namespace lumetra::sim
