#pragma once

#include "base/BcObject.h"
#include "base/BcRefPointer.h"
#include "base/BcString.h"
#include "base/BcVector3.h"
#include "sound/SndChannelOwner.h"
#include "sound/SndSampleEntry.h"

#include <cstdint>
#include <memory>
#include <vector>

class BcEvaluator;
class SndSound;
class SndVoiceListener;

// One layer of a sound: a sample with its playing parameters (priority, loop count, mix
// group, range) and its controllers, evaluators that drive the layer's volume, pan and
// pitch over game time. The device's per-frame update refreshes the controllers of every
// channel the layer started. Main thread only.
class SndSampleSet : public BcClassIdentity, public SndChannelOwner
{
    BC_DECLARE_ROOT_CLASS(SndSampleSet)

public:
    enum ControllerKind : int32_t
    {
        kVolumeController = 0,
        kPanController = 1,
        kPitchController = 2,
    };

    struct Controller
    {
        int32_t kind = kVolumeController;
        BcRefPointer<BcEvaluator> evaluator;
    };

    explicit SndSampleSet(SndSound* owner);
    // Stops the channels this layer still plays (quietly while the device releases all
    // sounds), then lets its samples and controllers go.
    virtual ~SndSampleSet();
    SndSampleSet(const SndSampleSet&) = delete;
    SndSampleSet& operator=(const SndSampleSet&) = delete;

    // Replaces the layer's sample with `fileName`: a 2-D sound makes an unloaded sample for
    // it; the lip-sync track beside it is read either way. False for an empty name.
    bool addSample(const BcString& fileName);
    void addController(int32_t kind, const BcRefPointer<BcEvaluator>& evaluator);

    // Loads the sample and makes it a fresh buffer on a channel reserved for the moment; the
    // listener hears it prepared. Spatial layers do nothing.
    void prepare(SndVoiceListener* listener);
    // Starts the sample's newest buffer on a channel (2-D), at the sound volume x layer
    // volume x 127 scaled by the mix group's volume. Spatial layers play nothing: the device
    // keeps no 3-D voices.
    void play(const BcVector3* position, SndVoiceListener* listener);
    // Evaluates the controllers at game time `seconds` into volume, pan and pitch.
    void selectVariant(float seconds) override;

    SndSound* owner() const { return m_owner; }
    const std::vector<SndSampleEntry>& entries() const { return m_entries; }
    // The current entry, or null when the layer has none.
    const SndSampleEntry* currentEntry() const;
    int32_t currentVariant() const { return m_currentVariant; }
    const std::vector<Controller>& controllers() const { return m_controllers; }

    float variantRate() const { return m_variantRate; }
    int32_t priority() const { return m_priority; }
    void setPriority(int32_t priority) { m_priority = priority; }
    float volume() const { return m_volume; }
    float pan() const { return m_pan; }
    int32_t pitch() const { return m_pitch; }
    int32_t loopCount() const { return m_loopCount; }
    void setLoopCount(int32_t loopCount) { m_loopCount = loopCount; }
    float minimumDistance() const { return m_minimumDistance; }
    float maximumDistance() const { return m_maximumDistance; }
    void setRange(float minimum, float maximum);
    bool randomStartPosition() const { return m_randomStartPosition != 0; }
    void setRandomStartPosition(bool on) { m_randomStartPosition = on ? 1 : 0; }
    const BcString& mixGroup() const { return m_mixGroup; }
    void setMixGroup(const BcString& group) { m_mixGroup = group; }

    // The channel volume of a play: the nearest integer to sound volume x layer volume x
    // 127, kept to 0 ... 65535 so that no level from data wraps or overflows.
    uint32_t channelVolume() const;

private:
    bool isSpatial() const;
    void playOnChannel(SndSample* sample, SndVoiceListener* listener);
    void playOnVoice(const BcVector3* position, SndVoiceListener* listener);

    SndSound* m_owner = nullptr;
    int32_t m_currentVariant = 0;
    std::vector<SndSampleEntry> m_entries;
    float m_variantRate = 0.0f;
    int32_t m_priority = 1;
    float m_volume = 1.0f;
    float m_pan = 0.0f;
    int32_t m_pitch = 0;
    int32_t m_loopCount = 1;
    float m_minimumDistance = 50.0f;
    float m_maximumDistance = 6400.0f;
    int32_t m_randomStartPosition = 0;
    std::vector<Controller> m_controllers;
    BcString m_mixGroup;
};
