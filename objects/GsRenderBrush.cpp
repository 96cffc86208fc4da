#include "objects/GsRenderBrush.h"

#include "base/BcLog.h"
#include "base/BcRandom.h"
#include "base/BcStream.h"
#include "objects/Brush.h"
#include "render/RcLayerContext.h"
#include "render/RcShader.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"
#include "scene/GsInstanceShaderList.h"

#include <algorithm>
#include <cstring>

namespace
{
struct Section
{
    RcShader* shader = nullptr;
    uint16_t firstVertex = 0, lastVertex = 0, firstElement = 0, lastElement = 0;
};

struct Vertex
{
    float position[3];
    float normal[3];
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(Vertex) == 36, "a vertex record is 36 bytes");

uint16_t readU16(BcStream& stream)
{
    uint16_t value = 0;
    stream.serialise(&value, 2);
    return value;
}

// The section's shader from the level's group, else a default one for its image.
RcShader* sectionShader(const BcString& shaderName, const BcString& levelFolder,
                        RcShaderGroup* levelShaders)
{
    BcString path("level\\");
    path.append(levelFolder);
    path.append(shaderName);
    BcString drive, directory, name, extension;
    path.splitPath(drive, directory, name, extension);
    BcString fileName = name.lowerCased();
    fileName.replaceChar('\\', '/');
    BcString imagePath(directory);
    imagePath.append(name);
    imagePath = imagePath.lowerCased();
    imagePath.replaceChar('\\', '/');
    if (!levelShaders)
        return nullptr;
    if (RcShader* shader = levelShaders->findShader(fileName))
        return shader;
    return RcShaderManager::instance()->createDefaultShader(imagePath, levelShaders);
}
} // namespace

GsRenderBrush::GsRenderBrush(RcShaderGroup* levelShaders) : m_levelShaders(levelShaders) {}

GsRenderBrush::~GsRenderBrush()
{
    if (m_owner)
        m_owner->forgetRenderBrush(this);
}

bool GsRenderBrush::read(BcStream& stream, const BcString& levelFolder)
{
    if (!stream.isReading() || stream.failed())
        return false;
    uint8_t transform[64];
    stream.serialise(transform, sizeof(transform));

    const uint16_t shaderCount = readU16(stream);
    logMessage("numShaders = %d\n", shaderCount);
    std::vector<BcString> names(shaderCount);
    std::vector<Section> sections(shaderCount);
    for (uint16_t i = 0; i < shaderCount && !stream.failed(); ++i)
    {
        names[i].read(stream);
        logMessage("Shader: %s\n", names[i].c_str());
        sections[i].firstVertex = readU16(stream);
        sections[i].lastVertex = readU16(stream);
        sections[i].firstElement = readU16(stream);
        sections[i].lastElement = readU16(stream);
    }

    const uint16_t vertexCount = readU16(stream);
    logMessage("numVertexes = %d\n", vertexCount);
    std::vector<Vertex> vertices;
    if (!stream.failed() && stream.checkCount(vertexCount, sizeof(Vertex)))
    {
        vertices.resize(vertexCount);
        if (vertexCount)
            stream.serialise(vertices.data(), vertexCount * static_cast<uint32_t>(sizeof(Vertex)));
    }
    const uint16_t elementCount = readU16(stream);
    logMessage("numElements = %d\n", elementCount);
    std::vector<uint16_t> elements;
    if (!stream.failed() && stream.checkCount(elementCount, 6))
    {
        elements.resize(elementCount * 3u);
        if (elementCount)
            stream.serialise(elements.data(), elementCount * 6u);
    }
    if (stream.failed())
    {
        logError("Render brush: the geometry ends inside the brush");
        return false;
    }

    // Inclusive ranges; an empty range is last = first - 1. Indices are section-relative.
    for (const Section& section : sections)
    {
        const int32_t vertices0 = section.firstVertex, vertices1 = section.lastVertex;
        const int32_t elements0 = section.firstElement, elements1 = section.lastElement;
        const bool vertexRangeOk = vertices1 + 1 >= vertices0 && vertices1 < vertexCount;
        const bool elementRangeOk = elements1 + 1 >= elements0 && elements1 < elementCount;
        if (!vertexRangeOk || !elementRangeOk)
        {
            logError("Render brush: a section lies outside the brush's vertices or triangles");
            return false;
        }
        const int32_t sectionVertices = vertices1 - vertices0 + 1;
        for (int32_t e = elements0; e <= elements1; ++e)
            for (int32_t k = 0; k < 3; ++k)
                if (elements[static_cast<std::size_t>(e) * 3 + k] >= sectionVertices)
                {
                    logError("Render brush: a triangle names a vertex outside its section");
                    return false;
                }
    }

    m_ownShaders = new RcShaderGroup(BcString());
    for (uint16_t i = 0; i < shaderCount; ++i)
    {
        sections[i].shader = sectionShader(names[i], levelFolder, m_levelShaders.get());
        if (sections[i].shader)
            m_ownShaders->add(sections[i].shader);
    }

    std::vector<BcVector3> positions;
    positions.reserve(vertices.size());
    for (const Vertex& v : vertices)
        positions.push_back({v.position[0], v.position[1], v.position[2]});

    m_model.beginBuild();
    for (const Section& section : sections)
    {
        m_model.beginSection(section.shader);
        for (int32_t i = section.firstVertex; i <= section.lastVertex; ++i)
        {
            const Vertex& v = vertices[static_cast<std::size_t>(i)];
            m_model.setNormal(v.normal[0], v.normal[1], v.normal[2]);
            m_model.setColour(v.colour);
            m_model.setTexCoord(v.u, v.v);
            m_model.setTexCoord2(0.0f, 0.0f);
            m_model.addVertex(v.position[0], v.position[1], v.position[2]);
        }
        m_model.endVertices();
        for (int32_t e = section.firstElement; e <= section.lastElement; ++e)
        {
            const uint16_t* t = &elements[static_cast<std::size_t>(e) * 3];
            m_model.addTriangle(t[0], t[1], t[2]);
        }
        m_model.endTriangles();
        m_model.endSection();
    }
    m_model.endBuild();
    m_sectionCount = shaderCount;

    computeBounds(positions);
    createInstanceShaders();
    return true;
}

void GsRenderBrush::computeBounds(const std::vector<BcVector3>& positions)
{
    if (positions.empty())
    {
        m_radius = 0.0f;
        m_box = BcBox({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
        return;
    }
    m_box.setEmptyFloatMax();
    m_radius = 0.0f;
    for (const BcVector3& p : positions)
    {
        m_box.addPoint(p);
        m_radius = std::max(m_radius, p.length());
    }
}

void GsRenderBrush::createInstanceShaders()
{
    // The list owns its contexts.
    m_instanceShaders = std::make_unique<GsInstanceShaderList>();
    const uint32_t count = m_instanceShaders->addShaders(m_ownShaders.get());
    // One offset for every entry: the brush's animations stay in step with each other.
    const float offset = randomRange(0.0f, 64.0f);
    for (uint32_t i = 0; i < count; ++i)
        m_instanceShaders->setPhase(i, offset);
}

void GsRenderBrush::attach(Brush* brush, int32_t facing, int32_t flags, void* bitmapSlot,
                           int32_t value)
{
    facingMode = facing;
    renderFlags = flags;
    bitmap = bitmapSlot;
    drawValue = value;
    if (m_owner && m_owner != brush)
        m_owner->forgetRenderBrush(this);
    if (m_owner != brush && brush)
        brush->addRenderBrush(this);
    m_owner = brush;
}
