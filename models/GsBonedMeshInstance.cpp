/*
 * Builds instances of a boned mesh, keeps their bounds and draws them. createInstance copies the
 * mesh's skeleton, fills the shader contexts and emitters, and runs the setup events last because
 * they act on both. Each setTransform recomputes the world box, from the mesh's spheres if it has
 * some and otherwise from a box measured once, and files the instance anew in the proximity set.
 * render uses the bounding sphere to choose a mip model, submits it with nearby lights and then
 * steps the emitters.
 */
#include "models/GsBonedMeshInstance.h"

#include "base/BcLog.h"
#include "base/BcRandom.h"
#include "models/GsBoneSoundListener.h"
#include "models/GsBonedMesh.h"
#include "models/GsLoopSoundListener.h"
#include "models/GsParticleEmitterInstance.h"
#include "render/RcDrawEntry.h"
#include "render/RcRenderer.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"
#include "render/RcSkinnedModel.h"
#include "render/RcView.h"
#include "world/GsProximitySet.h"

#include <algorithm>
#include <cmath>

GsBonedMeshInstance* GsBonedMesh::createInstance(const RcResourcePointer& shaderGroup)
{
    auto* instance = new GsBonedMeshInstance(this);
    instance->setFlags(instanceFlags());
    // The skeleton has to be copied before updateBounds, which places spheres or vertices by its
    // bones.
    instance->skeleton().copyFrom(m_skeleton);
    instance->updateBounds();

    if (shaderGroup)
    {
        if (RcSkinnedModel* main = skinnedModel(0))
            for (uint32_t i = 0; i < shaderGroup->shaderCount(); ++i)
                main->replaceShaderByName(shaderGroup->shaderAt(i));
        instance->shaderContexts().addShaders(shaderGroup.get());
    }
    else if (this->shaderGroup())
        instance->shaderContexts().addShaders(this->shaderGroup().get());

    // One phase for all of the instance's contexts: instances run out of step, an instance's
    // own shaders in step.
    const float phase = randomRange(0.0f, 64.0f);
    for (uint32_t i = 0; i < instance->shaderContexts().count(); ++i)
        instance->shaderContexts().setPhase(i, phase);

    for (const GsEmitterBinding& binding : m_emitterBindings)
    {
        auto emitter = std::make_unique<GsParticleEmitterInstance>(binding.emitter);
        // A binding to the mesh, or to a bone index outside the skeleton, follows the instance as
        // a whole.
        if (binding.attachToModel || binding.boneIndex < 0 ||
            static_cast<uint32_t>(binding.boneIndex) >= instance->skeleton().boneCount())
            emitter->setOwner(instance);
        else
            emitter->setOwnerBone(instance, &instance->bone(static_cast<uint32_t>(binding.boneIndex)));
        // A binding that starts off still gets its emitter, at rate zero, so that a later emitter
        // event can turn it on. Skipping it would also shift the indices by which emitterEvent
        // pairs emitters with bindings.
        if (binding.on)
            emitter->setEmitRateRamp(1.0f, 1.0f, 0.0f);
        else
            emitter->setEmitRateRamp(0.0f, 0.0f, 0.0f);
        instance->addEmitter(std::move(emitter));
    }
    instance->runSetupInfos();
    return instance;
}

GsBonedMeshInstance::GsBonedMeshInstance(GsBonedMesh* model)
    : GsModelInstance(model), GsProximityMember(this, kLit), m_mesh(model)
{
    // The box is still the initial one from 0 to 1 here; it gives the set something to file the
    // instance by until updateBounds runs.
    setBox(m_worldBox);
    GsProximitySet::instance()->add(this);
}

GsBonedMeshInstance::~GsBonedMeshInstance()
{
    if (GsProximitySet::hasInstance())
        GsProximitySet::instance()->remove(this);
    // Loop voices would play for ever without the instance that times them.
    std::vector<GsLoopSoundListener*> loops;
    // The member list is emptied first, so a listener that calls forgetLoopSound while it stops
    // cannot change the list being walked.
    loops.swap(m_loopSounds);
    for (GsLoopSoundListener* listener : loops)
        listener->stopAndDelete();
    // Track sounds play out at their last place; one that never started is deleted here.
    std::vector<GsBoneSoundListener*> tracks;
    tracks.swap(m_trackSounds);
    for (GsBoneSoundListener* listener : tracks)
    {
        listener->detach();
        if (!listener->playing())
            delete listener;
    }
}

