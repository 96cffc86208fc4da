/*
 * Passes prepare and play on to the layers in the order they were added; a sound without layers
 * does nothing.
 */
#include "sound/SndSound.h"

#include "base/BcFrameClock.h"
#include "sound/SndSampleSet.h"
#include "sound/SndVoiceListener.h"

SndSound::SndSound(const BcString& name) : m_name(name) {}

// Defined here because deleting the layers needs the complete SndSampleSet type.
SndSound::~SndSound() = default;

void SndSound::addLayer(std::unique_ptr<SndSampleSet> layer)
{
    m_layers.push_back(std::move(layer));
}

void SndSound::prepare(SndVoiceListener* listener)
{
    for (const std::unique_ptr<SndSampleSet>& layer : m_layers)
        layer->prepare(listener);
}

void SndSound::play(const BcVector3* position, SndVoiceListener* listener)
{
    // Read once, so all layers evaluate their controllers at the same instant.
    const float seconds = static_cast<float>(BcFrameClock::instance()->gameTime());
    for (const std::unique_ptr<SndSampleSet>& layer : m_layers)
    {
        // Has to precede play(), which takes the volume set here.
        layer->selectVariant(seconds);
        if (listener)
            listener->setSound(this);
        layer->play(position, listener);
    }
}
