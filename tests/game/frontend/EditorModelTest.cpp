/*
 * Builds an editor figure from files in a temporary directory, loads it, and checks its shader
 * sets, its showing and hiding, and its behaviour when a resource is absent. Each test writes the
 * files first and loads afterwards, because the loading pass reads what is on disk at that moment.
 * The shader sets are compared by pointer, and the idle animation is followed through the player's
 * clock. The fixture holds one reference to the model, which its destructor gives back.
 */
#include "game/frontend/EditorModel.h"

#include "models/GsAnimPlayer.h"
#include "models/GsAnimSet.h"
#include "models/GsAnimStateList.h"
#include "render/RcShaderGroup.h"
#include "render/RcSkinnedModel.h"
#include "tests/game/frontend/EditorFigureSupport.h"
#include "tests/objects/ModelObjectTestSupport.h"

#include <cstdio>
#include <set>
#include <string>

namespace
{

// The editor's figure in a level of one zone, loaded through one loading pass.
class EditorModelTest : public ModelObjectTest
{
protected:
    EditorModelTest() { makeLevel(1); }
    ~EditorModelTest() override
    {
        if (model)
        {
            // Unloading comes before the release, since the release may end the object's life.
            model->unloadModel();
            model->release();
        }
    }

    // Either flag can be false to leave that resource out, which is how the failure cases are
    // made.
    void writeFigure(bool withModel = true, bool withIdle = true)
    {
        editortest::writeFigure([&](const std::string& path, const std::string& bytes)
                                { write(path, bytes); },
                                withModel, withIdle);
    }
    void loadModel()
    {
        model = new EditorModel();
        // This reference belongs to the fixture and is paired with the release in the destructor.
        model->addRef();
        model->load();
        // load() alone does not finish the job here: the requested resources arrive in this pass,
        // so the tests read the mesh and the idle after it.
        BcResourceManager::instance()->loadRequested();
    }

