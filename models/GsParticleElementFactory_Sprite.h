#pragma once

#include "models/GsAnimatedValue.h"
#include "models/GsParticleElementFactory.h"
#include "scene/GsSpriteSettings.h"
#include "scene/GsWorldSpriteSettings.h"

class GsBitmap;

// "sprite": a bitmap quad at each particle, facing the camera or, with "worldsprite",
// oriented by the particle's angles; scaled, faded and spun by animated values.
class GsParticleElementFactory_Sprite : public GsParticleElementFactory
{
public:
    std::unique_ptr<GsParticleElement> createInstance() override;
    int32_t parse(BcTokeniser& tokeniser, GsParticleGroup& group) override;

    const GsAnimatedValue& scale() const { return m_scale; }
    const GsAnimatedValue& alpha() const { return m_alpha; }
    // Degrees per second.
    const GsAnimatedValue& spinRate() const { return m_spinRate; }
    int32_t worldSprite() const { return m_worldSprite; }
    // Null until the loading pass after the script brought it.
    GsBitmap* bitmap() const { return m_bitmap; }
    const BcString& bitmapName() const { return m_bitmapName; }
    GsSpriteSettings& spriteSettings() { return m_spriteSettings; }
    GsWorldSpriteSettings& worldSettings() { return m_worldSettings; }

protected:
    Line parseLine(const BcString& keyword, BcTokeniser& tokeniser,
                   GsParticleGroup& group) override;
    void requestResources() override;

private:
    GsAnimatedValue m_scale;
    GsAnimatedValue m_alpha;
    GsAnimatedValue m_spinRate;
    int32_t m_worldSprite = 0;
    GsBitmap* m_bitmap = nullptr; // held by the resource manager
    BcString m_bitmapName;
    GsSpriteSettings m_spriteSettings;
    GsWorldSpriteSettings m_worldSettings;
};
