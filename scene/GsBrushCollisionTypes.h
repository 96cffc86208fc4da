#pragma once

#include "base/BcSingletonObject.h"
#include "base/BcString.h"
#include "scene/GsBrushTypeTable.h"

#include <cstdint>

// The brush collision types: each collision type name of a level brush or collision hull
// maps to a word of flags saying what it collides with and how it takes part in dynamic
// lighting and impact marks. Read from "configure/brushcollisiontypes.cfg" when the table is
// first used.
class GsBrushCollisionTypes : public BcSingletonObject<GsBrushCollisionTypes>
{
    BC_DECLARE_CLASS(GsBrushCollisionTypes, BcSingletonObject<GsBrushCollisionTypes>)

public:
    static constexpr const char* kFileName = "configure/brushcollisiontypes.cfg";

    enum Flag : uint32_t
    {
        kExport = 0x1,
        kDynamicLight = 0x2,
        kImpactMark = 0x4,
        kCollideWithPlayerCharacters = 0x8,
        kCollideWithNonePlayerCharacters = 0x10,
        kCollideWithCamera = 0x20,
        kCollideWithBullet = 0x40,
        kCollideWithCoronaRay = 0x80,
        kCollideWithZoneTrace = 0x100,
        kCollideWithGenericObject = 0x200,
    };

    // Reads the file (a missing file gives an empty table).
    GsBrushCollisionTypes();

    // The flags of the first entry of that name (any case); GsBrushTypeTable::kUnknown (-1,
    // every bit) for a name not listed.
    uint32_t flagsFor(const BcString& name) const { return m_types.flagsFor(name); }
    const GsBrushTypeTable& types() const { return m_types; }

private:
    GsBrushTypeTable m_types;
};
