/*
 * Writes sound descriptions as indented, braced text, appending to one string from the outer block
 * inwards. Values go out as given, without any check.
 */
#include "tools/AudioScriptWriter.h"

namespace tools
{

namespace
{

// Four spaces per level, so depth 2 indents by 8. The depth must not be negative, as it is
// converted to an unsigned size.
void appendLine(std::string& text, const std::string& line, int depth)
{
    text.append(static_cast<size_t>(depth) * 4, ' ');
    text += line;
    text += '\n';
}

// An empty value leaves out the whole line, so the word never stands alone.
void appendWord(std::string& text, const char* word, const std::string& value, int depth)
{
    if (!value.empty())
        appendLine(text, std::string(word) + " " + value, depth);
}

void appendLayer(std::string& text, const AudioLayerText& layer)
{
    // The braces are written either way; the flag adds only the word before them.
    if (layer.useLayerWord)
        appendLine(text, "layer", 1);
    appendLine(text, "{", 1);
    appendWord(text, "sample", layer.sample, 2);
    appendWord(text, "priority", layer.priority, 2);
    appendWord(text, "loop", layer.loop, 2);
    appendWord(text, "range", layer.range, 2);
    appendWord(text, "volume", layer.volume, 2);
    appendWord(text, "pan", layer.pan, 2);
    appendWord(text, "pitch", layer.pitch, 2);
    appendWord(text, "mixgroup", layer.mixGroup, 2);
    if (layer.randomStartPos)
        appendLine(text, "randomstartpos", 2);
    for (const std::string& line : layer.extraLines)
        appendLine(text, line, 2);
    appendLine(text, "}", 1);
}

} // namespace

std::string writeAudioScript(const std::vector<AudioSoundText>& sounds, const std::string& preamble)
{
    // No newline is added after the preamble: unless it ends with one, the first sound's name
    // continues its last line.
    std::string text = preamble;
    for (const AudioSoundText& sound : sounds)
    {
        appendLine(text, sound.name, 0);
        appendLine(text, "{", 0);
        appendWord(text, "spatial", sound.spatial, 1);
        for (const AudioLayerText& layer : sound.layers)
            appendLayer(text, layer);
        for (const std::string& line : sound.extraLines)
            appendLine(text, line, 1);
        appendLine(text, "}", 0);
    }
    return text;
}

} // namespace tools
