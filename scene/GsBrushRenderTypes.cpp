/*
 * Binds the render keywords to their bits and wraps the shared table for lookups both ways.
 */
#include "scene/GsBrushRenderTypes.h"

#include <iterator>

namespace
{

const GsBrushTypeTable::Keyword kKeywords[] = {
    {"Translate", GsBrushRenderTypes::kTranslate},
    {"Export", GsBrushRenderTypes::kExport},
    {"Lightmap", GsBrushRenderTypes::kLightmap},
    {"LightmapShadowCast", GsBrushRenderTypes::kLightmapShadowCast},
};

} // namespace

GsBrushRenderTypes::GsBrushRenderTypes()
{
    read(kFileName);
}

// Because entries are appended, a name repeated in a later file is hidden by the earlier entry.
void GsBrushRenderTypes::read(const BcString& path)
{
    m_types.read(path, kKeywords, std::size(kKeywords));
}

BcString GsBrushRenderTypes::typeName(uint32_t flags) const
{
    // The whole word must match: 0x5 does not find an entry holding 0x1 alone.
    const GsBrushTypeTable::Entry* entry = m_types.entryWithFlags(flags);
    return entry ? entry->name : BcString(kInvalidFlags);
}
