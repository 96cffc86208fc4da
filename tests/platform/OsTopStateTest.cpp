/*
 * Drives the root state frame by frame, with key events going through the input manager and the
 * action map to reach it. A small game state writes its life cycle into a journal, which shows
 * when the root adopts, updates, leaves and deletes it. The tests cover the loading picture, the
 * console's display modes and the two ways to exit. A root needs one frame to start up, and an
 * adopted game gets its first update in the frame after that.
 */
#include "platform/OsTopState.h"
#include "base/BcConsole.h"
#include "base/BcResourceManager.h"
#include "platform/BcInputEvent.h"
#include "platform/OsActionMap.h"
#include "platform/OsCore.h"
#include "platform/OsInputManager.h"
#include "scene/GsBitmap.h"
#include "render/RcShader.h"
#include "scene/GsSprite.h"
#include "tests/platform/EngineFixture.h"
#include "tests/support/TempDirectory.h"
#include "tools/ShaderScriptWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A game top state that counts its updates and leaves when asked.
class Game : public BcState
{
public:
    // The journal is held by reference and written to even in the destructor, so it must outlive
    // the state.
    explicit Game(std::vector<std::string>& journal) : m_journal(journal) { setName("Game"); }
    ~Game() override { m_journal.push_back("game deleted"); }

protected:
    void onFirstUpdate() override { m_journal.push_back("game first"); }
    int32_t run() override { return 0; }
    int32_t leaveStep() override
    {
        m_journal.push_back("game left");
        // Leaving is finished after a single step, so the exit test needs just one more frame to
        // see the game gone.
        return 1;
    }

private:
    std::vector<std::string>& m_journal;
};

class TopStateTest : public EngineTest
{
protected:
    TopStateTest() : cwd(folder.path())
    {
        core->setApplication(&application);
        application.initDevices();
        startConsole("console.tga", "font.tga");
        OsActionMap* actions = OsActionMap::instance();
        // Key presses are posted with the value 1 and releases with 0, so with this threshold of 1
        // a press triggers the action and a release does not.
        actions->bindKey(actions->intern("Console"), "c", OsActionMap::kAtOrAbove, 1.0f);
        actions->bindKey(actions->intern("ConsoleFullScreen"), "f", OsActionMap::kAtOrAbove, 1.0f);
        actions->bindKey(actions->intern("ExitGame"), "escape", OsActionMap::kAtOrAbove, 1.0f);
        OsInputManager::instance()->setListener(actions);
    }
    ~TopStateTest() override
    {
        // Done in the body, while the journal still exists, because deleting a game state writes
        // to it. The root is null here after the exit test, which destroys its own.
        BcState::destroy(root);
        OsInputManager::instance()->setListener(nullptr);
    }

    // One frame: key presses (released again at once), input, the root's update.
    int32_t frame(const std::vector<int32_t>& keys = {})
    {
        for (int32_t key : keys)
            postInputEvent(BcInputEvent(0.0f, BcInputEvent::kKeyboard, key, 1.0f, 0));
        // The presses must be handed to the action map before the root updates, or it would see
        // them a frame late.
        OsInputManager::instance()->update();
        const int32_t result = root->update();
        for (int32_t key : keys)
            postInputEvent(BcInputEvent(0.0f, BcInputEvent::kKeyboard, key, 0.0f, 0));
        // The releases are posted but not yet processed: the next call delivers them. A test that
        // needs the keys up has to run one more frame.
        return result;
    }

    // Must come before the working directory, which is built from its path and has to be left
    // again before the folder is removed.
    TempDirectory folder;
    ScopedWorkingDirectory cwd;
    FakeApplication application;
    OsCore* core = OsCore::instance();
    std::vector<std::string> journal;
    OsTopState* root = nullptr;
};

TEST_F(TopStateTest, FirstUpdateLoadsTheLoadingScreenAndAdoptsTheGame)
{
    // Written before the first frame, since that is when the root loads the loading screen.
    folder.write("Shaders/General/Loading.shader",
                 tools::writeShaderScript({{"loading", {}, {{{"map loading.tga"}}}}}));
    // The test does not delete the game: once adopted, it is deleted by the root as it leaves.
    Game* game = new Game(journal);
    core->setGameTopState(game);
    root = new OsTopState();
    const std::size_t levelsBefore = BcResourceManager::instance()->levelCount();

    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(root->stage(), BcState::kRunning);
    EXPECT_EQ(root->parallelChild(OsTopState::kGameSlot), game);
    EXPECT_EQ(game->stage(), BcState::kNotStarted); // its first update is next frame
    EXPECT_TRUE(journal.empty());
    ASSERT_NE(root->loadingSprite(), nullptr);
    ASSERT_NE(root->loadingBitmap(), nullptr);
    EXPECT_STREQ(root->loadingBitmap()->name().c_str(), "Shaders/General/Loading.shader");
    EXPECT_EQ(root->loadingSprite()->bitmap(), root->loadingBitmap());
    EXPECT_EQ(root->loadingSprite()->size().x, 640.0f);
    EXPECT_EQ(root->loadingSprite()->size().y, 480.0f);
    // The loading screen gets a resource level of its own, which stays until the root has left.
    EXPECT_EQ(BcResourceManager::instance()->levelCount(), levelsBefore + 1);

    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"game first"}));
    ASSERT_NE(root->loadingBitmap()->currentShader(), nullptr);
    EXPECT_EQ(root->loadingSprite()->drawShader(), root->loadingBitmap()->currentShader());
    root->drawLoadingSprite(); // no device: the batcher takes nothing
}

