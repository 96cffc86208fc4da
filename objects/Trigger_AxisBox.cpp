/*
 * The constructor builds the shape and the volume once, and each postUpdate() asks the broad phase
 * whether that volume touches another. The answer is kept in m_triggered, which getProperty() and
 * the debug text read, so both show the result of the last update. A "switch" message changes only
 * m_on; the triggered flag follows at the next postUpdate().
 */
#include "objects/Trigger_AxisBox.h"

#include "base/BcVariant.h"
#include "scene/GsBoxCollisionShape.h"
#include "scene/GsDebugDraw.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsCollisionVolume.h"
#include "world/GsMessage.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"

Trigger_AxisBox::Trigger_AxisBox(const BcString& name, const BcVector3& centre,
                                 const BcVector3& size, uint32_t kind, uint32_t once, uint32_t on,
                                 int32_t zoneIndex)
    : GsWorldObject(name, &m_transform), m_once(static_cast<int32_t>(once)),
      m_on(static_cast<int32_t>(on)), m_zoneIndex(zoneIndex),
      m_shape(std::make_unique<GsBoxCollisionShape>(size))
{
    // The volume needs its world box at construction. The identity matrix with only a translation
    // leaves the box unrotated, so its sides stay along the world axes.
    BcMatrix4 placement = BcMatrix4::identity();
    placement.setTranslation(centre);
    BcBox box;
    m_shape->worldBox(placement, box);
    m_volume = std::make_unique<GsCollisionVolume>(m_shape.get(), this, kVolumeFlags,
                                                   maskForKind(kind), placement, box);
}

Trigger_AxisBox::~Trigger_AxisBox()
{
    // The volume leaves the broad phase before its shape goes.
    m_volume.reset();
    m_shape.reset();
}

uint32_t Trigger_AxisBox::maskForKind(uint32_t kind)
{
    // Kind 0 sets bit 1, kind 1 sets bit 2, and kind 2 sets both: (2 + 1) * 2 = 6. The kind is
    // unsigned, so a negative number converted to it lands far above 2 and gives 0.
    return kind <= 2 ? (kind + 1) * 2 : 0u;
}

BcVariant Trigger_AxisBox::getProperty(const BcPooledString& property, const BcString& text)
{
    if (property == GsObjectRegistry::instance()->properties().triggered)
        return BcVariant(m_triggered != 0);
    return GsWorldObject::getProperty(property, text);
}

void Trigger_AxisBox::handleMessage()
{
    if (GsMessage* message = headMessageNamed("switch"))
    {
        m_on = message->argumentText(0).flag() ? 1 : 0;
        finishMessage();
        return;
    }
    GsWorldObject::handleMessage();
}

void Trigger_AxisBox::postUpdate()
{
    // Clearing comes before the m_on test, so a box that has been switched off reports false from
    // its next update, even with something still inside it.
    m_triggered = 0;
    if (!m_on)
        return;
    GsCollisionBroadPhase* broadPhase = GsCollisionBroadPhase::instance();
    // The list holds only pairs whose shapes really touch.
    if (!broadPhase->collectTouching(m_volume.get()))
        return;
    m_triggered = 1;
    if (m_once)
        GsMessageTargetRegistry::instance()->remove(this);
}

void Trigger_AxisBox::appendDebugText(const BcString& prefix)
{
    m_debugText = prefix;
    m_debugText.append(m_triggered ? "AxisBoxTrigger ON\n" : "AxisBoxTrigger OFF\n");
    debugDrawBox(m_volume->worldBox(), 1.0f, 1.0f, 0.0f);
    GsWorldObject::appendDebugText(m_debugText);
}
