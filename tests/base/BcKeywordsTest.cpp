#include "base/BcKeywords.h"

#include <gtest/gtest.h>

namespace
{

TEST(BcKeywords, TruthWords)
{
    const struct
    {
        const char* token;
        bool isTrue;
        bool isFalse;
    } cases[] = {
        {"true", true, false},  {"TRUE", true, false}, {"On", true, false},  {"1", true, false},
        {"false", false, true}, {"oFF", false, true},  {"0", false, true},   {"", false, false},
        {"yes", false, false},  {"tru", false, false}, {"10", false, false}, {"onx", false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(isTrueWord(BcString(c.token)), c.isTrue) << c.token;
        EXPECT_EQ(isFalseWord(BcString(c.token)), c.isFalse) << c.token;
    }
}

TEST(BcKeywords, TextsAreTheFormatsOwnWords)
{
    using namespace BcKeywords;
    EXPECT_STREQ(kBackslash.c_str(), "\\");
    EXPECT_STREQ(kComment.c_str(), "##");
    EXPECT_STREQ(kIncludeImposeCurrentDir.c_str(), "#include_impose_current_dir");
    EXPECT_STREQ(kRender.c_str(), "Render");
    EXPECT_STREQ(kPlayerStart.c_str(), "PlayerStart");
    EXPECT_TRUE(kEmpty.isEmpty());
    for (int i = 0; i < 8; ++i)
    {
        BcString expected;
        expected.format("$target%d", i);
        EXPECT_EQ(kTargetMap[i], expected);
    }
    // Readers compare tokens, which the tokeniser lower-cases, without regard to case.
    EXPECT_TRUE(BcString("render").equalsNoCase(kRender));
    EXPECT_TRUE(BcString("DEFORMVERTEXES").equalsNoCase(kDeformVertexes));
}

} // namespace
