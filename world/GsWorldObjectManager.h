#pragma once

#include "base/BcBitMaskListSet.h"
#include "base/BcSingletonObject.h"

class GsWorldObject;

// The world objects that want a frameUpdate call every frame; they join and leave
// themselves. Members may join or leave during the walk.
class GsWorldObjectManager : public BcSingletonObject<GsWorldObjectManager>
{
    BC_DECLARE_CLASS(GsWorldObjectManager, BcSingletonObject<GsWorldObjectManager>)

public:
    GsWorldObjectManager() : m_members(1) {}
    ~GsWorldObjectManager() override = default;

    void add(GsWorldObject* object) { m_members.add(object, 1); }
    void remove(GsWorldObject* object) { m_members.remove(object, 1); }
    bool contains(GsWorldObject* object) const { return m_members.contains(object, 1, 1) != 0; }
    BcBitMaskListSet<GsWorldObject>& members() { return m_members; }

    void updateAll();

private:
    BcBitMaskListSet<GsWorldObject> m_members;
};
