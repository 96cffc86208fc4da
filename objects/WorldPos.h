#pragma once

#include "world/GsTransform.h"
#include "world/GsWorldObject.h"

// A named placement for scripts. It is not updated until a movement or rotation command
// starts; from then on it is updated every frame and writes the moved placement back into
// its own transform.
class WorldPos : public GsWorldObject
{
    BC_DECLARE_CLASS(WorldPos, GsWorldObject)

public:
    // Rotation in euler radians.
    WorldPos(const BcString& name, const BcVector3& position, const BcVector3& rotation);
    ~WorldPos() override = default;

    // The transform takes the path point (or its own position) and the scripted rotation.
    void postUpdate() override;
    // Joins the per-frame walk for good.
    void onMoveStart() override;

private:
    GsTransform m_ownTransform;
};
