#pragma once

#include "base/BcVector3.h"
#include "render/RcElement.h"
#include "render/RcModel.h"
#include "render/RcSkinnedModelSection.h"
#include "render/RcVertex.h"

#include <cstdint>
#include <cstddef>
#include <vector>

class GsInstanceShaderList;
class GsSkeleton;
class RcIndexBuffer;
class RcShader;
struct RcVertexRange;

// One model part of a skinned model: its shader and its sections (one bone palette each).
struct RcSkinnedModelPart
{
    RcShader* shader = nullptr;
    std::vector<RcSkinnedModelSection> sections;
    uint32_t shaderIndex = 0; // in the mesh's shader list: picks the instance's layer context
};

// The parts, the per-vertex section and the device data of a skinned model.
struct RcModelSectionList
{
    std::vector<RcSkinnedModelPart> parts;
    std::vector<RcSkinnedModelSection*> vertexSections; // one per vertex
    RcIndexBuffer* indexBuffer = nullptr;               // owned; rebuilt after a device reset
    RcElement* elements = nullptr; // owned: the triangles as built, section-relative
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    RcVertexRange* range = nullptr; // in the renderer's skinned vertex buffer
};

// A boned mesh on the graphics device: skinned by up to twelve bones per section, drawn
// section by section from the renderer's shared skinned vertex buffer. The mesh loader builds
// it once through the builder calls (beginBuild ... endBuild, one model at a time: the build
// lists are shared); then it is submitted every frame and answers CPU-side vertex queries.
class RcSkinnedModel : public RcModel
{
    BC_DECLARE_CLASS(RcSkinnedModel, RcModel)

public:
    RcSkinnedModel();
    ~RcSkinnedModel() override;
    RcSkinnedModel(const RcSkinnedModel&) = delete;
    RcSkinnedModel& operator=(const RcSkinnedModel&) = delete;

    // ---- Builder, in the loader's order
    void beginBuild();
    // A new model part drawn with `shader`; `shaderIndex` is its place in the mesh's list.
    void beginSection(RcShader* shader, uint32_t shaderIndex);
    // A new section of the last part with this palette (0xFF for an empty slot).
    void setBonePalette(const uint8_t palette[RcSkinnedModelSection::kPaletteSize]);
    void setBlend(const float weights[4], const uint8_t indices[4]);
    void setNormal(float x, float y, float z);
    void setColour(uint32_t colour);
    void setTexCoord(float u, float v);
    void addVertex(float x, float y, float z);
    void endVertices() {}
    // Indices relative to the section's first vertex.
    void addTriangle(uint16_t a, uint16_t b, uint16_t c);
    void endTriangles() {}
    // Closes the last section of the last part.
    void endSection();
    void endBuildSection() {}
    // Moves the built geometry to the device and prepares the sections.
    void endBuild();

    // Queues every section on its shader (or `shaderOverride`), with the instance's context
    // of the part's shader index when `contexts` is given.
    virtual void submit(RcShader* shaderOverride, const GsInstanceShaderList* contexts);

    RcShader* sectionShader(uint32_t part) const;
    void setSectionShader(uint32_t part, RcShader* shader);
    // The first part whose shader has the given shader's name takes it.
    void replaceShaderByName(RcShader* shader);
    uint32_t vertexCount() const;
    // The vertex skinned by its first bone; the bind pose when it has no bone (or the
    // skeleton lacks it). Returns `out`.
    BcVector3& vertexPosition(BcVector3& out, uint32_t vertex, const GsSkeleton& skeleton) const;
    // The vertex normal rotated by the same bone (no translation).
    BcVector3& vertexNormal(BcVector3& out, uint32_t vertex, const GsSkeleton& skeleton) const;
    uint8_t vertexBone(uint32_t vertex, uint32_t slot) const;

    // The index buffer lives in the default pool: deleted before a device reset and rebuilt
    // from the kept triangles after it.
    void releaseIndexBuffer();
    void restoreIndexBuffer();
    static void releaseAllIndexBuffers();
    static void restoreAllIndexBuffers();

    const std::vector<RcElement>& fullElements() const { return m_fullElements; }
    const std::vector<RcShader*>& elementShaders() const { return m_elementShaders; }
    const RcModelSectionList& sections() const { return *m_sections; }

private:
    const RcVertex* systemVertex(uint32_t vertex) const;

    std::vector<RcElement> m_fullElements; // model-wide indices, in section order
    std::vector<RcShader*> m_elementShaders;
    std::vector<uint8_t> m_vertexBones; // 4 skeleton bones per vertex, 255 for none
    RcModelSectionList* m_sections;     // owned
    // Where the model stands in the list of live models (for the device-reset walks): a
    // model leaving swaps the last one into its place, so unloading many is linear.
    std::size_t m_registryIndex = 0;
};
