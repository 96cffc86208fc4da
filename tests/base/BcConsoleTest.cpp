#include "base/BcConsole.h"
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

namespace
{

class ConsoleTest : public ::testing::Test
{
protected:
    ConsoleTest() : cwd(folder.path())
    {
        application.initDevices();
        OsCore::instance()->setApplication(&application);
    }
    ~ConsoleTest() override
    {
        shutdownConsole();
        OsCore::instance()->setApplication(nullptr);
        OsInputManager::destroyInstance();
        BcDisplaySystem::destroyInstance();
        RcRenderer::destroyInstance();
        BcResourceManager::destroyInstance();
    }

    std::string errorLog() const
    {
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
    EXPECT_EQ(errorLog().find("console backdrop"), std::string::npos);
    EXPECT_NE(errorLog().find("Error: Could not load console font Shaders/console\\font.tga"),
              std::string::npos);
    EXPECT_EQ(BcResourceManager::instance()->levelCount(), 1u);

    console->drawIfFullScreen();
    EXPECT_EQ(RcRenderer::instance()->frameNumber(), 1);
    EXPECT_EQ(console->position(), 0.0f);
    EXPECT_EQ(OsInputManager::instance()->listener(), console);
    EXPECT_EQ(console->backdrop().drawCount(), 1);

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
    while (console->displayMode() == BcConsole::kClosing && frames < 20)
    {
        console->updateAndDraw();
        EXPECT_EQ(OsInputManager::instance()->listener(), OsActionMap::instance());
        EXPECT_GE(console->position(), previous - 0.001f);
        previous = console->position();
        ++frames;
    }
    EXPECT_GE(frames, 11); // ten steps of 0.2, and the frame that closes
    EXPECT_LE(frames, 12);
    EXPECT_EQ(console->displayMode(), BcConsole::kClosed);
    EXPECT_EQ(console->position(), BcConsole::kHiddenPosition);
    const int drawn = console->backdrop().drawCount();
    console->updateAndDraw(); // closed: nothing drawn
    EXPECT_EQ(console->backdrop().drawCount(), drawn);
}

TEST_F(ConsoleTest, DroppingDownTakesTheInputOnceAtTheStop)
{
    startConsole("console.tga", "font.tga");
    BcConsole* console = BcConsole::instance();
    console->setDisplayMode(BcConsole::kClosed);
    console->updateAndDraw();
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
    const Case cases[] = {
        {223, 1.0f, BcInputEvent::kKeyboard, BcConsole::kClosing}, // "`"
        {27, 1.0f, BcInputEvent::kKeyboard, BcConsole::kClosing},  // escape
        {27, 0.0f, BcInputEvent::kKeyboard, BcConsole::kFullScreen},
        {65, 1.0f, BcInputEvent::kKeyboard, BcConsole::kFullScreen},
        {27, 1.0f, BcInputEvent::kMouse, BcConsole::kFullScreen},
    };
    for (const Case& c : cases)
    {
        console->setDisplayMode(BcConsole::kFullScreen);
        console->handleEvent(BcInputEvent(0.0f, c.device, c.code, c.value, 0));
        EXPECT_EQ(console->displayMode(), c.mode) << c.code;
    }
}

} // namespace
