#include "game/frontend/VenueSelectMenuState.h"

#include "game/frontend/FrontEndState.h"
#include "tests/game/frontend/ModeMenuTestSupport.h"

#include <string>
#include <vector>

namespace
{

TEST(VenueSelectMenu, TheVenuesWrapBothWaysAndEachHasItsThreeLines)
{
    struct Case
    {
        int32_t venue, previous, next;
        uint32_t firstLine;
    };
    const std::vector<Case> cases{{0, 2, 1, 12}, {1, 0, 2, 15}, {2, 1, 0, 18}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.venue);
        EXPECT_EQ(VenueSelectMenuState::previousVenue(c.venue), c.previous);
        EXPECT_EQ(VenueSelectMenuState::nextVenue(c.venue), c.next);
        for (int32_t line = 0; line < 3; ++line)
            EXPECT_EQ(VenueSelectMenuState::lineItem(c.venue, line),
                      c.firstLine + static_cast<uint32_t>(line));
    }
}

// The venue menu as player select leads to it; the quick-game start and the way back open
// stand-ins.
class VenueMenuTest : public ModeMenuTest<VenueSelectMenuState>
{
protected:
    VenueMenuTest() : ModeMenuTest(FrontEndState::kVenueSelectMenu)
    {
        // The player-select scroll keys are the menu's up and down keys.
        OsActionMap* actions = OsActionMap::instance();
        actions->bindKey(actions->intern("PlayerSelectUp"), "up", OsActionMap::kPlain, 1.0f);
        actions->bindKey(actions->intern("PlayerSelectDown"), "down", OsActionMap::kPlain, 1.0f);
        top->currentMatch.setSecondName("before");
    }
    void open() { reach({FrontEndState::kPlayerSelectMenu}); }
    // The picture quads of the last frame: everything but glyphs drawn at the picture's
    // side of the screen (the level draws the movies in the corner below it).
    std::vector<CapturedQuad> pictures() const
    {
        std::vector<CapturedQuad> out;
        for (const CapturedQuad& q : quads)
            if (q.x[0] >= 400.0f && q.y[0] < 330.0f &&
                std::fabs(q.x[3] - q.x[0] - kGlyphWidth) > 0.01f)
                out.push_back(q);
        return out;
    }
    GsBitmap* pictureOf(int venue) const
    {
        return frontEnd->venueBitmaps[static_cast<std::size_t>(venue)];
    }
    const char* matchVenue() const { return top->currentMatch.secondName().c_str(); }
};

