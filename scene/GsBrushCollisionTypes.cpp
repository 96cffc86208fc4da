/*
 * Ties the collision keywords of the configuration file to flag bits and fills the table once, on
 * construction.
 */
#include "scene/GsBrushCollisionTypes.h"

#include <iterator>

namespace
{

// A keyword must match a whole token, and the bits found on one line are combined: Export with
// CollideWith_Camera gives 0x1 | 0x20 = 0x21.
const GsBrushTypeTable::Keyword kKeywords[] = {
    {"Export", GsBrushCollisionTypes::kExport},
    {"DynamicLight", GsBrushCollisionTypes::kDynamicLight},
    {"ImpactMark", GsBrushCollisionTypes::kImpactMark},
    {"CollideWith_PlayerCharacters", GsBrushCollisionTypes::kCollideWithPlayerCharacters},
    {"CollideWith_NonePlayerCharacters", GsBrushCollisionTypes::kCollideWithNonePlayerCharacters},
    {"CollideWith_Camera", GsBrushCollisionTypes::kCollideWithCamera},
    {"CollideWith_Bullet", GsBrushCollisionTypes::kCollideWithBullet},
    {"CollideWith_CoronaRay", GsBrushCollisionTypes::kCollideWithCoronaRay},
    {"CollideWith_ZoneTrace", GsBrushCollisionTypes::kCollideWithZoneTrace},
    {"CollideWith_GenericObject", GsBrushCollisionTypes::kCollideWithGenericObject},
};

} // namespace

GsBrushCollisionTypes::GsBrushCollisionTypes()
{
    m_types.read(kFileName, kKeywords, std::size(kKeywords));
}
