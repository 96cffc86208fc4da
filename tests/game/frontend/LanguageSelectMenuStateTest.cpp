#include "game/frontend/LanguageSelectMenuState.h"

#include "game/frontend/FrontEndState.h"
#include "game/frontend/MainMenuState.h"
#include "game/frontend/StringTable.h"
#include "tests/game/frontend/MenuTestSupport.h"
#include "tests/support/ScopedEnvironment.h"

#include <string>
#include <vector>

namespace
{

// The locale variables set to one value for LANG and cleared for the others.
class Locale
{
public:
    explicit Locale(const char* lang)
    {
        m_env.set("LC_ALL", nullptr);
        m_env.set("LC_MESSAGES", nullptr);
        m_env.set("LANG", lang);
    }

private:
    ScopedEnvironment m_env;
};

TEST(LanguageMenuStart, TheLocaleChoosesTheLanguageShownFirst)
{
    struct Case
    {
        const char* lang; // null: unset
        int32_t language;
    };
    const std::vector<Case> cases{
        {"en_US.UTF-8", 1}, {"en_GB.UTF-8", 1}, {"de_CH.UTF-8", 4}, {"fr_CA.UTF-8", 2},
        {"it_IT.UTF-8", 3}, {"es_ES.UTF-8", 5}, {"nl_BE.UTF-8", 6}, {"pt_BR.UTF-8", 1},
        {"C", 1},           {nullptr, 1},
    };
    for (const Case& c : cases)
    {
        Locale locale(c.lang);
        LanguageSelectMenuState menu;
        EXPECT_EQ(menu.currentLanguage, c.language) << (c.lang ? c.lang : "(unset)");
        EXPECT_EQ(menu.targetLanguage, c.language) << (c.lang ? c.lang : "(unset)");
    }
}

TEST(LanguageMenuStart, SystemIdsAndTheWrapOfTheSixLanguages)
{
    const std::vector<std::pair<uint32_t, int32_t>> ids{
        {1033, 1}, {9, 1},   {0x0809, 1}, {7, 4},   {0x0807, 4}, {10, 5},
        {12, 2},   {0x0C0C, 2}, {16, 3},  {19, 6},  {0x0813, 6}, {22, 1}, {0, 1},
    };
    for (const auto& [id, language] : ids)
        EXPECT_EQ(LanguageSelectMenuState::languageForSystemId(id), language) << id;

    const std::vector<std::tuple<int32_t, int32_t, int32_t>> wrap{
        // current, previous (menuup), next (menudown)
        {1, 6, 2}, {2, 1, 3}, {4, 3, 5}, {6, 5, 1},
    };
    for (const auto& [current, previous, next] : wrap)
    {
        EXPECT_EQ(LanguageSelectMenuState::previousLanguage(current), previous) << current;
        EXPECT_EQ(LanguageSelectMenuState::nextLanguage(current), next) << current;
    }
}

// The language menu as the first menu of a front end (the front end is the root).
class LanguageMenuTest : public MenuTest
{
protected:
    void start(const char* lang)
    {
        m_locale = std::make_unique<Locale>(lang);
        loadTop();
        drawMoviesFirst = false; // the front end's level draws them
        // The language menu for id 1 and the main menu for id 0.
        frontEnd = new FrontEndState(
            [](int32_t id) -> BcState*
            {
                if (id == FrontEndState::kLanguageMenu)
                    return new LanguageSelectMenuState();
                return id == FrontEndState::kMainMenu ? new MainMenuState() : nullptr;
            });
        root = frontEnd;
        ASSERT_TRUE(tickUntil([&] { return menu() && menu()->stage() == BcState::kRunning; }));
        ASSERT_TRUE(tickUntil([&] { return menuOpen(); }));
    }
    LanguageSelectMenuState* menu() const
    {
        BcState* child = frontEnd ? frontEnd->currentChild() : nullptr;
        return child && child->isKindOf(LanguageSelectMenuState::staticClassId())
                   ? static_cast<LanguageSelectMenuState*>(child)
                   : nullptr;
    }
    bool menuOpen() const
    {
        return menu() && menu()->flashMenu &&
               menu()->flashMenu->inputState() == GsFlashMenu::kAcceptingInput;
    }
    GsFlashMovie* map() const
    {
        for (const auto& panel : top->panels)
            if (panel->name() == "language_map")
                return panel.get();
        return nullptr;
    }
    // The flag quads of the last frame: the texts print nothing on this menu, and the
    // movies the level draws stand in the lower right corner.
    std::vector<CapturedQuad> flags() const
    {
        std::vector<CapturedQuad> out;
        for (const CapturedQuad& q : quads)
            if (q.x[0] < 320.0f)
                out.push_back(q);
        return out;
    }
    // Frames without keys until the slide has ended.
    void finishSlide()
    {
        ASSERT_TRUE(tickUntil([&] { return !menu()->sliding(); }, 10));
    }

