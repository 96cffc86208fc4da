/*
 * Ties render brushes and collision shapes to one movable, switchable object that can also play
 * sounds and serve as a planar mirror. Attached parts sit in two vectors of raw pointers that the
 * brush does not own. State words, on and off switches, touch queries and moves put the brush on
 * the GsBrushManager list, whose update then copies the object's position into m_brushTransform,
 * the transform that drawing, bounds, mirror plane and sound position read. The flags word carries
 * the on bit and the damage and touch bits, which update and draw both clear.
 */
#include "objects/Brush.h"

#include "base/BcDisplaySystem.h"
#include "base/BcLog.h"
#include "base/BcVariant.h"
#include "objects/BrushSoundListener.h"
#include "objects/GsBrushManager.h"
#include "objects/GsObjectCollisionShape.h"
#include "objects/GsRenderBrush.h"
#include "render/RcDrawEntry.h"
#include "render/RcShaderManager.h"
#include "scene/GsBrushRenderTypes.h"
#include "scene/GsCamera.h"
#include "scene/GsDebugDraw.h"
#include "scene/GsMeshCollisionShape.h"
#include "sound/SndAudioScript.h"
#include "sound/SndDevice.h"
#include "sound/SndSound.h"
#include "world/GsLevel.h"
#include "world/GsMessage.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsZone.h"

#include <algorithm>

namespace
{
bool samePlane(const BcPlane& a, const BcPlane& b)
{
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d;
}
} // namespace

Brush::Brush(const BcString& name, const BcVector3& position, const BcVector3& rotation,
             int32_t zoneIndex)
    : GsVisibleObject(name, &m_brushTransform, zoneIndex, 1)
{
    GsMessageTargetRegistry::instance()->remove(this);
    if (GsZone* zone = currentZone())
        zone->addBrush(this);
    m_brushTransform.position = position;
    m_brushTransform.rotation = rotation;
    m_initialPosition = position;
    m_initialRotation = rotation;
    // The render hook is for mirrors only.
    drawEnabled = 0;
}

Brush::~Brush()
{
    // Stop the sounds first: the device must not call a listener that is going.
    for (const std::unique_ptr<BrushSoundListener>& listener : m_soundListeners)
        listener->stop();
    m_soundListeners.clear();
    // The parts stay with their zone, unattached.
    for (GsRenderBrush* brush : std::vector<GsRenderBrush*>(m_renderBrushes))
        brush->detach();
    // Both loops walk a copy, since a departing part may call forgetRenderBrush or
    // forgetCollisionShape, and erasing from the member vector would invalidate the loop's
    // iterators.
    for (GsObjectCollisionShape* shape : std::vector<GsObjectCollisionShape*>(m_collisionShapes))
    {
        shape->leaveProximitySet();
        shape->detach();
    }
    if (GsBrushManager::hasInstance())
        GsBrushManager::instance()->remove(this);
}

void Brush::forgetRenderBrush(GsRenderBrush* brush)
{
    auto found = std::find(m_renderBrushes.begin(), m_renderBrushes.end(), brush);
    if (found != m_renderBrushes.end())
        m_renderBrushes.erase(found);
}

void Brush::forgetCollisionShape(GsObjectCollisionShape* shape)
{
    auto found = std::find(m_collisionShapes.begin(), m_collisionShapes.end(), shape);
    if (found != m_collisionShapes.end())
        m_collisionShapes.erase(found);
}

// Call this once the collision shapes have attached: disableCollision and the mirror test see only
// the shapes present at that moment.
void Brush::applyBrushInfo(SndAudioScript* script, int32_t mirror, float mirrorDistance,
                           int32_t reflectionPassMode, float, int32_t onAtStart)
{
    m_mirror = mirror;
    m_mirrorDistance = mirrorDistance;
    m_reflectionPassMode = reflectionPassMode;
    m_audioScript = script;
    if (script)
    {
        script->findSound("Start", &startSound);
        script->findSound("Moving", &movingSound);
        script->findSound("Stop", &stopSound);
        script->findSound("Smashed", &smashedSound);
    }
    if (!onAtStart)
    {
        flags &= ~kOn;
        disableCollision();
    }
    BcPlane plane;
    if (m_mirror && !reflectionPlane(plane))
    {
        logError("Brush %s: a mirror needs a collision shape with a plane; not a mirror\n",
                 nameId().c_str());
        m_mirror = 0;
    }
    if (m_mirror)
        drawEnabled = 1;
}

