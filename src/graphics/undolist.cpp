/*
 * Keeps picture snapshots with a current position. SaveUndo cuts off the redo part and appends,
 * Undo and Redo move the position and copy that snapshot out, and trim enforces the limit. Save,
 * Undo and Redo first ask consent, and each change calls notify.
 */
#include "undolist.h"

#include <algorithm>

namespace lumetra::graphics {

bool UndoList::SaveUndo(const QImage& image, const QString& name)
{
    if (!allowed(UndoStep::Save))
        return false;
    // At position 2 of 5 snapshots, 3 and 4 are dropped; on an empty list position -1 resizes to
    // 0, so the first save becomes snapshot 0 with nothing to undo.
    snapshots_.resize(position_ + 1);
    snapshots_.append({image, name});
    position_ = int(snapshots_.size()) - 1;
    trim();
    notify();
    return true;
}

bool UndoList::CanUndo() const
{
    // Undo needs an earlier snapshot, so position 0 cannot undo.
    return position_ >= 1 && snapshots_.size() > position_;
}

bool UndoList::CanRedo() const
{
    return position_ >= 0 && position_ < snapshots_.size() - 1;
}

bool UndoList::Undo(QImage& image)
{
    if (!CanUndo() || !allowed(UndoStep::Undo))
        return false;
    --position_;
    image = snapshots_[position_].image;
    notify();
    return true;
}

bool UndoList::Redo(QImage& image)
{
    if (!CanRedo() || !allowed(UndoStep::Redo))
        return false;
    ++position_;
    image = snapshots_[position_].image;
    notify();
    return true;
}

void UndoList::ClearUndo()
{
    snapshots_.clear();
    position_ = -1;
    notify();
}

void UndoList::reset(const QImage& base)
{
    snapshots_ = {{base, QString()}};
    position_ = 0;
    notify();
}

QString UndoList::GetUndoName(int i) const
{
    if (i < 0 || i + 1 >= snapshots_.size())
        return {};
    return snapshots_[i + 1].name;
}

void UndoList::SetUndoLimit(int limit)
{
    const int before = int(snapshots_.size());
    limit_ = std::max(limit, 1);
    trim();
    if (snapshots_.size() != before)
        notify();
}

QImage UndoList::current() const
{
    if (position_ < 0 || position_ >= snapshots_.size())
        return {};
    return snapshots_[position_].image;
}

void UndoList::trim()
{
    // Limit 32 keeps 33 snapshots; past that the oldest goes, unless the position is 0, when the
    // newest goes instead.
    while (snapshots_.size() > limit_ + 1) {
        if (position_ > 0) {
            snapshots_.removeFirst();
            --position_;
        } else {
            snapshots_.removeLast();
        }
    }
}

} // namespace lumetra::graphics
