#include "base/BcConsole.h"
#include "base/BcResourceManager.h"
#include "platform/BcInputEvent.h"
#include "platform/OsApplication.h"
#include "platform/OsCore.h"
#include "platform/OsInputManager.h"
#include "render/RcCoreCommand.h"
#include "render/RcRenderer.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderManager.h"
#include "scene/GsVisCommand.h"
#include "tests/render/FrameTestSupport.h"
#include "tests/tools/content/ContentTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

// Every word of the shipped "configure/consolecommands.txt" stands for a line that one of
// the console's commands ("rcore" or "vis") accepts.
TEST(ContentConsole, EveryUserCommandRunsACommandThatExists)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    ScopedWorkingDirectory cwd(GeneratedContent::instance().path());
    BcConsole console;
    ASSERT_FALSE(console.userCommands().empty());
    RcCoreCommand rcore(RcRenderer::instance());
    GsVisCommand vis;
    for (const auto& words : console.userCommands())
    {
        SCOPED_TRACE(words[0].c_str());
        ASSERT_GE(words.size(), 2u);
        std::string line;
        for (size_t i = 1; i < words.size(); ++i)
            line.append(words[i].c_str()).append(" ");
        rcore.tokenise(line.c_str());
        vis.tokenise(line.c_str());
        EXPECT_TRUE(rcore.execute(console) != 0 || vis.execute(console) != 0) << line;
    }
}

// The console with the generated backdrop and font sheet, dropped down over a 640 x 480 frame.
class ContentConsoleFrame : public FrameTest
{
protected:
    ContentConsoleFrame() : m_cwd(GeneratedContent::instance().path())
    {
        std::filesystem::remove("error.log");
        // The keyboard's key table turns the typed keys into characters.
        m_application.initDevices();
        OsCore::instance()->setApplication(&m_application);
        renderer->init(nullptr, 640, 480, 0, 0, 1, 0, 0);
        BcResourceManager::destroyInstance();
        startConsole("Shaders/console\\console.tga", "Shaders/console\\font.tga");
    }
    ~ContentConsoleFrame() override
    {
        shutdownConsole();
        OsCore::instance()->setApplication(nullptr);
        OsInputManager::destroyInstance();
        BcResourceManager::destroyInstance();
        std::filesystem::remove("error.log");
    }

    ScopedWorkingDirectory m_cwd;
    OsApplication m_application;
};

// Whatever the screens drew before it in the frame, even opaque and in front of its text's
// depth, the console's panel and typed line go over it: the line ("> ABC", rows 216 to 232
// from x 8) shows in bright ink.
TEST_F(ContentConsoleFrame, TheTypedLineShowsOverWhatTheScreensDrewFirst)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    BcConsole* console = BcConsole::instance();
    ASSERT_NE(console, nullptr);
    for (char c : std::string("ABC"))
        console->handleEvent(BcInputEvent(0.0f, BcInputEvent::kKeyboard, c, 1.0f, 0));
    console->setDisplayMode(BcConsole::kDroppedDown);
    // An opaque black screen element (the content's own), drawn before the console and
    // writing depth nearer than the console's text.
    groups.emplace_back();
    RcShaderManager::instance()->find("Shaders/General/black.shader", groups.back());
    ASSERT_TRUE(groups.back() && groups.back()->shaderCount() == 1);
    RcShader* screen = groups.back()->shaderAt(0);
    const sys::HeadlessPresenter* shown = nullptr;
    for (int i = 0; i < 8; ++i)
    {
        console->setDropTarget(1.0f);
        shown = &frame(
            [&]
            {
                quad(screen, 0.0f, 0.0f, 64.0f, 48.0f, 0.0f, 0xFF000000u);
                console->updateAndDraw();
            });
    }
    int bright = 0;
    for (uint32_t y = 212; y < 236; ++y)
        for (uint32_t x = 8; x < 64; ++x)
        {
            const uint32_t c = shown->pixel(x, y);
            bright += ((c >> 16) & 0xFF) > 150 && ((c >> 8) & 0xFF) > 150 && (c & 0xFF) > 150;
        }
    EXPECT_GT(bright, 30);
    EXPECT_FALSE(std::filesystem::exists("error.log")) << GeneratedContent::readFile("error.log");
}

} // namespace
