/*
 * Runs a fixed pool of motes that are reused rather than allocated. Each update first spawns into
 * free slots on a countdown, then works out every active mote's position and glow from its age and
 * the frame step, and last places the object with a box that encloses them. Drawing only reads
 * what the update left behind.
 */
#include "objects/AtmosphereBlims.h"

#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "base/BcMatrix4.h"
#include "base/BcRandom.h"
#include "scene/GsBillboard.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsZone.h"

#include <algorithm>
#include <cmath>

AtmosphereBlims::AtmosphereBlims(const BcString& name, int32_t zoneIndex,
                                 const BcVector3& centre, const BcVector3& boxSize,
                                 uint32_t count, float blimSize, int32_t spawnInterval,
                                 GsBitmap* bitmap)
    : GsVisibleObject(name, &m_transform, zoneIndex, 1), m_bitmap(bitmap), m_boxSize(boxSize),
      m_blimSize(blimSize), m_spawnInterval(std::max(spawnInterval, 1))
{
    // The member was already raised to 1 in the initialiser list. An interval of 0 would never
    // bring the timer above 0, and the spawn loop in updateRenderItems would not end.
    if (spawnInterval < 1)
        logError("AtmosphereBlims \"%s\": spawn interval %d ms taken as 1 ms\n", name.c_str(),
                 spawnInterval);
    if (count > kMaxBlims)
    {
        logError("AtmosphereBlims \"%s\": %u blims cut to %u\n", name.c_str(), count, kMaxBlims);
        count = kMaxBlims;
    }
    m_transform.position = centre;
    m_blims.resize(count);
    // Set once for the whole pool, as spawn does not touch the bitmap.
    for (Blim& blim : m_blims)
        blim.setBitmap(bitmap);
    GsMessageTargetRegistry::instance()->remove(this);
}

// Resets the state left by the slot's previous mote. The alpha is not set here because the
// update's second loop does so in the same call.
void AtmosphereBlims::spawn(Blim& blim, double now)
{
    blim.spawnTime = now;
    blim.size = m_blimSize;
    blim.active = 1;
    blim.rising = 1;
    blim.glow = 0.0f;
    const BcVector3& centre = m_transform.position;
    const float z = centre.z + randomRange(-m_boxSize.z * 0.5f, m_boxSize.z * 0.5f);
    const float y = centre.y + randomRange(-m_boxSize.y * 0.5f, m_boxSize.y * 0.5f);
    const float x = centre.x + randomRange(-m_boxSize.x * 0.5f, m_boxSize.x * 0.5f);
    blim.spawnPosition = {x, y, z};
    blim.position = blim.spawnPosition;
    BcVector3& v = blim.velocity;
    BcVector3& a = blim.acceleration;
    switch (randomIntRange(0, 3))
    {
    case 0:
        // Draws above 0.6 are cut, so 0.8 gives (0.6 - 0.3) * 0.5 = 0.15, the upper limit, and the
        // drift leans to the positive side.
        for (float* axis : {&v.x, &v.y, &v.z})
            *axis = (std::clamp(randomUnit(), 0.0f, 0.6f) - 0.3f) * 0.5f;
        // The brake is a thousandth of the speed per millisecond, so the mote stops after about
        // 1000 ms and then drifts back.
        a = v * -0.001f;
        break;
    case 1:
        v.x = (randomUnit() - 0.5f) * 0.2f;
        v.y = (randomUnit() - 0.5f) * 0.2f;
        v.z = (randomUnit() - 0.5f) * 0.2f;
        // The size of the brake does not depend on the speed: a drift of 0.05 against 0.0001 turns
        // round after about 500 ms.
        a.x = randomUnit() * 0.0001f;
        a.y = randomUnit() * 0.0001f;
        a.z = randomUnit() * 0.0001f;
        // Each axis slows against its own drift.
        if (v.x > 0.0f)
            a.x = -a.x;
        if (v.y > 0.0f)
            a.y = -a.y;
        if (v.z > 0.0f)
            a.z = -a.z;
        break;
    case 2:
        v.x = (randomUnit() - 0.5f) * 0.2f;
        v.y = (randomUnit() - 0.5f) * 0.2f;
        v.z = (randomUnit() - 0.5f) * 0.2f;
        // x and y come to rest after about 2000 ms, while z keeps its speed.
        a = {v.x * -0.0005f, v.y * -0.0005f, 0.0f};
        break;
    default:
        // The slowest drift, at most about 0.017 units per ms on an axis, and it never brakes.
        v.x = (randomUnit() - 0.5f) * 0.033333335f;
        v.y = (randomUnit() - 0.5f) * 0.033333335f;
        v.z = (randomUnit() - 0.5f) * 0.033333335f;
        a = {0.0f, 0.0f, 0.0f};
        break;
    }
}

