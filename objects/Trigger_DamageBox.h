#pragma once

#include "base/BcPooledString.h"
#include "base/BcVector3.h"
#include "world/GsTransform.h"
#include "world/GsWorldObject.h"

#include <cstdint>

// A box with a health value, an on flag and a triggered flag that scripts switch and reset.
// Nothing applies damage to it, so "triggered" stays false and the health changes only by
// "reset". It is called once a frame and does nothing then.
class Trigger_DamageBox : public GsWorldObject
{
    BC_DECLARE_CLASS(Trigger_DamageBox, GsWorldObject)

public:
    // The position and the size are read from the record and not kept.
    Trigger_DamageBox(const BcString& name, const BcVector3& position, const BcVector3& size,
                      float health, int32_t secondValue, uint32_t on,
                      const BcPooledString& pooledName, int32_t zoneIndex);
    ~Trigger_DamageBox() override;

    // "triggered" as a flag; other names go to the world object.
    BcVariant getProperty(const BcPooledString& property, const BcString& text) override;
    // "switch" bool; "reset" clears triggered and restores the record's health.
    void handleMessage() override;
    void frameUpdate() override {}
    // "DamageBoxHealth %f" with the health.
    void appendDebugText(const BcString& prefix) override;

    int32_t triggered() const { return m_triggered; }
    int32_t isOn() const { return m_on; }
    float health() const { return m_health; }
    void setHealth(float health) { m_health = health; }
    int32_t secondValue() const { return m_secondValue; }
    const BcPooledString& pooledName() const { return m_pooledName; }
    int32_t zoneIndex() const { return m_zoneIndex; }
    const BcString& debugText() const { return m_debugText; }

private:
    int32_t m_triggered = 0;
    int32_t m_on;
    BcPooledString m_pooledName;
    float m_health;
    float m_startHealth;
    int32_t m_secondValue;
    int32_t m_zoneIndex;
    GsTransform m_transform;
    BcString m_debugText;
};
