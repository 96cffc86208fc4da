/*
 * Joins a boned mesh instance, an animation player and a list of states into a model that scripts
 * control through queued messages. The constructor loads one state per animation and poses the
 * first frame; messages then switch states, times and flags. frameUpdate only moves the player's
 * time on and relists the instance, while onVisible does the costly posing, so a model outside
 * every view skips it. The m_animate, m_playing and m_render flags carry the messages' decisions
 * into those two steps.
 */
#include "objects/AnimatingModel.h"

#include "base/BcFrameClock.h"
#include "base/BcKeywords.h"
#include "base/BcLog.h"
#include "base/BcRandom.h"
#include "models/GsAnim.h"
#include "models/GsAnimPlayer.h"
#include "models/GsAnimSet.h"
#include "models/GsAnimStateList.h"
#include "models/GsBonedMesh.h"
#include "models/GsBonedMeshInstance.h"
#include "render/RcShaderGroup.h"
#include "objects/animStateWordTest.h"
#include "scene/GsVisManager.h"
#include "world/GsMessage.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsWorldObjectManager.h"

#include <cmath>

namespace
{
// "settime end" and "settime random" stay this far before the end, in seconds.
constexpr float kEndMargin = 0.1f;
constexpr uint32_t kStateCapacity = 32;
} // namespace

// m_playing starts as a copy of m_animate, and afterwards only a successful "playanim" sets it. A
// model created with animate 0 therefore keeps its time still after "animate on", until an
// animation is played. Without a mesh the constructor returns early and m_instance stays null,
// which frameUpdate and onVisible test for.
AnimatingModel::AnimatingModel(const BcString& name, int32_t zoneIndex, int32_t animationCount,
                               const std::array<uint32_t, kMaxAnimations>& modes,
                               const BcVector3& position, const BcVector3& rotation,
                               uint32_t animate, uint32_t render, GsBonedMesh* mesh,
                               GsAnimSet* animations, uint32_t viewFilter)
    // Tracked: the zone follows the model when a path or a script moves it.
    : GsModelObject(name, zoneIndex, 0), m_mesh(mesh), m_animations(animations),
      m_player(std::make_unique<GsAnimPlayer>()),
      m_states(std::make_unique<GsAnimStateList>(kStateCapacity)), m_animationCount(animationCount),
      m_animate(static_cast<int32_t>(animate)), m_render(static_cast<int32_t>(render)),
      m_playing(static_cast<int32_t>(animate)), m_viewFilter(static_cast<int32_t>(viewFilter))
{
    GsMessageTargetRegistry::instance()->remove(this);
    // Added before the early return below, so the destructor's remove has its counterpart for a
    // model without a mesh too.
    GsWorldObjectManager::instance()->add(this);
    m_transform->position = position;
    m_transform->rotation = rotation;

    if (!m_mesh)
    {
        logError("AnimatingModel %s: its model did not load; it shows nothing\n", name.c_str());
        return;
    }
    m_instance.reset(m_mesh->createInstance(RcResourcePointer()));
    if (!m_animations)
    {
        if (animationCount > 0)
            logError("AnimatingModel %s: its animations did not load; it stands still\n",
                     name.c_str());
    }
    else
    {
        // `modes` has kMaxAnimations entries, so the count is cut to keep the index inside it: 10
        // animations give 8 states.
        const int32_t count = animationCount < kMaxAnimations ? animationCount : kMaxAnimations;
        for (int32_t i = 0; i < count; ++i)
        {
            GsAnim* anim = m_animations->anim(static_cast<uint32_t>(i));
            if (!anim)
            {
                logError("AnimatingModel %s: animation %d is missing from its set\n", name.c_str(),
                         i + 1);
                // Stopping at the first gap keeps state index and animation index equal. If
                // animation 3 were skipped instead, animation 4 would become state 2 and answer to
                // "playanim 3".
                break;
            }
            m_states->addState(anim, modes[static_cast<size_t>(i)] == 0 ? GsAnimState::loop()
                                                                        : GsAnimState::hold());
            // The model's root moves freely with the animation.
            anim->setLockedAxes(0);
        }
    }
    // The first frame of the first animation shows at once.
    m_player->setSkeleton(&m_instance->skeleton());
    m_player->setStateList(m_states.get());
    m_player->setWeight(1.0f);
    m_player->play(m_states->state(0));
    poseNow();
}

// The body runs before the members are destroyed, so m_instance is still alive while the items
// that point at it are freed.
AnimatingModel::~AnimatingModel()
{
    GsWorldObjectManager::instance()->remove(this);
    // The items point at the instance, which goes with the object.
    freeItemList();
}

// Gives exactly 1 or 0, because onVisible compares m_render with 1 rather than testing for
// non-zero.
int32_t AnimatingModel::wordFlag(const BcString& word)
{
    return isTrueWord(word) ? 1 : 0;
}

