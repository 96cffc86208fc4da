/*
 * Builds skinned models from a stream of calls, queues their sections for drawing and answers
 * questions about their vertices. The builder methods write to one shared RcModelBuild, so models
 * must be built one at a time: beginBuild, then beginSection, setBonePalette, the vertices and
 * triangles and endSection as often as needed, then endBuild. endBuild uploads the vertices, gives
 * the sections their buffers and bone tables and empties the shared lists. A registry of live
 * models lets the static methods drop and recreate the index buffers around a device reset.
 */
#include "render/RcSkinnedModel.h"

#include "models/GsBone.h"
#include "models/GsSkeleton.h"
#include "render/RcIndexBuffer.h"
#include "render/RcModelBuild.h"
#include "render/RcRenderer.h"
#include "render/RcShader.h"
#include "render/RcShaderLayer.h"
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

// Holds plain pointers, without ownership. Each model's m_registryIndex is its place in this list.
std::vector<RcSkinnedModel*>& registeredModels()
{
    static std::vector<RcSkinnedModel*> models;
    return models;
}

} // namespace

RcSkinnedModel::RcSkinnedModel() : m_sections(new RcModelSectionList)
{
    // Taken before the push, so it is the place this model is about to get.
    m_registryIndex = registeredModels().size();
    registeredModels().push_back(this);
}

RcSkinnedModel::~RcSkinnedModel()
{
    // The section list owns the index buffer and the elements; the pointers in the sections are
    // copies and are not deleted.
    delete m_sections->indexBuffer;
    delete[] m_sections->elements;
    // The renderer or its buffer may already be gone at this point, and then there is nothing to
    // give the range back to.
    if (m_sections->range && RcRenderer::hasInstance() &&
        RcRenderer::instance()->skinnedVertexBuffer())
        RcRenderer::instance()->skinnedVertexBuffer()->free(m_sections->range);
    delete m_sections;
    auto& models = registeredModels();
    // Removal without a search: the last model moves into the freed place and learns its new
    // index. When this model is itself the last, it is assigned to itself and then popped.
    models[m_registryIndex] = models.back();
    models[m_registryIndex]->m_registryIndex = m_registryIndex;
    models.pop_back();
}

// ---- Builder

void RcSkinnedModel::beginBuild()
{
    build().clear();
}

// Opens a part, which is one shader with a section for each bone palette set after it. shaderIndex
// later selects the part's context in submit.
void RcSkinnedModel::beginSection(RcShader* shader, uint32_t shaderIndex)
{
    RcSkinnedModelPart part;
    part.shader = shader;
    part.shaderIndex = shaderIndex;
    m_sections->parts.push_back(std::move(part));
}

void RcSkinnedModel::setBonePalette(const uint8_t palette[RcSkinnedModelSection::kPaletteSize])
{
    // A palette without a part gets one with no shader, which submit draws only with an override.
    if (m_sections->parts.empty())
        beginSection(nullptr, 0);
    RcSkinnedModelSection section;
    section.boneCount = 0;
    uint8_t last = RcSkinnedModelSection::kUnusedSlot;
    for (uint32_t i = 0; i < RcSkinnedModelSection::kPaletteSize; ++i)
    {
        section.bones[i] = palette[i];
        if (palette[i] != RcSkinnedModelSection::kUnusedSlot)
        {
            ++section.boneCount;
            last = palette[i];
        }
    }
    // Names the bone when the palette uses just one slot: bone 7 alone gives 7, while bones 7 and
    // 9 give kUnusedSlot.
    section.singleBone = section.boneCount == 1 ? last : RcSkinnedModelSection::kUnusedSlot;
    // The section starts at the counts reached so far. They are stored in 16 bits, so a build has
    // to stay within that range.
    section.firstVertex = static_cast<uint16_t>(build().vertexCount());
    section.firstTriangle = static_cast<uint16_t>(build().triangleCount());
    m_sections->parts.back().sections.push_back(section);
}

// The indices are palette slots of the current section, not skeleton bones; endBuild translates
// them.
void RcSkinnedModel::setBlend(const float weights[4], const uint8_t indices[4])
{
    RcVertex& v = build().current();
    std::copy(weights, weights + 4, v.weights);
    std::copy(indices, indices + 4, v.boneIndices);
}

void RcSkinnedModel::setNormal(float x, float y, float z)
{
    build().current().normal = {x, y, z};
}

void RcSkinnedModel::setColour(uint32_t colour)
{
    build().current().colour = colour;
}

void RcSkinnedModel::setTexCoord(float u, float v)
{
    build().current().texCoord0 = {u, v};
}

void RcSkinnedModel::addVertex(float x, float y, float z)
{
    build().addVertex(x, y, z);
}

