#pragma once

// Whoever started a channel and keeps time-driven values for it (the layers of audio
// scripts): the device's per-frame update lets it refresh them while the channel plays.
class SndChannelOwner
{
public:
    // Updates the owner's time-driven values for game time `seconds`.
    virtual void selectVariant(float seconds) = 0;

protected:
    ~SndChannelOwner() = default;
};
