/*
 * Collects a model's vertices and triangles in the shared build lists, moves them to the device
 * and queues the resulting sections for drawing. Calls run from beginBuild through one
 * beginSection and endSection pair per shader to endBuild, which uploads the lists, computes the
 * boxes and empties the lists again. Live models also stand in a registry, through which the
 * static release and restore calls reach their index buffers around a device reset.
 */
#include "render/RcStaticModel.h"

#include "render/RcIndexBuffer.h"
#include "render/RcModelBuild.h"
#include "render/RcRenderer.h"
#include "render/RcShader.h"
#include "render/RcVertex.h"
#include "render/RcVertexBuffer.h"
#include "render/RcVertexRange.h"
#include "scene/GsInstanceShaderList.h"

#include <algorithm>

namespace
{

RcModelBuild& build()
{
    return RcModelBuild::shared();
}

// A function-local static exists from its first use, so a model constructed early still finds the
// list.
std::vector<RcStaticModel*>& registeredModels()
{
    static std::vector<RcStaticModel*> models;
    return models;
}

} // namespace

RcStaticModel::RcStaticModel() : m_sections(new RcStaticSectionList)
{
    m_registryIndex = registeredModels().size();
    registeredModels().push_back(this);
}

RcStaticModel::~RcStaticModel()
{
    delete m_sections->indexBuffer;
    // At shutdown the renderer or its buffer may already be gone, and then there is nowhere to
    // return the range to.
    if (m_sections->range && RcRenderer::hasInstance() &&
        RcRenderer::instance()->staticVertexBuffer())
        RcRenderer::instance()->staticVertexBuffer()->free(m_sections->range);
    delete[] m_sections->elements;
    delete m_sections;
    auto& models = registeredModels();
    // Order matters: the last model takes this place and learns its new index before the list
    // shrinks. With five models, removing index 1 moves model 4 there; removing the last one just
    // assigns it to itself.
    models[m_registryIndex] = models.back();
    models[m_registryIndex]->m_registryIndex = m_registryIndex;
    models.pop_back();
}

void RcStaticModel::beginBuild()
{
    build().clear();
}

void RcStaticModel::beginSection(RcShader* shader)
{
    RcStaticModelPart part;
    part.shader = shader;
    // The running totals of the shared lists are the new section's start: after 100 vertices in
    // earlier sections it begins at vertex 100.
    part.section.firstVertex = static_cast<uint16_t>(build().vertexCount());
    part.section.firstTriangle = static_cast<uint16_t>(build().triangleCount());
    part.section.bounds.setEmptyFloatMax();
    m_sections->parts.push_back(part);
}

void RcStaticModel::setNormal(float x, float y, float z)
{
    // Attributes are written to the shared current vertex, while addVertex passes only a position,
    // so they are set before it.
    build().current().normal = {x, y, z};
}

void RcStaticModel::setColour(uint32_t colour)
{
    build().current().colour = colour;
}

void RcStaticModel::setTexCoord(float u, float v)
{
    build().current().texCoord0 = {u, v};
}

void RcStaticModel::setTexCoord2(float u, float v)
{
    build().current().texCoord1 = {u, v};
}

void RcStaticModel::addVertex(float x, float y, float z)
{
    build().addVertex(x, y, z);
}

void RcStaticModel::addTriangle(uint16_t a, uint16_t b, uint16_t c)
{
    build().addTriangle(a, b, c);
}

void RcStaticModel::endSection()
{
    // Closes only the last part, so each part must be ended before the next one begins.
    if (m_sections->parts.empty())
        return;
    RcStaticModelSection& section = m_sections->parts.back().section;
    // The ends are inclusive: a section starting at vertex 100 with 24 vertices sees a total of
    // 124 and stores 123. With no vertices it stores 99, or 65535 if it started at 0.
    section.lastVertex = static_cast<uint16_t>(build().vertexCount() - 1);
    section.lastTriangle = static_cast<uint16_t>(build().triangleCount() - 1);
}

