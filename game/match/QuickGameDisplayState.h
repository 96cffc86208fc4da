#pragma once

#include "base/BcPooledString.h"
#include "base/BcState.h"

// The frame between the venue's load and the match: the venue is drawn from its "NULLCam@z1"
// point. It prints no prompt and lasts one frame. Main thread only.
class QuickGameDisplayState : public BcState
{
    BC_DECLARE_CLASS(QuickGameDisplayState, BcState)

public:
    static constexpr const char* kCameraPoint = "NULLCam@z1";

    QuickGameDisplayState();

    BcPooledString action;

protected:
    void onFirstUpdate() override;
    // Makes the venue's "NULLCam@z1" the static camera's active point.
    int32_t enter() override;
    int32_t run() override { return 1; }
    void render() override;
};
