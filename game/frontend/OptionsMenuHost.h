#pragma once

#include <cstdint>

class GsFlashMenu;
class StringTable;

// What the options screens need of a state that opens them outside the front end (the
// match's pause): the panel the sound options drive, the "Menu" table and the way back. Such
// a state derives from this beside BcState and makes the screen its current child; the
// screen finds it as its parent.
class OptionsMenuHost
{
public:
    // The top state's "SOUND_OPTS_main" panel, switched to wall-clock playback.
    virtual GsFlashMenu* soundOptionsPanel() const = 0;
    // The "Menu" table the host prints with.
    virtual StringTable* optionsTexts() const = 0;
    // Called by a screen just before it finishes: 0 opens the host's own menu again.
    virtual void setChoice(int32_t choice) = 0;

protected:
    OptionsMenuHost() = default;
    OptionsMenuHost(const OptionsMenuHost&) = default;
    OptionsMenuHost& operator=(const OptionsMenuHost&) = default;
    ~OptionsMenuHost() = default;
};
