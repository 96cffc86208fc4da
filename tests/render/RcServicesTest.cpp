/*
 * Checks what the renderer offers besides drawing: the "rcore" console command, the shader
 * listing, the frame-rate average and screen capture. Command lines go straight into an
 * RcCoreCommand and the outcome is read back from the shared renderer, so a mode set by one line
 * is still there for the next. The registration test takes the longer way, through a frame and the
 * global console. The capture test compares a bitmap read back from disk with the pixels the
 * presenter shows.
 */
#include "base/BcConsole.h"
#include "base/BcImage.h"
#include "render/RcCoreCommand.h"
#include "scene/GsGraphics.h"
#include "tests/render/FrameTestSupport.h"

#include <cstring>
#include <vector>

namespace
{

class ServicesTest : public FrameTest
{
protected:
    // Runs one line through a fresh "rcore" command; its result.
    int32_t run(const char* line)
    {
        RcCoreCommand command(renderer);
        command.tokenise(line);
        return command.execute(console);
    }

    // Passed to each execute() in run(); the registration test works with BcConsole::instance()
    // instead.
    BcConsole console;
};

TEST_F(ServicesTest, RcoreSwitchesTheRenderersModes)
{
    struct Case
    {
        const char* line;
        int32_t handled;
        int32_t shadow, overdraw, count;
    };
    // The order of the rows matters, since each starts from the modes the one above left. For
    // overdraw a word that is no number counts as 1, 7 is taken as it stands, and 0 clears both
    // the mode and the count. A missing value leaves the count of 3 alone.
    const Case cases[] = {
        {"RCORE Shadow 1", 1, 1, 0, 0},
        {"rcore shadow yes", 1, 1, 0, 0},
        {"rcore shadow 0", 1, 0, 0, 0},
        {"rcore shadow", 1, 0, 0, 0},
        {"rcore OVERDRAW abc", 1, 0, 1, 1},
        {"rcore overdraw 7", 1, 0, 1, 7},
        {"rcore overdraw 0", 1, 0, 0, 0},
        // "show" passes an unknown word on as the sub-command, which then reads its value
        // from that same third word.
        {"rcore show overdraw 3", 1, 0, 1, 1},
        {"rcore overdraw 3", 1, 0, 1, 3},
        {"rcore overdraw", 1, 0, 1, 3},
        {"rcore show help", 1, 0, 1, 3},
        {"rcore hw", 1, 0, 1, 3},
        {"rcore hw now", 1, 0, 1, 3},
        {"rcore show memory", 1, 0, 1, 3},
        {"rcore", 1, 0, 1, 3},
        {"rcore speed 2", 0, 0, 1, 3}, // not ours: others get the line
        {"vis on", 0, 0, 1, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.line), c.handled);
        EXPECT_EQ(renderer->showShadowBuffer(), c.shadow);
        EXPECT_EQ(renderer->overdraw(), c.overdraw);
        EXPECT_EQ(renderer->overdrawCount(), c.count);
    }
    renderer->setOverdraw(0);
    EXPECT_EQ(renderer->isProfiling(), 0);
    run("rcore profile 0"); // toggles whatever follows
    EXPECT_EQ(renderer->isProfiling(), 1);
    run("rcore Profile");
    EXPECT_EQ(renderer->isProfiling(), 0);
}

TEST_F(ServicesTest, TheFirstFrameRegistersRcoreWithTheConsole)
{
    startConsole("console.tga", "font.tga");
    ASSERT_NE(BcConsole::instance(), nullptr);
    // One frame, even an empty one, has to pass before the console knows the command.
    renderer->beginFrame();
    renderer->endFrame();
    BcConsole::instance()->execute("rcore shadow 1");
    EXPECT_EQ(renderer->showShadowBuffer(), 1);
    renderer->setShowShadowBuffer(0);
    shutdownConsole();
}