void GsBonedMeshInstance::addEmitter(std::unique_ptr<GsParticleEmitterInstance> emitter)
{
    m_emitters.push_back(std::move(emitter));
}

// ---- Placement and bounds

void GsBonedMeshInstance::setTransform(const BcMatrix4& matrix)
{
    m_transform = matrix;
    updateBounds();
}

void GsBonedMeshInstance::updateSpheres()
{
    const std::vector<GsModelSphere>& modelSpheres = m_mesh->spheres();
    m_spheres.resize(modelSpheres.size());
    // All flags go back to 0 on every update, so a sphere counts as placed only if its bone was
    // found this time.
    m_spherePlaced.assign(modelSpheres.size(), 0);
    for (size_t i = 0; i < modelSpheres.size(); ++i)
    {
        const int32_t bone = m_skeleton.findBone(modelSpheres[i].boneName);
        if (bone < 0)
            continue;
        m_spherePlaced[i] = 1;
        BcSphere placed = modelSpheres[i].sphere;
        // The bone's matrix takes the centre into the model's space, and m_transform then takes it
        // into the world; the order cannot be swapped.
        placed.transformCentre(m_skeleton.bone(static_cast<uint32_t>(bone)).worldMatrix());
        placed.transformCentre(m_transform);
        m_spheres[i] = placed;
    }
}

void GsBonedMeshInstance::updateBounds()
{
    const BcVector3 position = GsModelInstance::position();
    if (!m_mesh->spheres().empty())
    {
        m_localBox.setEmpty();
        updateSpheres();
        // d has length 1, so each component is about 0.577. A sphere of radius 2 gives r = 3 and
        // corners about 1.73 from its centre on each axis.
        const BcVector3 d = BcVector3(1.0f, 1.0f, 1.0f).normalised();
        for (size_t i = 0; i < m_spheres.size(); ++i)
        {
            // A sphere whose bone the skeleton lacks has no place and bounds nothing.
            if (!m_spherePlaced[i])
                continue;
            const BcSphere& sphere = m_spheres[i];
            const float r = sphere.radius() * 1.5f;
            m_localBox.addPoint(sphere.center() + d * r);
            m_localBox.addPoint(sphere.center() - d * r);
        }
        // With no sphere placed, the box shrinks to a point at the instance's position.
        if (m_localBox.isEmpty())
            m_localBox = BcBox(position, position);
        // The points were added in world space with the rotation already in them. Taking the
        // position off makes the box relative to it, so the world box below needs only the
        // position added back, not m_transform.
        m_localBox.minimum() -= position;
        m_localBox.maximum() -= position;
        m_boundingSphere.setRadius((m_localBox.center() - m_localBox.minimum()).length());
        m_worldBox = BcBox(m_localBox.minimum() + position, m_localBox.maximum() + position);
    }
    else
    {
        // Without spheres the box comes once from the pose at creation (a flat model's box
        // counts as empty to BcBox, so a flag says whether it was measured).
        if (!m_localBoxMeasured)
        {
            // Set before measuring, so a mesh without skinned models is not tried again on each
            // move.
            m_localBoxMeasured = true;
            if (RcSkinnedModel* model = m_mesh->lastMipModel())
            {
                BcVector3 point;
                for (uint32_t v = 0; v < model->vertexCount(); ++v)
                    m_localBox.addPoint(model->vertexPosition(point, v, m_skeleton));
            }
            if (!m_localBox.isEmpty())
            {
                // Each side grows by 0.4 of the half extent: -1 to 1 becomes -1.4 to 1.4. The box
                // is not measured again, so this margin is all the room a later pose has beyond
                // the one at creation.
                const BcVector3 half = m_localBox.center() - m_localBox.minimum();
                const BcVector3 low = m_localBox.minimum() - half * 0.4f;
                const BcVector3 high = m_localBox.maximum() + half * 0.4f;
                m_localBox.addPoint(low);
                m_localBox.addPoint(high);
                m_boundingSphere.setRadius((m_localBox.center() - m_localBox.minimum()).length());
            }
        }
        // In this branch m_localBox is in model space, so the whole matrix is applied, unlike in
        // the sphere branch.
        m_worldBox = m_localBox;
        if (!m_worldBox.isEmpty())
            m_worldBox.transform(m_transform);
        else
            m_worldBox = BcBox(position, position);
    }
    m_boundingSphere.center() = m_worldBox.center();

    // The set sorts by box: a moved member leaves and enters again.
    setBox(m_worldBox);
    if (GsProximitySet::hasInstance())
    {
        GsProximitySet* set = GsProximitySet::instance();
        // Only an instance that is already a member is filed again; updating the bounds does not
        // enter it into the set.
        if (set->contains(this))
        {
            set->remove(this);
            set->add(this);
        }
    }
}

