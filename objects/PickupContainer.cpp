/*
 * Shows an animated model with further models, the pickups, hung on its bones. Messages choose the
 * animation and which pickups show; frameUpdate() then advances the player, poses the skeleton and
 * rebuilds the item list from the container's model and the visible pickups. setItemTransform()
 * places a pickup through pickupMatrix(), which reads the bones, so the skeleton must be posed
 * before that. The pickup lists run in parallel: one index means the same pickup in each.
 */
#include "objects/PickupContainer.h"

#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "models/GsAnim.h"
#include "models/GsAnimPlayer.h"
#include "models/GsAnimSet.h"
#include "models/GsAnimStateList.h"
#include "models/GsBone.h"
#include "models/GsBonedMesh.h"
#include "models/GsBonedMeshInstance.h"
#include "render/RcShaderGroup.h"
#include "objects/animStateWordTest.h"

#include "world/GsMessage.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsWorldObjectManager.h"
#include <algorithm>

namespace
{
constexpr uint32_t kStateCapacity = 32;
} // namespace

PickupContainer::PickupContainer(const BcString& name, int32_t zoneIndex, int32_t animationCount,
                                 const BcVector3& position, const BcVector3& rotation,
                                 GsBonedMesh* mesh, GsAnimSet* animations,
                                 const std::vector<GsBonedMesh*>& pickupModels,
                                 const std::vector<BcString>& pickupBones)
    // Untracked: the container keeps the zone of its record.
    : GsModelObject(name, zoneIndex, 1), m_mesh(mesh), m_animations(animations),
      m_player(std::make_unique<GsAnimPlayer>()),
      m_states(std::make_unique<GsAnimStateList>(kStateCapacity)), m_animationCount(animationCount)
{
    GsMessageTargetRegistry::instance()->remove(this);
    // Paired with the removal in the destructor. It comes before the check for a missing model, so
    // a container that shows nothing is registered too.
    GsWorldObjectManager::instance()->add(this);
    m_transform->position = position;
    m_transform->rotation = BcVector3(rotation.x, rotation.y + kTurn, rotation.z);

    if (!m_mesh)
    {
        logError("PickupContainer %s: its model did not load; it shows nothing\n", name.c_str());
        return;
    }
    m_instance.reset(m_mesh->createInstance(RcResourcePointer()));
    if (!m_animations && animationCount > 0)
        logError("PickupContainer %s: its animations did not load; it stands still\n",
                 name.c_str());
    // Without an animation set the count is 0 and the loop below adds no states.
    const int32_t count = m_animations ? std::min(animationCount, kMaxAnimations) : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        GsAnim* anim = m_animations->anim(static_cast<uint32_t>(i));
        if (!anim)
        {
            logError("PickupContainer %s: animation %d is missing from its set\n", name.c_str(),
                     i + 1);
            // Stopping here, rather than skipping, keeps state numbers equal to animation numbers.
            // If the third of five is missing, states 1 and 2 remain and nothing moves up into
            // place 3.
            break;
        }
        m_states->addState(anim, GsAnimState::hold());
        anim->setLockedAxes(0);
    }
    // Set up, but nothing plays until "playanim".
    m_player->setSkeleton(&m_instance->skeleton());
    m_player->setStateList(m_states.get());
    m_player->setWeight(1.0f);

    const size_t pickups = std::min(pickupModels.size(), static_cast<size_t>(kMaxPickups));
    for (size_t k = 0; k < pickups; ++k)
    {
        GsBonedMesh* model = pickupModels[k];
        // A missing model takes no slot, so later pickups move up: from A, null, C, the "render"
        // message knows A as 1 and C as 2. C still gets its own bone, since the name is read with
        // the original index.
        if (!model)
            continue;
        m_pickupModels.push_back(model);
        m_pickupInstances.emplace_back(model->createInstance(RcResourcePointer()));
        m_pickupBones.push_back(k < pickupBones.size() ? pickupBones[k] : BcString());
        m_pickupVisible.push_back(1);
    }
}

PickupContainer::~PickupContainer()
{
    GsWorldObjectManager::instance()->remove(this);
    // The items point at the instances, which go with the object.
    freeItemList();
}

