/*
 * Collects a model's vertices and triangles, then copies them out to a vertex buffer range and a
 * plain array. A build has to start with clear, since the shared lists keep the last model's
 * contents.
 */
#include "render/RcModelBuild.h"

#include "render/RcVertexBuffer.h"
#include "render/RcVertexRange.h"

#include <algorithm>

RcModelBuild& RcModelBuild::shared()
{
    static RcModelBuild build;
    return build;
}

void RcModelBuild::clear()
{
    m_vertices.clear();
    m_elements.clear();
}

void RcModelBuild::addVertex(float x, float y, float z)
{
    m_current.position = {x, y, z};
    // m_current keeps its attributes afterwards, so the next vertex carries the same ones unless
    // they are set anew.
    m_vertices.push_back(m_current);
}

void RcModelBuild::addTriangle(uint16_t a, uint16_t b, uint16_t c)
{
    RcElement element;
    element.index[0] = a;
    element.index[1] = b;
    element.index[2] = c;
    m_elements.push_back(element);
}

RcVertexRange* RcModelBuild::uploadVertices(RcVertexBuffer* buffer) const
{
    RcVertexRange* range = buffer && !m_vertices.empty() ? buffer->allocate(vertexCount()) : nullptr;
    if (range)
    {
        std::copy(m_vertices.begin(), m_vertices.end(), buffer->rangeVertices(range));
        buffer->upload(range);
    }
    return range;
}

RcElement* RcModelBuild::copyElements() const
{
    // Freed with delete[]. The array does not tell its length, so the caller must keep
    // triangleCount to know an empty list from one triangle.
    RcElement* elements = new RcElement[m_elements.empty() ? 1 : m_elements.size()];
    std::copy(m_elements.begin(), m_elements.end(), elements);
    return elements;
}
