#pragma once

#include "base/BcSingletonObject.h"
#include "base/BcString.h"
#include "scene/GsBrushTypeTable.h"

#include <cstdint>

// The brush render types: each render type name of a level brush maps to a set of render
// flags, and flags map back to the name. Read from "configure/brushrendertypes.cfg" when the
// table is first used; a missing file gives an empty table.
class GsBrushRenderTypes : public BcSingletonObject<GsBrushRenderTypes>
{
    BC_DECLARE_CLASS(GsBrushRenderTypes, BcSingletonObject<GsBrushRenderTypes>)

public:
    static constexpr const char* kFileName = "configure/brushrendertypes.cfg";
    static constexpr const char* kInvalidFlags = "Invalid Flags";

    enum Flag : uint32_t
    {
        kTranslate = 0x1,
        kExport = 0x2,
        kLightmap = 0x4,
        kLightmapShadowCast = 0x8,
    };

    GsBrushRenderTypes();

    // Appends the entries of `path` (the constructor reads kFileName).
    void read(const BcString& path);
    // The flags of the first entry of that name (any case); GsBrushTypeTable::kUnknown (-1)
    // for a name not listed.
    uint32_t flagValue(const BcString& name) const { return m_types.flagsFor(name); }
    // The name of the first entry with exactly these flags; "Invalid Flags" when none has.
    BcString typeName(uint32_t flags) const;
    const GsBrushTypeTable& types() const { return m_types; }

private:
    GsBrushTypeTable m_types;
};