    EditorModel* model = nullptr;
};

TEST_F(EditorModelTest, ShowsTheFigureIdlingAndKeepsOneInstanceOverManyShowings)
{
    writeFigure();
    loadModel();
    ASSERT_NE(model->mesh, nullptr);
    ASSERT_NE(model->idleAnimation, nullptr);
    EXPECT_EQ(model->idleAnimation->animCount(), 1u);
    std::set<RcShaderGroup*> sets;
    for (const auto& row : model->codeShaders)
        for (const RcResourcePointer& set : row)
        {
            ASSERT_NE(set.get(), nullptr);
            sets.insert(set.get());
        }
    // Four values for each of two indices give 4 x 4 = 16 sets, and the pointer set would be
    // smaller if two combinations shared one.
    EXPECT_EQ(sets.size(), 16u);
    EXPECT_EQ(zone(0).containsObject(model), true);

    EXPECT_FALSE(model->shown());
    model->show();
    ASSERT_TRUE(model->shown());
    GsBonedMeshInstance* instance = model->meshInstance.get();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(model->items[0], instance);
    ASSERT_EQ(model->stateList->count(), 1);
    EXPECT_EQ(model->animPlayer->currentState(), model->stateList->state(0));

    // The idle runs on by the frame time while the figure is shown.
    for (int frame = 0; frame < 3; ++frame)
    {
        advance(0.1);
        model->updateRenderItems();
    }
    // Three frames of 0.1 s make 300 on the player's clock, which counts milliseconds; the
    // tolerance absorbs rounding.
    EXPECT_NEAR(model->animPlayer->time(), 300.0f, 1.0f);
    // Shown twice: nothing changes.
    model->show();
    EXPECT_EQ(model->items.size(), 1u);

    // Forty visits: hidden and shown again, always the same instance and the one idle state.
    for (int visit = 0; visit < 40; ++visit)
    {
        model->freeItemList();
        EXPECT_FALSE(model->shown());
        model->updateRenderItems(); // hidden: the idle stands still
        model->show();
        ASSERT_EQ(model->items.size(), 1u);
        EXPECT_EQ(model->meshInstance.get(), instance);
        EXPECT_EQ(model->stateList->count(), 1);
        // The clock reads 0 although time ran in the first showing, so show() restarts the idle
        // instead of resuming it.
        EXPECT_EQ(model->animPlayer->time(), 0.0f) << "each showing starts the idle afresh";
    }
}

TEST_F(EditorModelTest, TheShaderSetFollowsTheAppearanceIndicesWithinTheirRange)
{
    writeFigure();
    loadModel();
    ASSERT_NE(model->mesh, nullptr);
    ASSERT_GT(model->mesh->skinnedModelCount(), 0u);
    struct Case
    {
        int32_t second, third;
        int32_t expectSecond, expectThird;
    };
    // The order of the cases matters, because an index outside 0 to 3 leaves the earlier value
    // standing. After {3, 1}, the 4 keeps second at 3; then -1 keeps it at 3 again, and 5 keeps
    // third at 1.
    const Case cases[] = {{0, 0, 0, 0}, {2, 3, 2, 3}, {3, 1, 3, 1},
                          {4, 1, 3, 1}, {-1, 5, 3, 1}, {1, 0, 1, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.second << ", " << c.third);
        model->setSecondCodeIndex(c.second);
        model->setThirdCodeIndex(c.third);
        EXPECT_EQ(model->secondCodeIndex, c.expectSecond);
        EXPECT_EQ(model->thirdCodeIndex, c.expectThird);
        // The setters only store the indices; the section's shader is compared after this call has
        // put the chosen set on the mesh.
        model->applyShader();
        RcShaderGroup* set = model->codeShaders[c.expectSecond][c.expectThird].get();
        EXPECT_EQ(model->mesh->skinnedModel(0)->sectionShader(0), set->shaderAt(0));
    }
    // The numbers go into the file name unchanged, even 4, which the setters would not take as an
    // index.
    EXPECT_STREQ(EditorModel::codeShaderPath(2, 4).c_str(), "Shaders/Players/Human_1_2_4.shader");
}

TEST_F(EditorModelTest, AFigureWithoutItsModelOrIdleIsNotShownAndIsReportedOnce)
{
    struct Case
    {
        const char* title;
        bool withModel;
        bool withIdle;
        const char* report;
    };
    const Case cases[] = {{"no model", false, true, "model did not load"},
                          {"no idle", true, false, "idle animation did not load"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        if (model)
        {
            model->unloadModel();
            model->release();
            // Cleared so that the pointer is not left on a released model before loadModel()
            // assigns the next one.
            model = nullptr;
        }
        // A fresh resource level, so that nothing loaded for the last case is shared.
        BcResourceManager::instance()->popLevel();
        BcResourceManager::instance()->pushLevel();
        // Files outlive a round: the first case writes the idle, which would still be found in the
        // second case if it were not removed here.
        for (const char* path : {"Scripts/BonedModels/Human_1_1_1.bonedmodel",
                                 EditorModel::kIdleAnimationPath})
            std::remove(std::string(directory.path()).append("/").append(path).c_str());
        writeFigure(c.withModel, c.withIdle);
        loadModel();
        testing::internal::CaptureStdout();
        // Capturing starts after loading, so the message must come from these calls, and three of
        // them together may print it just once.
        model->show();
        model->show();
        model->updateRenderItems();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(model->shown());
        EXPECT_EQ(model->meshInstance, nullptr);
        const auto first = out.find(c.report);
        // The test has to stop here when nothing was found, since npos + 1 wraps to 0 and the next
        // search would start from the beginning.
        ASSERT_NE(first, std::string::npos) << out;
        EXPECT_EQ(out.find(c.report, first + 1), std::string::npos) << "reported once";
    }
}

} // namespace
