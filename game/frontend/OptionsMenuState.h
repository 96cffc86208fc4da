#pragma once

#include "game/frontend/FrontEndState.h"
#include "game/frontend/ZezovMenuState.h"

#include <cstdint>

class GsFlashMovie;

// The options hub of the front end (menu id 8): the sound options (id 11) and the control
// options (id 12). Its panel, "Menu_1", has a single option, so only the sound options can
// be chosen from it. While it runs, the front end's logo clip stands at "base_stop".
class OptionsMenuState : public ZezovMenuState
{
    BC_DECLARE_CLASS(OptionsMenuState, ZezovMenuState)

public:
    // The next menu of option 0 and 1.
    static constexpr int32_t kOptionMenus[2] = {FrontEndState::kSoundOptionsMenu,
                                                FrontEndState::kControlOptionsMenu};
    static constexpr uint32_t kTitleItem = 37;
    static constexpr uint32_t kOptionItem = 59;
    static constexpr uint32_t kDescriptionItem = 110;

    OptionsMenuState();
    ~OptionsMenuState() override;

protected:
    void onFirstUpdate() override;
    // Waits until the logo clip stands at its stop frame.
    int32_t enter() override;
    void setupTexts() override;
    int32_t run() override;
    void onLeaveStart() override;
    // Done once the panel and the logo clip have played out.
    int32_t leaveStep() override;

private:
    GsFlashMovie* logo() const;
};
