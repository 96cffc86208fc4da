#pragma once

#include "base/BcString.h"
#include "game/match/CrowdLoop.h"

#include <cstdint>

// The crowd of a match: a looping crowd noise that swells in, short reactions (good shot,
// poor shot, miss) that cycle through their recorded variants, and an applause of repeated
// good-shot reactions while it is on. The commentator owns it and decides when the crowd
// reacts. Main thread only.
class CrowdAmbience
{
public:
    static constexpr const char* kBank = "Crowd.audio";
    static constexpr const char* kLoopSound = "crowd_1";
    // Seconds since the last applause cue after the applause is turned off.
    static constexpr float kApplauseRest = 5.0f;

    CrowdAmbience() = default;

    // Asks for the crowd's bank on the resource manager's next pass.
    static void requestBank();
    // Prepares the loop's sound ahead of the walk-on.
    static void prepareLoop();
    // Sets the loops' levels and rates and starts loop 0; loop 1 is set up but never played.
    void startLoops();

    // Each starts the next variant of its reaction, overlapping any still playing.
    void reactGoodShot();
    void reactPoorShot();
    void reactMiss();

    void applauseOn() { m_applauseOn = 1; }
    // Also rests the applause timer, so the first cue after turning it on again comes at once.
    void applauseOff();
    // Once a frame: a good-shot reaction every 1.5 to 2.5 s while the applause is on.
    void updateApplause();
    // Once a frame: a loop whose channel another sound took plays again, at the level it
    // had, so the crowd never falls silent for the rest of the match.
    void updateLoops();

    int32_t isApplauseOn() const { return m_applauseOn; }
    const BcString& lastCue() const { return m_lastCue; }
    float applauseTimer() const { return m_applauseTimer; }
    float applauseInterval() const { return m_applauseInterval; }

    CrowdLoop loops[2];

private:
    // Plays the cue named stem + variant number.
    void playCue(const char* stem, int32_t variant);

    int32_t m_poorCount = 0;
    int32_t m_missCount = 0;
    int32_t m_goodCount = 0;
    BcString m_lastCue;
    float m_applauseTimer = kApplauseRest;
    float m_applauseInterval = 2.5f;
    int32_t m_applauseOn = 0;
};
