// The semaphore and setup events of a boned mesh instance.
#include "base/BcLog.h"
#include "base/BcRandom.h"
#include "models/GsBoneSoundListener.h"
#include "models/GsBonedMesh.h"
#include "models/GsBonedMeshInstance.h"
#include "models/GsLoopSoundListener.h"
#include "models/GsParticleEmitterInstance.h"
#include "models/GsSemaphoreEventKinds.h"
#include "render/RcLayerContext.h"
#include "render/RcShaderGroup.h"
#include "render/RcShaderLayer.h"
#include "render/RcShaderManager.h"
#include "scene/GsScreenWobbleManager.h"
#include "sound/SndAudioScript.h"
#include "sound/SndSound.h"

#include <algorithm>

namespace
{

// How playSound treats a sound: a one-shot plays without a listener, a tracked one gets a listener
// tied to the bone, and a looped one gets a listener with an id and a remaining time.
enum SoundKind : int32_t
{
    kOneShot,
    kTracked,
    kLooped,
};

// A missing word reads as 0, so an event may leave off trailing numbers: an emitter event with the
// single number 1 passes 1, 0, 0.
float numberAt(const std::vector<BcPooledString>& words, size_t index)
{
    return index < words.size() ? static_cast<float>(words[index].string().toFloat()) : 0.0f;
}

// shaderEvent handles "on", "off" and "blend" before it comes here, so any other unknown or
// misspelt mode acts as a fade.
int32_t layerModeFromName(const BcString& word)
{
    if (word.compareNoCase("pulse") == 0)
        return 3;
    if (word.compareNoCase("strobe") == 0)
        return 4;
    return 2; // "fade" and any other word
}

} // namespace

void GsBonedMeshInstance::reportOnce(const BcString& problem) const
{
    // Per model: every instance of it meets the same data.
    if (m_mesh->firstReport(problem))
        logError("GsBonedMesh \"%s\": %s\n", m_mesh->name().c_str(), problem.c_str());
}

// Setup events run whatever the semaphore mask, environment or instance name; they carry none of
// these conditions.
void GsBonedMeshInstance::runSetupInfos()
{
    for (const std::vector<BcPooledString>& words : m_mesh->setupInfos())
        runSemaphoreEvent(words);
}

// The mask is read but not cleared, so a second call without a new setSemaphoreMask runs the same
// events again.
void GsBonedMeshInstance::runSemaphoreEvents()
{
    const uint32_t mask = m_semaphoreMask;
    if (mask == 0)
        return;
    std::vector<const GsSemaphoreInfo*> infos;
    // The loop ends at the first bit above the mask's highest: for mask 5 it visits bits 0, 1 and
    // 2 and stops at 3, since 8 > 5.
    for (uint32_t b = 0; b < 32 && (uint64_t{1} << b) <= mask; ++b)
    {
        if (!(mask & (1u << b)))
            continue;
        // Semaphores are numbered from 1 and bits from 0, so mask 5 (bits 0 and 2) runs semaphores
        // 1 and 3.
        m_mesh->semaphoreInfosFor(static_cast<int32_t>(b + 1), infos);
        for (const GsSemaphoreInfo* info : infos)
        {
            // An info without an environment applies in all of them; the instance name below works
            // the same way. Both comparisons ignore case.
            if (!info->environment.isEmpty() &&
                info->environment.compareNoCaseTo(m_environment) != 0)
                continue;
            if (!info->instanceName.isEmpty() && info->instanceName.compareNoCaseTo(m_name) != 0)
                continue;
            runSemaphoreEvent(info->words);
        }
    }
}

