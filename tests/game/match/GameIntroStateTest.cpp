/*
 * Drives the intro state one frame at a time in a match scene and checks how it passes from one
 * player's walk-on to the next and then leaves. Each frame steps the clock before update, whose
 * result becomes 1 on leaving. The cases share one match, with the Action key fed through the
 * action map.
 */
#include "game/match/GameIntroState.h"

#include "game/match/AnimationPlayer.h"

#include "platform/BcInputEvent.h"
#include "platform/OsInputManager.h"
#include "tests/game/match/MatchSceneSupport.h"
#include "tools/AnimWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

class GameIntroTest : public MatchSceneTest
{
protected:
    GameIntroTest()
    {
        // holdAction sends the first binding's key, so this one must stay at the front of the map.
        OsActionMap* actions = OsActionMap::instance();
        actions->bindKey(actions->intern("Action"), "return", OsActionMap::kPlain, 1.0f);
    }
    ~GameIntroTest() override { OsInputManager::destroyInstance(); }

    // A ten-second entrance path: a walk-on with it ends only when skipped (nothing here
    // moves the path on).
    void giveEntrancePaths()
    {
        tools::AnimFile anim;
        anim.endTime = 10000;
        tools::AnimKey a, b;
        a.time = 0;
        b.time = 10000;
        b.position[2] = 100.0f;
        anim.tracks.push_back({a, b});
        m_dir.write("enter.campath", tools::writeAnim(anim));
        // The file must be written before it is loaded. A failed ASSERT here returns from this
        // helper only, not from the calling test.
        for (ZezovPlayer* player : m_match->players)
            ASSERT_TRUE(player->entrancePath().load("enter.campath"));
    }

    static void holdAction(bool down)
    {
        OsActionMap* actions = OsActionMap::instance();
        actions->beginInput();
        // The key's event, with the code the binding resolved the key's name to.
        const OsActionMap::Binding binding = actions->bindings().front();
        actions->handleEvent(
            BcInputEvent(0.0f, binding.device, binding.code, down ? 1.0f : 0.0f, 0));
        actions->endInput();
    }
};

TEST_F(GameIntroTest, WalkOnsEndByThemselvesWithoutAPathOrWhenActionSkipsThem)
{
    struct Row
    {
        const char* name;
        bool paths;
        bool action;
        std::vector<int32_t> stages; // after each frame
    };
    const std::vector<Row> rows{
        // Start player 0, its walk-on ends, start player 1, its walk-on ends.
        {"no entrance paths", false, false, {0, 1, 1, 3}},
        {"paths, Action held: both skipped on consecutive frames", true, true, {0, 1, 1, 3}},
        {"paths, no Action: player 0 walks on and on", true, false, {0, 0, 0, 0, 0, 0}},
    };
    // Entrance paths stay loaded from one row to the next, so the row without them has to come
    // first. The flags and the camera view are reset for each row.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        m_match->players[0]->entranceRunning = 0;
        m_match->players[1]->entranceRunning = 0;
        m_match->cameras->currentView = 1;
        if (row.paths)
            giveEntrancePaths();
        holdAction(row.action);
        // Both devices start disabled, so finding them enabled at the end shows that the state did
        // it.
        OsInputManager::instance()->setDeviceEnabled(2, 0);
        OsInputManager::instance()->setDeviceEnabled(6, 0);

        auto intro = std::make_unique<GameIntroState>();
        intro->match = m_match.get();
        int32_t left = 0;
        for (std::size_t frame = 0; frame < row.stages.size(); ++frame)
        {
            stepClock(16.0);
            left = intro->update();
            EXPECT_EQ(intro->stage, row.stages[frame]) << "frame " << frame;
            // Player 1 walks on from the frame after player 0's walk-on ended.
            if (frame < 3)
            {
                // Player 1 runs only on frame 2 of the rows that get past player 0: on frame 1 the
                // stage is already 1, but the walk-on has not begun.
                EXPECT_EQ(m_match->players[1]->entranceRunning == 1,
                          frame == 2 && row.stages[frame] == 1)
                    << "frame " << frame;
            }
        }
        const bool done = row.stages.back() == GameIntroState::kDone;
        EXPECT_EQ(m_match->cameras->currentView, done ? 2 : 1);
        // Leaving gives both input devices back.
        for (int i = 0; i < 3 && !left && done; ++i)
            left = intro->update();
        // Leaving may take up to three updates more; an unfinished intro skips that loop and must
        // still have returned 0 on its last frame.
        EXPECT_EQ(left, done ? 1 : 0);
        EXPECT_EQ(OsInputManager::instance()->isDeviceEnabled(2), done ? 1 : 0);
        EXPECT_EQ(OsInputManager::instance()->isDeviceEnabled(6), done ? 1 : 0);
        // release gives up ownership first, so the pointer does not delete the state a second
        // time.
        BcState::destroy(intro.release());
    }
}

} // namespace
