/*
 * Shows a particle as its own instance of a boned mesh. The constructor makes the instance and,
 * when there is an animation, a looping player on its skeleton; start resets only the rotation and
 * values, so both are reused. update refreshes and damps the values, while render accumulates the
 * spin, advances the animation and draws. Without a mesh the values still run but nothing is
 * drawn.
 */
#include "models/GsParticleElement_Mesh.h"

#include "base/BcFrameClock.h"
#include "models/GsAnimPlayer.h"
#include "models/GsAnimSet.h"
#include "models/GsAnimState.h"
#include "models/GsAnimStateList.h"
#include "models/GsBonedMesh.h"
#include "models/GsBonedMeshInstance.h"
#include "models/GsParticle.h"
#include "models/GsParticleElementFactory_Mesh.h"
#include "models/GsParticleEmitterInstance.h"
#include "render/RcResourcePointer.h"
#include "render/RcShaderGroup.h"
#include "world/GsTransform.h"

namespace
{
constexpr float kRadiansPerDegree = 0.017453292f;
}

GsParticleElement_Mesh::GsParticleElement_Mesh(GsParticleElementFactory_Mesh* factory)
    : GsParticleElement(factory)
{
    GsBonedMesh* mesh = factory->mesh();
    if (!mesh)
        return;
    m_instance.reset(mesh->createInstance(RcResourcePointer()));
    m_instance->ambientColour() = {1.0f, 1.0f, 1.0f, 1.0f};
    // Comes after the instance is made, because the player is bound to that instance's bones and
    // skeleton.
    createPlayer();
}

// Members are destroyed in reverse order of declaration, so the player goes before the state list
// and the instance it points into. Keep that order in the class.
GsParticleElement_Mesh::~GsParticleElement_Mesh() = default;

GsParticleElementFactory_Mesh& GsParticleElement_Mesh::kind() const
{
    return *static_cast<GsParticleElementFactory_Mesh*>(m_factory);
}

// One looping state of the set's first animation, played on the instance's skeleton.
void GsParticleElement_Mesh::createPlayer()
{
    GsAnimSet* set = kind().animSet();
    if (!set || set->animCount() == 0)
        return;
    m_states = std::make_unique<GsAnimStateList>(kStateCapacity);
    GsAnimState* state = m_states->addState(set->anim(0), GsAnimState::loop());
    m_player = std::make_unique<GsAnimPlayer>();
    m_player->setRootBone(m_instance->findBone(kind().boneName()));
    m_player->setSkeleton(&m_instance->skeleton());
    m_player->setStateList(m_states.get());
    m_player->setWeight(1.0f);
    // The player has its skeleton and state list before it plays, and the skeleton is posed once
    // here so that it holds a valid pose before the first render.
    m_player->play(state);
    m_player->poseSkeleton();
    m_player->updateSkeleton();
}

void GsParticleElement_Mesh::start(GsParticle& particle)
{
    GsParticleElement::start(particle);
    m_rotation = {0.0f, 0.0f, 0.0f};
    kind().alpha().start(particle, m_alpha, 1.0f);
    kind().scale().start(particle, m_scale, 1.0f);
    for (uint32_t axis = 0; axis < 3; ++axis)
        kind().spin(axis).start(particle, m_spin[axis], 0.0f);
}

void GsParticleElement_Mesh::update(GsParticle& particle)
{
    kind().alpha().update(particle, m_alpha);
    kind().scale().update(particle, m_scale);
    for (uint32_t axis = 0; axis < 3; ++axis)
        kind().spin(axis).update(particle, m_spin[axis]);
    // Values re-evaluated every frame lose this at once; values taken once keep decaying.
    dampSpin(kind().spinDamping());
}

bool GsParticleElement_Mesh::onCollide(GsParticle& particle, GsObjectCollisionShape* shape,
                                       const BcVector3& normal)
{
    const bool deactivated = GsParticleElement::onCollide(particle, shape, normal);
    dampSpin(kind().collisionSpinDamping());
    return deactivated;
}

void GsParticleElement_Mesh::dampSpin(float factor)
{
    // The factor applies per call, not per second: at 0.9 a spin of 90 becomes 81, then 72.9. A
    // factor of 1 leaves the spin alone and 0 stops it.
    for (GsAnimatedValue::Slot& spin : m_spin)
        spin.value *= factor;
}

void GsParticleElement_Mesh::render(GsParticle& particle)
{
    if (!m_instance)
        return;
    const BcFrameClock* clock = BcFrameClock::instance();
    if (m_alpha.value != 1.0f)
    {
        GsInstanceShaderList& shaders = m_instance->shaderContexts();
        shaders.setAllLayerValues(1, 4, 5);
        shaders.playAll(1, drawnAlpha(particle, m_alpha.value), 0.0f, 0.0f);
    }
    // The turn is added here and not in update, so the rotation advances once per render. A spin
    // of 90 degrees per second over 0.02 s adds 1.8 degrees, about 0.0314 radians.
    const float turn = clock->deltaSeconds() * kRadiansPerDegree;
    m_rotation += BcVector3(m_spin[0].value, m_spin[1].value, m_spin[2].value) * turn;

    GsTransform transform;
    transform.rotation = m_rotation;
    transform.scale = {m_scale.value, m_scale.value, m_scale.value};
    BcMatrix4 placement;
    transform.toMatrix(placement);
    // The model's own spin and scale apply first, then the particle's matrix, and the emitter's
    // last, so the model turns about its own origin.
    placement = placement.multiply(particle.matrix());
    if (m_player)
    {
        m_player->update(clock->deltaMs());
        m_player->poseSkeleton();
        m_player->updateSkeleton();
    }
    if (particle.attached() && particle.emitter())
        placement = placement.multiply(particle.emitter()->matrix());
    m_instance->setTransform(placement);
    m_instance->render();
}