// The kind in words[0] decides how the rest is read. The sound and wobble kinds share the word
// count and bone checks, so the code below them can index the words and use the bone directly.
void GsBonedMeshInstance::runSemaphoreEvent(const std::vector<BcPooledString>& words)
{
    if (words.empty())
        return;
    const GsSemaphoreEventKinds& kinds = GsSemaphoreEventKinds::get();
    const BcPooledString& kind = words[0];
    const size_t count = words.size();
    BcString problem;

    if (kind == kinds.sound || kind == kinds.trackSound || kind == kinds.loopSound ||
        kind == kinds.wobbleScreen)
    {
        const size_t boneWord = static_cast<size_t>(kinds.boneArgument(kind));
        // A wobble reads up to words[5] and so needs six words. The sound kinds need the bone and
        // at least one sound name after it: with the bone at word 1, that makes three.
        const size_t needed = kind == kinds.wobbleScreen ? 6 : boneWord + 2;
        if (count < needed)
            return reportOnce(problem.format("event \"%s\" lacks words", kind.c_str()));
        const int32_t bone = findBoneByName(words[boneWord]);
        if (bone < 0)
            return reportOnce(problem.format("event \"%s\" names bone \"%s\", which the skeleton "
                                             "lacks",
                                             kind.c_str(), words[boneWord].c_str()));
        if (kind == kinds.wobbleScreen)
        {
            BcVector3 at;
            bonePosition(bone, at);
            GsScreenWobbleManager::instance()->addWobble(at, words[2].string(), numberAt(words, 3),
                                                         numberAt(words, 4), numberAt(words, 5));
        }
        else if (kind == kinds.loopSound)
        {
            // A loop already running under this id only has its remaining time set anew, so
            // repeating the event prolongs the sound and does not stack a second voice. Its bone
            // and sound names are not used then.
            if (GsLoopSoundListener* playing = findLoopSound(words[1]))
                playing->setRemaining(numberAt(words, 2));
            else
                playSound(words, 4, bone, kLooped);
        }
        else
            playSound(words, 2, bone, kind == kinds.sound ? kOneShot : kTracked);
    }
    else if (kind == kinds.emitRate || kind == kinds.emitAlpha)
        emitterEvent(words, kind == kinds.emitAlpha);
    else if (kind == kinds.shaderLayer)
        shaderEvent(words, 0);
    else if (kind == kinds.shader)
        shaderEvent(words, 1);
    else if (kind == kinds.model)
        shaderEvent(words, 2);
}

// The words from `first` to the end are alternative sound names, of which each call picks one at
// random. The caller must have made sure that at least one is there.
void GsBonedMeshInstance::playSound(const std::vector<BcPooledString>& words, uint32_t first,
                                    int32_t bone, int32_t kind)
{
    BcString problem;
    SndAudioScript* bank = m_mesh->audioBank();
    if (!bank)
        return reportOnce(problem.format("event \"%s\" plays a sound, but the model has no "
                                         "audio bank",
                                         words[0].c_str()));
    // The index of the final word: an event of five words with `first` 2 draws from the range 2 to
    // 4.
    const uint32_t last = static_cast<uint32_t>(words.size() - 1);
    const BcPooledString& chosen = words[randomIntRange(first, last)];
    int32_t index = -1;
    SndSound* sound = bank->findSound(chosen.string(), &index) ? bank->soundAt(index) : nullptr;
    if (!sound)
        return reportOnce(problem.format("the audio bank has no sound \"%s\"", chosen.c_str()));

    BcVector3 at;
    // The caller has already found the bone in the skeleton, so the result needs no test.
    bonePosition(bone, at);
    if (kind == kOneShot)
    {
        sound->play(&at, nullptr);
        return;
    }
    if (kind == kTracked)
    {
        auto* listener = new GsBoneSoundListener(this, bone);
        // The listener is listed before play, so that a callback made during play can already take
        // it off again. Afterwards the list is searched by address before the listener is used,
        // because one no longer listed may have been deleted.
        m_trackSounds.push_back(listener);
        sound->play(&at, listener);
        // A sound that found no channel never calls back: nothing would delete its listener.
        if (std::find(m_trackSounds.begin(), m_trackSounds.end(), listener) !=
                m_trackSounds.end() &&
            !listener->playing())
        {
            // Taken off the list before the delete, else the instance's destructor would meet a
            // dangling pointer.
            forgetTrackSound(listener);
            delete listener;
        }
        return;
    }
    auto* listener = new GsLoopSoundListener(this, words[1], numberAt(words, 2), bone);
    m_loopSounds.push_back(listener);
    sound->play(&at, listener);
    // Finding this listener under its id shows that it is still listed, and only then is it asked
    // whether it started. The id is unique in the list because a loop event comes here only when
    // no listener has it.
    if (findLoopSound(words[1]) == listener && !listener->hasStarted())
    {
        forgetLoopSound(listener);
        delete listener;
    }
}

// Emitter i belongs to binding i, as createInstance adds them in that order; the second bound
// covers an instance whose emitters are not all there yet. Every binding of the given name is
// changed, not just the first.
void GsBonedMeshInstance::emitterEvent(const std::vector<BcPooledString>& words, bool alpha)
{
    if (words.size() < 2)
        return;
    const std::vector<GsEmitterBinding>& bindings = m_mesh->emitterBindings();
    for (size_t i = 0; i < bindings.size() && i < m_emitters.size(); ++i)
    {
        if (bindings[i].name.compareNoCaseTo(words[1].string()) != 0)
            continue;
        if (alpha)
            m_emitters[i]->setAlphaRamp(numberAt(words, 2), numberAt(words, 3), numberAt(words, 4));
        else
            m_emitters[i]->setEmitRateRamp(numberAt(words, 2), numberAt(words, 3),
                                           numberAt(words, 4));
    }
}

