#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

namespace lumetra::graphics {

// What the undo list is about to do, for the one who may refuse it.
enum class UndoStep { Save, Undo, Redo };

// The drawing surface's undo list: full copies of the picture, each with the name of the action
// that produced it. Snapshot 0 is the picture the list started from; snapshot i + 1 is the picture
// after the i-th action. `UndoPosition` is the snapshot the current picture equals.
class UndoList {
public:
    // Asked before a save, an undo or a redo; false leaves the list alone. The surface lets its
    // drawer refuse (a pending change of the drawer takes the step instead).
    std::function<bool(UndoStep)> consent;
    // After every change of the list.
    std::function<void()> changed;

    // Drops every snapshot after the current position, appends a copy of `image` named `name` and
    // makes it the current one. The oldest snapshot goes when more than `UndoLimit` + 1 remain.
    bool SaveUndo(const QImage& image, const QString& name);
    // Moves one snapshot back or forward and copies it into `image`.
    bool Undo(QImage& image);
    bool Redo(QImage& image);
    bool CanUndo() const;
    bool CanRedo() const;
    // Empties the list.
    void ClearUndo();
    // Starts over from `base`: the list holds that picture alone, nothing to undo or redo. Nobody
    // is asked.
    void reset(const QImage& base);
    // The number of actions the list holds; -1 while it is empty.
    int GetUndoCount() const { return int(snapshots_.size()) - 1; }
    // The name of action i (snapshot i + 1); empty out of range.
    QString GetUndoName(int i) const;
    int UndoPosition() const { return position_; }
    int UndoLimit() const { return limit_; }
    // At least 1. A lower limit drops the oldest snapshots; should the current one be among them,
    // the newest redo steps go instead, so the current picture always stays in the list.
    void SetUndoLimit(int limit);
    // The snapshot at the current position (a null image while the list is empty).
    QImage current() const;

private:
    struct Snapshot {
        QImage image;
        QString name;
    };
    bool allowed(UndoStep step) const { return !consent || consent(step); }
    void trim();
    void notify() const
    {
        if (changed)
            changed();
    }

    QList<Snapshot> snapshots_;
    int position_ = -1;
    int limit_ = 32;
};

} // namespace lumetra::graphics
