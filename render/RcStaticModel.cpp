#include "render/RcStaticModel.h"

#include "render/RcDevice.h"
#include "render/RcIndexBuffer.h"
#include "render/RcRenderer.h"
#include "render/RcShader.h"
#include "render/RcVertex.h"
#include "render/RcVertexBuffer.h"
#include "render/RcVertexRange.h"
#include "scene/GsInstanceShaderList.h"

#include <algorithm>
#include <cstring>

namespace
{

// The builder's lists and current vertex, shared by every build (one model at a time).
struct StaticBuild
{
    std::vector<RcVertex> vertices;
    std::vector<RcElement> elements;
    RcVertex current{};
};

StaticBuild& build()
{
    static StaticBuild lists;
    return lists;
}

std::vector<RcStaticModel*>& registeredModels()
{
    static std::vector<RcStaticModel*> models;
    return models;
}

} // namespace

RcStaticModel::RcStaticModel() : m_sections(new RcStaticSectionList)
{
    registeredModels().push_back(this);
}

RcStaticModel::~RcStaticModel()
{
    delete m_sections->indexBuffer;
    if (m_sections->range && RcRenderer::hasInstance() &&
        RcRenderer::instance()->staticVertexBuffer())
        RcRenderer::instance()->staticVertexBuffer()->free(m_sections->range);
    delete[] m_sections->elements;
    delete m_sections;
    auto& models = registeredModels();
    models.erase(std::remove(models.begin(), models.end(), this), models.end());
}

void RcStaticModel::beginBuild()
{
    build().vertices.clear();
    build().elements.clear();
}

void RcStaticModel::beginSection(RcShader* shader)
{
    RcStaticModelPart part;
    part.shader = shader;
    part.section.firstVertex = static_cast<uint16_t>(build().vertices.size());
    part.section.firstTriangle = static_cast<uint16_t>(build().elements.size());
    part.section.bounds.setEmptyFloatMax();
    m_sections->parts.push_back(part);
}

void RcStaticModel::setNormal(float x, float y, float z)
{
    build().current.normal = {x, y, z};
}

void RcStaticModel::setColour(uint32_t colour)
{
    build().current.colour = colour;
}

void RcStaticModel::setTexCoord(float u, float v)
{
    build().current.texCoord0 = {u, v};
}

void RcStaticModel::setTexCoord2(float u, float v)
{
    build().current.texCoord1 = {u, v};
}

void RcStaticModel::addVertex(float x, float y, float z)
{
    build().current.position = {x, y, z};
    build().vertices.push_back(build().current);
}

void RcStaticModel::addTriangle(uint16_t a, uint16_t b, uint16_t c)
{
    RcElement element;
    element.index[0] = a;
    element.index[1] = b;
    element.index[2] = c;
    build().elements.push_back(element);
}

void RcStaticModel::endSection()
{
    if (m_sections->parts.empty())
        return;
    RcStaticModelSection& section = m_sections->parts.back().section;
    section.lastVertex = static_cast<uint16_t>(build().vertices.size() - 1);
    section.lastTriangle = static_cast<uint16_t>(build().elements.size() - 1);
}

void RcStaticModel::endBuild()
{
    StaticBuild& lists = build();
    RcStaticSectionList& list = *m_sections;
    const uint32_t n = static_cast<uint32_t>(lists.vertices.size());
    const uint32_t t = static_cast<uint32_t>(lists.elements.size());
    list.vertexCount = n;
    list.triangleCount = t;

    RcVertexBuffer* buffer = RcRenderer::instance()->staticVertexBuffer();
    list.range = buffer && n > 0 ? buffer->allocate(n) : nullptr;
    if (list.range)
    {
        std::copy(lists.vertices.begin(), lists.vertices.end(), buffer->rangeVertices(list.range));
        buffer->upload(list.range);
    }
    list.elements = new RcElement[t > 0 ? t : 1];
    std::copy(lists.elements.begin(), lists.elements.end(), list.elements);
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
            section.bounds.addPoint(lists.vertices[v].position);
        for (uint32_t e = section.firstTriangle;
             e <= section.lastTriangle && e < t &&
             static_cast<uint16_t>(section.lastTriangle + 1u) != section.firstTriangle;
             ++e)
        {
            RcElement element = lists.elements[e];
            for (uint16_t& index : element.index)
                index = static_cast<uint16_t>(index + section.firstVertex);
            m_fullElements.push_back(element);
            m_elementShaders.push_back(part.shader);
        }
    }
    lists.vertices.clear();
    lists.elements.clear();
}

void RcStaticModel::submit(RcShader* shaderOverride, const GsInstanceShaderList* contexts)
{
    for (uint32_t i = 0; i < m_sections->parts.size(); ++i)
    {
        RcStaticModelPart& part = m_sections->parts[i];
        RcShader* shader = shaderOverride ? shaderOverride : part.shader;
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
    for (RcStaticModelPart& part : m_sections->parts)
        part.section.indexBuffer = nullptr;
}

void RcStaticModel::restoreIndexBuffer()
{
    delete m_sections->indexBuffer;
    m_sections->indexBuffer = nullptr;
    const uint32_t t = m_sections->triangleCount;
    if (t > 0 && m_sections->elements)
    {
        m_sections->indexBuffer = new RcIndexBuffer(RcDevice::instance()->device(), t * 3);
        uint16_t* indices = m_sections->indexBuffer->lock(0, t * 3);
        if (indices)
        {
            std::memcpy(indices, m_sections->elements, sizeof(RcElement) * t);
            m_sections->indexBuffer->unlock();
        }
    }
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