TEST_F(VenueMenuTest, OneKeyPressScrollsOneVenueAndTheMatchVenueFollowsAtOnce)
{
    frontEnd->setNextMenu(FrontEndState::kVenueSelectMenu);
    frontEnd->currentChild()->requestLeave();
    ASSERT_TRUE(tickUntil([&] { return menu() && menu()->stage() == BcState::kRunning; }));
    // Venue 0 from the start, before the panel has opened.
    ASSERT_NE(menu()->flashMenu->inputState(), GsFlashMenu::kAcceptingInput);
    EXPECT_STREQ(matchVenue(), "Environment1v2");
    ASSERT_TRUE(tickUntil([&] { return menuOpen(); }));
    VenueSelectMenuState* m = menu();
    ASSERT_NE(pictureOf(0), nullptr);
    EXPECT_EQ(m->flashMenu, top->flashMenus[ZezovTopState::kVenueSelectMenu].get());

    // The picture's rectangle, y down: its y is measured up from the bottom of the screen.
    const float left = VenueSelectMenuState::kPictureX;              // 405
    const float right = left + VenueSelectMenuState::kPictureWidth;  // 597
    const float bottom = 480.0f - VenueSelectMenuState::kPictureY;   // 347
    const float top = bottom - VenueSelectMenuState::kPictureHeight; // 157
    // At rest the picture, 192 x 190 centred on clip (0.58, -0.05), has the rectangle's rows
    // whole: nothing of it is cut at the top or the bottom.
    tick();
    ASSERT_EQ(pictures().size(), 1u);
    EXPECT_NEAR(pictures()[0].y[0], top, 1e-3f);
    EXPECT_NEAR(pictures()[0].y[3], bottom, 1e-3f);
    EXPECT_NEAR(pictures()[0].texCoord[0].y, 1.0f, 1e-5f);
    EXPECT_NEAR(pictures()[0].texCoord[3].y, 0.0f, 1e-5f);

    struct Step
    {
        uint32_t key;
        int32_t venue; // the venue the slide goes to
        const char* level;
        int32_t toNext;
    };
    // Up to the previous venue from the first wraps to the last; down from the last wraps to
    // the first; and back up.
    const std::vector<Step> steps{
        {kKeyUp, 2, "Environment3", 0},
        {kKeyDown, 0, "Environment1v2", 1},
        {kKeyDown, 1, "Environment2", 1},
        {kKeyUp, 0, "Environment1v2", 0},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.level);
        const int32_t before = m->venue;
        tick(step.key);
        EXPECT_EQ(m->targetVenue, step.venue);
        EXPECT_EQ(m->slidingToNext, step.toNext);
        EXPECT_EQ(m->slidingToPrevious, 1 - step.toNext);
        EXPECT_STREQ(matchVenue(), step.level);
        int frames = 0;
        while (m->sliding() && frames < 10)
        {
            // Two pictures, both cut at the rectangle; the key held on changes nothing.
            EXPECT_EQ(pictures().size(), 2u) << frames;
            for (const CapturedQuad& q : pictures())
                for (int i = 0; i < 4; ++i)
                {
                    EXPECT_GE(q.x[i], left - 1e-3f);
                    EXPECT_LE(q.x[i], right + 1e-3f);
                    EXPECT_GE(q.y[i], top - 1e-3f);
                    EXPECT_LE(q.y[i], bottom + 1e-3f);
                }
            EXPECT_EQ(m->venue, before);
            tick(kKeyUp | kKeyDown);
            EXPECT_EQ(m->targetVenue, step.venue);
            ++frames;
        }
        // 500 ms at 100 ms a frame: the key's own frame and four more.
        EXPECT_EQ(frames, 4);
        EXPECT_EQ(m->venue, step.venue);
        EXPECT_EQ(pictures().size(), 1u);
        EXPECT_EQ(m->venueSprite.bitmap(), pictureOf(step.venue));
        tick();
    }
}

TEST_F(VenueMenuTest, TheTextsAndTheVenueLinesPrintWhereTheyBelong)
{
    open();
    VenueSelectMenuState* m = menu();
    EXPECT_STREQ(m->title.c_str(), "L1-36");
    ASSERT_EQ(m->descriptions.size(), 1u);
    EXPECT_STREQ(m->descriptions[0].c_str(), "L1-109\nL1-102");
    EXPECT_STREQ(m->extraLine.c_str(), "L1-183");
    EXPECT_EQ(m->showExtraLine, 1);
    EXPECT_TRUE(m->itemTexts.empty());

    // Venue 2's three lines, one glyph per character, at x 90 on rows 140, 170 and 200.
    tick(kKeyUp);
    ASSERT_TRUE(tickUntil([&] { return !m->sliding(); }, 10));
    tick();
    std::vector<std::pair<float, float>> lineGlyphs;
    for (const auto& glyph : glyphsOf(kWhite))
        if (glyph.first < 300.0f && glyph.second >= 140.0f && glyph.second <= 200.0f)
            lineGlyphs.push_back(glyph);
    std::vector<std::pair<float, float>> expected;
    for (float y : {140.0f, 170.0f, 200.0f})
        for (int i = 0; i < 5; ++i) // "L1-18", "L1-19", "L1-20"
            expected.emplace_back(90.0f + 10.0f * static_cast<float>(i), y);
    EXPECT_EQ(lineGlyphs, expected);
}

TEST_F(VenueMenuTest, SelectStartsTheQuickGameAndCancelGoesBackToPlayerSelect)
{
    struct Case
    {
        uint32_t key;
        int32_t menuId;
        int32_t historyChange;
    };
    const std::vector<Case> cases{{kKeySelect, FrontEndState::kStartQuickGame, 1},
                                  {kKeyCancel, FrontEndState::kPlayerSelectMenu, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.menuId);
        open();
        const int32_t historyBefore = frontEnd->historyCount;
        tick(c.key);
        // The panel plays its closing from the "close" label.
        const GsFlashMenu* panel = menu()->flashMenu;
        EXPECT_GE(panel->elapsedMs, panel->findLabel("close")->time);
        EXPECT_EQ(nextIdOnLeaving(), c.menuId);
        EXPECT_EQ(historyOnLeaving, historyBefore + c.historyChange);
        ASSERT_TRUE(tickUntil([&] { return menu() == nullptr; }));
    }
}

} // namespace
