#pragma once

#include <string>
#include <vector>

namespace tools
{

// One layer block of a ".audio" bank. Each field that is not empty becomes its line, in
// this order; `extraLines` follow as given (a second sample, words that break the rules).
struct AudioLayerText
{
    std::string sample;   // "sample <file>"
    std::string priority; // "priority <n>"
    std::string loop;     // "loop <n>" or "loop forever"
    std::string range;    // "range <min> [<max>]"
    std::string volume;   // "volume <waveform> [base [amplitude [phase [frequency]]]]"
    std::string pan;      // "pan ..." as volume
    std::string pitch;    // "pitch ..." as volume
    std::string mixGroup; // "mixgroup <category>"
    bool randomStartPos = false;
    std::vector<std::string> extraLines;
    bool useLayerWord = false; // write "layer" on the line before the block's "{"
};

// One sound: its name line, "{", a "spatial" line when `spatial` is set ("2d" or "3d"),
// its layer blocks, `extraLines` as given, and "}".
struct AudioSoundText
{
    std::string name;
    std::string spatial;
    std::vector<AudioLayerText> layers;
    std::vector<std::string> extraLines;
};

// The text of a ".audio" bank: `preamble` as given (comments, aliases), then each sound.
std::string writeAudioScript(const std::vector<AudioSoundText>& sounds,
                             const std::string& preamble = std::string());

} // namespace tools
