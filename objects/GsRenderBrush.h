#pragma once

#include "base/BcBox.h"
#include "base/BcMatrix4.h"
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
class GsMessage;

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

    // Reads one 'r' body and builds the model. False when the stream is not open or ends
    // inside the body (a count or a shader name longer than the bytes left): then nothing is
    // built and the stream cannot go on. A section outside the brush's vertex or triangle
    // list, or whose triangles name a vertex outside the section, is dropped (logged).
    bool read(BcStream& stream, const BcString& levelFolder);
    // Draws the model with the instance contexts in the current draw entry, or a new one
    // when the entry's ambient colour is not this brush's colour. Off while the game
    // settings clear the brush-polygon bit.
    void draw(const BcMatrix4& world);
    // "rendershader" arguments: shader name [name suffix] layer value. Sets the first word
    // (the visibility) of that layer's state in this brush's context of the shader; a
    // missing shader name takes the first shader. A layer outside 1..count is skipped
    // (logged).
    void setLayerValue(const GsMessage& message);
    // Stores the record's settings and joins the brush's render-brush list.
    void attach(Brush* brush, int32_t facing, int32_t renderFlags, void* bitmapSlot,
                int32_t drawValue);
    // Forgets the owner (it is going away or detaches the part).
    void detach() { m_owner = nullptr; }

    Brush* owner() const { return m_owner; }
    const BcBox& box() const { return m_box; }
    float radius() const { return m_radius; }
    const RcStaticModel& model() const { return m_model; }
    // The per-brush layer contexts, one per section shader; null before a read.
    GsInstanceShaderList* instanceShaders() const { return m_instanceShaders.get(); }
    uint32_t sectionCount() const { return m_sectionCount; }
    RcShaderGroup* ownShaders() const { return m_ownShaders.get(); }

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
