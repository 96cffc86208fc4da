#pragma once

#include "game/frontend/OptionsPageMenuState.h"

#include <cstdint>

class GsFlashMovie;

// The control options (front-end menu id 12): four control layouts, each shown by a labelled
// diagram of the pad, and the controller-feedback switch. Choosing a layout stores it in the
// top state's controlScheme, rebinds the human thrower and returns to the options menu; the
// feedback item switches the feedback on and off (with a test pulse when it comes on) and
// stays. Cancel returns without a change of layout. Opened from the pause (its parent then is
// an OptionsMenuHost) it hands back with setChoice(0).
class ControlOptionsMenuState : public OptionsPageMenuState
{
    BC_DECLARE_CLASS(ControlOptionsMenuState, OptionsPageMenuState)

public:
    static constexpr int32_t kLayoutCount = 4;
    static constexpr uint32_t kFeedbackItem = 4;
    static constexpr uint32_t kTitleItem = 39;
    static constexpr uint32_t kFeedbackOnItem = 74;
    static constexpr uint32_t kFeedbackOffItem = 75;
    static constexpr int kDiagramLabelCount = 8;
    // The top state's "CONTROL_OPTS_main" panel.
    static constexpr int kInfoPanel = 6;

    // Where diagram label `place` (0..7) stands, and its "Menu" item while option
    // `highlighted` is highlighted (the feedback item shows the first layout's diagram).
    struct DiagramLabel
    {
        float x;
        float y;
        uint32_t item;
    };
    static DiagramLabel diagramLabel(int place, uint32_t highlighted);

    // `fromFrontEnd` 1: opened by the front end; 0: opened by the pause.
    explicit ControlOptionsMenuState(int32_t fromFrontEnd);
    ~ControlOptionsMenuState() override;

    GsFlashMovie* infoMovie = nullptr;
    int32_t feedbackOn = 0;

protected:
    void onFirstUpdate() override;
    int32_t enter() override { return 1; }
    void setupTexts() override;
    int32_t run() override;
    void onLeaveStart() override;
    // The diagram, then the menu texts.
    void render() override;
};
