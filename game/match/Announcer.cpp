/*
 * Turns match events into cue names, queues them and starts playback. Scores and remaining totals
 * clear the queue first, so they replace what was pending, whereas the first-thrower and game-shot
 * calls add to it and start only when nothing is active. Cues come from one sound bank, which has
 * to be requested before player cues are prepared.
 */
#include "game/match/Announcer.h"

#include "base/BcRandom.h"
#include "sound/SndSFXManager.h"

namespace
{

constexpr int32_t kMaximum = 180;
constexpr uint32_t kMaximumVariants = 3;

} // namespace

BcString Announcer::joined(const BcString& name, const BcString& suffix)
{
    BcString cue;
    cue.format("%s%s", name.c_str(), suffix.c_str());
    return cue;
}

void Announcer::startUnlessActive()
{
    if (!isActive())
        start(0, 0.0f);
}

void Announcer::callScore(int32_t total)
{
    clear();
    BcString cue;
    // A maximum picks one of several recorded variants at random; any other total is padded to
    // three digits, so 45 becomes "An_045" and 0 becomes "An_000".
    if (total == kMaximum)
        cue.format("An_180v%d", static_cast<int>(randomIntRange(1, kMaximumVariants)));
    else
        cue.format("An_%.3d", total);
    push(cue, 0);
    start(0, kScoreDelaySeconds);
}

void Announcer::callRemaining(int32_t remaining, const BcString& name, const BcString& suffix)
{
    // Returns before clear(), so a total too high to announce leaves the current call untouched.
    if (remaining > kHighestRequires)
        return;
    clear();
    push(joined(name, suffix), 0);
    BcString cue;
    cue.format("yr_%d", remaining);
    push(cue, 1);
    start(1, 0.0f);
    // Starts from the first cue if the start above left nothing active.
    startUnlessActive();
}

void Announcer::callFirstThrower(const BcString& name, const BcString& /*suffix*/)
{
    BcString cue;
    cue.format("tf_%s", name.c_str());
    push(cue, 0);
    startUnlessActive();
}

// Shared ending of the leg, set and match calls: winning leg 2 queues "gl_2" and then the surname
// joined to its suffix.
void Announcer::callGameShot(const BcString& call, const BcString& surname, const BcString& suffix)
{
    push(call, 0);
    push(joined(surname, suffix), 1);
    startUnlessActive();
}

void Announcer::callLegWon(int32_t legNumber, const BcString& surname, const BcString& suffix)
{
    BcString cue;
    cue.format("gl_%d", legNumber);
    callGameShot(cue, surname, suffix);
}

void Announcer::callSetWon(int32_t setNumber, const BcString& surname, const BcString& suffix)
{
    BcString cue;
    cue.format("gls_%d", setNumber);
    callGameShot(cue, surname, suffix);
}

void Announcer::callMatchWon(const BcString& surname, const BcString& suffix)
{
    callGameShot("gsm", surname, suffix);
}

void Announcer::preload()
{
    SndSFXManager::instance()->requestAudioScript(kBank);
}

void Announcer::preloadPlayerCues(const BcString& name)
{
    BcString cue;
    cue.format("tf_%s", name.c_str());
    SndSFXManager::instance()->prepareSound(kBank, cue, nullptr);
}
