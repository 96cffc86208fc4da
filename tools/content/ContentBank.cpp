/*
 * Hands each added WAV to the output at once and keeps a sound entry for it, then writes the
 * entries as one audio script. Call finish after the last add, since a sound added later misses
 * the script. The output is held by reference and must outlive the bank.
 */
#include "tools/content/ContentBank.h"

#include "tools/content/ContentOutput.h"

#include <cstdio>
#include <utility>

namespace content
{

ContentBank::ContentBank(ContentOutput& out, std::string name, std::string mixGroup,
                         double volume)
    : m_out(out), m_name(std::move(name)), m_mixGroup(std::move(mixGroup)), m_volume(volume)
{
}

void ContentBank::add(const std::string& sound, const std::string& wav, bool looping)
{
    const std::string sample = "Resources/Sounds/" + m_name + "/" + sound + ".wav";
    m_out.write(sample, wav);
    tools::AudioLayerText layer;
    layer.sample = sample;
    layer.mixGroup = m_mixGroup;
    // Exactly 1.0 leaves the layer's volume at its default; 4.0 writes "const 4.000".
    if (m_volume != 1.0)
    {
        char volume[32];
        std::snprintf(volume, sizeof volume, "const %.3f", m_volume);
        layer.volume = volume;
    }
    if (looping)
        layer.loop = "forever";
    tools::AudioSoundText text;
    text.name = sound;
    text.spatial = "2d";
    text.layers.push_back(layer);
    m_sounds.push_back(text);
}

void ContentBank::finish()
{
    m_out.write("Scripts/AudioScripts/" + m_name + ".audio",
                tools::writeAudioScript(m_sounds, "// " + m_name + " sounds\n"));
}

} // namespace content
