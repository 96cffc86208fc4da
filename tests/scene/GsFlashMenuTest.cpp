#include "scene/GsFlashMenu.h"
#include "platform/OsActionMap.h"
#include "platform/OsApplication.h"
#include "platform/OsCore.h"
#include "platform/OsInputManager.h"
#include "tests/scene/FlashTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using tools::flashEnd;
using tools::flashRectangle;
using tools::flashSetTexture;

// Keys of the six menu actions, as scripted key presses.
enum Key : uint32_t
{
    kDown = 1,
    kUp = 2,
    kLeft = 4,
    kRight = 8,
    kReturn = 16,
    kEscape = 32,
};

struct Step
{
    uint32_t keys;
    uint32_t flags; // what the menu's update returns
    uint32_t option;
    int32_t state;
    bool closeFirst = false;
};

// Menus on the frame tests' headless device, driven by key presses through the input
// manager and the action map, with the bindings the game makes for the menu actions.
class FlashMenuTest : public FlashTest
{
protected:
    FlashMenuTest()
    {
        resetInput();
        application.initDevices();
        OsCore::instance()->setApplication(&application);
        OsInputManager::instance()->setListener(OsActionMap::instance());
        OsActionMap* actions = OsActionMap::instance();
        for (const Binding& binding : kBindings)
            actions->bindKey(actions->intern(binding.action), binding.key, OsActionMap::kPlain,
                             1.0f);

        // An opening up to 100 ms, three options of 100 ms each, a closing from 400 to its End.
        tools::FlashMovieText text;
        text.textures = textures({"white"});
        text.labels = {{"option1", 100},      {"option1_loop", 200}, {"option2", 200},
                       {"option2_loop", 300}, {"option3", 300},      {"option3_loop", 400}};
        for (uint32_t k = 0; k <= 5; ++k)
            text.frames.push_back({k * 100, {flashSetTexture(1), flashRectangle(-1, 1, 0, 0)}});
        text.frames.back().commands.push_back(flashEnd());
        writeMovie("menu", text);
    }
    ~FlashMenuTest() override { resetInput(); }

    static void resetInput()
    {
        if (OsCore::hasInstance())
        {
            OsInputManager::instance()->setListener(nullptr);
            OsCore::instance()->setApplication(nullptr);
            OsCore::destroyInstance();
        }
        OsInputManager::destroyInstance();
        OsActionMap::destroyInstance();
    }

    // One frame: the keys held, the input update, the menu's update, then the drawn movie.
    uint32_t frame(GsFlashMenu& menu, uint32_t keys)
    {
        for (const Binding& binding : kBindings)
            application.keyboard().onKey(binding.code, (keys & binding.mask) ? 1 : 0);
        OsInputManager::instance()->update();
        const uint32_t flags = menu.update();
        tick(menu, 50);
        return flags;
    }

    // Frames of held keys, each checked for its flags, option and state.
    void run(GsFlashMenu& menu, const std::vector<Step>& steps)
    {
        for (size_t i = 0; i < steps.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "frame " << i + 1);
            if (steps[i].closeFirst)
                menu.close();
            EXPECT_EQ(frame(menu, steps[i].keys), steps[i].flags);
            EXPECT_EQ(menu.currentOption(), steps[i].option);
            EXPECT_EQ(menu.inputState(), steps[i].state);
        }
    }

    struct Binding
    {
        const char* action;
        const char* key;
        int32_t code;
        uint32_t mask;
    };
    static constexpr Binding kBindings[] = {
        {"menudown", "down", 40, kDown},       {"menuup", "up", 38, kUp},
        {"menuleft", "left", 37, kLeft},       {"menuright", "right", 39, kRight},
        {"menuselect", "return", 13, kReturn}, {"menucancel", "escape", 27, kEscape},
    };

    OsApplication application;
};

TEST_F(FlashMenuTest, ScriptedKeysOpenWrapReportAndClose)
{
    GsFlashMenu menu("menu");
    menu.addOption("option1", "option1_loop");
    menu.addOption("Option2", "OPTION2_LOOP");
    menu.addOption("option3", "option3_loop");
    EXPECT_EQ(menu.inputState(), GsFlashMenu::kClosed);
    EXPECT_EQ(frame(menu, kDown | kReturn), 0x1u); // closed: keys are ignored
    menu.restart();
    run(menu, {
                  // Opening: exactly 0x1 until the first option's loop has arrived.
                  {kDown | kReturn, 0x1, 0, GsFlashMenu::kOpening},
                  {kDown | kReturn, 0x1, 0, GsFlashMenu::kOpening},
                  {kUp | kEscape, 0x1, 0, GsFlashMenu::kOpening},
                  {kUp | kEscape, 0x1, 0, GsFlashMenu::kAcceptingInput},
                  {0, 0x1, 0, GsFlashMenu::kAcceptingInput},
                  // Up on the first option wraps to the last, down on the last to the first.
                  {kUp, 0x21, 2, GsFlashMenu::kAcceptingInput},
                  {kDown, 0x21, 0, GsFlashMenu::kAcceptingInput},
                  {kDown, 0x21, 1, GsFlashMenu::kAcceptingInput},
                  // Held keys act every frame; down and up together move forward and back.
                  {kDown, 0x21, 2, GsFlashMenu::kAcceptingInput},
                  {kDown | kUp, 0x21, 2, GsFlashMenu::kAcceptingInput},
                  {kLeft, 0x5, 2, GsFlashMenu::kAcceptingInput},
                  {kRight, 0x9, 2, GsFlashMenu::kAcceptingInput},
                  {kReturn | kEscape, 0x13, 2, GsFlashMenu::kAcceptingInput},
                  // Closing: exactly 0x1 until the movie has stopped at its End.
                  {kDown | kReturn, 0x1, 2, GsFlashMenu::kClosing, true},
                  {kDown | kReturn, 0x1, 2, GsFlashMenu::kClosing},
                  {kDown | kReturn, 0x1, 2, GsFlashMenu::kClosed},
                  {kDown | kReturn, 0x1, 2, GsFlashMenu::kClosed},
              });
    EXPECT_EQ(menu.playing, 0);
    EXPECT_EQ(menu.loopTime, 0u); // stopping at the End leaves no loop behind
}