// The corners count from the section's first vertex, not from the start of the model.
void RcSkinnedModel::addTriangle(uint16_t a, uint16_t b, uint16_t c)
{
    build().addTriangle(a, b, c);
}

// Closes the latest section with inclusive ends: after 24 vertices in the build, lastVertex is 23.
// It must follow the section's last vertex and triangle.
void RcSkinnedModel::endSection()
{
    if (m_sections->parts.empty() || m_sections->parts.back().sections.empty())
        return;
    RcSkinnedModelSection& section = m_sections->parts.back().sections.back();
    section.lastVertex = static_cast<uint16_t>(build().vertexCount() - 1);
    section.lastTriangle = static_cast<uint16_t>(build().triangleCount() - 1);
}

void RcSkinnedModel::endBuild()
{
    RcModelBuild& lists = build();
    RcModelSectionList& list = *m_sections;
    const uint32_t n = lists.vertexCount();
    const uint32_t t = lists.triangleCount();
    list.triangleCount = t;
    list.vertexCount = n;
    // Four entries per vertex, with 255 meaning no bone.
    m_vertexBones.assign(static_cast<size_t>(n) * 4, 255);
    list.range = lists.uploadVertices(RcRenderer::instance()->skinnedVertexBuffer());
    list.elements = lists.copyElements();
    // The buffer is made from list.elements and list.triangleCount, so both must be set before
    // this call.
    restoreIndexBuffer();

    for (RcSkinnedModelPart& part : list.parts)
        for (RcSkinnedModelSection& section : part.sections)
        {
            section.indexBuffer = list.indexBuffer;
            section.elements = list.elements;
            section.range = list.range;
            // Points into m_vertexBones, which already has its final size; the loop at the end
            // fills in the values without moving them.
            section.sectionBones = section.firstVertex < n
                                       ? m_vertexBones.data() + section.firstVertex * 4u
                                       : nullptr;
            BcVector3 minimum = {1e8f, 1e8f, 1e8f};
            BcVector3 maximum = {-1e8f, -1e8f, -1e8f};
            // The test against n also covers a build without vertices, where lastVertex has
            // wrapped to 65535.
            for (uint32_t v = section.firstVertex; v <= section.lastVertex && v < n; ++v)
            {
                const BcVector3& p = lists.vertices()[v].position;
                minimum = {std::min(minimum.x, p.x), std::min(minimum.y, p.y),
                           std::min(minimum.z, p.z)};
                maximum = {std::max(maximum.x, p.x), std::max(maximum.y, p.y),
                           std::max(maximum.z, p.z)};
            }
            // This is the middle of the bounding box, not the average vertex. With no vertices the
            // two starting limits cancel to 0.
            section.centre = (minimum + maximum) * 0.5f;
            for (uint32_t e = section.firstTriangle; e <= section.lastTriangle && e < t; ++e)
            {
                // This copy is renumbered for the whole model: with firstVertex 100, corners 0, 1,
                // 2 become 100, 101, 102. m_elementShaders gets one shader per element, at the
                // same index.
                RcElement element = lists.elements()[e];
                for (uint16_t& index : element.index)
                    index = static_cast<uint16_t>(index + section.firstVertex);
                m_fullElements.push_back(element);
                m_elementShaders.push_back(part.shader);
            }
        }
    // Only now are the section records in place for good.
    list.vertexSections.assign(n, nullptr);
    for (RcSkinnedModelPart& part : list.parts)
        for (RcSkinnedModelSection& section : part.sections)
            for (uint32_t v = section.firstVertex; v <= section.lastVertex && v < n; ++v)
                list.vertexSections[v] = &section;

    for (RcSkinnedModelPart& part : list.parts)
        if (part.shader)
            for (uint32_t l = 0; l < part.shader->layerCount(); ++l)
            {
                // Multiply 1 and add 0 leave a colour unchanged; RcShaderLayer::update sets both
                // anew when it runs.
                part.shader->layerAt(l)->colourMultiply = {1.0f, 1.0f, 1.0f, 1.0f};
                part.shader->layerAt(l)->colourAdd = {0.0f, 0.0f, 0.0f, 0.0f};
            }

    for (uint32_t v = 0; v < n; ++v)
    {
        const RcSkinnedModelSection* section = list.vertexSections[v];
        for (uint32_t s = 0; s < 4; ++s)
        {
            // With a palette starting 5, 9, 12, blend index 2 becomes bone 12.
            const uint8_t b = lists.vertices()[v].boneIndices[s];
            // A blend index past the palette names no bone.
            m_vertexBones[v * 4 + s] = b < RcSkinnedModelSection::kPaletteSize && section
                                           ? section->bones[b]
                                           : 255;
        }
    }
    lists.clear();
}

// ---- Drawing