void AtmosphereBlims::updateRenderItems()
{
    const BcFrameClock* clock = BcFrameClock::instance();
    const float deltaMs = clock->deltaMs();
    const double now = clock->gameTimeMs();
    m_spawnTimer -= static_cast<int32_t>(deltaMs);
    while (m_spawnTimer <= 0)
    {
        // Advanced before the search, so the loop ends even with a full pool. A long frame catches
        // up: timer 0, interval 10 and a step of 25 ms run -25, -15, -5, 5, which is three spawns.
        m_spawnTimer += m_spawnInterval;
        // The first free slot in pool order; a full pool skips this interval.
        auto freeSlot = std::find_if(m_blims.begin(), m_blims.end(),
                                     [](const Blim& blim) { return blim.active == 0; });
        if (freeSlot != m_blims.end())
            spawn(*freeSlot, now);
    }

    const BcVector3 half = m_boxSize * 0.5f;
    const BcVector3& centre = m_transform.position;
    BcBox box(centre - half, centre + half);
    const float reach = m_blimSize * GsBillboard::kReferenceSize;
    for (Blim& blim : m_blims)
    {
        if (!blim.active)
            continue;
        const float t = static_cast<float>(now - blim.spawnTime);
        // Computed from the spawn state, so frame length does not bend the path. The t - 1 sums
        // whole 1 ms steps, 0 + 1 + ... + (t - 1) = t(t - 1) / 2. With v = 0.1, a = -0.0001 and t
        // = 1001 the offset is (0.1 - 0.05) * 1001 = 50.05.
        blim.position = blim.spawnPosition + (blim.velocity + blim.acceleration * ((t - 1.0f) * 0.5f)) * t;
        if (blim.rising)
        {
            blim.glow += deltaMs * kRiseRate;
            if (blim.glow > kPeakGlow)
            {
                blim.glow = kPeakGlow;
                blim.rising = 0;
            }
        }
        else
        {
            blim.glow -= deltaMs * kFallRate;
            if (blim.glow < 0.0f)
            {
                blim.glow = 0.0f;
                blim.active = 0;
            }
        }
        // The glow peaks at 0.5 after about 625 ms and takes 2500 ms to fall, but the alpha stops
        // at 0.2. It is therefore level from about 250 to 2125 ms and fades over the last 1000 ms.
        blim.setAlpha(std::clamp(blim.glow, 0.0f, kMaxAlpha));
        // Tested again because the fade above may just have ended the mote, which must not widen
        // the box.
        if (blim.active)
        {
            box.minimum() = BcVector3(std::min(box.minimum().x, blim.position.x - reach),
                                      std::min(box.minimum().y, blim.position.y - reach),
                                      std::min(box.minimum().z, blim.position.z - reach));
            box.maximum() = BcVector3(std::max(box.maximum().x, blim.position.x + reach),
                                      std::max(box.maximum().y, blim.position.y + reach),
                                      std::max(box.maximum().z, blim.position.z + reach));
        }
    }
    // Drawn with every active blim inside the box the visibility walk tests.
    GsZone* zone = currentZone();
    // The identity matrix fits because the box and the motes are already in world coordinates.
    place(zone ? static_cast<GsVisZone*>(zone) : nullptr, BcMatrix4::identity(), box);
}

void AtmosphereBlims::draw()
{
    for (const Blim& blim : m_blims)
        if (blim.active)
            GsBillboard::draw(blim, blim.position, BcVector2(blim.size, blim.size), 0.0f);
}
