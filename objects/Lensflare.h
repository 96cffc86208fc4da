#pragma once

#include "scene/GsFlareSprite.h"
#include "world/GsTransform.h"
#include "world/GsVisibleObject.h"

#include <cstdint>

class GsBitmap;

// Marks a bright point whose flare the renderer's lens-flare pass draws across the view:
// it owns one flare sprite, keeps its visibility record at the object's position and hands
// the sprite to the pass whenever the record is drawn.
class Lensflare : public GsVisibleObject
{
    BC_DECLARE_CLASS(Lensflare, GsVisibleObject)

public:
    static constexpr int kParameterCount = 8;

    // `colour`: r, g, b (alpha 1). `parameters`: the flare's size, then its parameters 1
    // to 8; parameters 1 to 7 are the intensities of the pass's seven elements, the eighth
    // is kept. `unused`: kept with the object. The bitmap is not owned.
    Lensflare(const BcString& name, int32_t zoneIndex, const BcVector3& position,
              float unused, GsBitmap* bitmap, const float colour[3],
              const float parameters[1 + kParameterCount]);
    ~Lensflare() override = default;

    // Takes the current position and places the record with a box reaching a quarter of
    // the flare's size to each side of it (empty for a flare of size 0).
    void updateRenderItems() override;
    // Queues the flare for the lens-flare pass.
    void draw() override;

    const GsFlareSprite& sprite() const { return m_sprite; }
    float parameter(int index) const { return m_parameters[index]; }
    // The record's last number, kept with the object and read by nothing else.
    float keptValue() const { return m_unused; }

private:
    GsTransform m_transform;
    GsFlareSprite m_sprite;
    float m_parameters[kParameterCount];
    float m_unused;
};
