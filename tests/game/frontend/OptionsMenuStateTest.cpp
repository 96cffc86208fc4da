#include "game/frontend/ControlOptionsMenuState.h"
#include "game/frontend/OptionsMenuHost.h"
#include "game/frontend/OptionsMenuState.h"
#include "game/frontend/SoundOptionsMenuState.h"
#include "game/match/GameFrameTimer.h"
#include "game/match/HumanThrower.h"
#include "tests/game/frontend/FrontEndMenuTestSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace
{

using Volumes = std::array<float, SoundOptionsMenuState::kSliderCount>;

// Adds helpers that read and write the category volumes in slider order and measure how loud the
// mix is. In that order 0 is "music", 1 "commentator", 3 "crowd" and 4 "sfx", as the tests below
// use them.
class OptionsMenuTest : public FrontEndMenuTest
{
protected:
    // The loudest left-channel sample of the next `frames` of the mix.
    int peak(uint32_t frames)
    {
        sys::CaptureAudioOutput* out = capture;
        // The capture keeps the samples of earlier calls, so the search starts at the old end. The
        // samples are interleaved left and right, hence the step of two.
        const size_t before = out->samples().size();
        out->advance(frames);
        int loudest = 0;
        for (size_t i = before; i < out->samples().size(); i += 2)
            loudest = std::max(loudest, std::abs(static_cast<int>(out->samples()[i])));
        return loudest;
    }
    // How loud the options menu's toggle sound ("sfx") comes out of the mix.
    int togglePeak()
    {
        silence();
        // The peak of this first stretch is thrown away: it runs off what is left in the mix, so
        // the second stretch holds the toggle sound alone.
        peak(kRate / 10);
        // The options menu has one item, so down comes back to the same place but still plays the
        // toggle sound.
        tick(kKeyDown);
        return peak(kRate / 10);
    }
    void setVolumes(const Volumes& volumes)
    {
        for (int i = 0; i < SoundOptionsMenuState::kSliderCount; ++i)
            SndDevice::instance()->setCategoryVolume(SoundOptionsMenuState::category(i),
                                                     volumes[static_cast<size_t>(i)]);
    }
    static Volumes volumes()
    {
        Volumes out{};
        for (int i = 0; i < SoundOptionsMenuState::kSliderCount; ++i)
            out[static_cast<size_t>(i)] =
                SndDevice::instance()->categoryVolume(SoundOptionsMenuState::category(i));
        return out;
    }
    // The sound options as reached from the main menu through the options menu.
    SoundOptionsMenuState* openSound() { return openThrough<SoundOptionsMenuState>({8, 11}); }
    // Keys of one frame each.
    void press(const std::vector<uint32_t>& keys)
    {
        // No frame without keys is needed in between: two lefts in a row count as two steps, as
        // the move from level 10 to 8 below shows.
        for (uint32_t key : keys)
            tick(key);
    }
};

TEST(SoundOptionsLevels, LevelsFromVolumesAndTheirLabels)
{
    // A level is the volume in tenths, cut down and held within 0 to 10: 0.55 gives 5, 1.7 gives
    // 10 and -0.4 gives 0. A whole tenth must not lose a level to float rounding; 0.7f is stored
    // slightly below 0.7 and still has to give 7. NaN compares false with both ends, so it needs
    // its own row.
    const std::vector<std::pair<float, int32_t>> cases{
        {0.55f, 5}, {0.5f, 5}, {0.6f, 6}, {0.7f, 7}, {0.3f, 3}, {0.0f, 0}, {1.0f, 10},
        {1.7f, 10}, {-0.4f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& [volume, level] : cases)
        EXPECT_EQ(SoundOptionsMenuState::levelOf(volume), level) << volume;
    EXPECT_STREQ(SoundOptionsMenuState::levelLabel(0).c_str(), "ind_0");
    EXPECT_STREQ(SoundOptionsMenuState::levelLabel(10).c_str(), "ind_10");
}

TEST_F(OptionsMenuTest, TheOptionsMenuReachesTheSoundOptionsAndGoesBackOnCancel)
{
    OptionsMenuState* options = openThrough<OptionsMenuState>({8});
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->flashMenu, top->flashMenus[ZezovTopState::kMenu1].get());
    EXPECT_STREQ(options->title.c_str(), "L1-37");
    ASSERT_EQ(options->itemTexts.size(), 1u);
    EXPECT_STREQ(options->itemTexts[0].c_str(), "L1-59");
    ASSERT_EQ(options->descriptions.size(), 1u);
    EXPECT_STREQ(options->descriptions[0].c_str(), "L1-110");
    // The logo stands at its stop frame while the menu runs.
    ASSERT_NE(frontEnd->logoClip, nullptr);
    EXPECT_EQ(frontEnd->logoClip->held, 1);
    EXPECT_EQ(frontEnd->logoClip->elapsedMs, frontEnd->logoClip->findLabel("base_stop")->time);

    // One option: down comes back to it, and select opens the sound options.
    tick(kKeyDown);
    tick(kKeySelect);
    ASSERT_TRUE(tickUntil([&] { return current<SoundOptionsMenuState>() != nullptr; }));
    EXPECT_EQ(frontEnd->currentMenu, 11);
    // Two entries: the main menu and the options menu, which the two cancels below take off again.
    EXPECT_EQ(frontEnd->historyCount, 2);

    // Cancel in the sound options, then in the options: the main menu again.
    ASSERT_TRUE(tickUntil(
        [&]
        {
            SoundOptionsMenuState* sound = current<SoundOptionsMenuState>();
            // A new screen exists some frames before its panel takes keys, so cancel is held back
            // until the panel accepts input.
            return sound && sound->flashMenu->inputState() == GsFlashMenu::kAcceptingInput;
        }));
    tick(kKeyCancel);
    ASSERT_TRUE(tickUntil(
        [&]
        {
            OptionsMenuState* again = current<OptionsMenuState>();
            return again && again->flashMenu->inputState() == GsFlashMenu::kAcceptingInput;
        }));
    tick(kKeyCancel);
    ASSERT_TRUE(tickUntil([&] { return standIn() != nullptr; }));
    EXPECT_EQ(frontEnd->currentMenu, 0);
    EXPECT_EQ(frontEnd->historyCount, 0);
}

TEST_F(OptionsMenuTest, SlidersOpenAtTheVolumesLevelsAndAreHeardAtOnceWithinZeroToTen)
{
    setVolumes({0.55f, 0.6f, 0.0f, 1.0f, 0.7f});
    SoundOptionsMenuState* sound = openSound();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->flashMenu, top->flashMenus[ZezovTopState::kSoundOptionsMenu].get());
    EXPECT_EQ(sound->levels, (std::array<int32_t, 5>{5, 6, 0, 10, 7}));
    // The volumes are saved as they were and not as levels: 0.55 opens at level 5, and cancel
    // could not get 0.55 back from that.
    EXPECT_EQ(sound->saved, (Volumes{0.55f, 0.6f, 0.0f, 1.0f, 0.7f}));
    // Each indicator is its own panel, placed in its row and stopped at its level's label.
    for (int i = 0; i < SoundOptionsMenuState::kSliderCount; ++i)
    {
        SCOPED_TRACE(i);
        GsFlashMovie* indicator = sound->indicators[static_cast<size_t>(i)];
        // The five indicators use the panels 7 to 11, one for each slider in order.
        ASSERT_EQ(indicator, top->panels[static_cast<size_t>(7 + i)].get());
        EXPECT_STREQ(indicator->name().c_str(), "SOUND_OPTS_indicators");
        EXPECT_FLOAT_EQ(indicator->position.y, -0.21f * static_cast<float>(i));
        // The indicator plays towards its label over several frames, so its time is compared after
        // it has stopped.
        ASSERT_TRUE(tickUntil([&] { return indicator->held == 1; }));
        EXPECT_EQ(indicator->elapsedMs,
                  indicator->findLabel(SoundOptionsMenuState::levelLabel(sound->levels[static_cast<size_t>(i)]))->time);
    }

    struct Step
    {
        const char* what;
        std::vector<uint32_t> keys; // from the first slider, one key a frame
        int slider;
        int32_t level;
        float volume;
    };
    // The steps build on one another, each starting from the highlight and levels the one before
    // left. The third goes down twice from slider 0 to slider 2, the fourth once more to slider 3,
    // and the last stays there. In the second step 0.55 is not restored: after a change the volume
    // is the level times 0.1.
    const std::vector<Step> steps{
        {"0.55 left: 4", {kKeyLeft}, 0, 4, 0.4f},
        {"then right: 5 is 0.5, not 0.55", {kKeyRight}, 0, 5, 0.5f},
        {"level 0 and left stays 0", {kKeyDown, kKeyDown, kKeyLeft}, 2, 0, 0.0f},
        {"level 10 and right stays 10", {kKeyDown, kKeyRight}, 3, 10, 1.0f},
        {"10 and left twice: 8", {kKeyLeft, kKeyLeft}, 3, 8, 0.8f},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        press(step.keys);
        EXPECT_EQ(sound->flashMenu->currentOption(), static_cast<uint32_t>(step.slider));
        EXPECT_EQ(sound->levels[static_cast<size_t>(step.slider)], step.level);
        EXPECT_FLOAT_EQ(SndDevice::instance()->categoryVolume(SoundOptionsMenuState::category(step.slider)),
                        step.volume);
        // Level and volume have changed by the end of the key's frame, but the indicator still has
        // to play to its new label.
        tickUntil([&] { return sound->indicators[static_cast<size_t>(step.slider)]->held == 1; });
        GsFlashMovie* indicator = sound->indicators[static_cast<size_t>(step.slider)];
        EXPECT_EQ(indicator->elapsedMs,
                  indicator->findLabel(SoundOptionsMenuState::levelLabel(step.level))->time);
    }
    // The menu sounds are still heard: the toggle sound plays with the sfx category's volume.
    silence();
    tick(kKeyLeft);
    EXPECT_EQ(playing("menu_toggle"), 1);
}

