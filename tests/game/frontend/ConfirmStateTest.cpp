/*
 * Tests the two-choice confirm box by ticking it with chosen keys and looking at its answer, its
 * stage, its movie and the glyphs drawn. The fixture loads the top state once per test, and a box
 * is then installed as the root state. It holds the address of the fixture's answer and writes
 * there only on closing, so a test can tell an open box from an answered one.
 */
#include "game/frontend/ConfirmState.h"

#include "tests/game/frontend/MenuTestSupport.h"

#include <string>
#include <vector>

namespace
{

// Neither 0 nor 1, the two answers the cases expect, so an early write shows.
constexpr int32_t kUnanswered = -7;

class ConfirmTest : public MenuTest
{
protected:
    ConfirmTest() { loadTop(); }

    // Null when no panel has that name; the callers use the result unchecked, so the loaded top
    // must have it.
    GsFlashMovie* box() const
    {
        for (const auto& panel : top->panels)
            if (panel->name() == "menu_MEM_CARD")
                return panel.get();
        return nullptr;
    }
    // A missing label gives 0, the same as a label at time 0.
    uint32_t labelTime(const char* label) const
    {
        const GsFlashLabel* found = box()->findLabel(label);
        return found ? found->time : 0u;
    }

    // A box over nothing, as the root, until it takes input.
    ConfirmState* open(const char* question = "Q")
    {
        answer = kUnanswered;
        auto* confirm = new ConfirmState(&answer, question);
        root = confirm;
        EXPECT_TRUE(tickUntil([&] { return confirm->stage() == BcState::kRunning; }));
        return confirm;
    }

    // A member rather than a local of open(), because the box writes through its address after
    // open() has returned.
    int32_t answer = kUnanswered;
};

TEST_F(ConfirmTest, AnswersFollowTheHighlightedChoiceAndCancelAlwaysSaysTheLeftOne)
{
    struct Case
    {
        std::string name;
        std::vector<uint32_t> keys; // one frame each; the last one closes the box
        int32_t answer;
    };
    // Keys joined with | arrive in the same frame. Right then cancel gives 0 although the right
    // choice was lit, while select together with cancel gives the lit choice, 1. Right together
    // with select also gives 1: the move counts before the select.
    const std::vector<Case> cases{
        {"select", {kKeySelect}, 0},
        {"right, select", {kKeyRight, kKeySelect}, 1},
        {"right, left, select", {kKeyRight, kKeyLeft, kKeySelect}, 0},
        {"cancel", {kKeyCancel}, 0},
        {"right, cancel", {kKeyRight, kKeyCancel}, 0},
        {"right, select with cancel", {kKeyRight, kKeySelect | kKeyCancel}, 1},
        {"right with select", {kKeyRight | kKeySelect}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ConfirmState* confirm = open();
        EXPECT_EQ(confirm->choice, ConfirmState::kLeftChoice);
        for (std::size_t i = 0; i < c.keys.size(); ++i)
        {
            // The answer is written only as the box closes.
            EXPECT_EQ(answer, kUnanswered);
            tick(c.keys[i]);
        }
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(confirm->stage(), BcState::kLeaving);
        // The close animation plays out before the box has finished.
        EXPECT_TRUE(tickUntil([&] { return confirm->isFinished(); }));
        EXPECT_EQ(box()->playing, 0);
        EXPECT_EQ(answer, c.answer);
        // Destroyed here so that the next case can install a fresh box as the root.
        BcState::destroy(root);
        root = nullptr;
    }
}

TEST_F(ConfirmTest, TheBoxOpensOnTheLeftChoiceAndIgnoresKeysWhileOpening)
{
    answer = kUnanswered;
    auto* confirm = new ConfirmState(&answer, "Q");
    // The right choice is set on construction; by the time the box runs it is the left one.
    EXPECT_EQ(confirm->choice, ConfirmState::kRightChoice);
    root = confirm;
    // Keys held while the box opens do nothing; the box takes input once its movie has
    // reached its loop.
    int openingFrames = 0;
    // The limit of 40 frames keeps a movie that never reaches its loop from hanging the test; the
    // stage check below then fails instead.
    while (!box()->playFromReached && openingFrames < 40)
    {
        tick(kKeySelect | kKeyRight);
        ++openingFrames;
        EXPECT_NE(confirm->stage(), BcState::kRunning);
        EXPECT_EQ(answer, kUnanswered);
        EXPECT_TRUE(glyphsOf(kWhite).empty());
    }
    // A frame without keys, so that the held select and right cannot act on the box as it starts
    // to run.
    tick();
    ASSERT_GT(openingFrames, 1);
    ASSERT_EQ(confirm->stage(), BcState::kRunning);
    EXPECT_EQ(confirm->choice, ConfirmState::kLeftChoice);
    EXPECT_EQ(box()->clockMode, static_cast<int32_t>(GsFlashMovie::kClockTimer));
    EXPECT_EQ(box()->playFromTime, labelTime("option_yes"));
    EXPECT_EQ(box()->loopTime, labelTime("option_yes_loop"));
    tick(kKeyRight);
    EXPECT_EQ(confirm->choice, ConfirmState::kRightChoice);
    EXPECT_EQ(box()->playFromTime, labelTime("option_no"));
    EXPECT_EQ(box()->loopTime, labelTime("option_no_loop"));
    EXPECT_EQ(answer, kUnanswered);
}

TEST_F(ConfirmTest, TheQuestionAndBothChoicesAreCentredWithTheBoxFontWhichGetsItsStateBack)
{
    GsFont* font = top->boxFont;
    ASSERT_NE(font, nullptr);
    // The address is kept, not a copy: the check at the end wants the very same state object back.
    GsFontPrintState* before = &font->printState();
    open("Q");
    tick();
    // One glyph centred on (320, 240); "L1-181" (60 wide) on (275, 348), "L1-180" on (365, 348).
    const auto glyphs = glyphsOf(kWhite);
    // One glyph for "Q" and six for each label, so the labels start at 1 and 7. Glyphs are 10 wide
    // and 12 high: 320 - 5 = 315 and 240 - 6 = 234 for the question, 275 - 30 = 245 and 365 - 30 =
    // 335 for the labels.
    ASSERT_EQ(glyphs.size(), 13u);
    EXPECT_EQ(glyphs[0], std::make_pair(315.0f, 234.0f));
    EXPECT_EQ(glyphs[1], std::make_pair(245.0f, 342.0f));
    EXPECT_EQ(glyphs[7], std::make_pair(335.0f, 342.0f));
    EXPECT_EQ(&font->printState(), before);
}

} // namespace