void Brush::computeBounds(BcBox& out) const
{
    out.setEmpty();
    for (const GsRenderBrush* brush : m_renderBrushes)
    {
        out.addPoint(brush->box().minimum());
        out.addPoint(brush->box().maximum());
    }
    // Under the identity matrix worldBox gives the shape's box in the brush's local space, the
    // space the render brush boxes already use.
    BcMatrix4 identity;
    identity.setIdentity();
    for (const GsObjectCollisionShape* shape : m_collisionShapes)
    {
        if (!shape->meshShape())
            continue;
        BcBox box;
        shape->meshShape()->worldBox(identity, box);
        out.addPoint(box.minimum());
        out.addPoint(box.maximum());
    }
}

bool Brush::isSkyBox() const
{
    if (m_renderBrushes.empty())
        return false;
    // This local hides the member flags: it holds the render flags of the first render brush, not
    // the on, damage and touch bits.
    const uint32_t flags = static_cast<uint32_t>(m_renderBrushes.front()->renderFlags);
    const BcString name = GsBrushRenderTypes::instance()->typeName(flags);
    return name.length() == 7 && name.equalsNoCase("sky box");
}

BcMatrix4 Brush::worldMatrix() const
{
    BcMatrix4 matrix;
    m_brushTransform.toMatrix(matrix);
    return matrix;
}

void Brush::placeInZone()
{
    BcBox box;
    computeBounds(box);
    GsZone* zone = currentZone();
    place(zone, worldMatrix(), box);
}

void Brush::placeVolumes(const BcMatrix4& world)
{
    for (GsObjectCollisionShape* shape : m_collisionShapes)
        shape->placeVolume(world);
}

// The volumes are placed and the damage and touch bits cleared ahead of the early returns, so both
// happen even in a pass that skips the brush or while it is off.
void Brush::draw()
{
    const BcMatrix4 world = worldMatrix();
    placeVolumes(world);
    flags &= ~(kTookDamage | kTouched);

    const GsLevel* level = GsLevel::current();
    const BcPlane* pass = level ? level->currentReflectionPlane() : nullptr;
    // With no reflection plane in force the main pass is drawing. Mode 0 draws only then, mode 2
    // only in reflection passes, and mode 1 passes both tests.
    if (!pass && m_reflectionPassMode == kReflectionsOnly)
        return;
    if (pass && m_reflectionPassMode == kMainPassOnly)
        return;
    if (!(flags & kOn))
        return;
    BcPlane own;
    // A mirror stays out of the reflection pass of its own plane, so it is not drawn into its own
    // reflection.
    if (pass && m_mirror && reflectionPlane(own) && samePlane(own, *pass))
        return;

    RcShaderManager::instance()->newDrawEntry()->transform = world;
    const GsZone* zone = currentZone();
    const BcVector4 ambient = zone ? zone->sceneAmbient() : BcVector4(1.0f, 1.0f, 1.0f, 1.0f);
    for (GsRenderBrush* brush : m_renderBrushes)
    {
        brush->colour = ambient;
        brush->draw(world);
    }
    for (GsObjectCollisionShape* shape : m_collisionShapes)
        shape->updateForDraw(world);
}

void Brush::updateRenderItems()
{
    GsLevel* level = GsLevel::current();
    const GsCamera* camera = BcDisplaySystem::instance()->camera();
    if (!m_mirror || !level || !camera)
        return;
    BcBox local;
    computeBounds(local);
    BcBox box = local;
    box.transform(worldMatrix());
    if (camera->viewVolume().isBoxOutside(box))
        return;
    const BcVector3 centre = local.center() + m_brushTransform.position;
    // Nearer than the mirror distance is required, so the default distance of 0 queues no plane
    // from any eye position.
    if ((centre - camera->eye()).length() >= m_mirrorDistance)
        return;
    BcPlane plane;
    if (reflectionPlane(plane))
        level->pushReflectionPlane(plane);
}

