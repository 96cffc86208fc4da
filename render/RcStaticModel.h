#pragma once

#include "base/BcVector2.h"
#include "base/BcVector3.h"
#include "render/RcElement.h"
#include "render/RcModel.h"
#include "render/RcStaticModelSection.h"

#include <cstdint>
#include <cstddef>
#include <vector>

class GsInstanceShaderList;
class RcIndexBuffer;
class RcShader;
struct RcVertexRange;

// One shader's part of a static model.
struct RcStaticModelPart
{
    RcShader* shader = nullptr;
    RcStaticModelSection section;
};

// The parts and the device data of a static model.
struct RcStaticSectionList
{
    std::vector<RcStaticModelPart> parts;
    RcIndexBuffer* indexBuffer = nullptr; // owned; rebuilt after a device reset
    RcElement* elements = nullptr;        // owned: the triangles as built, section-relative
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    RcVertexRange* range = nullptr; // in the renderer's static vertex buffer
};

// Rigid geometry (level brushes) on the graphics device: one section per shader in the
// renderer's shared static vertex buffer, each with a model-space box for view culling.
// Built once through the builder calls (one model at a time: the build lists are shared).
class RcStaticModel : public RcModel
{
    BC_DECLARE_CLASS(RcStaticModel, RcModel)

public:
    RcStaticModel();
    ~RcStaticModel() override;
    RcStaticModel(const RcStaticModel&) = delete;
    RcStaticModel& operator=(const RcStaticModel&) = delete;

    // ---- Builder
    void beginBuild();
    void beginSection(RcShader* shader);
    void setNormal(float x, float y, float z);
    void setColour(uint32_t colour);
    void setTexCoord(float u, float v);
    void setTexCoord2(float u, float v);
    void addVertex(float x, float y, float z);
    void endVertices() {}
    // Indices relative to the section's first vertex.
    void addTriangle(uint16_t a, uint16_t b, uint16_t c);
    void endTriangles() {}
    void endSection();
    void endBuild();

    // Queues every part's section on its shader (or `shaderOverride`); part i takes the
    // layer context i of `contexts` when given.
    virtual void submit(RcShader* shaderOverride, const GsInstanceShaderList* contexts);

    uint32_t vertexCount() const;
    // Into the static buffer's system copy; null past the last vertex.
    const BcVector3* vertexPosition(uint32_t vertex) const;
    const BcVector2* vertexTexCoord(uint32_t vertex) const;

    void releaseIndexBuffer();
    void restoreIndexBuffer();
    static void releaseAllIndexBuffers();
    static void restoreAllIndexBuffers();

    const std::vector<RcElement>& fullElements() const { return m_fullElements; }
    const std::vector<RcShader*>& elementShaders() const { return m_elementShaders; }
    const RcStaticSectionList& sections() const { return *m_sections; }

private:
    std::vector<RcElement> m_fullElements; // model-wide indices, in section order
    std::vector<RcShader*> m_elementShaders;
    RcStaticSectionList* m_sections; // owned
    // Where the model stands in the list of live models (for the device-reset walks): a
    // model leaving swaps the last one into its place, so unloading many is linear.
    std::size_t m_registryIndex = 0;
};
