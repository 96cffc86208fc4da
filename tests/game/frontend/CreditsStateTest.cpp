#include "game/frontend/CreditsState.h"

#include "game/frontend/FrontEndState.h"
#include "tests/game/frontend/MenuTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Every seventh credits line is long enough to wrap into two lines at width 400.
bool wraps(int item)
{
    return item % 7 == 3;
}

// The credits under the front end (id 10) with a "Credits" table of 81 lines printed with
// the tool-written block font (12 units a line).
class CreditsTest : public MenuTest
{
protected:
    CreditsTest()
    {
        std::vector<std::string> lines;
        for (int i = 0; i < CreditsState::kLineCount; ++i)
        {
            // Built by appending: GCC's optimised build misreads a chain of concatenations.
            std::string line = "C";
            line.append(std::to_string(i));
            if (wraps(i))
                line.append(30, ' ').append(30, 'x');
            lines.push_back(line);
        }
        write("Strings/Credits_eng.str", tools::writeStr(tools::strTableOf(lines)));
        loadTop();
        drawMoviesFirst = false;
        top->languageChosen = 1;
        frontEnd = new FrontEndState(
            [](int32_t id) -> BcState*
            {
                if (id == FrontEndState::kCreditsMenu)
                    return new CreditsState();
                return new StandInMenu();
            });
        root = frontEnd;
    }

    CreditsState* credits() const
    {
        BcState* child = frontEnd->currentChild();
        return child && child->isKindOf(CreditsState::staticClassId())
                   ? static_cast<CreditsState*>(child)
                   : nullptr;
    }
    void open()
    {
        ASSERT_TRUE(tickUntil([&] { return frontEnd->currentChild() != nullptr && !credits(); }));
        frontEnd->setNextMenu(FrontEndState::kMainMenu);
        frontEnd->setNextMenu(FrontEndState::kCreditsMenu);
        frontEnd->currentChild()->requestLeave();
        ASSERT_TRUE(tickUntil([&] { return credits() && credits()->flashMenu &&
                                           credits()->flashMenu->inputState() ==
                                               GsFlashMenu::kAcceptingInput; }));
    }

    FrontEndState* frontEnd = nullptr;
};

TEST_F(CreditsTest, LinesStandOneBelowTheOtherByTheirHeightAndGaps)
{
    open();
    const std::vector<int> gaps{0,  2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 24, 26, 28,
                                30, 32, 34, 36, 38, 40, 42, 45, 47, 50, 69};
    float y = 0.0f;
    for (int i = 0; i < CreditsState::kLineCount; ++i)
    {
        SCOPED_TRACE(i);
        const CreditsState::Line& line = credits()->lines[static_cast<size_t>(i)];
        EXPECT_EQ(line.item, i);
        EXPECT_FLOAT_EQ(line.x, 0.0f);
        EXPECT_FLOAT_EQ(line.y, y);
        const bool gap = std::find(gaps.begin(), gaps.end(), i) != gaps.end();
        EXPECT_FLOAT_EQ(line.gapAfter, gap ? 20.0f : 0.0f);
        y += (wraps(i) ? 2.0f : 1.0f) * kGlyphHeight + (gap ? 20.0f : 0.0f);
    }
    EXPECT_STREQ(credits()->title.c_str(), "L1-40");
    ASSERT_EQ(credits()->itemTexts.size(), 1u);
    EXPECT_STREQ(credits()->itemTexts[0].c_str(), "L1-80");
    ASSERT_EQ(credits()->descriptions.size(), 1u);
    EXPECT_STREQ(credits()->descriptions[0].c_str(), "L1-81");
    EXPECT_EQ(credits()->flashMenu, top->flashMenus[ZezovTopState::kMenu1].get());
}

TEST_F(CreditsTest, TheListRisesThirtyTwoUnitsASecondInsideItsWindowAndStartsAgain)
{
    open();
    // 100 ms a frame.
    const float before = credits()->scroll;
    for (int i = 0; i < 5; ++i)
        tick();
    EXPECT_NEAR(credits()->scroll - before, 16.0f, 1e-3f);

    // Scrolled so that lines stand on both edges of the window: line 1 at 70, line 10 at
    // 388 once the next frame has drawn them. Only lines strictly inside are printed, and the
    // clip keeps every printed glyph within y 96-364.
    CreditsState* c = credits();
    c->scroll = 388.0f - 70.0f + c->lines[1].y;
    tick();
    bool any = false;
    for (const auto& [x, y] : glyphsOf(kWhite))
    {
        if (y < 96.0f)
            continue; // the menu's own title and labels are printed above
        if (y >= 375.0f || x >= 400.0f)
            continue; // the description box and the option label
        any = true;
        EXPECT_GE(y, 96.0f);
        EXPECT_LE(y + kGlyphHeight, 364.0f + 0.01f);
    }
    EXPECT_TRUE(any);
    for (const auto& [y, visible] : std::vector<std::pair<float, bool>>{
             {70.0f, false}, {70.01f, true}, {387.99f, true}, {388.0f, false}, {400.0f, false}})
        EXPECT_EQ(CreditsState::inWindow(y), visible) << y;

    // Once the last line has passed the top the list starts again from the bottom.
    c->scroll = 388.0f - 69.0f + c->lines.back().y;
    tick();
    EXPECT_NEAR(c->scroll, 3.2f, 1e-3f);
}

TEST_F(CreditsTest, OnlySelectLeavesToTheMainMenu)
{
    open();
    for (int i = 0; i < 3; ++i)
        tick(kKeyCancel);
    ASSERT_NE(credits(), nullptr);
    EXPECT_EQ(credits()->stage(), BcState::kRunning);
    tick(kKeySelect);
    ASSERT_TRUE(tickUntil([&] { return credits() == nullptr; }));
    EXPECT_EQ(frontEnd->currentMenu, FrontEndState::kMainMenu);
    EXPECT_EQ(frontEnd->historyCount, 1);
}

TEST_F(CreditsTest, AfterTheCreditsTextPrintsWithTheMenuPrintStateAgain)
{
    open();
    for (int i = 0; i < 3; ++i)
        tick();
    GsFont* font = top->menuFont;
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(&font->printState(), &top->menuPrintState);
    if (top->smallFont)
    {
        EXPECT_EQ(&top->smallFont->printState(), &top->menuPrintState);
    }

    // A HUD row below the credits' clip prints where it is asked to.
    frame(
        [&]
        {
            RcFreeformBatcher::instance()->flush();
            const std::size_t before = capturedQuads().size();
            font->printText(60.0f, 400.0f, 0.0f, 0.0f, 0.1f, "HUD");
            const std::vector<CapturedQuad> all = capturedQuads();
            quads.assign(all.begin() + static_cast<long>(before), all.end());
        });
    const auto glyphs = glyphsOf(kWhite);
    for (float x : {60.0f, 70.0f, 80.0f})
        EXPECT_NE(std::find(glyphs.begin(), glyphs.end(), std::make_pair(x, 400.0f)), glyphs.end())
            << x;
}

} // namespace