void RcStaticModel::endBuild()
{
    RcModelBuild& lists = build();
    RcStaticSectionList& list = *m_sections;
    const uint32_t n = lists.vertexCount();
    const uint32_t t = lists.triangleCount();
    list.vertexCount = n;
    list.triangleCount = t;
    list.range = lists.uploadVertices(RcRenderer::instance()->staticVertexBuffer());
    list.elements = lists.copyElements();
    // Needs the elements and the triangle count set above, since the index buffer is built from
    // them and not from the build lists.
    restoreIndexBuffer();

    for (RcStaticModelPart& part : list.parts)
    {
        RcStaticModelSection& section = part.section;
        section.elements = list.elements;
        section.range = list.range;
        section.bounds.setEmptyFloatMax();
        // A section without vertices has lastVertex = firstVertex - 1 and stays empty.
        for (uint32_t v = section.firstVertex;
             v <= section.lastVertex && v < n &&
             static_cast<uint16_t>(section.lastVertex + 1u) != section.firstVertex;
             ++v)
            section.bounds.addPoint(lists.vertices()[v].position);
        // The cast in the condition catches an empty run that starts at 0: its last index is
        // 65535, and adding 1 wraps to 0, equal to the first. Without it the loop would take
        // triangles of other sections.
        for (uint32_t e = section.firstTriangle;
             e <= section.lastTriangle && e < t &&
             static_cast<uint16_t>(section.lastTriangle + 1u) != section.firstTriangle;
             ++e)
        {
            // Works on a copy, so the stored elements stay section-relative for the index buffer.
            // With firstVertex 100 the corners 0, 1, 2 become 100, 101, 102 here.
            RcElement element = lists.elements()[e];
            for (uint16_t& index : element.index)
                index = static_cast<uint16_t>(index + section.firstVertex);
            m_fullElements.push_back(element);
            // Pushed together with the element, so both lists share one index per triangle.
            m_elementShaders.push_back(part.shader);
        }
    }
    // Must come last, because the loops above still read vertices and elements from the lists.
    lists.clear();
}

void RcStaticModel::submit(RcShader* shaderOverride, const GsInstanceShaderList* contexts)
{
    for (uint32_t i = 0; i < m_sections->parts.size(); ++i)
    {
        RcStaticModelPart& part = m_sections->parts[i];
        RcShader* shader = shaderOverride ? shaderOverride : part.shader;
        // A part without a shader is skipped but still counts in i, so later parts keep their own
        // context.
        if (shader)
            shader->queueDraw(&part.section, contexts ? contexts->entry(i) : nullptr);
    }
}

uint32_t RcStaticModel::vertexCount() const
{
    return m_sections->vertexCount;
}

const BcVector3* RcStaticModel::vertexPosition(uint32_t vertex) const
{
    RcVertexBuffer* buffer = RcRenderer::instance()->staticVertexBuffer();
    // The range is null until endBuild has uploaded the vertices. The returned pointer leads into
    // that range, which the destructor gives back, so it must not outlive the model.
    if (!buffer || !m_sections->range || vertex >= m_sections->vertexCount)
        return nullptr;
    return &buffer->vertexAt(m_sections->range, vertex)->position;
}

const BcVector2* RcStaticModel::vertexTexCoord(uint32_t vertex) const
{
    RcVertexBuffer* buffer = RcRenderer::instance()->staticVertexBuffer();
    if (!buffer || !m_sections->range || vertex >= m_sections->vertexCount)
        return nullptr;
    return &buffer->vertexAt(m_sections->range, vertex)->texCoord0;
}

void RcStaticModel::releaseIndexBuffer()
{
    delete m_sections->indexBuffer;
    m_sections->indexBuffer = nullptr;
    // Each section carries its own copy of the pointer, which would otherwise dangle after the
    // delete.
    for (RcStaticModelPart& part : m_sections->parts)
        part.section.indexBuffer = nullptr;
}

void RcStaticModel::restoreIndexBuffer()
{
    // Deleting first lets this run with or without an earlier release; on the first build the
    // pointer is null and the delete does nothing.
    delete m_sections->indexBuffer;
    m_sections->indexBuffer =
        RcIndexBuffer::ofTriangles(m_sections->elements, m_sections->triangleCount);
    for (RcStaticModelPart& part : m_sections->parts)
        part.section.indexBuffer = m_sections->indexBuffer;
}

void RcStaticModel::releaseAllIndexBuffers()
{
    for (RcStaticModel* model : registeredModels())
        model->releaseIndexBuffer();
}

void RcStaticModel::restoreAllIndexBuffers()
{
    for (RcStaticModel* model : registeredModels())
        model->restoreIndexBuffer();
}
