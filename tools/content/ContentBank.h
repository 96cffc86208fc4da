#pragma once

#include "tools/AudioScriptWriter.h"

#include <string>
#include <vector>

namespace content
{

class ContentOutput;

// A sound bank being filled: each sound plays one WAV of the bank's folder
// "Resources/Sounds/<bank>/"; `finish` writes "Scripts/AudioScripts/<bank>.audio".
class ContentBank
{
public:
    // `volume` is every sound's layer volume: the game plays a sound at the category's
    // volume times this (1.0 gives about -15 dB at a category of 0.5; about 4.0 reaches full
    // level there, and no more can be had).
    ContentBank(ContentOutput& out, std::string name, std::string mixGroup, double volume = 1.0);

    // Adds a sound playing `wav`; `looping` repeats it until stopped.
    void add(const std::string& sound, const std::string& wav, bool looping = false);
    void finish();

private:
    ContentOutput& m_out;
    std::string m_name;
    std::string m_mixGroup;
    double m_volume = 1.0;
    std::vector<tools::AudioSoundText> m_sounds;
};

} // namespace content
