/*
 * Runs one particle emitter instance for a level object. The constructor looks up its definition;
 * after that updateRenderItems() feeds the ramps, sets the placement, updates the instance and
 * records its box, and draw() renders it. Messages change m_on or act straight on the instance. An
 * attached brush or model isn't owned: the emitter observes it and drops its pointer when told
 * that it is going. The instance can be null, so it is tested before use.
 */
#include "objects/ParticleEmitter.h"

#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "base/BcMatrix4.h"
#include "base/BcVariant.h"
#include "models/GsParticleEmitterInstance.h"
#include "objects/Brush.h"
#include "objects/GsObjectCollisionShape.h"
#include "scene/GsDebugDraw.h"
#include "world/GsMessage.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsModelObject.h"
#include "world/GsObjectRegistry.h"
#include "world/GsZone.h"

namespace
{

// The ramp a message's arguments give: (from, to, seconds); (from, to) takes a second; a
// lone value applies at once.
void rampArguments(const GsMessage& message, float& from, float& to, float& seconds)
{
    const int32_t count = message.argumentCount();
    from = message.argumentText(0).number();
    to = count >= 2 ? message.argumentText(1).number() : from;
    seconds = count >= 3 ? message.argumentText(2).number() : count == 2 ? 1.0f : 0.0f;
}

} // namespace

ParticleEmitter::ParticleEmitter(const BcString& name, const GsParticleGroupList& groups,
                                 const BcString& emitterName, int32_t on,
                                 const BcVector3& position, const BcVector3& rotation,
                                 int32_t zoneIndex, const GsScriptValue& alpha,
                                 const GsScriptValue& emitRate)
    : GsVisibleObject(name, &m_transform, zoneIndex, 1), m_groups(groups),
      m_emitterName(emitterName), m_on(on),
      m_alpha(alpha), m_emitRate(emitRate)
{
    if (GsParticleEmitterDef* definition = m_groups.findEmitter(emitterName))
        m_instance = std::make_unique<GsParticleEmitterInstance>(definition);
    else
        logError("ParticleEmitter \"%s\": no emitter \"%s\" in its particle scripts\n",
                 name.c_str(), emitterName.c_str());
    // The base class was given the address of m_transform before that member was constructed, so
    // the placement is written here, in the body.
    m_transform.position = position;
    m_transform.rotation = rotation;
    if (m_instance)
    {
        // Gives the instance a placement before its first update. The zero ramp below holds
        // emission at nothing until updateRenderItems() or a message sets a rate.
        m_transform.toMatrix(m_instance->matrix());
        m_instance->setEmitRateRamp(0.0f, 0.0f, 0.0f);
    }
    GsMessageTargetRegistry::instance()->remove(this);
    setMode(kAlwaysVisible);
}

ParticleEmitter::~ParticleEmitter()
{
    // The brush and model may outlive the emitter, so it stops observing them before it goes;
    // otherwise they would notify a dead object.
    detach();
    // Members die in reverse order of declaration, which would take m_groups before the instance.
    // The explicit reset ends the instance while the group list its definition came from still
    // exists.
    m_instance.reset();
}

void ParticleEmitter::detach()
{
    if (m_brush)
        m_brush->removeObserver(this);
    if (m_model)
        m_model->removeObserver(this);
    m_brush = nullptr;
    m_model = nullptr;
}

void ParticleEmitter::setAttachedBrush(Brush* brush)
{
    // Leaving the old brush before joining the new one also covers setting the same brush twice:
    // it is removed and then added again. Null just detaches.
    if (m_brush)
        m_brush->removeObserver(this);
    m_brush = brush;
    if (brush)
        brush->addObserver(this);
}

void ParticleEmitter::setAttachedModel(GsModelObject* model)
{
    if (m_model)
        m_model->removeObserver(this);
    m_model = model;
    if (model)
        model->addObserver(this);
}

void ParticleEmitter::notifierDestroyed(GsDestroyNotifier* notifier)
{
    // Both sides are compared as GsDestroyNotifier pointers, so the addresses refer to the same
    // base part of the object.
    if (m_brush && static_cast<GsDestroyNotifier*>(m_brush) == notifier)
        m_brush = nullptr;
    if (m_model && static_cast<GsDestroyNotifier*>(m_model) == notifier)
        m_model = nullptr;
    // The instance must not keep pointing at the parts of the object that went.
    if (m_instance && !m_brush && !m_model && m_instance->owned())
    {
        m_instance->setOwner(nullptr);
        m_instance->setOwnerShape(nullptr, nullptr, BcMatrix4::identity());
    }
}

