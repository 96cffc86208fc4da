#pragma once

#include "base/BcBox.h"
#include "base/BcObject.h"
#include "base/BcString.h"
#include "base/BcVector4.h"
#include "render/RcResourcePointer.h"
#include "render/RcStaticModel.h"

#include <cstdint>
#include <memory>
#include <vector>

class BcStream;
class Brush;
class GsInstanceShaderList;
class RcLayerContext;

// A render brush of a zone: a static model cut into sections, one shader per section, read
// from the zone's geometry. The zone keeps it under its id; a Brush that attaches it draws it.
class GsRenderBrush : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(GsRenderBrush)

public:
    explicit GsRenderBrush(RcShaderGroup* levelShaders);
    // Leaves its Brush's list first.
    virtual ~GsRenderBrush();
    GsRenderBrush(const GsRenderBrush&) = delete;
    GsRenderBrush& operator=(const GsRenderBrush&) = delete;

    // Reads one 'r' body and builds the model. False when the stream is not open or the body
    // is damaged (counts past the stream, sections outside the vertex and element lists,
    // indices outside their section): then nothing is built.
    bool read(BcStream& stream, const BcString& levelFolder);
    // Stores the record's settings and joins the brush's render-brush list.
    void attach(Brush* brush, int32_t facing, int32_t renderFlags, void* bitmapSlot,
                int32_t drawValue);
    // Forgets the owner (it is going away or detaches the part).
    void detach() { m_owner = nullptr; }

    Brush* owner() const { return m_owner; }
    const BcBox& box() const { return m_box; }
    float radius() const { return m_radius; }
    const RcStaticModel& model() const { return m_model; }
    uint32_t sectionCount() const { return m_sectionCount; }

    int32_t facingMode = 0;
    int32_t renderFlags = 0;
    int32_t drawValue = 0;
    void* bitmap = nullptr;
    BcVector4 colour{1.0f, 1.0f, 1.0f, 1.0f};

private:
    void computeBounds(const std::vector<BcVector3>& positions);
    void createInstanceShaders();

    Brush* m_owner = nullptr;
    RcStaticModel m_model;
    RcResourcePointer m_levelShaders;
    RcResourcePointer m_ownShaders;
    std::unique_ptr<GsInstanceShaderList> m_instanceShaders;
    float m_radius = 0.0f;
    BcBox m_box{{1.0e8f, 1.0e8f, 1.0e8f}, {-1.0e8f, -1.0e8f, -1.0e8f}};
    uint32_t m_sectionCount = 0;
};
