#pragma once

#include "render/RcElement.h"
#include "render/RcVertex.h"

#include <cstdint>
#include <vector>

class RcVertexBuffer;
struct RcVertexRange;

// The lists a model's builder calls fill: vertices carrying the attributes set so far, and
// section-relative triangles. Models are built one at a time on the loading thread, so one
// shared instance serves every build, skinned or static.
class RcModelBuild
{
public:
    static RcModelBuild& shared();

    void clear();
    // The vertex being described; addVertex copies it with its position.
    RcVertex& current() { return m_current; }
    void addVertex(float x, float y, float z);
    void addTriangle(uint16_t a, uint16_t b, uint16_t c);

    uint32_t vertexCount() const { return static_cast<uint32_t>(m_vertices.size()); }
    uint32_t triangleCount() const { return static_cast<uint32_t>(m_elements.size()); }
    const std::vector<RcVertex>& vertices() const { return m_vertices; }
    const std::vector<RcElement>& elements() const { return m_elements; }

    // Copies the vertices into a new range of `buffer` and uploads it; null without a buffer,
    // without vertices or when the buffer is full.
    RcVertexRange* uploadVertices(RcVertexBuffer* buffer) const;
    // A new array of the triangles (one empty entry when there are none); the caller owns it.
    RcElement* copyElements() const;

private:
    std::vector<RcVertex> m_vertices;
    std::vector<RcElement> m_elements;
    RcVertex m_current{};
};
