#pragma once

#include "base/BcString.h"
#include "sound/SndSoundQueue.h"

#include <cstdint>

// The match's caller: a sound queue over the bank "Announcer.audio" whose calls queue one or
// two cues named from a score or a player's name and start the queue. The score and the
// requires calls clear what is still waiting first (a cue already playing finishes); the
// first-thrower and game-shot calls queue behind what is there. The owner updates the queue
// every frame. The calls are virtual so that a match can be heard by a recorder. Main
// thread only.
class Announcer : public SndSoundQueue
{
public:
    static constexpr const char* kBank = "Announcer.audio";
    // A score is called this long (unscaled) after the dart landed.
    static constexpr float kScoreDelaySeconds = 0.8f;
    // No requires call above this remaining score.
    static constexpr int32_t kHighestRequires = 180;

    Announcer() = default;

    // "An_%.3d" of the visit total (0 after a bust), or one of "An_180v1".."An_180v3" at
    // random for 180.
    virtual void callScore(int32_t total);
    // The player's first name, then "yr_%d" of the remaining score; nothing above 180.
    virtual void callRemaining(int32_t remaining, const BcString& name, const BcString& suffix);
    // "tf_" + the first name of the player who throws first in the leg.
    virtual void callFirstThrower(const BcString& name, const BcString& suffix);
    // "gl_%d" with the leg's number in the set, then the winner's surname.
    virtual void callLegWon(int32_t legNumber, const BcString& surname, const BcString& suffix);
    // "gls_%d" with the set's number in the match, then the winner's surname.
    virtual void callSetWon(int32_t setNumber, const BcString& surname, const BcString& suffix);
    // "gsm", then the winner's surname.
    virtual void callMatchWon(const BcString& surname, const BcString& suffix);

    // Requests the bank for the next resource pass.
    static void preload();
    // Prepares the first-thrower cue of the player ahead of the first call.
    static void preloadPlayerCues(const BcString& name);

private:
    void push(const BcString& cue, int prepareNow) { SndSoundQueue::push(kBank, cue, prepareNow); }
    // Plays at once unless a cue is already under way.
    void startUnlessActive();
    void callGameShot(const BcString& call, const BcString& surname, const BcString& suffix);
    static BcString joined(const BcString& name, const BcString& suffix);
};
