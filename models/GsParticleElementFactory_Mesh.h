#pragma once

#include "models/GsAnimatedValue.h"
#include "models/GsParticleElementFactory.h"

class GsAnimSet;
class GsBonedMesh;

// "mesh": a boned model at each particle, scaled, faded and spun (degrees per second about
// x, y and z), optionally animated by the first animation of a set.
class GsParticleElementFactory_Mesh : public GsParticleElementFactory
{
public:
    std::unique_ptr<GsParticleElement> createInstance() override;
    int32_t parse(BcTokeniser& tokeniser, GsParticleGroup& group) override;

    const GsAnimatedValue& scale() const { return m_scale; }
    const GsAnimatedValue& alpha() const { return m_alpha; }
    // Axis 0, 1 or 2: degrees per second.
    const GsAnimatedValue& spin(uint32_t axis) const { return m_spin[axis]; }
    // The share of spin kept each frame and at a collision (1 - the script's damping).
    float spinDamping() const { return m_spinDamping; }
    float collisionSpinDamping() const { return m_collisionSpinDamping; }
    // Null until the loading pass after the script brought them, or when that failed.
    GsBonedMesh* mesh() const { return m_mesh; }
    GsAnimSet* animSet() const { return m_animSet; }
    const BcString& meshName() const { return m_meshName; }
    const BcString& animName() const { return m_animName; }
    const BcString& boneName() const { return m_boneName; }

protected:
    Line parseLine(const BcString& keyword, BcTokeniser& tokeniser,
                   GsParticleGroup& group) override;
    void requestResources() override;

private:
    GsAnimatedValue m_scale;
    GsAnimatedValue m_alpha;
    GsAnimatedValue m_spin[3];
    float m_spinDamping = 1.0f;
    float m_collisionSpinDamping = 1.0f;
    GsBonedMesh* m_mesh = nullptr;  // held by the resource manager
    GsAnimSet* m_animSet = nullptr; // held by the resource manager
    BcString m_meshName;
    BcString m_animName;
    BcString m_boneName;
};
