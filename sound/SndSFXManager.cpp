/*
 * Turns bank and sound names into prepared and playing sounds. Each operation that needs a bank
 * looks it up afresh by path and reports it when absent. prepareSound() records the bank and index
 * under the sound's name, and playSound() reads that record back to reach the sound. The records
 * hold plain pointers that own nothing, so an entry is good only while its bank lives.
 */
#include "sound/SndSFXManager.h"

#include "base/BcLog.h"
#include "base/BcMissingAssetReport.h"
#include "base/BcResourceManager.h"
#include "sound/SndAudioScript.h"
#include "sound/SndAudioScriptRequest.h"
#include "sound/SndSound.h"

namespace
{

// Where each operation reports a missing bank from, and in which words.
constexpr int kPrepareAllLine = 56;
constexpr int kPrepareLine = 82;
constexpr int kPlayLine = 123;
constexpr const char* kThisResource = "this";
constexpr const char* kTheResource = "the";

// Requests and lookups both build their path here, so they agree on it. The folder already ends in
// a slash: "Door" becomes "Scripts/AudioScripts/Door".
BcString bankPath(const BcString& bankName)
{
    BcString path(SndSFXManager::kBankFolder);
    path.append(bankName);
    return path;
}

} // namespace

SndAudioScript* SndSFXManager::findBank(const BcString& bankName)
{
    return bcCast<SndAudioScript>(BcResourceManager::instance()->find(bankPath(bankName)));
}

void SndSFXManager::requestAudioScript(const BcString& name)
{
    SndAudioScriptRequest::create(bankPath(name));
}

// The halt question of a failed check; it answers "carry on" here, so the game goes on
// without the sound.
void SndSFXManager::reportMissingBank(const char* which, int line)
{
    m_lastReport.format("BcSystem: Did you forget to request %s sound resource?...\nFile:%s\n"
                        "Line:%d\n... %s\n\nHalt Program?",
                        which, "SndSFXManager.cpp", line, "pResourceObject != 0");
    logMessage(m_lastReport);
    askHaltProgram(m_lastReport.c_str());
}

bool SndSFXManager::prepareSound(const BcString& bankName, const BcString& soundName,
                                 SndVoiceListener* listener)
{
    SndAudioScript* bank = findBank(bankName);
    if (!bank)
    {
        reportMissingBank(kThisResource, kPrepareLine);
        return false;
    }
    int32_t index = -1;
    if (!bank->findSound(soundName, &index))
    {
        reportMissingAsset(BcMissingAssetReport::kAudioCue,
                           BcString().format("%s:%s", bankName.c_str(), soundName.c_str()).c_str(),
                           "SndSFXManager");
        return false;
    }
    m_sounds.insert(soundName, PreparedSound{bank, index}, 1);
    bank->soundAt(index)->prepare(listener);
    return true;
}

void SndSFXManager::playSound(const BcString& bankName, const BcString& soundName,
                              SndVoiceListener* listener)
{
    // Checked here although prepareSound() checks too, so that a missing bank is reported once,
    // with the wording and line of a play.
    if (!findBank(bankName))
    {
        reportMissingBank(kTheResource, kPlayLine);
        return;
    }
    // Rewrites the table entry read below, so the play uses this bank even if a sound of the same
    // name was last prepared from another. The listener is left out and hears only the play.
    if (!prepareSound(bankName, soundName, nullptr))
        return;
    PreparedSound prepared;
    if (!m_sounds.find(soundName, &prepared))
        return;
    if (SndSound* sound = prepared.script->soundAt(prepared.index))
        sound->play(nullptr, listener);
}

void SndSFXManager::prepareAllSounds(const BcString& bankName)
{
    SndAudioScript* bank = findBank(bankName);
    if (!bank)
    {
        reportMissingBank(kThisResource, kPrepareAllLine);
        return;
    }
    // Going through prepareSound() gives each sound its table entry as well as its buffers; an
    // empty bank does nothing.
    for (int32_t index = 0; index < bank->soundCount(); ++index)
        prepareSound(bankName, bank->soundAt(index)->name(), nullptr);
}

void SndSFXManager::forgetAllSounds()
{
    // Drops the records alone: no bank or sound is released by it.
    m_sounds.clear();
}
