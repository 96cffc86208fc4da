#pragma once

#include "base/BcVector3.h"
#include "models/GsAnimatedValue.h"
#include "models/GsParticleElement.h"

#include <memory>

class GsAnimPlayer;
class GsAnimStateList;
class GsBonedMeshInstance;
class GsParticleElementFactory_Mesh;

// A mesh particle's model: its own instance of the factory's boned model, spun by the spin
// values (degrees per second, accumulated into a rotation), scaled, faded and, with an
// animation set, animated by its first animation in a loop. Made once per particle record.
class GsParticleElement_Mesh : public GsParticleElement
{
public:
    // Capacity of the animation state list.
    static constexpr uint32_t kStateCapacity = 32;

    explicit GsParticleElement_Mesh(GsParticleElementFactory_Mesh* factory);
    ~GsParticleElement_Mesh() override;

    void start(GsParticle& particle) override;
    // The values, then each spin damped by the factory's spin damping.
    void update(GsParticle& particle) override;
    void render(GsParticle& particle) override;
    // The base reaction, then each spin damped by the collision spin damping.
    bool onCollide(GsParticle& particle, GsObjectCollisionShape* shape,
                   const BcVector3& normal) override;

    const GsAnimatedValue::Slot& alpha() const { return m_alpha; }
    const GsAnimatedValue::Slot& scale() const { return m_scale; }
    // Axis 0, 1 or 2: degrees per second.
    const GsAnimatedValue::Slot& spin(uint32_t axis) const { return m_spin[axis]; }
    // Radians turned so far in this life.
    const BcVector3& rotation() const { return m_rotation; }
    // Null when the factory has no model.
    GsBonedMeshInstance* instance() const { return m_instance.get(); }
    // Null without an animation set holding an animation.
    GsAnimPlayer* player() const { return m_player.get(); }

private:
    GsParticleElementFactory_Mesh& kind() const;
    void createPlayer();
    void dampSpin(float factor);

    GsAnimatedValue::Slot m_alpha;
    GsAnimatedValue::Slot m_scale;
    GsAnimatedValue::Slot m_spin[3];
    std::unique_ptr<GsBonedMeshInstance> m_instance;
    std::unique_ptr<GsAnimStateList> m_states;
    std::unique_ptr<GsAnimPlayer> m_player;
    BcVector3 m_rotation{0.0f, 0.0f, 0.0f};
};
