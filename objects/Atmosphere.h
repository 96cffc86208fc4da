#pragma once

#include "base/BcVector3.h"
#include "render/RcColour.h"
#include "render/RcResourcePointer.h"
#include "scene/GsAtmosphere.h"
#include "world/GsTransform.h"
#include "world/GsWorldObject.h"

#include <cstdint>

// A zone's atmosphere settings, switched by scripts: while on, each frame sets the settings'
// height from the object's position and their phase from the game clock. It sits in its
// zone's atmosphere list, which takes world objects; it answers only "switch" itself and
// leaves every other word to the message target (it does not move).
class Atmosphere : public GsWorldObject
{
    BC_DECLARE_CLASS(Atmosphere, GsWorldObject)

public:
    // The record's numbers in its order.
    struct Values
    {
        float firstDistance = 100.0f;
        float secondDistance = 4096.0f;
        float fourthFactor = 512.0f;
        float thirdFactor = 1.0f;
        RcColour firstColour = {1.0f, 1.0f, 1.0f, 1.0f};
        RcColour secondColour = {1.0f, 1.0f, 1.0f, 1.0f};
        int32_t flag = 0; // 0 enables the settings
        uint32_t count = 0;
        float scrollSpeed = 0.0f;
        float spareFactor = 0.0f;
        float lastFactor = 0.4f;
        int32_t on = 0;
    };

    // `shaderName` names a ".shader" file (the extension may be left off) and the shader of
    // the same text inside it.
    Atmosphere(const BcString& name, int32_t zoneIndex, const BcVector3& position,
               const Values& values, const BcString& shaderName);
    ~Atmosphere() override = default;

    BcVariant getProperty(const BcPooledString& property, const BcString& text) override;
    // "switch" on; other words go to the message target.
    void handleMessage() override;
    // While on: height and scroll phase.
    void postUpdate() override;

    const GsAtmosphere& settings() const { return m_settings; }
    int32_t isOn() const { return m_on; }
    // The shader name the record gave, as given.
    const BcString& shaderName() const { return m_shaderName; }

private:
    GsTransform m_transform;
    GsAtmosphere m_settings;
    RcResourcePointer m_shaderGroup;
    BcString m_shaderName;
    int32_t m_on;
};
