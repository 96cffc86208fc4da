#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tools
{

// An animated value of a particle script: the lines from "{" to "}". Empty fields are left
// out (the reader's defaults then apply).
struct ParticleValueText
{
    std::string value;      // after "value": a waveform or graph name and numbers
    std::string lifeLinked; // "true" or another word
    std::string initOnce;
    std::string startTime; // "random", "world" or another word
};

// The lines of an animated value: `keyword` alone, then the value block.
std::vector<std::string> particleValueLines(const std::string& keyword,
                                            const ParticleValueText& value);

// A light's colour sub-block: `keyword`, "{", each channel ("red", "green", "blue") with its
// value, "}".
struct ParticleColourText
{
    std::vector<std::pair<std::string, ParticleValueText>> channels;
};
std::vector<std::string> particleColourLines(const std::string& keyword,
                                             const ParticleColourText& colour);

// One top-level block: "<keyword> <name>", "{" (left out for "emitparticle", whose body
// follows its header), the body lines, "}".
struct ParticleBlockText
{
    std::string keyword; // "emitter", "particle", "sprite", ..., "light"
    std::string name;
    std::vector<std::string> lines;
};

// The script: `preamble` as given (graphs, comments), then each block in order.
std::string writeParticleScript(const std::vector<ParticleBlockText>& blocks,
                                const std::string& preamble = std::string());

// A script that uses every block kind and every keyword, with a graph "ramp" that its
// values name. `audioScript` and `sound` are what the "collidesound" block names: the
// script reads in full only while that audio script is loaded.
std::string writeFullParticleScript(const std::string& audioScript, const std::string& sound);

} // namespace tools