TEST_F(OptionsMenuTest, CancelPutsBackTheExactVolumesAndYesWritesTheLevels)
{
    // 0.55, 0.63 and 0.27 lie between levels, so restoring the exact volume and writing the level
    // give different results.
    const Volumes start{0.55f, 0.63f, 0.5f, 0.27f, 0.7f};
    struct Case
    {
        const char* what;
        bool confirm;  // select, then answer
        bool yes;      // the answer
        Volumes after; // the volumes once the screen has closed
    };
    const std::vector<Case> cases{
        {"cancel: the exact volumes of before", false, false, start},
        // 0.27 opens at level 2 (2.8 cut down), so yes makes it 0.2.
        {"yes: every category at its level x 0.1", true, true, {0.6f, 0.6f, 0.5f, 0.2f, 0.7f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        setVolumes(start);
        SoundOptionsMenuState* sound = openSound();
        ASSERT_NE(sound, nullptr);
        EXPECT_STREQ(sound->title.c_str(), "L1-38");
        ASSERT_EQ(sound->descriptions.size(), 5u);
        EXPECT_STREQ(sound->descriptions[3].c_str(), "L1-188\nL1-79");
        EXPECT_STREQ(sound->descriptions[4].c_str(), "L1-189");
        press({kKeyRight}); // music 5 -> 6
        // The change is heard before anything is confirmed, so cancel has real work to do.
        EXPECT_FLOAT_EQ(SndDevice::instance()->categoryVolume("music"), 0.6f);
        if (c.confirm)
        {
            tick(kKeySelect);
            ASSERT_NE(questionOf(sound), nullptr);
            EXPECT_STREQ(questionOf(sound)->question.c_str(), "L1-179");
            answer(sound, c.yes);
        }
        else
            tick(kKeyCancel);
        ASSERT_TRUE(tickUntil([&] { return current<OptionsMenuState>() != nullptr; }));
        // Yes rewrites untouched sliders too: 0.63 opened at level 6 and becomes 0.6. Music
        // becomes 0.6 because right took it from level 5 to 6.
        EXPECT_EQ(volumes(), c.after);
        // Back in the options with the history it had there.
        EXPECT_EQ(frontEnd->currentMenu, 8);
        EXPECT_EQ(frontEnd->historyCount, 1);
        EXPECT_EQ(frontEnd->history[0], 0);
        // To the main menu for the next case.
        frontEnd->previousMenu();
        frontEnd->currentChild()->requestLeave();
    }
}

// Each slider is named on its row, left of the indicators: "Menu" items 63 to 67, one row as
// far below the last as the indicators are placed apart (0.21 of clip space, 50.4 units).
TEST_F(OptionsMenuTest, EachSliderIsNamedOnItsRow)
{
    SoundOptionsMenuState* sound = openSound();
    ASSERT_NE(sound, nullptr);
    // The labels are looked up among the drawn glyphs, so one more frame is drawn first.
    tick();
    const auto glyphs = glyphsOf(0xFFFFFFFFu);
    for (int slider = 0; slider < SoundOptionsMenuState::kSliderCount; ++slider)
    {
        SCOPED_TRACE(slider);
        EXPECT_EQ(sound->sliderLabels[static_cast<size_t>(slider)],
                  ("L1-" + std::to_string(63 + slider)).c_str());
        const float y = 110.0f + 50.4f * static_cast<float>(slider);
        EXPECT_FLOAT_EQ(SoundOptionsMenuState::sliderLabelY(slider), y);
        // "L1-6x": five glyphs from (170, y).
        int onRow = 0;
        // Glyphs land on whole units, so the row is rounded before comparing: slider 1 has y 160.4
        // and its glyphs stand at 160, while slider 2 has 210.8 and 211. The limit at x 300 leaves
        // out what is drawn further right on the row.
        for (const auto& [gx, gy] : glyphs)
            onRow += gy == std::round(y) && gx >= 170.0f && gx < 300.0f;
        EXPECT_EQ(onRow, 5);
    }
}

TEST_F(OptionsMenuTest, ALevelConfirmedIsTheGainTheMixAppliesToItsCategory)
{
    // The toggle sound ("sfx"), heard in the options menu at full volume and at each level's
    // volume set directly.
    const std::vector<int32_t> levels{4, 7};
    ASSERT_NE(openThrough<OptionsMenuState>({8}), nullptr);
    setVolumes({0.5f, 0.6f, 0.5f, 0.5f, 1.0f});
    const int full = togglePeak();
    // The sound has to be clearly audible at full volume, otherwise the comparisons of the lower
    // levels would prove nothing.
    ASSERT_GT(full, 100);
    std::vector<int> expected;
    for (int32_t level : levels)
    {
        // The same product of level and 0.1 that the screen applies, set here without the screen,
        // gives the peak to expect.
        SndDevice::instance()->setCategoryVolume("sfx", static_cast<float>(level) * 0.1f);
        expected.push_back(togglePeak());
        EXPECT_LT(expected.back(), full);
    }
    // The options menu is left for the main menu, where the loop's first openSound starts its way.
    frontEnd->previousMenu();
    frontEnd->currentChild()->requestLeave();

    for (size_t i = 0; i < levels.size(); ++i)
    {
        SCOPED_TRACE(levels[i]);
        setVolumes({0.5f, 0.6f, 0.5f, 0.5f, 1.0f});
        SoundOptionsMenuState* sound = openSound();
        ASSERT_NE(sound, nullptr);
        press({kKeyDown, kKeyDown, kKeyDown, kKeyDown});
        // The sfx volume of 1.0 opens at level 10, so this takes six lefts for level 4 and three
        // for level 7.
        while (sound->levels[4] > levels[i])
            tick(kKeyLeft);
        tick(kKeySelect);
        answer(sound, true);
        // The measurement presses down in the options menu, so that menu has to be back and taking
        // keys first.
        ASSERT_TRUE(tickUntil(
            [&]
            {
                OptionsMenuState* options = current<OptionsMenuState>();
                return options && options->flashMenu->inputState() == GsFlashMenu::kAcceptingInput;
            }));
        // A difference of 2 in the peak is allowed for rounding in the mix.
        EXPECT_NEAR(togglePeak(), expected[i], 2);
        frontEnd->previousMenu();
        frontEnd->currentChild()->requestLeave();
    }
}

TEST_F(OptionsMenuTest, NoToTheQuestionKeepsTheMenuOpenWithItsChangedLevels)
{
    setVolumes({0.5f, 0.6f, 0.5f, 0.5f, 0.7f});
    SoundOptionsMenuState* sound = openSound();
    ASSERT_NE(sound, nullptr);
    press({kKeyDown, kKeyLeft, kKeyLeft}); // commentator 6 -> 4
    tick(kKeySelect);
    answer(sound, false);
    // Some frames pass after the answer, so a menu that closes late would be noticed.
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_EQ(current<SoundOptionsMenuState>(), sound);
    EXPECT_EQ(sound->stage(), BcState::kRunning);
    // The answer is back at 0, so the menu does not act on it and the question can be asked again.
    EXPECT_EQ(sound->confirmAnswer, 0);
    EXPECT_EQ(sound->levels[1], 4);
    // No is not a cancel: the changed volume stays audible while the menu remains open.
    EXPECT_FLOAT_EQ(SndDevice::instance()->categoryVolume("commentator"), 0.4f);
}

// A pause stand-in: opens the sound options with argument 0 and notes how they handed back.
class FakePause : public BcState, public OptionsMenuHost
{
public:
    explicit FakePause(GsFlashMenu* panel) : m_panel(panel) {}
    GsFlashMenu* soundOptionsPanel() const override { return m_panel; }
    StringTable* optionsTexts() const override
    {
        return StringTableManager::instance()->findOrLoad("Pause");
    }
    void setChoice(int32_t value) override { choices.push_back(value); }
    // Every value is kept, not just the last, so that a choice reported twice would show.
    std::vector<int32_t> choices;
    int32_t finished = 0;

protected:
    // Argument 0 makes the screen take its panel and texts from the host, and its fromFrontEnd
    // reads 0.
    void onFirstRunningUpdate() override { changeState(new SoundOptionsMenuState(0), 0); }
    int32_t run() override { return 0; }
    void onChildFinished(BcState*, int32_t) override { ++finished; }

private:
    GsFlashMenu* m_panel;
};

TEST_F(OptionsMenuTest, FromThePauseTheHostsPanelAndTextsAndBackWithChoiceZero)
{
    // The table is written before the screen opens, because the host loads it on request. Its
    // prefix "P-" tells the host's texts from the front end's "L1-" ones.
    write("Strings/Pause_eng.str", table("P-", 200));
    for (bool yes : {false, true})
    {
        SCOPED_TRACE(yes);
        setVolumes({0.5f, 0.6f, 0.5f, 0.5f, 0.7f});
        BcState::destroy(root);
        // No front-end level draws the panels here.
        drawMoviesFirst = true;
        GsFlashMenu* panel = top->flashMenus[ZezovTopState::kSoundOptionsMenu].get();
        auto* pause = new FakePause(panel);
        root = pause;
        // The child is looked up afresh on each call, so the result turns null once the screen has
        // closed and no old pointer is kept.
        auto sound = [&]
        {
            BcState* child = pause->currentChild();
            return child && child->isKindOf(SoundOptionsMenuState::staticClassId())
                       ? static_cast<SoundOptionsMenuState*>(child)
                       : nullptr;
        };
        ASSERT_TRUE(tickUntil(
            [&] { return sound() && panel->inputState() == GsFlashMenu::kAcceptingInput; }));
        EXPECT_EQ(sound()->fromFrontEnd, 0);
        EXPECT_EQ(sound()->flashMenu, panel);
        EXPECT_STREQ(sound()->title.c_str(), "P-38");
        press({kKeyDown, kKeyDown, kKeyDown, kKeyRight}); // crowd 5 -> 6
        if (yes)
        {
            tick(kKeySelect);
            answer(sound(), true);
        }
        else
            tick(kKeyCancel);
        ASSERT_TRUE(tickUntil([&] { return pause->finished == 1; }));
        // Both ways out report choice 0 exactly once; whether the change was kept shows in the
        // crowd volume alone.
        EXPECT_EQ(pause->choices, std::vector<int32_t>{0});
        EXPECT_FLOAT_EQ(SndDevice::instance()->categoryVolume("crowd"), yes ? 0.6f : 0.5f);
    }
}

TEST_F(OptionsMenuTest, ALayoutChosenIsStoredAndTheMenuReturnsToTheOptions)
{
    // Every layout is opened, chosen and left again in the same front end.
    for (int32_t layout = 0; layout < ControlOptionsMenuState::kLayoutCount; ++layout)
    {
        SCOPED_TRACE(layout);
        ControlOptionsMenuState* controls = openThrough<ControlOptionsMenuState>({8, 12});
        ASSERT_NE(controls, nullptr);
        EXPECT_EQ(controls->flashMenu, top->flashMenus[ZezovTopState::kMenu5].get());
        EXPECT_EQ(controls->infoMovie, top->panels[6].get());
        EXPECT_TRUE(tickUntil([&] { return controls->infoMovie->playFromReached == 1; }));
        // 99 is not a layout, so the value found afterwards has to come from the choice, even for
        // layout 0.
        top->controlScheme = 99;
        // The highlight opens on layout 0, so as many downs as the layout's number lead to it.
        for (int32_t i = 0; i < layout; ++i)
            tick(kKeyDown);
        tick(kKeySelect);
        // Select on a layout closes the screen without asking a question first, unlike the sound
        // options.
        ASSERT_TRUE(tickUntil([&] { return current<OptionsMenuState>() != nullptr; }));
        EXPECT_EQ(top->controlScheme, layout);
        EXPECT_EQ(frontEnd->currentMenu, 8);
        EXPECT_EQ(frontEnd->historyCount, 1);
        frontEnd->previousMenu();
        frontEnd->currentChild()->requestLeave();
    }
}

TEST_F(OptionsMenuTest, TheFeedbackItemSwitchesAndCancelLeavesTheLayout)
{
    // Feedback starts switched on, so the first select turns it off and the second turns it on
    // again.
    GameFrameTimer::instance()->feedbackEnabled = 1;
    top->controlScheme = 3;
    ControlOptionsMenuState* controls = openThrough<ControlOptionsMenuState>({8, 12});
    ASSERT_NE(controls, nullptr);
    EXPECT_STREQ(controls->title.c_str(), "L1-39");
    const std::vector<std::string> labels{"L1-70", "L1-71", "L1-72", "L1-73", "L1-74"};
    ASSERT_EQ(controls->itemTexts.size(), labels.size());
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_STREQ(controls->itemTexts[i].c_str(), labels[i].c_str());
    EXPECT_STREQ(controls->descriptions[0].c_str(), "L1-117");
    EXPECT_STREQ(controls->descriptions[4].c_str(), "L1-118");

    press({kKeyUp}); // wraps to the feedback item
    // The label follows the flag: "L1-75" while it is 0 and "L1-74" while it is 1.
    const std::vector<std::pair<int32_t, const char*>> flips{{0, "L1-75"}, {1, "L1-74"}};
    for (const auto& [flag, text] : flips)
    {
        tick(kKeySelect);
        EXPECT_EQ(GameFrameTimer::instance()->feedbackEnabled, flag);
        EXPECT_EQ(controls->feedbackOn, flag);
        EXPECT_STREQ(controls->itemTexts[4].c_str(), text);
        EXPECT_EQ(current<ControlOptionsMenuState>(), controls);
    }
    tick(kKeyCancel);
    ASSERT_TRUE(tickUntil([&] { return current<OptionsMenuState>() != nullptr; }));
    // Cancel leaves the layout at 3, although the feedback item was used in between.
    EXPECT_EQ(top->controlScheme, 3);
    EXPECT_EQ(frontEnd->historyCount, 1);
}

TEST_F(OptionsMenuTest, TheDiagramLabelsFollowTheHighlightedLayout)
{
    ControlOptionsMenuState* controls = openThrough<ControlOptionsMenuState>({8, 12});
    ASSERT_NE(controls, nullptr);
    // Which label stands at (130, 321) and (75, 128) with each option highlighted; the
    // feedback item shows the first layout's.
    struct Case
    {
        uint32_t highlighted;
        uint32_t bottomLeft;
        uint32_t topLeft;
    };
    // The four layouts are the four pairs of two independent swaps. The bottom left label changes
    // between 121 and 122 with each layout, the top left one between 124 and 125 after two.
    const std::vector<Case> cases{{0, 121, 124}, {1, 122, 124}, {2, 121, 125}, {3, 122, 125},
                                  {4, 121, 124}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.highlighted);
        // Down moves one option at a time, and the rows are in menu order, so each case needs at
        // most one press.
        while (controls->flashMenu->currentOption() != c.highlighted)
            tick(kKeyDown);
        EXPECT_EQ(ControlOptionsMenuState::diagramLabel(6, c.highlighted).item, c.bottomLeft);
        EXPECT_EQ(ControlOptionsMenuState::diagramLabel(0, c.highlighted).item, c.topLeft);
        // The labels printed belong to the highlight at drawing time, so a frame is drawn after
        // the move.
        tick();
        // Every place has its text printed there ("L1-1xx": six glyphs from its corner).
        const auto glyphs = glyphsOf(0xFFFFFFFFu);
        for (int place = 0; place < ControlOptionsMenuState::kDiagramLabelCount; ++place)
        {
            const auto label = ControlOptionsMenuState::diagramLabel(place, c.highlighted);
            // A glyph has to start exactly at the label's corner; the glyph's colour was already
            // picked out by glyphsOf.
            EXPECT_NE(std::find(glyphs.begin(), glyphs.end(), std::make_pair(label.x, label.y)),
                      glyphs.end())
                << place;
        }
    }
}

} // namespace
