/*
 * Turns two descriptions of a vertex, format bits and an element list, into the same VertexLayout
 * of byte offsets. Format bits imply a fixed order, so offsets are summed as each bit is met; list
 * elements carry their own offsets, which are checked by type and recorded. Both fill a local
 * layout, so a rejected input yields no partial result.
 */
#include "sys/gpu/GpuVertexDeclaration.h"

#include <algorithm>

namespace sys
{

bool VertexLayout::fromFvf(uint32_t fvf, VertexLayout* layout)
{
    constexpr uint32_t kPositionMask = 0x00E;
    constexpr uint32_t kTexCountMask = 0xF00;
    const uint32_t known = kPositionMask | kFvfNormal | kFvfDiffuse | kFvfSpecular | kTexCountMask;
    if ((fvf & ~known) != 0)
        return false;
    VertexLayout l;
    int offset = 0;
    const uint32_t position = fvf & kPositionMask;
    if (position == kFvfXyz || (position >= 0x006 && position <= 0x00E))
    {
        l.position = 0;
        offset = 12;
        if (position != kFvfXyz)
        {
            l.weights = 12;
            // Position codes rise by 2 per weight: 0x00C gives (12 - 4) / 2 = 4 weights, or 16
            // bytes, so the next element starts at 28. Code 0x004 matches neither test above and
            // is rejected.
            l.weightCount = static_cast<int>((position - 0x004) / 2);
            offset += 4 * l.weightCount;
        }
    }
    else if (position != 0)
    {
        return false;
    }
    if (fvf & kFvfNormal)
    {
        l.normal = offset;
        offset += 12;
    }
    if (fvf & kFvfDiffuse)
    {
        l.colour = offset;
        offset += 4;
    }
    // The layout has no field for specular, but its 4 bytes must be stepped over or the texture
    // coordinates would be read too early.
    if (fvf & kFvfSpecular)
        offset += 4;
    const uint32_t texCount = (fvf & kTexCountMask) >> 8;
    for (uint32_t i = 0; i < texCount; ++i)
    {
        // Sets past the second are not recorded yet still count towards the vertex size.
        if (i < 2)
            l.texCoord[i] = offset;
        offset += 8;
    }
    l.size = static_cast<uint32_t>(offset);
    *layout = l;
    return true;
}

static int typeSize(DeclType type)
{
    switch (type)
    {
    case DeclType::float1:
        return 4;
    case DeclType::float2:
        return 8;
    case DeclType::float3:
        return 12;
    case DeclType::float4:
        return 16;
    case DeclType::colour:
    case DeclType::ubyte4:
        return 4;
    default:
        return -1;
    }
}

// Stores the offset before judging the type, so after false the layout must be thrown away, as
// create does.
static bool placeElement(const VertexElement& e, VertexLayout* l)
{
    const int offset = e.offset;
    switch (e.usage)
    {
    case DeclUsage::position:
        l->position = offset;
        return e.type == DeclType::float3 || e.type == DeclType::float4;
    case DeclUsage::blendWeight:
        l->weights = offset;
        l->weightCount = typeSize(e.type) / 4;
        return e.type <= DeclType::float4;
    case DeclUsage::normal:
        l->normal = offset;
        return e.type == DeclType::float3;
    case DeclUsage::colour:
        if (e.usageIndex == 0)
            l->colour = offset;
        return e.type == DeclType::colour;
    case DeclUsage::blendIndices:
        l->indices = offset;
        return e.type == DeclType::colour || e.type == DeclType::ubyte4;
    case DeclUsage::texCoord:
        if (e.usageIndex < 2)
            l->texCoord[e.usageIndex] = offset;
        return e.type == DeclType::float2;
    }
    return false;
}

GpuVertexDeclaration* GpuVertexDeclaration::create(const VertexElement* elements)
{
    if (!elements)
        return nullptr;
    VertexLayout layout;
    std::vector<VertexElement> list;
    for (int i = 0;; ++i)
    {
        // The end marker must sit at index 63 or lower; entry 64 is not read.
        if (i >= 64)
            return nullptr;
        const VertexElement& e = elements[i];
        if (e.stream == 0xFF)
            break;
        const int size = typeSize(e.type);
        if (e.stream != 0 || size < 0 || !placeElement(e, &layout))
            return nullptr;
        // Elements may come in any order, so the size is the furthest end: a float2 at 16 makes it
        // at least 24.
        layout.size = std::max(layout.size, static_cast<uint32_t>(e.offset + size));
        list.push_back(e);
    }
    list.push_back(kDeclEnd);
    GpuVertexDeclaration* declaration = new GpuVertexDeclaration();
    declaration->m_elements = std::move(list);
    declaration->m_layout = layout;
    return declaration;
}

} // namespace sys