// The index counts from 0, while scripts count from 1. When there is no such state the current
// animation stays, and the callers leave flags, time and pose alone.
bool AnimatingModel::playState(int32_t index)
{
    GsAnimState* state = m_states->state(index);
    if (!state)
        return false;
    m_player->play(state);
    return true;
}

// The pose has to be in place first, since the bones' matrices are computed from their positions
// and rotations.
void AnimatingModel::poseNow()
{
    m_player->poseSkeleton();
    m_player->updateSkeleton();
}

// Handles the head message only. Each word answered here except "waitforanimto" reaches the
// finishMessage at the end even if its animation number was out of range, so a bad number does not
// hold up the queue.
void AnimatingModel::handleMessage()
{
    GsMessage* message = queue() ? queue()->head() : nullptr;
    if (!message)
        return;
    // Commands go to the base class before the name is compared.
    if (message->isCommand())
    {
        GsModelObject::handleMessage();
        return;
    }
    const BcString& word = message->name().string();
    const BcVariant first = message->argumentText(0);
    if (word.compareNoCase("playanim") == 0)
    {
        // The test for a positive count matters because the bound is unsigned: with 0 animations,
        // -1 would become 4294967295. Three animations give a range of 0 to 2.
        int32_t index;
        if (first.text().compareNoCase("random") == 0)
            index = m_animationCount > 0 ? static_cast<int32_t>(randomIntRange(
                                               0, static_cast<uint32_t>(m_animationCount - 1)))
                                         : 0;
        else
            // To nearest, halves to even: 2.5 plays the third animation.
            index = static_cast<int32_t>(std::nearbyint(first.number() - 1.0f));
        // Both flags are needed for time to advance, so this also restarts a model stopped by
        // "animate off".
        if (playState(index))
            m_animate = m_playing = 1;
    }
    else if (word.compareNoCase("pose") == 0)
    {
        // The player has no speed of its own to stop: nothing advances it during the pose.
        if (playState(static_cast<int32_t>(first.number()) - 1))
        {
            // The script gives seconds and the player takes milliseconds: 1.5 becomes 1500. The
            // animation number above is cut, not rounded as in "playanim": 2.9 poses the second
            // animation here but plays the third there.
            if (message->argumentCount() >= 2)
                m_player->setTime(message->argumentText(1).number() * 1000.0f);
            // onVisible poses only while m_playing is 1, so a model that is not playing gets its
            // new bones here or not at all.
            poseNow();
        }
    }
    else if (word.compareNoCase("render") == 0)
        m_render = wordFlag(first.text());
    else if (word.compareNoCase("animate") == 0)
        m_animate = wordFlag(first.text());
    else if (word.compareNoCase("settime") == 0)
    {
        // Worked in seconds, the unit of kEndMargin and of the script's number. For a 5000 ms
        // animation "end" gives 5.0 - 0.1 = 4.9, set as 4900 ms.
        const float duration = m_player->duration() / 1000.0f;
        float seconds;
        if (first.text().compareNoCase("random") == 0)
            seconds = randomRange(0.0f, duration - kEndMargin);
        else if (first.text().compareNoCase("end") == 0)
            seconds = duration - kEndMargin;
        else
            seconds = first.number();
        m_player->setTime(seconds * 1000.0f);
        poseNow();
    }
    else if (word.compareNoCase("waitforanimto") == 0)
    {
        // Stays current, tested again at the next processing, until an event matches.
        if (animStateWordTest(*message, *m_player))
            finishMessage();
        // Returns past the shared finishMessage below, which would end the wait at its first test.
        return;
    }
    else
    {
        GsModelObject::handleMessage();
        return;
    }
    finishMessage();
}

void AnimatingModel::frameUpdate()
{
    if (m_animate)
    {
        if (m_playing == 1)
            m_player->update(BcFrameClock::instance()->deltaMs());
        if (path())
        {
            m_transform->position = position();
            m_transform->rotation = rotationRadians();
        }
    }
    // The list is rebuilt each frame: without the free the instance would be added again every
    // time, and "render off" would not take it out.
    freeItemList();
    if (m_render && m_instance)
        addItem(m_instance.get());
}

void AnimatingModel::onVisible()
{
    // With no visibility manager the view counts as the main one, 0. The filters exclude only list
    // 1 or list 0, so a list with another number passes both. An excluded view also skips the base
    // class's step.
    const int32_t view = GsVisManager::hasInstance() ? GsVisManager::instance()->currentList : 0;
    if (m_viewFilter == static_cast<int32_t>(kMainViewOnly) && view == 1)
        return;
    if (m_viewFilter == static_cast<int32_t>(kReflectedViewOnly) && view == 0)
        return;
    if (m_render == 1 && m_instance)
    {
        if (m_playing == 1)
            poseNow();
        // The mask is handed over before the events run, and this happens for a rendered model
        // even when m_playing is not 1.
        m_instance->setSemaphoreMask(m_player->semaphoreMask());
        m_instance->runSemaphoreEvents();
    }
    GsModelObject::onVisible();
}
