#pragma once

#include "base/BcHashTable.h"
#include "base/BcLogText.h"
#include "base/BcSingletonObject.h"
#include "base/BcString.h"

#include <cstdint>

class SndAudioScript;
class SndVoiceListener;

// The game's one way to sound effects: requests audio scripts (banks) by their short file
// name and prepares and plays their sounds by (bank, sound) name. Banks are the resource
// manager's, found by path ignoring case; sounds are found ignoring case. A bank that was
// never requested (or whose level was popped) is reported and nothing plays; a sound the
// bank lacks plays nothing, silently. Main thread only.
class SndSFXManager : public BcSingletonObject<SndSFXManager>
{
    BC_DECLARE_CLASS(SndSFXManager, BcSingletonObject<SndSFXManager>)

public:
    // Where banks live, before their file name.
    static constexpr const char* kBankFolder = "Scripts/AudioScripts/";

    SndSFXManager() = default;
    ~SndSFXManager() override = default;

    // Requests "Scripts/AudioScripts/" + name for the resource manager's next pass.
    void requestAudioScript(const BcString& name);
    // Makes fresh buffers for the sound's layers; the listener hears one prepared per 2-D
    // layer. False when the bank (reported) or the sound is missing.
    bool prepareSound(const BcString& bankName, const BcString& soundName,
                      SndVoiceListener* listener);
    // Prepares the sound, then plays it at the origin; the listener hears it start, play
    // and end. Every play has fresh buffers, so a sound played again while it still plays
    // is heard twice.
    void playSound(const BcString& bankName, const BcString& soundName, SndVoiceListener* listener);
    // Prepares every sound of the bank in file order.
    void prepareAllSounds(const BcString& bankName);
    // Empties the table of prepared sounds.
    void forgetAllSounds();

    // The loaded bank of that short name, or null.
    static SndAudioScript* findBank(const BcString& bankName);
    int32_t preparedCount() const { return m_sounds.count(); }
    // The most recent report of a missing bank; empty before the first.
    const BcString& lastReport() const { return m_lastReport.text(); }

private:
    struct PreparedSound
    {
        SndAudioScript* script = nullptr;
        int32_t index = -1;
    };

    void reportMissingBank(const char* which, int line);

    // Sound name as the caller wrote it -> the bank and index it was last prepared from.
    BcHashTable<BcString, PreparedSound> m_sounds;
    BcLogText m_lastReport;
};
