#pragma once

#include "sys/gpu/GpuResource.h"

#include <vector>

namespace sys
{

// Where each vertex element sits in a vertex (byte offsets, -1 when absent). Positions,
// weights, normals and texture coordinates are floats; colour and indices are 4 bytes.
struct VertexLayout
{
    int position = -1;
    int weights = -1;
    int weightCount = 0;
    int normal = -1;
    int colour = -1;
    int indices = -1;
    int texCoord[2] = {-1, -1};
    uint32_t size = 0; // bytes the layout covers

    // The layout of a flexible vertex format; false for bits the device does not read.
    static bool fromFvf(uint32_t fvf, VertexLayout* layout);
};

// A vertex declaration: the element list (stream 0 only) turned into a layout.
class GpuVertexDeclaration : public GpuResource
{
public:
    // elements end with kDeclEnd. Returns null for elements of other streams, unknown types
    // or usages, or a list without end within 64 elements.
    static GpuVertexDeclaration* create(const VertexElement* elements);

    const VertexLayout& layout() const { return m_layout; }
    const std::vector<VertexElement>& elements() const { return m_elements; }

private:
    GpuVertexDeclaration() : GpuResource(Pool::managed, nullptr) {}
    ~GpuVertexDeclaration() override = default;

    std::vector<VertexElement> m_elements;
    VertexLayout m_layout;
};

} // namespace sys
