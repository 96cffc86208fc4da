/*
 * Checks a value that holds text, a number and a flag side by side, plus two markers telling
 * whether the content counts as a number and as a flag. Values are built from text, a float or a
 * bool, and the expectations fix how the remaining forms are filled in. Later tests rely on those
 * forms for equality and for a stream record holding text, number, flag, number marker and flag
 * marker, in that order.
 */
#include "base/BcVariant.h"
#include "base/BcMemoryStream.h"

#include "tools/BinaryWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

// The two markers are independent: "1" and "0" set both, "ON" is a flag whose number is 1 although
// it is not numeric, and empty text counts as the number 0. "1.0" is a number but not a flag.
TEST(BcVariant, SetTextFillsTheNumberAndFlagForms)
{
    const struct
    {
        const char* text;
        float number;
        bool isNumber;
        bool flag;
        bool isFlag;
    } cases[] = {
        {"12.5", 12.5f, true, false, false}, {"1", 1.0f, true, true, true},
        {"0", 0.0f, true, false, true},      {"ON", 1.0f, false, true, true},
        {"true", 1.0f, false, true, true},   {"Off", 0.0f, false, false, true},
        {"", 0.0f, true, false, false},      {"abc", 0.0f, false, false, false},
        {"-3", -3.0f, true, false, false},   {"1.0", 1.0f, true, false, false},
    };
    for (const auto& c : cases)
    {
        const BcVariant v{BcString(c.text)};
        EXPECT_EQ(v.number(), c.number) << c.text;
        EXPECT_EQ(v.isNumber(), c.isNumber) << c.text;
        EXPECT_EQ(v.flag(), c.flag) << c.text;
        EXPECT_EQ(v.isFlag(), c.isFlag) << c.text;
        EXPECT_STREQ(v.text().c_str(), c.text);
    }
}

TEST(BcVariant, NumbersBeyondTheFloatRangeBecomeInfinite)
{
    // 1 followed by 60 zeros is 1e60, beyond the largest float of about 3.4e38.
    const std::string huge = "1" + std::string(60, '0');
    const BcVariant positive{BcString(huge.c_str())};
    EXPECT_TRUE(std::isinf(positive.number()));
    EXPECT_GT(positive.number(), 0.0f);
    const BcVariant negative{BcString(("-" + huge).c_str())};
    EXPECT_LT(negative.number(), 0.0f);
}

TEST(BcVariant, SetFloatAndSetBoolWriteTheirText)
{
    const BcVariant half(0.5f);
    EXPECT_STREQ(half.text().c_str(), "0.500000");
    EXPECT_FALSE(half.isFlag());
    EXPECT_TRUE(half.isNumber());
    // A float of 1 is a flag even though its text is "1.000000", while the text "1.0" above is
    // not: here the value decides, not the spelling.
    const BcVariant one(1.0f);
    EXPECT_STREQ(one.text().c_str(), "1.000000");
    EXPECT_TRUE(one.flag());
    EXPECT_TRUE(one.isFlag());
    const BcVariant zero(0.0f);
    EXPECT_FALSE(zero.flag());
    EXPECT_TRUE(zero.isFlag());

    const BcVariant yes(true);
    EXPECT_STREQ(yes.text().c_str(), "true");
    EXPECT_EQ(yes.number(), 1.0f);
    EXPECT_FALSE(yes.isNumber());
    const BcVariant no(false);
    EXPECT_STREQ(no.text().c_str(), "false");
    EXPECT_TRUE(no.isFlag());
    EXPECT_FALSE(no.flag());
}

// "1" equals "true" because both are flags. "1.0" is no flag, so it meets "1" as a number, and
// "Abc" meets "aBC" as text, ignoring case.
TEST(BcVariant, ComparisonPrefersFlagsThenNumbersThenText)
{
    const struct
    {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"1", "true", true},    {"1.0", "1", true}, {"Abc", "aBC", true},
        {"2", "2.5", false},    {"on", "0", false}, {"abc", "abcd", false},
        {"off", "false", true}, {"2", "02", true},  {"x", "", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(BcVariant(BcString(c.a)) == BcVariant(BcString(c.b)), c.equal)
            << c.a << " vs " << c.b;
    }
    EXPECT_TRUE(BcVariant(true) == BcVariant(BcString("ON")));
    BcVariant copy(BcString("5"));
    copy = copy;
    EXPECT_EQ(copy.number(), 5.0f);
}

TEST(BcVariant, WritesAndReadsAllFiveFields)
{
    BcVariant original{BcString("On")};
    BcMemoryStream out;
    original.writeTo(out);
    const std::string expected =
        tools::BinaryWriter().string("On").f32(1.0f).i32(1).i32(0).i32(1).bytes();
    EXPECT_EQ(std::string(out.bytes().begin(), out.bytes().end()), expected);

    BcMemoryStream in(out.bytes().data(), out.bytes().size());
    // The start value differs from the record in all five fields, so a field that was not read
    // would show.
    BcVariant back(2.5f);
    back.readFrom(in);
    EXPECT_FALSE(in.failed());
    EXPECT_STREQ(back.text().c_str(), "On");
    EXPECT_EQ(back.number(), 1.0f);
    EXPECT_TRUE(back.flag());
    EXPECT_FALSE(back.isNumber());
    EXPECT_TRUE(back.isFlag());
}

TEST(BcVariant, ATruncatedRecordLeavesTheEmptyText)
{
    const std::string whole =
        tools::BinaryWriter().string("7").f32(7.0f).i32(0).i32(1).i32(0).bytes();
    // The last size drops just the final byte of the flag marker, yet text and number must still
    // come back empty and 0 instead of half loaded.
    for (std::size_t size : {std::size_t{2}, std::size_t{5}, whole.size() - 1})
    {
        BcMemoryStream in(whole.data(), size);
        BcVariant back(BcString("old"));
        back.readFrom(in);
        EXPECT_TRUE(in.failed()) << size;
        EXPECT_TRUE(back.text().isEmpty()) << size;
        EXPECT_EQ(back.number(), 0.0f) << size;
    }
}

} // namespace