void RcSkinnedModel::submit(RcShader* shaderOverride, const GsInstanceShaderList* contexts)
{
    for (RcSkinnedModelPart& part : m_sections->parts)
    {
        // An override replaces the shader of every part, including parts that have none, but the
        // context still follows the part's own shaderIndex.
        RcShader* shader = shaderOverride ? shaderOverride : part.shader;
        if (!shader)
            continue;
        RcLayerContext* context = contexts ? contexts->entry(part.shaderIndex) : nullptr;
        for (RcSkinnedModelSection& section : part.sections)
            shader->queueDraw(&section, context);
    }
}

// ---- Queries

RcShader* RcSkinnedModel::sectionShader(uint32_t part) const
{
    return part < m_sections->parts.size() ? m_sections->parts[part].shader : nullptr;
}

void RcSkinnedModel::setSectionShader(uint32_t part, RcShader* shader)
{
    if (part < m_sections->parts.size())
        m_sections->parts[part].shader = shader;
}

void RcSkinnedModel::replaceShaderByName(RcShader* shader)
{
    if (!shader)
        return;
    for (RcSkinnedModelPart& part : m_sections->parts)
        if (part.shader && part.shader->name() == shader->name())
        {
            // Stops at the first match; a later part with the same shader name keeps its shader.
            part.shader = shader;
            return;
        }
}

uint32_t RcSkinnedModel::vertexCount() const
{
    return m_sections->vertexCount;
}

// Gives the vertex as stored, before any bone moves it, or null without a buffer or range or for
// an index past the end.
const RcVertex* RcSkinnedModel::systemVertex(uint32_t vertex) const
{
    RcVertexBuffer* buffer = RcRenderer::instance()->skinnedVertexBuffer();
    if (!buffer || !m_sections->range || vertex >= m_sections->vertexCount)
        return nullptr;
    return buffer->vertexAt(m_sections->range, vertex);
}

BcVector3& RcSkinnedModel::vertexPosition(BcVector3& out, uint32_t vertex,
                                          const GsSkeleton& skeleton) const
{
    const RcVertex* v = systemVertex(vertex);
    if (!v)
        return out = {0.0f, 0.0f, 0.0f};
    out = v->position;
    // Only the bone in blend slot 0 is used and the weights are not read, so a vertex shared by
    // several bones gets an approximate position. Without a valid bone the stored position is
    // returned.
    const uint8_t bone = m_vertexBones[vertex * 4];
    if (bone != 255 && bone < skeleton.boneCount())
        out.transform(skeleton.bone(bone).skinMatrix());
    return out;
}

BcVector3& RcSkinnedModel::vertexNormal(BcVector3& out, uint32_t vertex,
                                        const GsSkeleton& skeleton) const
{
    const RcVertex* v = systemVertex(vertex);
    if (!v)
        return out = {0.0f, 0.0f, 0.0f};
    out = v->normal;
    const uint8_t bone = m_vertexBones[vertex * 4];
    // Rotated rather than transformed, because a direction must not pick up the bone's
    // translation.
    if (bone != 255 && bone < skeleton.boneCount())
        out.rotateBy(skeleton.bone(bone).skinMatrix());
    return out;
}

uint8_t RcSkinnedModel::vertexBone(uint32_t vertex, uint32_t slot) const
{
    const size_t at = static_cast<size_t>(vertex) * 4 + slot;
    // Vertex 3, slot 2 is entry 14. The slot test keeps a slot of 4 from reading the next vertex's
    // first bone.
    return slot < 4 && at < m_vertexBones.size() ? m_vertexBones[at] : 255;
}

// ---- Device reset

void RcSkinnedModel::releaseIndexBuffer()
{
    delete m_sections->indexBuffer;
    m_sections->indexBuffer = nullptr;
    // The sections hold copies of the pointer, which must not outlive the buffer. The elements
    // stay in memory for restoreIndexBuffer.
    for (RcSkinnedModelPart& part : m_sections->parts)
        for (RcSkinnedModelSection& section : part.sections)
            section.indexBuffer = nullptr;
}

void RcSkinnedModel::restoreIndexBuffer()
{
    // Deleting first lets this run whether or not the buffer was released; endBuild also uses it
    // to make the first one.
    delete m_sections->indexBuffer;
    m_sections->indexBuffer =
        RcIndexBuffer::ofTriangles(m_sections->elements, m_sections->triangleCount);
    for (RcSkinnedModelPart& part : m_sections->parts)
        for (RcSkinnedModelSection& section : part.sections)
            section.indexBuffer = m_sections->indexBuffer;
}

void RcSkinnedModel::releaseAllIndexBuffers()
{
    for (RcSkinnedModel* model : registeredModels())
        model->releaseIndexBuffer();
}

void RcSkinnedModel::restoreAllIndexBuffers()
{
    for (RcSkinnedModel* model : registeredModels())
        model->restoreIndexBuffer();
}
