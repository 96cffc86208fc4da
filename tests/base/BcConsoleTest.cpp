/*
 * Drives the in-game console through its public interface and checks what it leaves behind:
 * display mode, slide position, input listener, edited line, history, command dispatch and screen
 * projection. ConsoleTest gives each test a temporary working directory and a live application,
 * because the console works with relative paths and process-wide singletons. ConsoleKeysTest
 * builds on it by turning text into key-press events for handleEvent(). Tests that need a console
 * write their files first, then call startConsole(), and the fixture's destructor takes everything
 * down again.
 */
#include "base/BcConsole.h"
#include "base/BcConsoleCommand.h"
#include "base/BcMatrix4.h"
#include "base/BcVector3.h"
#include "base/BcDisplaySystem.h"
#include "base/BcResourceManager.h"
#include "platform/BcInputEvent.h"
#include "platform/OsActionMap.h"
#include "platform/OsApplication.h"
#include "platform/OsCore.h"
#include "platform/OsInputManager.h"
#include "render/RcRenderer.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

class ConsoleTest : public ::testing::Test
{
protected:
    // The folder is declared before cwd, so its path exists when cwd is built from it. Members are
    // destroyed in reverse order, so cwd also goes before the folder does.
    ConsoleTest() : cwd(folder.path())
    {
        application.initDevices();
        OsCore::instance()->setApplication(&application);
    }
    ~ConsoleTest() override
    {
        // The console goes first, while the input manager, renderer and resource manager still
        // exist. The application pointer is cleared in this body because the application member is
        // destroyed only after the body ends.
        shutdownConsole();
        OsCore::instance()->setApplication(nullptr);
        OsInputManager::destroyInstance();
        BcDisplaySystem::destroyInstance();
        RcRenderer::destroyInstance();
        BcResourceManager::destroyInstance();
    }

