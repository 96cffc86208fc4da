#pragma once

#include "world/GsTransform.h"
#include "world/GsWorldObject.h"

#include <cstdint>

// A named marker of where a player stands: a position, a heading and one integer, listed in
// its zone's player stubs so that game code can find it.
class PlayerStub : public GsWorldObject
{
    BC_DECLARE_CLASS(PlayerStub, GsWorldObject)

public:
    // The heading is the rotation about y in radians; the zone (when the current level has
    // it) lists the stub and holds a reference on it.
    PlayerStub(const BcString& name, float heading, int32_t value, float x, float y, float z,
               int32_t zoneIndex);
    ~PlayerStub() override = default;

    // "lastused" as a flag; other names go to the world object.
    BcVariant getProperty(const BcPooledString& property, const BcString& text) override;

    int32_t value() const { return m_value; }
    const BcString& stubName() const { return m_stubName; }
    int32_t lastUsed() const { return m_lastUsed; }
    void setLastUsed(int32_t used) { m_lastUsed = used; }

private:
    int32_t m_value;
    BcString m_stubName;
    // Nothing in the game sets it yet; 0 answers "lastused" with false.
    int32_t m_lastUsed = 0;
    GsTransform m_transform;
};