void ParticleEmitter::appendDebugText(const BcString& prefix)
{
    GsVisibleObject::appendDebugText(prefix);
    if (m_instance)
        debugDrawBox(m_instance->boundingBox(), 0.0f, 1.0f, 0.0f);
}

BcVariant ParticleEmitter::getProperty(const BcPooledString& property, const BcString& text)
{
    if (property == GsObjectRegistry::instance()->properties().on)
        return BcVariant(static_cast<float>(m_on));
    return GsVisibleObject::getProperty(property, text);
}

void ParticleEmitter::handleMessage()
{
    // Works on the head of the queue and leaves the rest. The words handled here end in
    // finishMessage(); commands and unknown words return early, because the base handler takes
    // them over.
    GsMessage* message = queue() ? queue()->head() : nullptr;
    if (!message)
        return;
    if (message->isCommand())
    {
        GsWorldObject::handleMessage();
        return;
    }
    const BcString& word = message->name().string();
    float from = 0.0f, to = 0.0f, seconds = 0.0f;
    if (word.compareNoCase("switch") == 0)
    {
        // "switch 1 notimereset" turns the emitter on and leaves its phase time alone; a plain
        // "switch 1" restarts the timing. The number is cut to an integer, so 0.9 counts as off.
        m_on = static_cast<int32_t>(message->argumentText(0).number());
        const bool keepTiming = message->argumentCount() >= 2 &&
                                message->argumentText(1).text().compareNoCase("notimereset") == 0;
        // A phase time of minus the game time makes the instance restart its emission
        // timing on its next update.
        if (!keepTiming && m_instance)
            m_instance->setPhaseTime(-static_cast<float>(BcFrameClock::instance()->gameTime()));
    }
    else if (word.compareNoCase("alpha") == 0)
    {
        rampArguments(*message, from, to, seconds);
        if (m_instance)
            m_instance->setAlphaRamp(from, to, seconds);
    }
    else if (word.compareNoCase("emitrate") == 0)
    {
        rampArguments(*message, from, to, seconds);
        if (m_instance)
            m_instance->setEmitRateRamp(from, to, seconds);
    }
    else if (word.compareNoCase("phasetime") == 0)
    {
        if (m_instance)
            m_instance->setPhaseTime(message->argumentText(0).number());
    }
    else
    {
        GsWorldObject::handleMessage();
        return;
    }
    finishMessage();
}

bool ParticleEmitter::applyOwner()
{
    // The brush wins when both are attached. An attached brush without shapes falls through to the
    // model, and a model without items gives false, so the caller uses the object's own placement.
    if (m_brush && !m_brush->collisionShapes().empty())
    {
        GsObjectCollisionShape* shape = m_brush->collisionShapes()[0];
        BcMatrix4 placement;
        // Worked out again at each call, so the emitter follows a brush that moves.
        m_brush->transform()->toMatrix(placement);
        m_instance->setOwnerShape(shape, shape->meshShape(), placement);
        return true;
    }
    if (m_model && !m_model->items.empty())
    {
        // Read afresh at each call, because a model object can rebuild its item list;
        // PickupContainer does so in its frameUpdate().
        m_instance->setOwner(m_model->items[0]);
        return true;
    }
    return false;
}

void ParticleEmitter::updateRenderItems()
{
    if (!m_instance)
        return;
    // While off, the instance is still updated below, with an emission rate of zero.
    if (!m_on)
        m_instance->setEmitRateRamp(0.0f, 0.0f, 0.0f);
    else
    {
        const float a = m_alpha.value();
        const float r = m_emitRate.value();
        // Equal ends and no duration make the script value apply at once.
        m_instance->setAlphaRamp(a, a, 0.0f);
        m_instance->setEmitRateRamp(r, r, 0.0f);
    }
    // applyOwner() stands first so that it runs even while the emitter is off. An emitter that is
    // off and rides nothing keeps its last matrix.
    if (!applyOwner() && m_on)
    {
        m_transform.position = position();
        m_transform.rotation = rotationRadians();
        m_transform.toMatrix(m_instance->matrix());
    }
    m_instance->update();
    const BcBox& box = m_instance->boundingBox();
    const BcVector3& low = box.minimum();
    const BcVector3& high = box.maximum();
    // A box whose minimum lies above its maximum on some axis holds nothing and isn't recorded. A
    // box shrunk to a single point still passes.
    if (low.x <= high.x && low.y <= high.y && low.z <= high.z)
    {
        GsZone* zone = currentZone();
        // The identity matrix leaves the box as the instance gives it, with no object placement
        // added on top.
        place(zone ? static_cast<GsVisZone*>(zone) : nullptr, BcMatrix4::identity(), box);
    }
}

void ParticleEmitter::draw()
{
    if (m_on == 1 && m_instance)
        m_instance->render();
}