bool Brush::reflectionPlane(BcPlane& out) const
{
    if (m_collisionShapes.empty())
        return false;
    const GsMeshCollisionShape* mesh = m_collisionShapes.front()->meshShape();
    if (!mesh || mesh->planes().empty())
        return false;
    out = mesh->planes().front().plane;
    out.transform(worldMatrix());
    return true;
}

// Works on the message at the head of the queue. Only the words handled here reach finishMessage;
// commands and unknown words return early because the base handler takes them over.
void Brush::handleMessage()
{
    GsMessage* message = queue() ? queue()->head() : nullptr;
    if (!message)
        return;
    if (message->isCommand())
    {
        GsVisibleObject::handleMessage();
        return;
    }
    const BcString& word = message->name().string();
    auto number = [message](int32_t index) { return message->argumentText(index).number(); };
    if (word.compareNoCase("turnOn") == 0)
        setOn(number(0) != 0.0f);
    else if (word.compareNoCase("rendershader") == 0)
    {
        if (m_renderBrushes.empty())
            logError("Brush %s: rendershader on a brush without render brushes\n",
                     nameId().c_str());
        else
            m_renderBrushes.front()->setLayerValue(*message);
    }
    else if (word.compareNoCase("collision") == 0)
        setCollision(number(0) != 0.0f);
    else if (word.compareNoCase("playsound") == 0)
        playStateSound(message->argumentText(0).text());
    else
    {
        GsVisibleObject::handleMessage();
        return;
    }
    finishMessage();
}

BcVariant Brush::getProperty(const BcPooledString& property, const BcString& text)
{
    const BcString& name = property.string();
    BcVariant answer;
    if (name.compareNoCase("destroyed") == 0)
    {
        answer.setFloat(0.0f);
        return answer;
    }
    if (name.compareNoCase("lasttouchedby") == 0)
    {
        // Empty text asks for the name of the last toucher; any other text asks whether that name
        // is the toucher, answered 1 or 0 without regard to case.
        if (text.isEmpty())
            answer.setText(lastToucher.isEmpty() ? BcString() : lastToucher.string());
        else
            answer.setFloat(text.equalsNoCase(lastToucher.string()) ? 1.0f : 0.0f);
        return answer;
    }
    if (name.compareNoCase("tookdamage") == 0 || name.compareNoCase("touched") == 0)
    {
        // Being on the manager's list makes update clear the bits later, so a touch that a script
        // polls for does not stay set.
        registerForUpdates();
        const uint32_t bit = name.compareNoCase("touched") == 0 ? kTouched : kTookDamage;
        // The answer is the bit's own value, not 1: a touched brush answers 4 and a damaged one 2.
        answer.setFloat(static_cast<float>(flags & bit));
        return answer;
    }
    return GsVisibleObject::getProperty(property, text);
}

void Brush::onMoveStart()
{
    // It is update that copies the object's position into m_brushTransform, so a move has to put
    // the brush on the manager's list.
    registerForUpdates();
}

void Brush::setZoneHidden(bool hidden)
{
    for (GsObjectCollisionShape* shape : m_collisionShapes)
    {
        if (!(shape->flags() & GsObjectCollisionShape::kDynamicLight))
            continue;
        if (hidden)
            shape->leaveProximitySet();
        else
            shape->joinProximitySet();
    }
}

void Brush::appendDebugText(const BcString& text)
{
    BcString all(text);
    if (!lastToucher.isEmpty())
    {
        all.append("Last touched by ");
        all.append(lastToucher.string());
        all.append("\n");
    }
    GsVisibleObject::appendDebugText(all);
    BcBox box;
    computeBounds(box);
    box.transform(worldMatrix());
    GsDebugDraw::instance()->box(box, 0.0f, 1.0f, 0.0f);
}

void Brush::registerForUpdates()
{
    GsBrushManager::instance()->add(this);
}

