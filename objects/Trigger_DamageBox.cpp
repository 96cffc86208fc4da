/*
 * Keeps a starting health, a current health and two flags; handleMessage() changes them, while
 * getProperty() and the debug text only read. The constructor swaps the message-target registry
 * for the world-object manager, and the destructor leaves the manager again so that it does not go
 * on calling a destroyed box.
 */
#include "objects/Trigger_DamageBox.h"

#include "base/BcVariant.h"
#include "world/GsMessage.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsWorldObjectManager.h"

Trigger_DamageBox::Trigger_DamageBox(const BcString& name, const BcVector3&, const BcVector3&,
                                     float health, int32_t secondValue, uint32_t on,
                                     const BcPooledString& pooledName, int32_t zoneIndex)
    : GsWorldObject(name, &m_transform), m_on(static_cast<int32_t>(on)), m_pooledName(pooledName),
      m_health(health), m_startHealth(health), m_secondValue(secondValue), m_zoneIndex(zoneIndex)
{
    // Messages still reach it by name; its frame call comes from the world-object manager.
    GsMessageTargetRegistry::instance()->remove(this);
    GsWorldObjectManager::instance()->add(this);
}

Trigger_DamageBox::~Trigger_DamageBox()
{
    GsWorldObjectManager::instance()->remove(this);
}

BcVariant Trigger_DamageBox::getProperty(const BcPooledString& property, const BcString& text)
{
    if (property == GsObjectRegistry::instance()->properties().triggered)
        return BcVariant(m_triggered != 0);
    return GsWorldObject::getProperty(property, text);
}

void Trigger_DamageBox::handleMessage()
{
    GsMessage* message = queue() ? queue()->head() : nullptr;
    if (!message)
        return;
    const BcString& word = message->name().string();
    // Commands go to the world object before any word is compared, so a command that happens to be
    // named "switch" or "reset" does not touch the flags here.
    if (message->isCommand())
    {
        GsWorldObject::handleMessage();
        return;
    }
    if (word.compareNoCase("switch") == 0)
        m_on = message->argumentText(0).flag() ? 1 : 0;
    else if (word.compareNoCase("reset") == 0)
    {
        // The on flag is left alone: a box made with health 50 and now at 20 returns to 50, but
        // stays off if it was switched off.
        m_triggered = 0;
        m_health = m_startHealth;
    }
    else
    {
        // The world object receives the message unfinished, so this branch must return before the
        // finishMessage() below.
        GsWorldObject::handleMessage();
        return;
    }
    finishMessage();
}

void Trigger_DamageBox::appendDebugText(const BcString& prefix)
{
    m_debugText = prefix;
    m_debugText.append(BcString().format("DamageBoxHealth %f\n", static_cast<double>(m_health)));
    GsWorldObject::appendDebugText(m_debugText);
}
