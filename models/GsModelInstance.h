#pragma once

#include "base/BcBox.h"
#include "base/BcMatrix4.h"
#include "base/BcObject.h"
#include "base/BcSphere.h"
#include "render/RcColour.h"
#include "scene/GsLight.h"

#include <cstdint>

class GsMeshResource;

// What every drawn copy of a model resource has: its flags, world matrix, ambient colour,
// its own fill light and its bounds.
class GsModelInstance : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(GsModelInstance)

public:
    enum : uint32_t
    {
        kVisible = 1u << 0, // clear: render draws nothing
    };

    explicit GsModelInstance(GsMeshResource* model);
    virtual ~GsModelInstance() = default;
    GsModelInstance(const GsModelInstance&) = delete;
    GsModelInstance& operator=(const GsModelInstance&) = delete;

    GsMeshResource* meshResource() const { return m_model; }
    uint32_t flags() const { return m_flags; }
    void setFlags(uint32_t flags) { m_flags = flags; }
    // The world matrix; its fourth row is the position.
    const BcMatrix4& transform() const { return m_transform; }
    BcVector3 position() const;
    RcColour& ambientColour() { return m_ambientColour; }
    // Always lit last, after the lights near the instance.
    GsLight& light() { return m_light; }
    const BcSphere& boundingSphere() const { return m_boundingSphere; }
    const BcBox& localBox() const { return m_localBox; }

protected:
    GsMeshResource* m_model;
    uint32_t m_flags = kVisible;
    BcMatrix4 m_transform;
    RcColour m_ambientColour = {0.25f, 0.25f, 0.25f, 1.0f};
    GsLight m_light;
    BcSphere m_boundingSphere;
    BcBox m_localBox;
};
