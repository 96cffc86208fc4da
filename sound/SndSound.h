#pragma once

#include "base/BcObject.h"
#include "base/BcString.h"
#include "base/BcVector3.h"

#include <cstdint>
#include <memory>
#include <vector>

class SndSampleSet;
class SndVoiceListener;

// A named sound of an audio script: one or more layers played together. Counted: the
// script holds a reference, and so may whoever keeps the sound beyond it (BcRefPointer).
// Main thread only.
class SndSound : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(SndSound)

public:
    enum Kind : int32_t
    {
        kPlain = 1,   // 2-D: played on the device's channels
        kSpatial = 2, // 3-D: silent, the device keeps no 3-D voices
    };

    explicit SndSound(const BcString& name = BcString());
    // Deletes the layers (which stop what they still play).
    virtual ~SndSound();
    SndSound(const SndSound&) = delete;
    SndSound& operator=(const SndSound&) = delete;

    // Makes fresh buffers for every layer, in order; the listener hears each prepared.
    void prepare(SndVoiceListener* listener);
    // Plays every layer in order at the frame clock's game time; `position` (the origin when
    // null) matters only to spatial layers.
    void play(const BcVector3* position, SndVoiceListener* listener);

    // Takes ownership of the layer and appends it.
    void addLayer(std::unique_ptr<SndSampleSet> layer);
    int32_t layerCount() const { return static_cast<int32_t>(m_layers.size()); }
    SndSampleSet* layer(int32_t index) const { return m_layers[static_cast<size_t>(index)].get(); }

    const BcString& name() const { return m_name; }
    int32_t kind() const { return m_kind; }
    void setKind(int32_t kind) { m_kind = kind; }
    float volume() const { return m_volume; }
    // 0 to 1; set before playing.
    void setVolume(float volume) { m_volume = volume; }

    int32_t& referenceCount() { return m_referenceCount; }

private:
    int32_t m_kind = kPlain;
    std::vector<std::unique_ptr<SndSampleSet>> m_layers;
    BcString m_name;
    float m_volume = 1.0f;
    int32_t m_referenceCount = 0;
};