bool PickupContainer::playState(int32_t index)
{
    GsAnimState* state = m_states->state(index);
    if (!state)
        return false;
    m_player->play(state);
    return true;
}

void PickupContainer::handleMessage()
{
    GsMessage* message = queue() ? queue()->head() : nullptr;
    if (!message)
        return;
    if (message->isCommand())
    {
        GsModelObject::handleMessage();
        return;
    }
    const BcString& word = message->name().string();
    // Messages count animations and pickups from 1, the lists from 0, hence the "first - 1" below.
    const int32_t first = static_cast<int32_t>(message->argumentText(0).number());
    if (word.compareNoCase("playanim") == 0)
        playState(first - 1);
    else if (word.compareNoCase("pose") == 0)
    {
        if (playState(first - 1))
        {
            // Poses the skeleton at once instead of leaving it to the next frameUpdate().
            m_player->poseSkeleton();
            m_player->updateSkeleton();
        }
    }
    else if (word.compareNoCase("render") == 0)
    {
        // "render 2 0" hides the second pickup. A number out of range changes nothing, but the
        // message is still finished.
        if (first >= 1 && first <= pickupCount())
            m_pickupVisible[static_cast<size_t>(first - 1)] =
                message->argumentText(1).flag() ? 1 : 0;
    }
    else if (word.compareNoCase("waitforanimto") == 0)
    {
        // Until the test passes the message stays at the head of the queue, so it is tested again
        // the next time and the messages behind it wait.
        if (animStateWordTest(*message, *m_player))
            finishMessage();
        return;
    }
    else
    {
        GsModelObject::handleMessage();
        return;
    }
    finishMessage();
}

void PickupContainer::frameUpdate()
{
    // Until a state has been played there is nothing to advance, and the skeleton is left as it
    // is.
    if (m_player->currentState())
    {
        m_player->update(BcFrameClock::instance()->deltaMs());
        m_player->poseSkeleton();
        m_player->updateSkeleton();
    }
    // The list is emptied first, or the items would pile up from frame to frame.
    freeItemList();
    if (!m_instance)
        return;
    // The container's own model goes in first, so item 0 is the container and higher items are
    // pickups; setItemTransform() relies on this.
    addItem(m_instance.get());
    for (size_t k = 0; k < m_pickupInstances.size(); ++k)
        if (m_pickupVisible[k])
            addItem(m_pickupInstances[k].get());
    // The mask comes from the player as just advanced, and must be set before the events that
    // depend on it are run.
    m_instance->setSemaphoreMask(m_player->semaphoreMask());
    m_instance->runSemaphoreEvents();
}

BcMatrix4 PickupContainer::pickupMatrix(const GsBonedMeshInstance* item) const
{
    // Hidden pickups aren't in the item list, so an item's number doesn't give its pickup: with
    // the first of two hidden, item 1 is the second pickup. The search goes by instance pointer
    // instead.
    size_t k = 0;
    for (size_t j = 0; j < m_pickupInstances.size(); ++j)
        if (m_pickupInstances[j].get() == item)
            k = j;
    BcMatrix4 container;
    m_transform->toMatrix(container);
    const int32_t bone = k < m_pickupBones.size() ? m_instance->findBone(m_pickupBones[k]) : -1;
    if (bone < 0)
    {
        // A bone the model lacks: the pickup stands at the container.
        if (m_instance->mesh() && m_instance->mesh()->firstReport(m_pickupBones[k]))
            logError("PickupContainer %s: its model has no bone %s\n", nameId().c_str(),
                     m_pickupBones[k].c_str());
        return container;
    }
    // The bone's matrix is relative to the container, so multiplying by the container's matrix
    // puts the pickup where the bone is in the level.
    return m_instance->bone(static_cast<uint32_t>(bone)).worldMatrix().multiply(container);
}

void PickupContainer::setItemTransform(int32_t i)
{
    // Item 0, an index outside the list, an empty entry or a missing model goes to the base class.
    if (i <= 0 || static_cast<size_t>(i) >= items.size() || !items[static_cast<size_t>(i)] ||
        !m_instance)
    {
        GsModelObject::setItemTransform(i);
        return;
    }
    // The container's own transform stays where it is: only the pickup moves.
    items[static_cast<size_t>(i)]->setTransform(pickupMatrix(items[static_cast<size_t>(i)]));
}
