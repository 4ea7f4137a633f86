/*
 * Holds drawers in a vector of slots, the newest first. Each slot keeps an integer and owns an
 * object through a unique_ptr. Lookups scan by pointer, and the accessors return 0 or null, or do
 * nothing, for a drawer that is not held.
 */
#include "drawercollection.h"

namespace lumetra::graphics {

bool DrawerCollection::insert(TCustomDrawer* drawer)
{
    if (drawer == nullptr || contains(drawer))
        return false;
    // Putting the drawer at the front makes ask() try it before the older ones.
    slots_.insert(slots_.begin(), Slot{drawer, 0, nullptr});
    return true;
}

bool DrawerCollection::remove(TCustomDrawer* drawer)
{
    // Erasing the slot destroys the object it owns.
    return std::erase_if(slots_, [drawer](const Slot& slot) { return slot.drawer == drawer; }) > 0;
}

const DrawerCollection::Slot* DrawerCollection::slotOf(const TCustomDrawer* drawer) const
{
    for (const Slot& slot : slots_)
        if (slot.drawer == drawer)
            return &slot;
    return nullptr;
}

DrawerCollection::Slot* DrawerCollection::slotOf(const TCustomDrawer* drawer)
{
    for (Slot& slot : slots_)
        if (slot.drawer == drawer)
            return &slot;
    return nullptr;
}

int DrawerCollection::data(const TCustomDrawer* drawer) const
{
    const Slot* slot = slotOf(drawer);
    return slot != nullptr ? slot->data : 0;
}

void DrawerCollection::setData(const TCustomDrawer* drawer, int data)
{
    if (Slot* slot = slotOf(drawer))
        slot->data = data;
}

DrawerObject* DrawerCollection::object(const TCustomDrawer* drawer) const
{
    const Slot* slot = slotOf(drawer);
    return slot != nullptr ? slot->object.get() : nullptr;
}

void DrawerCollection::setObject(const TCustomDrawer* drawer, std::unique_ptr<DrawerObject> object)
{
    if (Slot* slot = slotOf(drawer))
        slot->object = std::move(object);
}

} // namespace lumetra::graphics