    FrontEndState* frontEnd = nullptr;

private:
    std::unique_ptr<Locale> m_locale;
};

TEST_F(LanguageMenuTest, OneKeyPressScrollsOneLanguageAndTheFlagStaysInsideItsRectangle)
{
    start("de_CH.UTF-8");
    LanguageSelectMenuState* m = menu();
    EXPECT_EQ(m->currentLanguage, 4);
    tick();
    // The flag's rectangle, y down: its y is measured up from the bottom of the screen.
    const float left = LanguageSelectMenuState::kFlagX;
    const float right = left + LanguageSelectMenuState::kFlagSize;
    const float bottom = 480.0f - LanguageSelectMenuState::kFlagY; // 342
    const float top = bottom - LanguageSelectMenuState::kFlagSize; // 162

    ASSERT_EQ(flags().size(), 1u); // one flag at rest
    // At rest the flag, 180 x 180 centred on clip (-0.5, -0.05), fills the rectangle whole:
    // nothing of it is cut, its texture shows from edge to edge.
    {
        const std::vector<CapturedQuad> atRest = flags();
        const CapturedQuad& q = atRest[0];
        EXPECT_NEAR(q.x[0], left, 1e-3f);
        EXPECT_NEAR(q.x[3], right, 1e-3f);
        EXPECT_NEAR(q.y[0], top, 1e-3f);
        EXPECT_NEAR(q.y[3], bottom, 1e-3f);
        EXPECT_NEAR(q.texCoord[0].y, 1.0f, 1e-5f);
        EXPECT_NEAR(q.texCoord[3].y, 0.0f, 1e-5f);
    }

    // "menuup": the flag slides down to Italian; keys held during the slide change nothing.
    tick(kKeyUp);
    EXPECT_EQ(m->targetLanguage, 3);
    EXPECT_EQ(m->slidingDown, 1);
    int slideFrames = 0;
    while (m->sliding() && slideFrames < 10)
    {
        EXPECT_EQ(flags().size(), 2u) << slideFrames;
        for (const CapturedQuad& q : flags())
            for (int i = 0; i < 4; ++i)
            {
                EXPECT_GE(q.x[i], left - 1e-3f);
                EXPECT_LE(q.x[i], right + 1e-3f);
                EXPECT_GE(q.y[i], top - 1e-3f);
                EXPECT_LE(q.y[i], bottom + 1e-3f);
            }
        tick(kKeyUp | kKeyDown);
        ++slideFrames;
        EXPECT_EQ(m->targetLanguage, 3);
    }
    // 500 ms at 100 ms a frame: the key's own frame and four more.
    EXPECT_EQ(slideFrames, 4);
    EXPECT_EQ(m->currentLanguage, 3);
    EXPECT_EQ(flags().size(), 1u);

    // "menudown" twice, one slide apart: Italian to German to Spanish.
    tick(kKeyDown);
    EXPECT_EQ(m->slidingUp, 1);
    finishSlide();
    tick(kKeyDown);
    finishSlide();
    EXPECT_EQ(m->currentLanguage, 5);
}

TEST_F(LanguageMenuTest, SelectChoosesTheLanguageShownAndTheMainMenuFollowsWithAnEmptyHistory)
{
    start("de_CH.UTF-8");
    tick(kKeyUp);
    finishSlide();
    tick(kKeyUp);
    finishSlide();
    ASSERT_EQ(menu()->currentLanguage, 2);
    top->playerRoster[1].emplace_back("kept");
    tick(kKeySelect);
    EXPECT_EQ(StringTableManager::instance()->language(), 2);
    EXPECT_STREQ(StringTableManager::instance()->findOrLoad("Menu")->get(27), "L2-27");
    ASSERT_TRUE(tickUntil([&] { return menu() == nullptr; }));
    EXPECT_EQ(frontEnd->currentMenu, 0);
    EXPECT_EQ(frontEnd->historyCount, 1);
    ASSERT_NE(frontEnd->currentChild(), nullptr);
    EXPECT_EQ(frontEnd->currentChild()->name(), "MainMenuState");

    // The roster's five text columns, appended in French after what was there.
    ASSERT_EQ(top->playerRoster[1].size(), 12u);
    EXPECT_STREQ(top->playerRoster[1][0].c_str(), "kept");
    EXPECT_STREQ(top->playerRoster[1][1].c_str(), "L2-12");
    EXPECT_STREQ(top->playerRoster[1][11].c_str(), "L2-22");
    for (int list = 2; list <= 5; ++list)
    {
        ASSERT_EQ(top->playerRoster[static_cast<std::size_t>(list)].size(), 11u) << list;
        EXPECT_EQ(top->playerRoster[static_cast<std::size_t>(list)][0],
                  ("L2-" + std::to_string(12 * list)).c_str());
    }
    EXPECT_EQ(top->playerRoster[0].size(), 11u);
}

TEST_F(LanguageMenuTest, SelectDuringASlideTakesTheLanguageFromBeforeItAndCancelDoesNothing)
{
    start("de_CH.UTF-8");
    for (int i = 0; i < 5; ++i)
        tick(kKeyCancel);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->stage(), BcState::kRunning);
    EXPECT_EQ(menu()->finished, 0);

    tick(kKeyUp);
    ASSERT_TRUE(menu()->sliding());
    tick(kKeySelect);
    EXPECT_EQ(StringTableManager::instance()->language(), 4);
    EXPECT_EQ(menu()->finished, 1);
}

TEST_F(LanguageMenuTest, TheMapShowsTheTargetLanguagesClipEveryTickAndPlaysOutOnLeaving)
{
    start("en_US.UTF-8");
    GsFlashMovie* movie = map();
    ASSERT_NE(movie, nullptr);
    const auto timeOf = [&](const char* label) { return movie->findLabel(label)->time; };
    tick();
    EXPECT_EQ(movie->playFromTime, timeOf("english"));
    EXPECT_EQ(movie->loopTime, timeOf("english_loop"));
    tick(kKeyUp);
    for (int i = 0; i < 3; ++i)
    {
        tick();
        // Back at the label's start every tick: never past its first frame.
        EXPECT_EQ(movie->playFromTime, timeOf("Dutch"));
        EXPECT_LE(movie->elapsedMs, timeOf("Dutch") + MenuTest::kFrameMs);
    }
    finishSlide();
    tick(kKeySelect);
    tick();
    EXPECT_EQ(movie->labelMode, 0);
    EXPECT_EQ(movie->held, 0);
    EXPECT_GE(movie->elapsedMs, timeOf("map_out"));
}

} // namespace
