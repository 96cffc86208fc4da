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
    ContentBank(ContentOutput& out, std::string name, std::string mixGroup);

    // Adds a sound playing `wav`; `looping` repeats it until stopped.
    void add(const std::string& sound, const std::string& wav, bool looping = false);
    void finish();

private:
    ContentOutput& m_out;
    std::string m_name;
    std::string m_mixGroup;
    std::vector<tools::AudioSoundText> m_sounds;
};

} // namespace content
