#pragma once

#include "models/GsParticleGroupList.h"
#include "world/GsDestroyNotifier.h"
#include "world/GsScriptValue.h"
#include "world/GsTransform.h"
#include "world/GsVisibleObject.h"

#include <cstdint>
#include <memory>

class Brush;
class GsModelObject;
class GsParticleEmitterInstance;

// One emitter of a particle script placed in a level. Each frame it feeds the emitter an
// alpha and an emission-rate factor from two script values, places it at the object (or on
// an attached brush's or model's surface) and draws the particles while switched on. An
// emitter name the script lacks leaves it without an instance: messages still work and
// nothing is drawn.
class ParticleEmitter : public GsVisibleObject, public GsDestroyObserver
{
    BC_DECLARE_CLASS(ParticleEmitter, GsVisibleObject)

public:
    ParticleEmitter(const BcString& name, const GsParticleGroupList& groups,
                    const BcString& emitterName, int32_t on, const BcVector3& position,
                    const BcVector3& rotation, int32_t zoneIndex, const GsScriptValue& alpha,
                    const GsScriptValue& emitRate);
    ~ParticleEmitter() override;

    // Set by the level's post-load step: the emitter then rides the brush's first collision
    // shape or the model's first item. Either is forgotten when it dies.
    void setAttachedBrush(Brush* brush);
    void setAttachedModel(GsModelObject* model);

    // The instance's box in green after the visible object's text.
    void appendDebugText(const BcString& prefix) override;
    // "on" as an integer; other names go to the visible object.
    BcVariant getProperty(const BcPooledString& property, const BcString& text) override;
    // "switch", "alpha", "emitrate" and "phasetime"; other words go to the world object.
    void handleMessage() override;
    // Ramps, placement, the instance's update and the visibility record.
    void updateRenderItems() override;
    // The particles, while on.
    void draw() override;

    void notifierDestroyed(GsDestroyNotifier* notifier) override;

    GsParticleEmitterInstance* instance() const { return m_instance.get(); }
    int32_t isOn() const { return m_on; }
    Brush* attachedBrush() const { return m_brush; }
    GsModelObject* attachedModel() const { return m_model; }
    const BcString& emitterName() const { return m_emitterName; }
    const GsScriptValue& alpha() const { return m_alpha; }
    const GsScriptValue& emitRate() const { return m_emitRate; }

private:
    void detach();
    // Points the instance at the attached brush's or model's surface; false without either.
    bool applyOwner();

    std::unique_ptr<GsParticleEmitterInstance> m_instance;
    GsParticleGroupList m_groups;
    BcString m_emitterName;
    int32_t m_on;
    GsScriptValue m_alpha;
    GsScriptValue m_emitRate;
    GsTransform m_transform;
    Brush* m_brush = nullptr;
    GsModelObject* m_model = nullptr;
};
