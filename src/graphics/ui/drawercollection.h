#pragma once

#include "tcustomdrawer.h"

#include <QList>

#include <memory>
#include <vector>

namespace lumetra::graphics {

// The drawers of a surface, in the order they are asked, each with the integer and the object it
// keeps on the surface between events.
class DrawerCollection {
public:
    // Puts a drawer first; false when it is there already.
    bool insert(TCustomDrawer* drawer);
    // Takes a drawer out, freeing its object; false when it was not there.
    bool remove(TCustomDrawer* drawer);
    bool contains(const TCustomDrawer* drawer) const { return slotOf(drawer) != nullptr; }
    bool isEmpty() const { return slots_.empty(); }
    TCustomDrawer* first() const { return slots_.empty() ? nullptr : slots_.front().drawer; }

    int data(const TCustomDrawer* drawer) const;
    void setData(const TCustomDrawer* drawer, int data);
    DrawerObject* object(const TCustomDrawer* drawer) const;
    void setObject(const TCustomDrawer* drawer, std::unique_ptr<DrawerObject> object);

    // Asks the drawers in order until one answers that it handled the call. A drawer may add or
    // remove drawers while it is asked; one removed before its turn is not asked.
    template <class Call> bool ask(Call call) const
    {
        QList<TCustomDrawer*> drawers;
        for (const Slot& slot : slots_)
            drawers.append(slot.drawer);
        for (TCustomDrawer* drawer : drawers)
            if (contains(drawer) && call(*drawer))
                return true;
        return false;
    }

private:
    struct Slot {
        TCustomDrawer* drawer = nullptr;
        int data = 0;
        std::unique_ptr<DrawerObject> object;
    };
    const Slot* slotOf(const TCustomDrawer* drawer) const;
    Slot* slotOf(const TCustomDrawer* drawer);

    std::vector<Slot> slots_;
};

} // namespace lumetra::graphics
