/*
 * Reads a brush's geometry from a stream into a model with one section per shader, and draws that
 * model for debugging. read loads the raw arrays, drops sections that do not fit, finds shaders
 * for the rest, builds the model and then derives bounds and instance contexts. The order of
 * m_ownShaders links sections to contexts, and setLayerValue uses the same index to change a
 * layer. attach ties the brush to its owner, and the destructor undoes that.
 */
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
#include "render/RcDrawEntry.h"
#include "render/RcLayerState.h"
#include "render/RcShaderLayer.h"
#include "world/GsGameSettings.h"
#include "world/GsMessage.h"

#include <algorithm>
#include <cstring>

namespace
{
struct Section
{
    RcShader* shader = nullptr;
    // Elements are triangles, so an element range counts groups of three indices.
    uint16_t firstVertex = 0, lastVertex = 0, firstElement = 0, lastElement = 0;
};

struct Vertex
{
    float position[3];
    float normal[3];
    uint32_t colour;
    float u, v;
};
// Vertices are read as raw bytes straight into this struct, so its layout is the stream's: 12 + 12
// + 4 + 8 bytes.
static_assert(sizeof(Vertex) == 36, "a vertex record is 36 bytes");

// Zero is also a valid count, so callers test stream.failed() to notice a short read.
uint16_t readU16(BcStream& stream)
{
    uint16_t value = 0;
    stream.serialise(&value, 2);
    return value;
}

// The section's shader: from the level's group by its file name, else a default shader of
// the image of that name, made in the level's group (or in `own` without one) and marked
// prelit. The shader is added to `own`, which keeps the sections' order.
RcShader* sectionShader(const BcString& shaderName, const BcString& levelFolder,
                        RcShaderGroup* levelShaders, RcShaderGroup* own)
{
    // No separator is put between folder and name, so one of them has to bring it. A directory
    // "level\Town\" with the name "Brick" gives the lookup name "brick" and the image path
    // "level/town/brick".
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
    RcShader* shader = levelShaders ? levelShaders->findShader(fileName) : nullptr;
    if (shader)
    {
        own->add(shader);
        return shader;
    }
    RcShaderGroup* home = levelShaders ? levelShaders : own;
    shader = RcShaderManager::instance()->createDefaultShader(imagePath, home);
    if (!shader)
        return nullptr;
    if (shader->layerCount() > 0)
        shader->layerAt(0)->prelit = 1;
    // With no level group the shader was already made in own, and adding it again would list it
    // twice.
    if (home != own)
        own->add(shader);
    return shader;
}
} // namespace

GsRenderBrush::GsRenderBrush(RcShaderGroup* levelShaders) : m_levelShaders(levelShaders) {}

GsRenderBrush::~GsRenderBrush()
{
    // The owner was given this pointer in attach and must drop it before the object goes away.
    if (m_owner)
        m_owner->forgetRenderBrush(this);
}

