/*
 * Feeds one flare sprite to the lens-flare pass. The constructor fills the sprite from the record,
 * updateRenderItems refreshes the stored position and the visibility box, and draw submits the
 * sprite at that stored position, so it shows where the last update found the object.
 */
#include "objects/Lensflare.h"

#include "base/BcBox.h"
#include "base/BcMatrix4.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsZone.h"

Lensflare::Lensflare(const BcString& name, int32_t zoneIndex, const BcVector3& position,
                     float unused, GsBitmap* bitmap, const float colour[3],
                     const float parameters[1 + kParameterCount])
    : GsVisibleObject(name, &m_transform, zoneIndex, 1), m_unused(unused)
{
    m_transform.position = position;
    GsMessageTargetRegistry::instance()->remove(this);
    m_sprite.bitmap = bitmap;
    m_sprite.colour = {colour[0], colour[1], colour[2], 1.0f};
    m_sprite.size = parameters[0];
    for (int i = 0; i < kParameterCount; ++i)
        m_parameters[i] = parameters[1 + i];
    // The sprite takes just the leading parameters; the remaining one stays in m_parameters.
    for (int i = 0; i < GsFlareSprite::kElementCount; ++i)
        m_sprite.intensities[i] = m_parameters[i];
    setMode(kWithNode);
}

void Lensflare::updateRenderItems()
{
    m_transform.position = position();
    BcMatrix4 placement;
    m_transform.toMatrix(placement);
    // A size of 8 gives a box from -2 to 2 on each axis.
    const float quarter = m_sprite.size * 0.25f;
    place(currentZone(), placement,
          BcBox({-quarter, -quarter, -quarter}, {quarter, quarter, quarter}));
}

void Lensflare::draw()
{
    m_sprite.submit(m_transform.position);
}
