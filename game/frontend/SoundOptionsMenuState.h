#pragma once

#include "base/BcPooledString.h"
#include "base/BcString.h"
#include "game/frontend/OptionsPageMenuState.h"

#include <array>
#include <cstdint>

class GsFlashMovie;

// Five volume sliders, one per mixing category of the sound device ("music",
// "commentator", "announcer", "crowd", "sfx"), each shown by an indicator movie at levels 0 to
// 10. Left and right change the highlighted slider's level, and the category's volume follows
// at once so that the change is heard while the menu is open. Select asks a yes/no question:
// yes keeps the levels (volume = level x 0.1), no leaves the menu open as it is. Cancel puts
// back the exact volumes the screen opened with.
//
// Opened from the front end (menu id 11) it returns to the options menu; opened from the
// match's pause (its parent then is an OptionsMenuHost) it drives the host's sound panel and
// hands back with setChoice(0).
class SoundOptionsMenuState : public OptionsPageMenuState
{
    BC_DECLARE_CLASS(SoundOptionsMenuState, OptionsPageMenuState)

public:
    static constexpr int kSliderCount = 5;
    static constexpr int32_t kMaxLevel = 10;
    // The panels of the top state that show slider 0 to 4.
    static constexpr int kFirstIndicatorPanel = 7;
    static constexpr float kIndicatorX = 0.2875f;
    static constexpr float kIndicatorStep = -0.21f;
    static constexpr uint32_t kTitleItem = 38;
    static constexpr uint32_t kQuestionItem = 179;
    // "Menu" items naming the sliders, printed left of each slider on its row: the first row
    // at kSliderLabelY, each further one as far below as the indicators are placed apart.
    static constexpr uint32_t kSliderLabelItems[kSliderCount] = {63, 64, 65, 66, 67};
    static constexpr float kSliderLabelX = 170.0f;
    static constexpr float kSliderLabelY = 110.0f;

    // The mixing category of slider 0 to 4 (an empty text outside).
    static const char* category(int slider);
    // The level a volume opens at: trunc(volume x 10 + 0.1), held to 0..10 (0.55 gives 5).
    static int32_t levelOf(float volume);
    // The indicator label of a level: "ind_0" .. "ind_10".
    static BcString levelLabel(int32_t level);

    // `fromFrontEnd` 1: opened by the front end; 0: opened by the pause.
    explicit SoundOptionsMenuState(int32_t fromFrontEnd);
    ~SoundOptionsMenuState() override;

    std::array<int32_t, kSliderCount> levels{};
    // The top state's five "SOUND_OPTS_indicators" movies.
    std::array<GsFlashMovie*, kSliderCount> indicators{};
    BcPooledString upAction;
    BcPooledString downAction;
    BcPooledString leftAction;
    BcPooledString rightAction;
    // The volumes when the screen opened; cancel puts them back.
    std::array<float, kSliderCount> saved{};
    // Written by the question: 1 once it was answered yes.
    int32_t confirmAnswer = 0;
    // The sliders' names (kSliderLabelItems).
    std::array<BcString, kSliderCount> sliderLabels;

    // Where slider `slider`'s name is printed (virtual units, top left).
    static float sliderLabelY(int slider);

protected:
    void onFirstUpdate() override;
    int32_t enter() override { return 1; }
    void setupTexts() override;
    int32_t run() override;
    void onLeaveStart() override;
    int32_t leaveStep() override;
    // The menu's texts, then each slider's name, while the panel takes input.
    void render() override;

private:
    // Restarts indicator `slider` and lets it play up to the label of its level.
    void showLevel(int slider);
};
