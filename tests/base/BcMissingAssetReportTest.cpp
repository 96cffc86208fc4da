/*
 * Feeds one report object a sequence of missing-asset reports and checks the returned flag, the
 * logged text and the counters. A report is new when its pair of kind and name has not been seen;
 * new ones are logged and counted, repeats leave no output. The rows share state, so their order
 * matters: a repeat is a repeat because of an earlier row.
 */
#include "base/BcMissingAssetReport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Kind = BcMissingAssetReport::Kind;

TEST(BcMissingAssetReport, LogsOneLinePerNameAndKindAndCountsThemByKind)
{
    // The second and third rows repeat the first: names match without regard to case, and who
    // asked plays no part. The same name under another kind is new. A null name or asker is
    // accepted and logged as empty text.
    const struct
    {
        Kind kind;
        const char* name;
        const char* who;
        const char* logged; // null: already reported
    } reports[] = {
        {BcMissingAssetReport::kFile, "Level\\Bar\\Bar.level", "GsLevel",
         "missing file: Level\\Bar\\Bar.level (GsLevel)"},
        {BcMissingAssetReport::kFile, "level\\bar\\BAR.LEVEL", "GsLevel", nullptr},
        {BcMissingAssetReport::kFile, "Level\\Bar\\Bar.level", "someone else", nullptr},
        {BcMissingAssetReport::kTexture, "Level\\Bar\\Bar.level", "RcTextureManager",
         "missing texture: Level\\Bar\\Bar.level (RcTextureManager)"},
        {BcMissingAssetReport::kMovieLabel, "box:Open", "GsFlashMovie",
         "missing movie label: box:Open (GsFlashMovie)"},
        {BcMissingAssetReport::kAudioCue, "crowd:cheer", "SndSFXManager",
         "missing audio cue: crowd:cheer (SndSFXManager)"},
        {BcMissingAssetReport::kAudioBank, "Scripts/AudioScripts/Other.audio", "SndAudioScript",
         "missing audio bank: Scripts/AudioScripts/Other.audio (SndAudioScript)"},
        {BcMissingAssetReport::kCameraPoint, "overhead", "director",
         "missing camera point: overhead (director)"},
        {BcMissingAssetReport::kAnimationState, "THROW", "GsAnimLibrary",
         "missing animation state: THROW (GsAnimLibrary)"},
        {BcMissingAssetReport::kStringItem, "menus#12", "StringTable",
         "missing string-table item: menus#12 (StringTable)"},
        {BcMissingAssetReport::kStringItem, "menus#13", "StringTable",
         "missing string-table item: menus#13 (StringTable)"},
        {BcMissingAssetReport::kCameraPoint, nullptr, nullptr, "missing camera point:  ()"},
        // Text from data is never a format.
        {BcMissingAssetReport::kFile, "%s%n%d.tga", "%s", "missing file: %s%n%d.tga (%s)"},
        // A name holding line breaks cannot split the entry.
        {BcMissingAssetReport::kTexture, "wood\nfloor\r\n.tga", "Board",
         "missing texture: wood\\nfloor\\r\\n.tga (Board)"},
    };
    BcMissingAssetReport report;
    for (const auto& r : reports)
    {
        SCOPED_TRACE(r.name ? r.name : "(null)");
        // Capturing per row ties the output to a single report. The capture has to end before the
        // next one starts, and before the checks, so that failure messages are not swallowed.
        testing::internal::CaptureStdout();
        const bool fresh = report.report(r.kind, r.name, r.who);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(fresh, r.logged != nullptr);
        if (r.logged)
            EXPECT_EQ(out, std::string("outputDebugString: ") + r.logged + "\n\n") << out;
        else
            EXPECT_EQ(out, "");
    }
    // Indexed by the numeric value of Kind, so the order must follow the enum. Of the 14 rows two
    // are repeats, which leaves the 12 expected in total.
    const uint32_t expected[BcMissingAssetReport::kKindCount] = {2, 2, 1, 1, 1, 2, 1, 2};
    for (int kind = 0; kind < BcMissingAssetReport::kKindCount; ++kind)
        EXPECT_EQ(report.count(static_cast<Kind>(kind)), expected[kind])
            << BcMissingAssetReport::kindName(static_cast<Kind>(kind));
    EXPECT_EQ(report.total(), 12u);

    // After clearing, the same name is news again.
    report.clear();
    EXPECT_EQ(report.total(), 0u);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(report.report(BcMissingAssetReport::kFile, "Level\\Bar\\Bar.level", "GsLevel"));
    // The text is not needed, but this call ends the capture and gives stdout back.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(report.count(BcMissingAssetReport::kFile), 1u);
}

} // namespace
