/*
 * Plays the crowd's reactions and its background loop through the effects manager, all from one
 * sound bank. The reactions and the timed applause go through playCue, which builds the cue name
 * and remembers it. The loop object passed to playSound lets updateLoops see a lost channel and
 * play it again.
 */
#include "game/match/CrowdAmbience.h"

#include "base/BcFrameClock.h"
#include "base/BcRandom.h"
#include "sound/SndSFXManager.h"

void CrowdAmbience::requestBank()
{
    SndSFXManager::instance()->requestAudioScript(kBank);
}

void CrowdAmbience::prepareLoop()
{
    SndSFXManager::instance()->prepareSound(kBank, kLoopSound, nullptr);
}

void CrowdAmbience::startLoops()
{
    loops[0].fullLevel = 96.0f;
    loops[0].targetLevel = 96.0f;
    loops[0].riseRate = 2.0f;
    loops[0].fallRate = 1.0f;
    loops[1].fullLevel = 128.0f;
    loops[1].riseRate = 2.0f;
    loops[1].fallRate = 0.75f;
    SndSFXManager::instance()->playSound(kBank, kLoopSound, &loops[0]);
}

void CrowdAmbience::reactGoodShot()
{
    // Counts 1, 2, 0 from a fresh start, so the cues run goodshot012, goodshot013, goodshot011 and
    // round again.
    m_goodCount = m_goodCount >= 2 ? 0 : m_goodCount + 1;
    playCue("goodshot01", m_goodCount + 1);
}

void CrowdAmbience::reactPoorShot()
{
    m_poorCount = 1 - m_poorCount;
    playCue("poorshot00", m_poorCount + 1);
}

void CrowdAmbience::reactMiss()
{
    m_missCount = 1 - m_missCount;
    playCue("miss00", m_missCount + 1);
}

void CrowdAmbience::playCue(const char* stem, int32_t variant)
{
    m_lastCue.format("%s%d", stem, static_cast<int>(variant));
    SndSFXManager::instance()->playSound(kBank, m_lastCue, nullptr);
}

void CrowdAmbience::updateLoops()
{
    CrowdLoop& bed = loops[0];
    if (!bed.taken)
        return;
    // Cleared before the replay, so a later loss of the channel can be noted afresh.
    bed.taken = 0;
    SndSFXManager::instance()->playSound(kBank, kLoopSound, &bed);
}

void CrowdAmbience::applauseOff()
{
    m_applauseOn = 0;
    m_applauseTimer = kApplauseRest;
}

void CrowdAmbience::updateApplause()
{
    if (m_applauseOn && m_applauseTimer > m_applauseInterval)
    {
        reactGoodShot();
        m_applauseTimer = 0.0f;
        m_applauseInterval = randomRange(1.5f, 2.5f);
    }
    // Runs with the applause off too, so the timer stays above the interval.
    m_applauseTimer += BcFrameClock::instance()->deltaSeconds();
}
