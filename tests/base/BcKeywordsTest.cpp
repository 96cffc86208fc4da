/*
 * Pins down the words that the text formats are read with. One test runs tokens through isTrueWord
 * and isFalseWord, the other compares the BcKeywords constants with literal texts written out
 * here. The literals are deliberately a second copy: a changed constant fails the test instead of
 * silently changing which files can be read. Both tests are table driven and print the token or
 * text of a failing row.
 */
#include "base/BcKeywords.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// The two functions are not opposites: an empty or unknown token is neither true nor false, so a
// caller cannot take "not true" to mean "false". Case is ignored, but the whole token must match:
// "tru" is too short, while "onx" and "10" only begin with a known word.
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

TEST(BcKeywords, EveryTextIsTheFormatsOwnWord)
{
    using namespace BcKeywords;
    const struct
    {
        // Holds the address of the constant itself, so the check sees the object that readers use
        // and not a copy of it.
        const BcString* keyword;
        const char* text;
    } words[] = {
        {&kInclude, "#include"}, {&kIncludeImposeCurrentDir, "#include_impose_current_dir"},
        {&kAlias, "#alias"}, {&kCurrentDir, "#currentdir"}, {&kNewline, "{newline}"},
        {&kComment, "##"}, {&kBackslash, "\\"}, {&kEmpty, ""}, {&kTrue, "true"}, {&kOn, "on"},
        {&kOne, "1"}, {&kFalse, "false"}, {&kOff, "off"}, {&kZero, "0"}, {&kWorld, "world"},
        {&kGlobal, "global"}, {&kCamera, "camera"}, {&kRandom, "random"},
        {&kParameter, "#parameter"}, {&kDispatchCondition, "dispatchcondition"},
        {&kSetGlobalVariable, "setglobalvariable"}, {&kInitGlobalVariable, "initglobalvariable"},
        {&kSetVariable, "setvariable"}, {&kInitVariable, "initvariable"},
        {&kRepeatScript, "repeatscript"}, {&kCreateCamera, "createcamera"},
        {&kCreateObject, "createobject"}, {&kMessageBatch, "messagebatch"}, {&kStop, "stop"},
        {&kFinish, "finish"}, {&kLoop, "loop"}, {&kStartNextLink, "startnextlink"},
        {&kNothing, "nothing"}, {&kNoWait, "nowait"}, {&kLayer, "layer"}, {&kCull, "cull"},
        {&kFog, "fog"}, {&kPause, "pause"}, {&kSort, "sort"}, {&kDeformVertexes, "deformvertexes"},
        {&kZBias, "zbias"}, {&kProperties, "properties"}, {&kAutoSprite, "autosprite"},
        {&kAutoSprite2, "autosprite2"}, {&kMove, "move"}, {&kScale, "scale"}, {&kWave, "wave"},
        {&kNone, "none"}, {&kDisable, "disable"}, {&kEnable, "enable"}, {&kBack, "back"},
        {&kFront, "front"}, {&kMap, "map"}, {&kAnimMap, "animmap"}, {&kNoMipmaps, "nomipmaps"},
        {&kScrollU, "scrollu"}, {&kScrollV, "scrollv"}, {&kRotate, "rotate"}, {&kScaleU, "scaleu"},
        {&kScaleV, "scalev"}, {&kTurb, "turb"}, {&kPrelit, "prelit"}, {&kRgbGen, "rgbgen"},
        {&kTexOrigin, "texorigin"}, {&kBlendFunc, "blendfunc"}, {&kClamp, "clamp"},
        {&kDepthWrite, "depthwrite"}, {&kDepthFunc, "depthfunc"}, {&kAlphaFunc, "alphafunc"},
        {&kTcGen, "tcgen"}, {&kTcWibble, "tcwibble"}, {&kTcUWibble, "tcuwibble"},
        {&kTcVWibble, "tcvwibble"}, {&kLight, "light"}, {&kRender, "Render"},
        {&kLightmap, "$lightmap"}, {&kTargetMap[0], "$target0"}, {&kTargetMap[1], "$target1"},
        {&kTargetMap[2], "$target2"}, {&kTargetMap[3], "$target3"}, {&kTargetMap[4], "$target4"},
        {&kTargetMap[5], "$target5"}, {&kTargetMap[6], "$target6"}, {&kTargetMap[7], "$target7"},
        {&kLoadLevel, "LoadLevel"}, {&kLevel, "Level"}, {&kPlayerStart, "PlayerStart"},
        {&kLabel, "Label"}, {&kFade, "fade"}, {&kStrobe, "strobe"}, {&kPulse, "pulse"},
        {&kBlend, "blend"}, {&kTarget, "target"},
    };
    // Adding or dropping a row stops the build until this number is changed too. It counts the
    // rows of this table only, so a new keyword in the header still needs a row added by hand.
    static_assert(sizeof words / sizeof words[0] == 93);
    for (const auto& word : words)
    {
        // Exact bytes and length: case included, nothing trailing.
        EXPECT_EQ(word.keyword->length(), std::strlen(word.text)) << word.text;
        // This comparison is case-sensitive, which matters for mixed-case words such as
        // "LoadLevel", and it stops at the first null. Bytes behind a null would pass here and are
        // caught by the length check above.
        EXPECT_STREQ(word.keyword->c_str(), word.text);
    }
    // Readers compare tokens, which the tokeniser lower-cases, without regard to case.
    EXPECT_TRUE(BcString("render").equalsNoCase(kRender));
    // The reverse direction: an upper-case token against a lower-case constant.
    EXPECT_TRUE(BcString("DEFORMVERTEXES").equalsNoCase(kDeformVertexes));
}

} // namespace