TEST_F(FlashMenuTest, TheHighlightLoopsItsOptionsSection)
{
    GsFlashMenu menu("menu");
    menu.addOption("option1", "option1_loop");
    menu.addOption("option2", "option2_loop");
    menu.restart();
    for (int i = 0; i < 4; ++i)
        frame(menu, 0);
    ASSERT_EQ(menu.inputState(), GsFlashMenu::kAcceptingInput);
    frame(menu, kDown);
    EXPECT_EQ(menu.labelMode, 1);
    EXPECT_EQ(menu.playFromTime, 200u);
    EXPECT_EQ(menu.loopTime, 300u);
    for (int i = 0; i < 12; ++i)
    {
        frame(menu, 0);
        EXPECT_GE(menu.elapsedMs, 200u);
        EXPECT_LE(menu.elapsedMs, 300u);
    }
}

TEST_F(FlashMenuTest, OneOptionNoOptionsAndMissingLabels)
{
    GsFlashMenu single("menu");
    single.addOption("option2", "option2_loop");
    single.restart();
    run(single, {
                    {0, 0x1, 0, GsFlashMenu::kOpening},
                    {0, 0x1, 0, GsFlashMenu::kOpening},
                    {0, 0x1, 0, GsFlashMenu::kOpening},
                    {0, 0x1, 0, GsFlashMenu::kOpening},
                    {0, 0x1, 0, GsFlashMenu::kOpening},
                    {0, 0x1, 0, GsFlashMenu::kAcceptingInput},
                    {kDown, 0x21, 0, GsFlashMenu::kAcceptingInput},
                    {kUp, 0x21, 0, GsFlashMenu::kAcceptingInput},
                });

    // Options with a missing label are left out: the menu has none, yet opens, reports its
    // keys, and closes after the End of its movie.
    GsFlashMenu none("menu");
    const std::string log = logOf(
        [&]
        {
            none.addOption("option1", "nowhere");
            none.addOption("nowhere", "option1_loop");
        });
    EXPECT_NE(log.find("nowhere"), std::string::npos);
    EXPECT_TRUE(none.options().empty());
    none.nextOption();
    none.previousOption();
    EXPECT_EQ(none.labelMode, 0);
    none.restart();
    EXPECT_EQ(none.playing, 1);
    run(none, {
                  {0, 0x1, 0, GsFlashMenu::kAcceptingInput},
                  {kDown | kReturn, 0x23, 0, GsFlashMenu::kAcceptingInput},
                  {0, 0x1, 0, GsFlashMenu::kClosing, true},
              });
    for (int i = 0; i < 20 && none.inputState() != GsFlashMenu::kClosed; ++i)
        frame(none, 0);
    EXPECT_EQ(none.inputState(), GsFlashMenu::kClosed);
}

// A menu left open on its third option by one screen is closed on its first for the next:
// keys do nothing until it is restarted, and it then opens exactly as a menu just made.
TEST_F(FlashMenuTest, AMenuRestoredToItsLoadedStateIsClosedOnItsFirstOption)
{
    GsFlashMenu used("menu");
    GsFlashMenu fresh("menu");
    for (GsFlashMenu* menu : {&used, &fresh})
    {
        menu->addOption("option1", "option1_loop");
        menu->addOption("option2", "option2_loop");
        menu->addOption("option3", "option3_loop");
    }
    used.restart();
    for (int i = 0; i < 4; ++i)
        frame(used, 0);
    frame(used, kUp);
    ASSERT_EQ(used.currentOption(), 2u);
    ASSERT_EQ(used.inputState(), GsFlashMenu::kAcceptingInput);

    used.restoreLoadedState();
    EXPECT_EQ(used.playing, 0);
    EXPECT_EQ(used.labelMode, 0);
    EXPECT_EQ(used.options().size(), 3u);
    run(used, {{kDown | kReturn, 0x1, 0, GsFlashMenu::kClosed}});
    used.restart();
    fresh.restart();
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(testing::Message() << "frame " << i + 1);
        const uint32_t keys = i < 4 ? 0u : static_cast<uint32_t>(kDown);
        EXPECT_EQ(frame(used, keys), frame(fresh, keys));
        EXPECT_EQ(used.inputState(), fresh.inputState());
        EXPECT_EQ(used.currentOption(), fresh.currentOption());
        EXPECT_EQ(used.elapsedMs, fresh.elapsedMs);
    }
    EXPECT_EQ(used.currentOption(), 2u);
}

} // namespace
