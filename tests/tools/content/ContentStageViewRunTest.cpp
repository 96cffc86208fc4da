#include "tests/support/GameProgram.h"
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/WindowScriptKeys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The quick game's menus on the virtual clock (as in the quick-game run): English, quick
// game, one player, the defaults, yes, the two players, then the venue; the walk-ons are
// watched to their end. Frames from kFirstShot to kLastShot are kept every kShotStep: the
// hand-over with its loading picture, both walk-ons and the first split views of the match.
constexpr int kVenueSelect = 1240;
constexpr int kFirstShot = 1250;
constexpr int kLastShot = 1950;
constexpr int kShotStep = 10;
constexpr int kCloseFrame = 1960;

std::string runScript(int venueDowns)
{
    std::ostringstream script;
    const auto press = [&](int frame, int key) {
        script << frame << " keydown " << key << "\n" << frame + 1 << " keyup " << key << "\n";
    };
    press(60, kReturn);
    press(200, kReturn);
    press(320, kReturn);
    press(640, kReturn);
    press(720, kRight);
    press(740, kReturn);
    press(860, kReturn);
    press(1000, kReturn);
    for (int i = 0; i < venueDowns; ++i)
        press(1170 + 35 * i, kDown);
    press(kVenueSelect, kReturn);
    script << kCloseFrame << " close\n";
    return script.str();
}

// The share of the columns [x0, x1) of the frame that its most common colour takes.
double largestColourShare(const CapturedFrame& frame, uint32_t x0, uint32_t x1)
{
    std::unordered_map<uint32_t, int> counts;
    int largest = 0;
    for (uint32_t y = 0; y < frame.height; ++y)
        for (uint32_t x = x0; x < x1; ++x)
            largest = std::max(largest, ++counts[frame.at(x, y)]);
    return static_cast<double>(largest) / static_cast<double>((x1 - x0) * frame.height);
}

// The share of the columns [x0, x1) above the HUD (rows 0 to 369) that is near white.
double whiteShare(const CapturedFrame& frame, uint32_t x0, uint32_t x1)
{
    int white = 0;
    for (uint32_t y = 0; y < 370; ++y)
        for (uint32_t x = x0; x < x1; ++x)
        {
            const uint32_t c = frame.at(x, y);
            white += ((c >> 16) & 0xFF) > 235 && ((c >> 8) & 0xFF) > 235 && (c & 0xFF) > 235;
        }
    return static_cast<double>(white) / static_cast<double>((x1 - x0) * 370);
}

// Pixels of the loading picture's red ring in the middle of the screen.
int loadingRingPixels(const CapturedFrame& frame)
{
    int count = 0;
    for (uint32_t y = 140; y < 340; ++y)
        for (uint32_t x = 220; x < 420; ++x)
        {
            const uint32_t c = frame.at(x, y);
            const int r = static_cast<int>((c >> 16) & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
                      b = static_cast<int>(c & 0xFF);
            count += std::abs(r - 0xB0) < 12 && std::abs(g - 0x20) < 12 && std::abs(b - 0x20) < 12;
        }
    return count;
}

// Each of the three venues, from the menus to the match: the loading picture shows while the venue
// loads; from then on no view (the walk-ons' full screen, each half of the split view) is more than
// 80% one colour or has more than 2% of near-white haze over the stage, and the walk-ons move.
TEST(ContentStageView, LongRunTheVenueAndItsPlayersShowFromTheLoadingPictureToTheMatch)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    std::set<std::string> venues;
    for (int venue = 0; venue < 3; ++venue)
    {
        SCOPED_TRACE(venue);
        TempDirectory data, lock, captures, documents;
        fs::copy(GeneratedContent::instance().path(), data.path(), fs::copy_options::recursive);
        const std::string script = data.write("run.txt", runScript(venue));
        std::string shots;
        for (int frame = kFirstShot; frame <= kLastShot; frame += kShotStep)
            shots += std::to_string(frame) + " ";
        GameProgram program(data.path(), lock.path(),
                            {"ZEZOV_WINDOW_SCRIPT_FILE=" + script, "ZEZOV_VIRTUAL_CLOCK=1",
                             "ZEZOV_CAPTURE_FRAMES=" + shots,
                             "ZEZOV_CAPTURE_DIR=" + captures.path(),
                             "ZEZOV_DOCUMENTS_DIR=" + documents.path(), "LC_ALL", "LC_MESSAGES",
                             "LANG=en_US.UTF-8"});
        ASSERT_TRUE(program.started());
        ASSERT_EQ(program.wait(), 0) << program.output();
        const std::vector<std::string> loading =
            linesWith(program.output(), "QuickGameState: loading the venue");
        ASSERT_EQ(loading.size(), 1u) << program.output();
        venues.insert(loading[0].substr(loading[0].find('"')));

        std::vector<CapturedFrame> frames;
        for (int frame = kFirstShot; frame <= kLastShot; frame += kShotStep)
        {
            frames.emplace_back();
            ASSERT_TRUE(
                frames.back().read(captures.path() + "/frame" + std::to_string(frame) + ".bmp"))
                << frame;
        }
        // The hand-over shows the loading picture; the match begins after its last frame.
        size_t lastLoading = frames.size();
        for (size_t i = 0; i < frames.size(); ++i)
            if (loadingRingPixels(frames[i]) > 3000)
                lastLoading = i;
        ASSERT_LT(lastLoading, frames.size()) << "no frame shows the loading picture";
        ASSERT_GT(frames.size() - lastLoading, 40u);

        int moving = 0;
        for (size_t i = lastLoading + 1; i < frames.size(); ++i)
        {
            const int frame = kFirstShot + static_cast<int>(i) * kShotStep;
            SCOPED_TRACE(frame);
            const CapturedFrame& shown = frames[i];
            EXPECT_LE(largestColourShare(shown, 0, 640), 0.8);
            for (const auto& [x0, x1] : {std::pair{0u, 320u}, std::pair{320u, 640u}})
            {
                EXPECT_LE(largestColourShare(shown, x0, x1), 0.8) << x0;
                EXPECT_LE(whiteShare(shown, x0, x1), 0.02) << x0;
            }
            moving += shown.pixels != frames[i - 1].pixels;
        }
        // The walk-ons (some 50 shots) move all along.
        EXPECT_GT(moving, 40);
    }
    EXPECT_EQ(venues.size(), 3u);
}

} // namespace
