#pragma once

#include "base/BcVector3.h"
#include "render/RcColour.h"
#include "render/RcResourcePointer.h"
#include "scene/GsLight.h"
#include "world/GsScriptValue.h"
#include "world/GsTransform.h"
#include "world/GsZoneObject.h"

#include <cstdint>

// A switchable point light of a level: switched on it grows to its full radius and fades in,
// switched off it shrinks and fades out. Its light joins the proximity set, where the level
// lighting and the model draw find it, only while its zone is drawn.
class DynamicOmniLight : public GsZoneObject
{
    BC_DECLARE_CLASS(DynamicOmniLight, GsZoneObject)

public:
    // Switching modes: radius only, brightness only; any other value switches both.
    static constexpr int32_t kRadiusOnly = 1;
    static constexpr int32_t kBrightnessOnly = 2;
    // What a change time of 0 gives as rate factor: the change completes in one frame.
    static constexpr float kInstantRate = 100000.0f;

    // Colours are the record's colours with their multipliers applied; times are in seconds.
    // `kind` 0, 1 or 2 gives light type 3, 1 or 2; kind 1 has no shader.
    DynamicOmniLight(const BcString& name, const BcVector3& position, float fullRadius,
                     int32_t mode, const RcColour& lightColour, const RcColour& diffuseColour,
                     const RcColour& ambientColour, int32_t kind, float growTime,
                     float shrinkTime, float fadeInTime, float fadeOutTime,
                     const GsScriptValue& brightness, int32_t on, const BcString& shaderName,
                     int32_t zoneIndex);
    ~DynamicOmniLight() override;

    // The level's post-load step: the starting radius and light-colour alpha from the mode
    // and the on flag.
    void applyStartState();

    // "on" as an integer; other names go to the world object.
    BcVariant getProperty(const BcPooledString& property, const BcString& text) override;
    // "switch" on; other words go to the world object.
    void handleMessage() override;
    // Grows or shrinks, fades, follows the object's position and sets the brightness.
    void frameUpdate() override;
    // A hidden zone's light leaves the proximity set and the per-frame list.
    void setZoneHidden(bool hidden) override;

    const GsLight& light() const { return m_light; }
    GsLight& light() { return m_light; }
    int32_t kind() const { return m_kind; }
    int32_t mode() const { return m_mode; }
    int32_t isOn() const { return m_on; }
    float fullRadius() const { return m_fullRadius; }
    float fadeLevel() const { return m_fadeLevel; }
    float growRate() const { return m_growRate; }
    float shrinkRate() const { return m_shrinkRate; }
    float fadeInRate() const { return m_fadeInRate; }
    float fadeOutRate() const { return m_fadeOutRate; }
    const GsScriptValue& brightness() const { return m_brightness; }
    // The shader name the record gave, as given.
    const BcString& shaderName() const { return m_shaderName; }

private:
    void loadShader(const BcString& shaderName);

    GsTransform m_transform;
    GsLight m_light;
    RcResourcePointer m_shaderGroup;
    BcString m_shaderName;
    int32_t m_kind;
    int32_t m_mode;
    float m_growRate;
    float m_shrinkRate;
    float m_fadeInRate;
    float m_fadeOutRate;
    int32_t m_on;
    float m_fullRadius;
    float m_fadeLevel = 0.0f;
    GsScriptValue m_brightness;
};