    std::string errorLog() const
    {
        // If there is no log, the stream fails to open and the result is an empty string, so a
        // search for a message finds nothing.
        std::ifstream in(folder.path() + "/error.log");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempDirectory folder;
    ScopedWorkingDirectory cwd;
    OsApplication application;
};

TEST_F(ConsoleTest, StartsFullScreenWithItsTexturesAndTakesTheInput)
{
    folder.write("Shaders/console/console.tga", "backdrop");
    startConsole("Shaders/console\\console.tga", "Shaders/console\\font.tga");
    BcConsole* console = BcConsole::instance();
    ASSERT_NE(console, nullptr);
    EXPECT_TRUE(console->isReady());
    EXPECT_NE(console->backdrop().bitmap(), nullptr);
    // A bitmap without a shader file still loads: its default shader draws the image.
    EXPECT_EQ(errorLog().find("Could not load console"), std::string::npos);
    EXPECT_NE(console->backdrop().drawShader(), nullptr);
    EXPECT_EQ(BcResourceManager::instance()->levelCount(), 1u);

    console->drawIfFullScreen();
    EXPECT_EQ(RcRenderer::instance()->frameNumber(), 1);
    EXPECT_EQ(console->position(), 0.0f);
    EXPECT_EQ(OsInputManager::instance()->listener(), console);

    // The fixture's destructor calls this a second time, so shutting down has to be accepted when
    // no console is left.
    shutdownConsole();
    EXPECT_EQ(BcConsole::instance(), nullptr);
    EXPECT_EQ(OsInputManager::instance()->listener(), nullptr);
    EXPECT_EQ(BcResourceManager::instance()->levelCount(), 0u);
}

TEST_F(ConsoleTest, ClosingSlidesUpThenHandsTheInputToTheActionMap)
{
    startConsole("console.tga", "font.tga");
    BcConsole* console = BcConsole::instance();
    console->updateAndDraw();
    console->setDisplayMode(BcConsole::kClosing);
    int frames = 0;
    float previous = console->position();
    // The limit of 20 frames ends the loop if the console never reaches kClosed. The listener is
    // checked on each pass, so the input must change hands in the first closing frame and not when
    // the slide ends.
    while (console->displayMode() == BcConsole::kClosing && frames < 20)
    {
        console->updateAndDraw();
        EXPECT_EQ(OsInputManager::instance()->listener(), OsActionMap::instance());
        EXPECT_GE(console->position(), previous - 0.001f);
        previous = console->position();
        ++frames;
    }
    EXPECT_GE(frames, 11); // ten steps of 0.2, and the frame that closes
    // Adding 0.2 ten times in floating point may stop just short of 2.0, which costs one more step
    // before the closing frame.
    EXPECT_LE(frames, 12);
    EXPECT_EQ(console->displayMode(), BcConsole::kClosed);
    EXPECT_EQ(console->position(), BcConsole::kHiddenPosition);
    console->updateAndDraw(); // closed: it stays out of sight
    EXPECT_EQ(console->position(), BcConsole::kHiddenPosition);
}

TEST_F(ConsoleTest, DroppingDownTakesTheInputOnceAtTheStop)
{
    startConsole("console.tga", "font.tga");
    BcConsole* console = BcConsole::instance();
    console->setDisplayMode(BcConsole::kClosed);
    console->updateAndDraw();
    // Naming the action map as listener makes the loop condition below true at the start, so
    // leaving the loop early means that the console itself took the input back.
    OsInputManager::instance()->setListener(OsActionMap::instance());
    console->setDisplayMode(BcConsole::kDroppedDown);
    console->setDropTarget(1.0f);
    int frames = 0;
    while (OsInputManager::instance()->listener() != console && frames < 20)
    {
        console->updateAndDraw();
        ++frames;
    }
    EXPECT_EQ(frames, 5); // 2.0 down to 1.0 by 0.2
    EXPECT_FLOAT_EQ(console->position(), 1.0f);
}

TEST_F(ConsoleTest, GraveOrEscapeCloseIt)
{
    startConsole("console.tga", "font.tga");
    BcConsole* console = BcConsole::instance();
    struct Case
    {
        int32_t code;
        float value;
        int32_t device;
        int32_t mode;
    };
    // A value of 1 is a press and 0 a release. The last three rows must leave the mode alone: a
    // released escape, another key, and escape's code coming from the mouse.
    const Case cases[] = {
        {223, 1.0f, BcInputEvent::kKeyboard, BcConsole::kClosing}, // "`"
        {27, 1.0f, BcInputEvent::kKeyboard, BcConsole::kClosing},  // escape
        {27, 0.0f, BcInputEvent::kKeyboard, BcConsole::kFullScreen},
        {65, 1.0f, BcInputEvent::kKeyboard, BcConsole::kFullScreen},
        {27, 1.0f, BcInputEvent::kMouse, BcConsole::kFullScreen},
    };
    for (const Case& c : cases)
    {
        // Earlier rows leave the console closing, so each row starts again from full screen.
        console->setDisplayMode(BcConsole::kFullScreen);
        console->handleEvent(BcInputEvent(0.0f, c.device, c.code, c.value, 0));
        EXPECT_EQ(console->displayMode(), c.mode) << c.code;
    }
}

// A command that records the lines it was offered and accepts those starting with its word.
class RecordingCommand : public BcConsoleCommand
{
public:
    // Only the pointer to the log is kept, so the vector must outlive each call of execute().
    RecordingCommand(const char* word, std::vector<std::string>* log) : m_word(word), m_log(log) {}
    int32_t execute(BcConsole&) override
    {
        std::string words;
        for (uint32_t i = 0; i < tokenCount(); ++i)
            words += std::string(tokenText(i).c_str()) + "|";
        m_log->push_back(m_word + ":" + words);
        // compareNoCase() gives 0 for equal words, so a match is turned into 1, the answer for an
        // accepted line.
        return tokenText(0).compareNoCase(m_word.c_str()) == 0 ? 1 : 0;
    }

private:
    std::string m_word;
    std::vector<std::string>* m_log;
};

class ConsoleKeysTest : public ConsoleTest
{
protected:
    void press(int32_t code)
    {
        BcConsole::instance()->handleEvent(
            BcInputEvent(0.0f, BcInputEvent::kKeyboard, code, 1.0f, 0));
    }
    // Key events carry key codes, not characters, so a small letter is sent as its capital: 'a' is
    // 97 - 97 + 65 = 65. "fast" and "FAST" therefore send the same events. Digits and capitals
    // pass unchanged.
    void type(const std::string& text)
    {
        for (char c : text)
            press(c == ' ' ? 32 : (c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    }
    static constexpr int32_t kReturn = 13, kTab = 9, kBackspace = 8, kUp = 38, kDown = 40,
                             kHome = 36, kPageUp = 33, kPageDown = 34;
};

TEST_F(ConsoleKeysTest, TypingEditingAndTheLineLimit)
{
    startConsole("console.tga", "font.tga");
    BcConsole* console = BcConsole::instance();
    type("ab c");
    EXPECT_STREQ(console->inputLine(), "ab c");
    press(kBackspace);
    EXPECT_STREQ(console->inputLine(), "ab ");
    press(kHome);
    EXPECT_EQ(console->inputLength(), 0u);
    press(kBackspace); // empty: nothing
    EXPECT_EQ(console->inputLength(), 0u);
    // More characters than the line can hold: those past kMaxInputLength are dropped, and the
    // length stays at the limit.
    type(std::string(200, 'x'));
    EXPECT_EQ(console->inputLength(), BcConsole::kMaxInputLength);
    press(kTab);
    EXPECT_EQ(console->backdropShown(), 0);
    press(kTab);
    EXPECT_EQ(console->backdropShown(), 1);
    press(kPageUp);
    EXPECT_EQ(console->scrollOffset(), 3u);
    press(kPageDown);
    // One press more than the single page up above, so the offset has to stop at 0 and not run
    // below it.
    press(kPageDown);
    EXPECT_EQ(console->scrollOffset(), 0u);
    // Releases and other devices are ignored.
    console->handleEvent(BcInputEvent(0.0f, BcInputEvent::kKeyboard, 'A', 0.0f, 0));
    console->handleEvent(BcInputEvent(0.0f, BcInputEvent::kMouse, 'A', 1.0f, 0));
    EXPECT_EQ(console->inputLength(), BcConsole::kMaxInputLength);
}

TEST_F(ConsoleKeysTest, HistoryBrowsesUpAndDown)
{
    startConsole("console.tga", "font.tga");
    BcConsole* console = BcConsole::instance();
    type("one");
    press(kReturn);
    press(kReturn); // an empty line is kept too
    type("two");
    press(kReturn);
    ASSERT_EQ(console->history().size(), 3u);
    EXPECT_STREQ(console->history()[0].c_str(), "two");
    EXPECT_EQ(console->inputLength(), 0u);
    // The history is newest first: "two", "", "one". The index counts from 1, with 0 for the fresh
    // line, so four presses stop at 3, "one". Going down then passes 2 (the empty line) and 1
    // ("two") and ends at 0.
    for (int i = 0; i < 4; ++i)
        press(kUp); // stops at the oldest
    EXPECT_EQ(console->historyIndex(), 3u);
    EXPECT_STREQ(console->inputLine(), "one");
    press(kDown);
    EXPECT_STREQ(console->inputLine(), "");
    press(kDown);
    EXPECT_STREQ(console->inputLine(), "two");
    press(kDown);
    EXPECT_STREQ(console->inputLine(), "");
    EXPECT_EQ(console->historyIndex(), 0u);
}

TEST_F(ConsoleKeysTest, UserCommandsExpandAndEveryCommandIsOfferedTheLineLatestFirst)
{
    // The file has to exist before startConsole(). The first word of a line is the name and the
    // rest is its expansion, so "fast 2" becomes "rcore speed 2".
    folder.write("configure/consolecommands.txt", "fast rcore speed\nhuge " +
                                                      std::string(300, 'h') + " " +
                                                      std::string(300, 'i') + "\n");
    startConsole("console.tga", "font.tga");
    BcConsole* console = BcConsole::instance();
    ASSERT_EQ(console->userCommands().size(), 2u);
    std::vector<std::string> log;
    console->registerCommand(new RecordingCommand("first", &log));
    console->registerCommand(new RecordingCommand("rcore", &log));

    type("FAST 2");
    press(kReturn);
    EXPECT_STREQ(console->lastLine(), "rcore speed 2 ");
    // The command registered last is offered the line first. It accepts, yet "first" still sees
    // the line, so an accepted line does not stop the round.
    const std::vector<std::string> expected = {"rcore:rcore|speed|2|", "first:rcore|speed|2|"};
    EXPECT_EQ(log, expected);

    // An empty line is accepted without running any command.
    log.clear();
    press(kReturn);
    EXPECT_TRUE(log.empty());

    // Too long once expanded: logged, not run.
    console->execute("huge");
    EXPECT_TRUE(log.empty());
    EXPECT_STREQ(console->lastLine(), "");
}

TEST_F(ConsoleTest, WorldToScreenRejectsPointsOffScreenOrAtTheEye)
{
    RcRenderer::instance()->init(nullptr, 64, 48, 0, 0, 1, 0, 0);
    BcMatrix4 view;
    view.setIdentity();
    BcMatrix4 projection; // w = z
    projection.setIdentity();
    projection[2].w = 1.0f;
    projection[3].w = 0.0f;
    float x = -1.0f;
    float y = -1.0f;
    // With w = 1 the point stays at (0.5, 0.5). On a 64 x 48 screen x is (0.5 + 1) / 2 * 64 = 48,
    // and y, which runs downwards, is (1 - 0.5) / 2 * 48 = 12.
    EXPECT_EQ(BcConsole::worldToScreen(view, projection, {0.5f, 0.5f, 1.0f}, x, y), 1);
    EXPECT_FLOAT_EQ(x, 48.0f);
    EXPECT_FLOAT_EQ(y, 12.0f);
    // Here w is 0, which cannot be divided by. The next point has w = -1, behind the eye, and the
    // last lands at x = 2, outside the range -1 to 1.
    EXPECT_EQ(BcConsole::worldToScreen(view, projection, {0.0f, 0.0f, 0.0f}, x, y), 0);
    EXPECT_EQ(BcConsole::worldToScreen(view, projection, {0.0f, 0.0f, -1.0f}, x, y), 0);
    EXPECT_EQ(BcConsole::worldToScreen(view, projection, {2.0f, 0.0f, 1.0f}, x, y), 0);
}

} // namespace