void Brush::update()
{
    // Retries a moving sound that had to wait; playSound resets m_movingPending once the sound
    // gets its turn.
    if (m_movingPending)
        playSound(movingSound);
    // setOn changes only the bit, and the shapes follow it here.
    if (flags & kOn)
        enableCollision();
    else
        disableCollision();
    // Copied before worldMatrix is called, so that volumes, bounds and visibility record all use
    // the new place in this same update.
    m_brushTransform.position = position();
    m_brushTransform.rotation = rotationRadians();
    const BcMatrix4 world = worldMatrix();
    placeVolumes(world);
    flags &= ~(kTookDamage | kTouched);
    BcBox box;
    computeBounds(box);
    place(currentZone(), world, box);
}

void Brush::setOn(bool on)
{
    if (on)
        flags |= kOn;
    else
        flags &= ~kOn;
    registerForUpdates();
}

void Brush::setCollision(bool on)
{
    if (on)
        enableCollision();
    else
        disableCollision();
}

void Brush::enableCollision()
{
    for (GsObjectCollisionShape* shape : m_collisionShapes)
        shape->enableCollision();
}

void Brush::disableCollision()
{
    for (GsObjectCollisionShape* shape : m_collisionShapes)
        shape->disableCollision();
}

void Brush::purgeFinishedSounds()
{
    m_soundListeners.remove_if([](const std::unique_ptr<BrushSoundListener>& listener)
                               { return listener->isFinished() != 0; });
}

void Brush::playSound(int32_t index)
{
    // The moving sound yields to any sound still going: ended listeners are purged first, and if
    // one is left the call returns with m_movingPending untouched, ready for the next update.
    if (index == movingSound)
    {
        purgeFinishedSounds();
        if (!m_soundListeners.empty())
            return;
    }
    m_movingPending = 0;
    // This only asks for the stop. The listener acts on it in its own update and stays in the list
    // until it is purged, so the old and new listeners may exist side by side.
    if (!m_soundListeners.empty())
        m_soundListeners.front()->stopRequest = 1;
    if (!m_audioScript || index < 0 || index >= m_audioScript->soundCount())
        return;
    BcRefPointer<SndSound> sound = m_audioScript->soundReference(index);
    if (!sound)
        return;
    auto listener = std::make_unique<BrushSoundListener>(this);
    BrushSoundListener* playing = listener.get();
    m_soundListeners.push_front(std::move(listener));
    const BcVector3 at = soundPosition();
    sound->play(&at, playing);
}

void Brush::playStateSound(const BcString& word)
{
    registerForUpdates();
    if (word.equalsNoCase("start"))
        playSound(startSound);
    else if (word.equalsNoCase("stop"))
        playSound(stopSound);
    else if (word.equalsNoCase("smashed"))
        playSound(smashedSound);
    else if (word.equalsNoCase("moving"))
    {
        // Set before the call so that a wait leaves it at 1 and update tries again, while a start
        // puts it back to 0.
        m_movingPending = 1;
        playSound(movingSound);
    }
    else if (word.equalsNoCase("none"))
        playSound(-1);
}

BcVector3 Brush::soundPosition() const
{
    BcVector3 listener(0.0f, 0.0f, 0.0f);
    if (SndDevice::hasInstance())
        SndDevice::instance()->listenerTransform().translation(listener);
    BcBox box;
    computeBounds(box);
    box.transform(worldMatrix());
    const BcVector3& low = box.minimum();
    const BcVector3& high = box.maximum();
    // std::clamp needs its lower bound not above its upper, which the inverted empty box (1e8 and
    // -1e8) would break, hence the min and max. With a box from 0 to 10 on x, a listener at 50
    // gives 10 and one at 4 gives 4, so inside the box the sound sits on the listener.
    return {std::clamp(listener.x, std::min(low.x, high.x), std::max(low.x, high.x)),
            std::clamp(listener.y, std::min(low.y, high.y), std::max(low.y, high.y)),
            std::clamp(listener.z, std::min(low.z, high.z), std::max(low.z, high.z))};
}

bool Brush::existsByName(const BcPooledString& nameId)
{
    return findByName(nameId) != nullptr;
}

Brush* Brush::findByName(const BcPooledString& nameId)
{
    GsNamedObject* object = GsObjectRegistry::instance()->findObject(nameId);
    return bcCast<Brush>(object);
}
