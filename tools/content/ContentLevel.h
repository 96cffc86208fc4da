#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace content
{

// Levels of the generated sounds. Sounds are made as floating-point samples where 1.0 is
// digital full scale; every file is written with its peak at most at kCeiling (-1 dBFS), so
// no generated sample clips, and each kind of sound is brought to the level that keeps the
// mix in its order: the speech on top, the crowd's reactions below it and its bed below
// those (the game plays them all at the same category volumes).
class ContentLevel
{
public:
    // -1 dBFS.
    static constexpr double kCeiling = 0.8912509381337456;

    static double fromDb(double db);
    static double toDb(double amplitude);

    static double peak(const std::vector<double>& samples);
    static double rms(const std::vector<double>& samples);
    // The RMS of the loudest stretch of `windowFrames` (windows half overlapping); the whole
    // sound's RMS when it is shorter.
    static double loudestRms(const std::vector<double>& samples, std::size_t windowFrames);

    // The sound times the gain that brings its peak, its RMS or its loudest stretch to `db`
    // (dBFS); silence stays silence.
    static void setPeak(std::vector<double>& samples, double db);
    static void setRms(std::vector<double>& samples, double db);
    static void setLoudestRms(std::vector<double>& samples, std::size_t windowFrames, double db);
    // The sound brought to an RMS of `db` with its peaks rounded off softly under kCeiling,
    // for music whose peaks stand well above its body.
    static void setRmsUnderCeiling(std::vector<double>& samples, double db);

    // 16-bit samples of the sound; a sound whose peak is above kCeiling is first scaled down
    // to it as a whole, never clipped.
    static std::vector<int16_t> toPcm(std::vector<double> samples);
    static std::vector<double> fromPcm(const std::vector<int16_t>& samples);
};

} // namespace content