TEST_F(TopStateTest, WithoutItsShaderFileTheLoadingBitmapDrawsItsImage)
{
    root = new OsTopState();
    frame();
    ASSERT_NE(root->loadingSprite(), nullptr);
    ASSERT_NE(root->loadingBitmap(), nullptr);
    EXPECT_EQ(root->loadingSprite()->bitmap(), root->loadingBitmap());
    ASSERT_NE(root->loadingBitmap()->currentShader(), nullptr);
    // Without the script the bitmap still ends up with a shader, named after the image.
    EXPECT_EQ(root->loadingBitmap()->currentShader()->name(), "loading");
    // No game top state: the root runs alone.
    EXPECT_EQ(root->parallelChild(OsTopState::kGameSlot), nullptr);
    EXPECT_EQ(frame(), 0);
}

TEST_F(TopStateTest, ConsoleActionsByDisplayMode)
{
    // Posted keys use the capital letter's code, although the bindings name the keys in lower
    // case.
    constexpr int32_t c = 'C';
    constexpr int32_t f = 'F';
    struct Case
    {
        int32_t modeBefore;
        std::vector<int32_t> keys;
        int32_t modeAfter;
    };
    // The console key acts just on a closed console, dropping it down. The full-screen key works
    // from each mode tried with it, and wins when both are pressed in one frame: closed with C and
    // F ends in full screen.
    const Case cases[] = {
        {BcConsole::kClosed, {c}, BcConsole::kDroppedDown},
        {BcConsole::kFullScreen, {c}, BcConsole::kFullScreen},
        {BcConsole::kDroppedDown, {c}, BcConsole::kDroppedDown},
        {BcConsole::kClosing, {c}, BcConsole::kClosing},
        {BcConsole::kClosed, {f}, BcConsole::kFullScreen},
        {BcConsole::kDroppedDown, {f}, BcConsole::kFullScreen},
        {BcConsole::kClosing, {f}, BcConsole::kFullScreen},
        {BcConsole::kClosed, {c, f}, BcConsole::kFullScreen},
        {BcConsole::kClosed, {}, BcConsole::kClosed},
    };
    root = new OsTopState();
    frame();
    BcConsole* console = BcConsole::instance();
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "mode " << test.modeBefore << ", " << test.keys.size() << " keys");
        console->setDisplayMode(test.modeBefore);
        // A value the root must overwrite: the target is back at 1 after the frame, even in the
        // case without keys.
        console->setDropTarget(0.25f);
        frame(test.keys);
        EXPECT_EQ(console->displayMode(), test.modeAfter);
        EXPECT_EQ(console->dropTarget(), 1.0f);
        frame(); // the releases
    }
}

TEST_F(TopStateTest, ExitFlagAndExitActionLeaveThroughTheSameSequence)
{
    for (bool byAction : {false, true})
    {
        SCOPED_TRACE(byAction ? "ExitGame action" : "exit request");
        // Removes the "game deleted" entry of the round before, so both rounds compare with the
        // same list.
        journal.clear();
        core->setGameTopState(new Game(journal));
        root = new OsTopState();
        frame();
        // The first frame adopts the game and the second gives it its first update, which puts
        // "game first" in the journal.
        frame();
        // Counted with the loading level already in place, so a finished exit must show one level
        // fewer.
        const std::size_t levels = BcResourceManager::instance()->levelCount();
        if (byAction)
        {
            // 27 is the Escape key. Like the request below, it only starts the leaving: this frame
            // still answers 0, and the next one answers 1.
            EXPECT_EQ(frame({27}), 0);
        }
        else
        {
            root->requestExit();
            EXPECT_EQ(frame(), 0);
        }
        EXPECT_EQ(root->stage(), BcState::kLeaving);
        EXPECT_NE(root->loadingSprite(), nullptr);
        // The game leaves and is deleted first; in that same update the root completes.
        EXPECT_EQ(frame(), 1);
        EXPECT_EQ(journal, (std::vector<std::string>{"game first", "game left", "game deleted"}));
        // The finished root has let go of its sprite but not of itself; the test still has to
        // destroy it.
        EXPECT_EQ(root->loadingSprite(), nullptr);
        EXPECT_EQ(BcResourceManager::instance()->levelCount(), levels - 1);
        BcState::destroy(root);
        // Keeps the fixture's destructor from destroying the same root a second time.
        root = nullptr;
    }
}

} // namespace
