#include "drawercollection.h"

namespace lumetra::graphics {

bool DrawerCollection::Insert(TCustomDrawer* drawer)
{
    if (drawer == nullptr || Contains(drawer))
        return false;
    slots_.insert(slots_.begin(), Slot{drawer, 0, nullptr});
    return true;
}

bool DrawerCollection::Remove(TCustomDrawer* drawer)
{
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

int DrawerCollection::Data(const TCustomDrawer* drawer) const
{
    const Slot* slot = slotOf(drawer);
    return slot != nullptr ? slot->data : 0;
}

void DrawerCollection::SetData(const TCustomDrawer* drawer, int data)
{
    if (Slot* slot = slotOf(drawer))
        slot->data = data;
}

TDrawerObject* DrawerCollection::Object(const TCustomDrawer* drawer) const
{
    const Slot* slot = slotOf(drawer);
    return slot != nullptr ? slot->object.get() : nullptr;
}

void DrawerCollection::SetObject(const TCustomDrawer* drawer, std::unique_ptr<TDrawerObject> object)
{
    if (Slot* slot = slotOf(drawer))
        slot->object = std::move(object);
}

} // namespace lumetra::graphics