TEST_F(ServicesTest, ShaderListColoursChangeWithTheSortKey)
{
    // The keys form three runs, 0 0, 5 5 and 800. The colour flips where a key differs from the
    // one before, so the third run is back at the first colour.
    for (const char* sort : {"sort 0", "sort 0", "sort 5", "sort 5", "sort 800"})
        ASSERT_NE(shader({sort}, {{"map textures/red.tga"}}), nullptr);
    std::vector<BcString> lines;
    RcCoreCommand::shaderLines(lines);
    ASSERT_EQ(lines.size(), 7u);
    const char* colours[5] = {"|4294967040", "|4294967040", "|4278255360", "|4278255360",
                              "|4294967040"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(std::strncmp(lines[i].c_str(), colours[i], 11), 0) << lines[i].c_str();
    EXPECT_STREQ(lines[2].c_str(), "|4278255360    5 layers:  1  fog: 1  zbias: 0 <s>");
    EXPECT_STREQ(lines[6].c_str(), "Total shaders: 5");
}

TEST_F(ServicesTest, FrameRateAveragesSixteenSamplesAndSkipsZeroTime)
{
    renderer->setShowFrameRate(0);
    // Steps of 0.025 seconds are 1 / 0.025 = 40 frames a second. Twenty samples push the first
    // one, which has no neighbour 0.025 earlier, out of the sixteen averaged.
    for (int i = 1; i <= 20; ++i)
        renderer->sampleFrameRate(100.0 + 0.025 * i);
    EXPECT_NEAR(renderer->averageFrameRate(), 40.0f, 0.01f);
    // The loop ended at 100.0 + 0.025 * 20 = 100.5, so the elapsed time is zero and has no finite
    // rate.
    renderer->sampleFrameRate(100.5); // no time passed since the last sample
    EXPECT_NEAR(renderer->averageFrameRate(), 40.0f, 0.01f);
}

TEST_F(ServicesTest, CaptureHonoursThePitchAndWritesThePresentedFrame)
{
    // Two pixels a row, rows padded to 12 bytes.
    const uint8_t padded[24] = {1, 2, 3, 4, 5, 6, 7, 8, 0xEE, 0xEE, 0xEE, 0xEE,
                                9, 10, 11, 12, 13, 14, 15, 16, 0xEE, 0xEE, 0xEE, 0xEE};
    uint8_t packed[16] = {};
    // Source rows advance by 12 bytes and packed rows by 2 * 4 = 8, so no 0xEE may appear. The
    // first and third byte of a pixel trade places: 1 2 3 4 becomes 3 2 1 4.
    RcRenderer::copyCapturedPixels(padded, 12, 2, 2, packed);
    const uint8_t expected[16] = {3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16};
    EXPECT_EQ(std::memcmp(packed, expected, 16), 0);

    RcShader* red = shader({}, {{"map textures/red.tga"}});
    RcShader* green = shader({}, {{"map textures/green.tga"}});
    const std::string path = directory.path() + "/shot.bmp";
    const sys::HeadlessPresenter& shown = frame(
        [&]
        {
            quad(red, 3, 5, 40, 30);
            quad(green, 20, 20, 60, 47);
            renderer->flushNow();
            GsGraphics::instance()->saveScreenShot(path.c_str());
        });
    BcImage image;
    ASSERT_TRUE(image.readBmp(path.c_str(), BcImage::kRgba32));
    ASSERT_EQ(image.width(0), static_cast<uint32_t>(kWidth));
    ASSERT_EQ(image.height(0), static_cast<uint32_t>(kHeight));
    int differing = 0;
    for (uint32_t y = 0; y < static_cast<uint32_t>(kHeight); ++y)
        for (uint32_t x = 0; x < static_cast<uint32_t>(kWidth); ++x)
        {
            const uint32_t argb = shown.pixel(static_cast<int>(x), static_cast<int>(y));
            const uint32_t rgba = image.pixelRgba(x, y, 0); // 0xAABBGGRR
            // Brings the bitmap's pixel into the presenter's order, without alpha: 0xFF0000FF
            // becomes 0xFF0000.
            const uint32_t rgb = ((rgba & 0xFF) << 16) | (rgba & 0xFF00) | ((rgba >> 16) & 0xFF);
            if ((argb & 0xFFFFFF) != rgb)
                ++differing;
        }
    EXPECT_EQ(differing, 0);
    // Two equally blank pictures would also have no differing pixels, so one pixel must be red.
    EXPECT_EQ(shown.pixel(4, 6), 0xFFFF0000u);
}

} // namespace
