#pragma once

#include "base/BcBox.h"
#include "base/BcVector3.h"
#include "scene/GsSpriteSettings.h"
#include "world/GsTransform.h"
#include "world/GsVisibleObject.h"

#include <cstdint>
#include <vector>

class GsBitmap;

// Short-lived drifting motes in a box of the level: one appears per spawn interval at a
// random place in the box, drifts, glows up to a faint alpha and fades away. Updated and
// drawn only while its zone is drawn.
class AtmosphereBlims : public GsVisibleObject
{
    BC_DECLARE_CLASS(AtmosphereBlims, GsVisibleObject)

public:
    // A larger pool from a record is cut to this (logged).
    static constexpr uint32_t kMaxBlims = 4096;
    // Glow rises and falls by these per millisecond; the alpha is the glow held to 0..0.2.
    static constexpr float kRiseRate = 0.0008f;
    static constexpr float kFallRate = 0.0002f;
    static constexpr float kPeakGlow = 0.5f;
    static constexpr float kMaxAlpha = 0.2f;

    // One mote: its sprite settings, then its own state.
    struct Blim : GsSpriteSettings
    {
        float size = 1.0f;
        BcVector3 position{0.0f, 0.0f, 0.0f};
        BcVector3 spawnPosition{0.0f, 0.0f, 0.0f};
        int32_t rising = 0;
        int32_t active = 0;
        float glow = 0.0f;
        double spawnTime = 0.0; // ms of game time
        BcVector3 velocity{0.0f, 0.0f, 0.0f};     // units per ms
        BcVector3 acceleration{0.0f, 0.0f, 0.0f}; // units per ms squared
    };

    // `boxSize` is the box's full size around `centre`; an interval below 1 ms is taken as
    // 1 ms.
    AtmosphereBlims(const BcString& name, int32_t zoneIndex, const BcVector3& centre,
                    const BcVector3& boxSize, uint32_t count, float blimSize,
                    int32_t spawnInterval, GsBitmap* bitmap);
    ~AtmosphereBlims() override = default;

    // Spawns and moves the blims by the frame's game step, then places the object over the
    // box and every active blim.
    void updateRenderItems() override;
    // A camera-facing quad for every active blim.
    void draw() override;

    const std::vector<Blim>& blims() const { return m_blims; }
    int32_t spawnTimer() const { return m_spawnTimer; }
    int32_t spawnInterval() const { return m_spawnInterval; }
    const BcVector3& boxSize() const { return m_boxSize; }
    float blimSize() const { return m_blimSize; }
    // The motes' bitmap (each blim draws with it).
    GsBitmap* bitmap() const { return m_bitmap; }

private:
    void spawn(Blim& blim, double now);

    GsBitmap* m_bitmap;
    std::vector<Blim> m_blims;
    int32_t m_spawnTimer = 0;
    GsTransform m_transform;
    BcVector3 m_boxSize;
    float m_blimSize;
    int32_t m_spawnInterval;
};
