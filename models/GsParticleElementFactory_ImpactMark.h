#pragma once

#include "models/GsParticleElementFactory.h"

class GsBitmap;

// "impactmark": a timed decal of a bitmap left on the collision shape a particle hits, its
// radius, alpha, lifetime and rotation taken from generators at the game time.
class GsParticleElementFactory_ImpactMark : public GsParticleElementFactory
{
public:
    std::unique_ptr<GsParticleElement> createInstance() override;
    int32_t parse(BcTokeniser& tokeniser, GsParticleGroup& group) override;

    // Null when the block gave none (radius, alpha and lifetime are then 1, rotation 0).
    BcEvaluator* radius() const { return m_radius.get(); }
    BcEvaluator* alpha() const { return m_alpha.get(); }
    BcEvaluator* lifetime() const { return m_lifetime.get(); }
    BcEvaluator* rotation() const { return m_rotation.get(); }
    GsBitmap* bitmap() const { return m_bitmap; }
    const BcString& bitmapName() const { return m_bitmapName; }
    float minVelocity() const { return m_minVelocity; }

protected:
    Line parseLine(const BcString& keyword, BcTokeniser& tokeniser,
                   GsParticleGroup& group) override;
    void requestResources() override;

private:
    std::unique_ptr<BcEvaluator> m_radius;
    std::unique_ptr<BcEvaluator> m_alpha;
    std::unique_ptr<BcEvaluator> m_lifetime;
    std::unique_ptr<BcEvaluator> m_rotation;
    GsBitmap* m_bitmap = nullptr; // held by the resource manager
    BcString m_bitmapName;
    float m_minVelocity = 0.0f;
};