bool GsRenderBrush::read(BcStream& stream, const BcString& levelFolder)
{
    if (!stream.isReading() || stream.failed())
        return false;
    // These 64 bytes are read only to bring the stream to the section count.
    uint8_t transform[64];
    stream.serialise(transform, sizeof(transform));

    const uint16_t shaderCount = readU16(stream);
    logMessage("numShaders = %d\n", shaderCount);
    std::vector<BcString> names(shaderCount);
    std::vector<Section> sections(shaderCount);
    for (uint16_t i = 0; i < shaderCount; ++i)
    {
        names[i].read(stream);
        if (stream.failed())
        {
            logError("Render brush: the name of section %u runs past the end of the geometry\n",
                     static_cast<unsigned>(i));
            return false;
        }
        logMessage("Shader: %s\n", names[i].c_str());
        sections[i].firstVertex = readU16(stream);
        sections[i].lastVertex = readU16(stream);
        sections[i].firstElement = readU16(stream);
        sections[i].lastElement = readU16(stream);
    }

    const uint16_t vertexCount = readU16(stream);
    logMessage("numVertexes = %d\n", vertexCount);
    std::vector<Vertex> vertices;
    // The vector is sized only once checkCount accepts the count read from the stream.
    if (!stream.failed() && stream.checkCount(vertexCount, sizeof(Vertex)))
    {
        vertices.resize(vertexCount);
        if (vertexCount)
            stream.serialise(vertices.data(), vertexCount * static_cast<uint32_t>(sizeof(Vertex)));
    }
    const uint16_t elementCount = readU16(stream);
    logMessage("numElements = %d\n", elementCount);
    std::vector<uint16_t> elements;
    // Each triangle is three 16-bit indices: 10 triangles make 30 entries and 60 bytes.
    if (!stream.failed() && stream.checkCount(elementCount, 6))
    {
        elements.resize(elementCount * 3u);
        if (elementCount)
            stream.serialise(elements.data(), elementCount * 6u);
    }
    if (stream.failed())
    {
        logError("Render brush: the geometry ends inside the brush\n");
        return false;
    }

    // Inclusive ranges; an empty range is last = first - 1. Indices are section-relative.
    // A section that does not fit is dropped with its shader, so the model's sections and
    // the instance contexts stay in step.
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < sections.size(); ++i)
    {
        const Section& section = sections[i];
        const int32_t vertices0 = section.firstVertex, vertices1 = section.lastVertex;
        const int32_t elements0 = section.firstElement, elements1 = section.lastElement;
        // With 10 vertices the range 4 to 9 passes, while 4 to 10 fails. The range 4 to 3 passes
        // as empty, since 3 + 1 >= 4.
        const bool vertexRangeOk = vertices1 + 1 >= vertices0 && vertices1 < vertexCount;
        const bool elementRangeOk = elements1 + 1 >= elements0 && elements1 < elementCount;
        if (!vertexRangeOk || !elementRangeOk)
        {
            logError("Render brush: section %u (%s) lies outside the brush's %u vertices and "
                     "%u triangles; dropped\n",
                     static_cast<unsigned>(i), names[i].c_str(), static_cast<unsigned>(vertexCount),
                     static_cast<unsigned>(elementCount));
            continue;
        }
        const int32_t sectionVertices = vertices1 - vertices0 + 1;
        bool indicesOk = true;
        // A section with vertices 4 to 9 has 6 of them, so its indices may run from 0 to 5; a
        // single 6 drops the whole section.
        for (int32_t e = elements0; e <= elements1 && indicesOk; ++e)
            for (int32_t k = 0; k < 3; ++k)
                if (elements[static_cast<std::size_t>(e) * 3 + k] >= sectionVertices)
                    indicesOk = false;
        if (!indicesOk)
        {
            logError("Render brush: a triangle of section %u (%s) names a vertex outside the "
                     "section; dropped\n",
                     static_cast<unsigned>(i), names[i].c_str());
            continue;
        }
        kept.push_back(i);
    }

    m_ownShaders = new RcShaderGroup(BcString());
    for (std::size_t i : kept)
        sections[i].shader = sectionShader(names[i], levelFolder, m_levelShaders.get(),
                                           m_ownShaders.get());
    // Layers whose vertices carry their lighting draw them as they are.
    for (std::size_t i : kept)
        if (sections[i].shader)
            sections[i].shader->applyPrelit();

    std::vector<BcVector3> positions;
    positions.reserve(vertices.size());
    // Every vertex read counts towards the bounds, those of dropped sections included.
    for (const Vertex& v : vertices)
        positions.push_back({v.position[0], v.position[1], v.position[2]});

    // Within a section all vertices are added and closed before the first triangle.
    m_model.beginBuild();
    for (std::size_t i : kept)
    {
        const Section& section = sections[i];
        m_model.beginSection(section.shader);
        for (int32_t k = section.firstVertex; k <= section.lastVertex; ++k)
        {
            const Vertex& v = vertices[static_cast<std::size_t>(k)];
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
            // The indices go in as stored, without adding firstVertex, because each section
            // numbers its own vertices from 0.
            m_model.addTriangle(t[0], t[1], t[2]);
        }
        m_model.endTriangles();
        m_model.endSection();
    }
    m_model.endBuild();
    m_sectionCount = static_cast<uint32_t>(kept.size());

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
        // The radius is measured from the local origin, not the box centre: a single point at (3,
        // 4, 0) gives 5 although its box has no size.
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
    // The former owner lets go before the new one takes over. Passing the same brush again changes
    // only the settings above, and passing null detaches.
    if (m_owner && m_owner != brush)
        m_owner->forgetRenderBrush(this);
    if (m_owner != brush && brush)
        brush->addRenderBrush(this);
    // Written last, because the tests above compare brush with the former owner.
    m_owner = brush;
}

