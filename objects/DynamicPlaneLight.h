#pragma once

#include "base/BcVector3.h"
#include "render/RcColour.h"
#include "scene/GsLight.h"
#include "world/GsTransform.h"
#include "world/GsZoneObject.h"

#include <array>
#include <cstdint>

// A switchable light that only grows and shrinks its radius and keeps its light at the
// object's position. The plane values of its record are kept but not used.
class DynamicPlaneLight : public GsZoneObject
{
    BC_DECLARE_CLASS(DynamicPlaneLight, GsZoneObject)

public:
    // `diffuseColour` has its multiplier applied; times are in seconds.
    DynamicPlaneLight(const BcString& name, int32_t zoneIndex, const BcVector3& position,
                      const RcColour& diffuseColour, const RcColour& ambientColour,
                      float fullRadius, const std::array<float, 5>& planeValues, float growTime,
                      float shrinkTime, const BcVector3& planeVector, int32_t on);
    ~DynamicPlaneLight() override;

    BcVariant getProperty(const BcPooledString& property, const BcString& text) override;
    void handleMessage() override;
    void frameUpdate() override;
    // Only the per-frame list: this light is not in the proximity set.
    void setZoneHidden(bool hidden) override;

    const GsLight& light() const { return m_light; }
    int32_t isOn() const { return m_on; }
    float fullRadius() const { return m_fullRadius; }
    float growRate() const { return m_growRate; }
    float shrinkRate() const { return m_shrinkRate; }
    const std::array<float, 5>& planeValues() const { return m_planeValues; }
    const BcVector3& planeVector() const { return m_planeVector; }

private:
    GsTransform m_transform;
    GsLight m_light;
    float m_growRate;
    float m_shrinkRate;
    int32_t m_on;
    float m_fullRadius;
    // The record's plane values, kept as given; nothing but the accessors reads them.
    std::array<float, 5> m_planeValues;
    RcColour m_diffuseColour;
    RcColour m_ambientColour;
    BcVector3 m_planeVector;
};