// scope 0: one layer of one shader ("shaderlayer"), 1: every layer of one shader ("shader"),
// 2: every layer of every shader ("model").
void GsBonedMeshInstance::shaderEvent(const std::vector<BcPooledString>& words, int32_t scope)
{
    // The mode's position depends on the scope: "shaderlayer" has a shader name and a layer before
    // it (3), "shader" only the name (2), and "model" nothing (1).
    const size_t modeAt = scope == 0 ? 3 : scope == 1 ? 2 : 1;
    BcString problem;
    if (words.size() <= modeAt)
        return reportOnce(problem.format("event \"%s\" lacks words", words[0].c_str()));

    // A null context stands for all of the instance's shaders, which is how play and blend below
    // tell scope 2 from the others. Layer -1 stays in place for scope 1, meaning every layer of
    // the shader.
    RcLayerContext* context = nullptr;
    int32_t layer = -1;
    if (scope != 2)
    {
        // A copy, because normaliseShaderName changes its argument and the event's words are
        // shared by the mesh's instances.
        BcString shaderName = words[1].string();
        RcShaderManager::normaliseShaderName(shaderName);
        uint32_t index = 0;
        const RcShaderGroup* group = m_mesh->shaderGroup().get();
        if (!group || !group->findShader(shaderName, &index))
            return reportOnce(problem.format("event \"%s\" names shader \"%s\", which the model "
                                             "lacks",
                                             words[0].c_str(), shaderName.c_str()));
        context = m_shaderContexts.entry(index);
        if (!context)
            return reportOnce(problem.format("the instance has no context for shader \"%s\"",
                                             shaderName.c_str()));
        // Layers count from 1 in the event and from 0 in the context, so "1" becomes 0.
        if (scope == 0)
            layer = words[2].string().toInt() - 1;
    }

    const BcString& mode = words[modeAt].string();
    const auto play = [&](int32_t animation, float from, float to, float seconds)
    {
        if (context)
            context->playAnimation(layer, animation, from, to, seconds);
        else
            m_shaderContexts.playAll(animation, from, to, seconds);
    };
    const auto blend = [&](int32_t on, int32_t source, int32_t destination)
    {
        if (context)
            context->setLayerValues(layer, on, source, destination);
        else
            m_shaderContexts.setAllLayerValues(on, source, destination);
    };

    // On and off are animations whose start and end values are equal and whose duration is zero,
    // so they hold one value.
    if (mode.compareNoCase("on") == 0)
        play(1, 1.0f, 1.0f, 0.0f);
    else if (mode.compareNoCase("off") == 0)
        play(1, 0.0f, 0.0f, 0.0f);
    else if (mode.compareNoCase("blend") == 0)
    {
        // Anything but "true" after "blend", or nothing at all, switches blending off. Factors
        // count only as a pair: "model blend true" with two factors has five words and uses them,
        // while with one factor it falls back to 4 and 5.
        const bool on = words.size() > modeAt + 1 &&
                        words[modeAt + 1].string().compareNoCase("true") == 0;
        if (!on)
            blend(0, 4, 5);
        else if (words.size() > modeAt + 3)
            blend(1, RcShaderLayer::blendFactorFromName(words[modeAt + 2].string()),
                  RcShaderLayer::blendFactorFromName(words[modeAt + 3].string()));
        else
            blend(1, 4, 5);
    }
    else
        play(layerModeFromName(mode), numberAt(words, modeAt + 1), numberAt(words, modeAt + 2),
             numberAt(words, modeAt + 3));
}

GsLoopSoundListener* GsBonedMeshInstance::findLoopSound(const BcPooledString& id) const
{
    for (GsLoopSoundListener* listener : m_loopSounds)
        if (listener->id() == id)
            return listener;
    return nullptr;
}

// Only takes the pointer off the list; deleting the listener is left to the caller. A listener
// that is not listed changes nothing.
void GsBonedMeshInstance::forgetLoopSound(GsLoopSoundListener* listener)
{
    m_loopSounds.erase(std::remove(m_loopSounds.begin(), m_loopSounds.end(), listener),
                       m_loopSounds.end());
}

// Like forgetLoopSound, this does not delete, so playSound can still delete the listener after the
// call.
void GsBonedMeshInstance::forgetTrackSound(GsBoneSoundListener* listener)
{
    m_trackSounds.erase(std::remove(m_trackSounds.begin(), m_trackSounds.end(), listener),
                        m_trackSounds.end());
}