void GsRenderBrush::draw(const BcMatrix4&)
{
    // Only bit 0 counts: 1 and 3 draw, 2 does not.
    if (!(GsGameSettings::s_brushDebugDraw & 1))
        return;
    RcShaderManager* shaders = RcShaderManager::instance();
    // The current index is used only when there is an entry for it to name.
    RcDrawEntry* entry = shaders->drawEntryCount() > 0
                             ? &shaders->drawEntry(RcShaderManager::currentEntryIndex)
                             : nullptr;
    const RcColour ambient(colour.x, colour.y, colour.z, colour.w);
    // Consecutive brushes of one colour share the entry.
    if (!entry || !(entry->ambientColour == ambient))
        entry = shaders->newDrawEntry();
    entry->ambientColour = ambient;
    entry->userValue = drawValue;
    m_model.submit(nullptr, m_instanceShaders.get());
}

// Takes name, layer and value, or the name in two parts before them. "wall", "brick", 2, 0
// addresses layer 2 of "wallbrick" and hides it. Arguments after the fourth are not read.
void GsRenderBrush::setLayerValue(const GsMessage& message)
{
    const int32_t count = message.argumentCount();
    if (count < 3)
    {
        logError("rendershader: %d arguments, at least 3 wanted\n", count);
        return;
    }
    BcString name = message.argumentText(0).text();
    int32_t next = 1;
    if (count >= 4)
        name.append(message.argumentText(next++).text());
    RcShaderManager::normaliseShaderName(name);
    const int32_t layer = static_cast<int32_t>(message.argumentText(next).number());
    const float value = message.argumentText(next + 1).number();

    RcShader* shader = nullptr;
    RcLayerContext* context = nullptr;
    // Once read has made the contexts, the change stays with this brush; before that it goes to
    // the default context of the level's shader.
    if (m_instanceShaders)
    {
        RcShaderGroup* own = m_ownShaders.get();
        if (!own || own->shaderCount() == 0)
        {
            logError("rendershader %s: the brush has no shaders\n", name.c_str());
            return;
        }
        uint32_t index = 0;
        shader = own->findShader(name, &index);
        // An unknown name falls back to the first shader instead of failing.
        if (!shader)
        {
            index = 0;
            shader = own->shaderAt(0);
        }
        // Contexts were added from this same group, so the shader's index also finds its context.
        context = m_instanceShaders->entry(index);
    }
    else
    {
        shader = m_levelShaders ? m_levelShaders->findShader(name) : nullptr;
        if (shader)
            context = &shader->defaultLayerContext();
    }
    if (!shader || !context)
    {
        logError("rendershader %s: no such shader\n", name.c_str());
        return;
    }
    // Layers count from 1. Testing first keeps a layer of 0 from becoming a huge unsigned index.
    RcLayerState* state = layer >= 1 ? context->state(static_cast<uint32_t>(layer - 1)) : nullptr;
    if (!state)
    {
        logError("rendershader %s: layer %d outside 1..%u\n", name.c_str(), layer,
                 context->stateCount());
        return;
    }
    // The cast drops the fraction, so 0.5 is stored as 0.
    state->visible = static_cast<int32_t>(value);
}
