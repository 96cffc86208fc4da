#pragma once

#include "game/frontend/ZezovMenuState.h"

#include <cstdint>

class OptionsMenuHost;
class StringTable;

// A page of the options (the sound and the control options): opened either by the front
// end's options menu or by a match's pause (its parent then is an OptionsMenuHost), it reads
// the "Menu" texts of whoever opened it and hands back to it when done.
class OptionsPageMenuState : public ZezovMenuState
{
    BC_DECLARE_CLASS(OptionsPageMenuState, ZezovMenuState)

public:
    // `fromFrontEnd` 1: opened by the front end; 0: opened by the pause.
    explicit OptionsPageMenuState(int32_t fromFrontEnd);
    ~OptionsPageMenuState() override;

    int32_t fromFrontEnd;

protected:
    // The pause that opened the page, or null.
    OptionsMenuHost* host() const;
    // The "Menu" table of whoever opened the page.
    StringTable* texts() const;
    // Back to the options menu (`kept`: after a choice, dropping the page from the history) or
    // to the pause.
    void finish(bool kept);
};
