/*
 * Decides which proximity members may pair and gives the sphere used to measure nearness.
 */
#include "world/GsProximityMember.h"

bool GsProximityMember::acceptsPair(const GsSweepAndPruneMember& other) const
{
    const auto* proximity = dynamic_cast<const GsProximityMember*>(&other);
    if (!proximity)
        return false;
    return flags == kLit ? proximity->flags == kLight : proximity->flags == kLit;
}

BcSphere GsProximityMember::boundingSphere() const
{
    BcSphere sphere;
    const BcBox& b = box();
    sphere.center() = b.center();
    // Half the box diagonal reaches every corner: a 6 by 8 by 0 box gives radius 5.
    sphere.setRadius((b.maximum() - b.minimum()).length() * 0.5f);
    return sphere;
}