float GsBonedMeshInstance::projectedSize() const
{
    const RcView* view = RcShaderManager::instance()->currentView();
    if (!view)
        return 32.0f;
    BcVector3 eye;
    // The view matrix holds the eye negated and rotated. Negating its translation and undoing the
    // rotation gives the eye's world position, provided the view has no scale.
    view->view.translation(eye);
    eye = eye * -1.0f;
    eye.rotateByTransposed(view->view);
    // This is the straight distance to the centre, not the depth along the view direction, so
    // turning the camera on the spot leaves the size unchanged.
    const float distance = (m_boundingSphere.center() - eye).length();
    const float r = m_boundingSphere.radius();
    const BcMatrix4& p = view->projection;
    // These are the y and w of the point (0, r, distance, 1) after projection. With p[1].y = 1,
    // p[2].w = 1 and the other terms 0, radius 2 at distance 10 gives 2 / 10 = 0.2.
    const float y = r * p[1].y + distance * p[2].y + p[3].y;
    const float w = r * p[1].w + distance * p[2].w + p[3].w;
    // A w of zero or less cannot be divided by sensibly and gives the same 32 as a missing view.
    return w > 0.000001f ? y / w : 32.0f;
}

// ---- Drawing

void GsBonedMeshInstance::render()
{
    if (!(m_flags & kVisible))
        return;
    RcSkinnedModel* model = m_mesh->selectMipModel(projectedSize());
    if (model)
    {
        RcDrawEntry* entry = RcShaderManager::instance()->newDrawEntry();
        entry->transform = m_transform;
        entry->setExtraPointer(&m_skeleton);
        entry->ambientColour = m_ambientColour;

        // The owners of light members in the proximity set are their GsLight records.
        GsProximitySet::instance()->findNearest(this, 1, 3, m_nearbyLights);
        // The nearby lights take the slots from 0 and the instance's own light the next one: with
        // two found, it goes into slot 2.
        int32_t slot = 0;
        for (void* light : m_nearbyLights)
            entry->setLight(slot++, static_cast<GsLight*>(light));
        entry->setLight(slot, &m_light);

        // An override shader is submitted without the instance's contexts, so shader events do not
        // show while it is set.
        if (m_overrideShader)
            model->submit(m_overrideShader, nullptr);
        else
            model->submit(nullptr, &m_shaderContexts);
    }
    // Emitters are stepped here even if no mip model was found, and each gets the semaphore mask
    // before its update so that it steps with the current bits.
    for (const std::unique_ptr<GsParticleEmitterInstance>& emitter : m_emitters)
    {
        emitter->setSemaphoreBits(m_semaphoreMask);
        emitter->update();
        emitter->render();
    }
}

void GsBonedMeshInstance::setShadowCaster(int32_t slot, uint32_t value)
{
    if (RcSkinnedModel* model = m_mesh->firstMipModel())
        RcRenderer::instance()->setShadowCaster(slot, m_transform, model, &m_skeleton, value);
}

bool GsBonedMeshInstance::bonePosition(int32_t bone, BcVector3& out) const
{
    if (bone < 0 || static_cast<uint32_t>(bone) >= m_skeleton.boneCount())
        return false;
    BcVector3 local;
    // The bone's matrix is relative to the model, so its translation still has to pass through
    // m_transform to reach the world.
    m_skeleton.bone(static_cast<uint32_t>(bone)).worldMatrix().translation(local);
    out = local.transformed(m_transform);
    return true;
}
