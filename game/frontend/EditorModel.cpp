/*
 * Queues, builds, animates and releases one animated figure. load() hands out the addresses of
 * mesh and idleAnimation, which the later loading pass fills, so show() tests both before using
 * them. show() builds the instance with its one idle state and puts it in the item list; a
 * non-empty list is what shown() reports, and updateRenderItems() does nothing without it.
 * unloadModel() undoes this from the item list down to the resources.
 */
#include "game/frontend/EditorModel.h"

#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "models/GsAnimPlayer.h"
#include "models/GsAnimRequest.h"
#include "models/GsAnimSet.h"
#include "models/GsAnimState.h"
#include "models/GsAnimStateList.h"
#include "models/GsBonedMesh.h"
#include "models/GsBonedMeshInstance.h"
#include "models/GsBonedMeshRequest.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"

#include <vector>

namespace
{
// Separate bits of m_reported, so that one cause does not silence the other: a missing model makes
// it 1, and an idle found missing later makes it 1 | 2 = 3.
enum Missing : uint32_t
{
    kNoModel = 1,
    kNoIdle = 2,
};
} // namespace

const char* const EditorModel::kModelPath = "Scripts/BonedModels/Human_1_1_1.bonedmodel";
const char* const EditorModel::kIdleAnimationPath =
    "Resources/Animations/Players/Human/Editor_Idle.anim";
const char* const EditorModel::kIdleSetName = "Editor_Anims";

EditorModel::EditorModel()
    : GsModelObject(BcString("EditorModel")), animPlayer(std::make_unique<GsAnimPlayer>()),
      stateList(std::make_unique<GsAnimStateList>(kStateCapacity))
{
}

EditorModel::~EditorModel()
{
    // The list points at the instance, which goes with the object.
    freeItemList();
}

BcString EditorModel::codeShaderPath(int32_t second, int32_t third)
{
    return BcString().format("Shaders/Players/Human_%d_%d_%d.shader", 1, second, third);
}

void EditorModel::load()
{
    animPlayer = std::make_unique<GsAnimPlayer>();
    stateList = std::make_unique<GsAnimStateList>(kStateCapacity);
    GsBonedMeshRequest::create()->set(&mesh, BcString(kModelPath));
    // The digits count from 1 and the array from 0: "Human_1_2_3" goes to codeShaders[1][2], which
    // applyShader() picks with the indices 1 and 2.
    for (int32_t b = 1; b <= kCodeCount; ++b)
        for (int32_t c = 1; c <= kCodeCount; ++c)
            RcShaderManager::instance()->find(codeShaderPath(b, c), codeShaders[b - 1][c - 1]);
    GsAnimRequest::create()->setFiles(&idleAnimation, BcString(kIdleSetName),
                                      {BcString(kIdleAnimationPath)});
}

void EditorModel::reportMissing(uint32_t bit, const char* what)
{
    if (m_reported & bit)
        return;
    m_reported |= bit;
    logError("EditorModel: %s; the player editor shows no figure\n", what);
}

void EditorModel::show()
{
    if (shown())
        return;
    if (!mesh || mesh->skinnedModelCount() == 0)
    {
        reportMissing(kNoModel, "the figure's model did not load");
        return;
    }
    GsAnim* idle = idleAnimation ? idleAnimation->anim(0) : nullptr;
    if (!idle)
    {
        reportMissing(kNoIdle, "the idle animation did not load");
        return;
    }
    if (!meshInstance)
    {
        // Made once: later showings list the same instance and play the same state.
        meshInstance.reset(mesh->createInstance(RcResourcePointer()));
        // The first state added to a new list, hence state(0) below. unloadModel() puts in a new
        // list, so this still holds if the figure is built again.
        stateList->addState(idle, GsAnimState::loop());
        animPlayer->setStateList(stateList.get());
        animPlayer->setSkeleton(&meshInstance->skeleton());
        animPlayer->setWeight(1.0f);
    }
    addItem(meshInstance.get());
    animPlayer->play(stateList->state(0));
    // Posed at once, so that the figure has its idle pose before the first updateAnimation().
    animPlayer->poseSkeleton();
    animPlayer->updateSkeleton();
}

void EditorModel::applyShader()
{
    if (!mesh)
        return;
    const RcResourcePointer& set = codeShaders[secondCodeIndex][thirdCodeIndex];
    // Without a found set the mesh keeps the shaders it has.
    if (set.get())
        mesh->setShaders(set, 0);
}

void EditorModel::updateAnimation()
{
    if (!shown())
        return;
    animPlayer->update(BcFrameClock::instance()->deltaMs());
    animPlayer->poseSkeleton();
    animPlayer->updateSkeleton();
    // Named with its class: a plain call would reach the override below, which calls this method
    // again, without end.
    GsModelObject::updateRenderItems();
}

void EditorModel::updateRenderItems()
{
    updateAnimation();
}

void EditorModel::unloadModel()
{
    freeItemList();
    // The player was given plain pointers to the list and the skeleton, so it is detached before
    // both are destroyed below.
    animPlayer->setStateList(nullptr);
    animPlayer->setSkeleton(nullptr);
    meshInstance.reset();
    stateList = std::make_unique<GsAnimStateList>(kStateCapacity);
    mesh = nullptr;
    idleAnimation = nullptr;
    for (auto& row : codeShaders)
        for (RcResourcePointer& set : row)
            set = RcResourcePointer();
}

void EditorModel::setSecondCodeIndex(int32_t index)
{
    if (index >= 0 && index < kCodeCount)
        secondCodeIndex = index;
}

void EditorModel::setThirdCodeIndex(int32_t index)
{
    if (index >= 0 && index < kCodeCount)
        thirdCodeIndex = index;
}
