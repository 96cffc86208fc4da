#include "tests/sys/audio/AudioTestDevice.h"
#include "tools/WavWriter.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace
{

using sys::AudioBuffer;

constexpr uint32_t kOutputRate = 44100;

// The mixer at the game's output rate, on a capture output.
class ResamplerTest : public AudioTest
{
protected:
    ResamplerTest() : AudioTest(kOutputRate) {}

    // A buffer of `frames` frames of the layout from `sample(frame, channel)` (-1 to 1).
    template <typename Sample>
    AudioBuffer* makeSignal(uint16_t channels, uint16_t bits, uint32_t rate, uint32_t frames,
                            Sample sample)
    {
        std::vector<int16_t> wide;
        std::vector<uint8_t> narrow;
        for (uint32_t frame = 0; frame < frames; ++frame)
            for (uint16_t channel = 0; channel < channels; ++channel)
            {
                const double value = sample(frame, channel);
                if (bits == 16)
                    wide.push_back(static_cast<int16_t>(std::lrint(value * 32767.0)));
                else
                    narrow.push_back(static_cast<uint8_t>(128 + std::lrint(value * 127.0)));
            }
        return makeBuffer(channels, bits, rate,
                          bits == 16 ? tools::pcm16(wide) : tools::pcm8(narrow));
    }
};

// The same noise for every run: a value from -1 to 1 for each frame and channel.
double noiseAt(uint32_t frame, uint16_t channel)
{
    uint32_t x = frame * 2654435761u + channel * 40503u + 12345u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return static_cast<double>(x % 20001) / 10000.0 - 1.0;
}

// One channel of an interleaved mix, as numbers.
std::vector<double> channelOf(const std::vector<int16_t>& mix, int channel)
{
    std::vector<double> out;
    for (size_t at = static_cast<size_t>(channel); at < mix.size(); at += 2)
        out.push_back(mix[at]);
    return out;
}

// The amplitude of `hertz` in `signal`, which holds a whole number of its periods.
double amplitudeAt(const std::vector<double>& signal, double hertz)
{
    double re = 0.0, im = 0.0;
    for (size_t n = 0; n < signal.size(); ++n)
    {
        const double angle = 2.0 * std::numbers::pi * hertz * static_cast<double>(n) / kOutputRate;
        re += signal[n] * std::cos(angle);
        im += signal[n] * std::sin(angle);
    }
    return 2.0 * std::hypot(re, im) / static_cast<double>(signal.size());
}

// Everything in `signal` but the tone `hertz`: its level in dB under the tone's.
double restUnderToneDb(const std::vector<double>& signal, double hertz)
{
    double re = 0.0, im = 0.0;
    const double n = static_cast<double>(signal.size());
    for (size_t k = 0; k < signal.size(); ++k)
    {
        const double angle = 2.0 * std::numbers::pi * hertz * static_cast<double>(k) / kOutputRate;
        re += signal[k] * std::cos(angle);
        im += signal[k] * std::sin(angle);
    }
    double rest = 0.0;
    for (size_t k = 0; k < signal.size(); ++k)
    {
        const double angle = 2.0 * std::numbers::pi * hertz * static_cast<double>(k) / kOutputRate;
        const double tone = 2.0 / n * (re * std::cos(angle) + im * std::sin(angle));
        rest += (signal[k] - tone) * (signal[k] - tone);
    }
    const double tonePower = 2.0 * (re * re + im * im) / (n * n);
    return 10.0 * std::log10(tonePower / std::max(rest / n, 1e-12));
}

// Where a frequency above the output's half rate is heard.
double folded(double hertz)
{
    return std::abs(hertz - kOutputRate * std::round(hertz / kOutputRate));
}

// A tone played at another rate reaches the output at its level, and its mirror images about
// the buffer's rate (rate - f and rate + f, heard folded into the output's band) lie at least
// 40 dB under it, as does everything else the mix holds. The buffer loops one second of the
// tone from 100 frames before its end, so its end is passed inside the measured stretch. The
// stretch is 4,410 frames: a whole number of periods of every tone of whole tens of hertz.
TEST_F(ResamplerTest, ImagesOfAToneLieFarUnderIt)
{
    struct Case
    {
        const char* name;
        uint32_t rate;
        uint16_t channels, bits;
        double hertz[2];
        int32_t volume;
    };
    const Case cases[] = {
        {"speech rate, 7 kHz", 22050, 1, 16, {7000, 0}, 0},
        {"speech rate, 8 kHz", 22050, 1, 16, {8000, 0}, 0},
        {"speech rate, 1 kHz at -6 dB", 22050, 1, 16, {1000, 0}, -600},
        {"stereo, a tone each side", 22050, 2, 16, {8000, 2000}, 0},
        {"8-bit at 11,025 Hz", 11025, 1, 8, {3000, 0}, 0},
        {"8-bit stereo", 22050, 2, 8, {5000, 7000}, -300},
        {"32 kHz: fractions between the kernel's phases", 32000, 1, 16, {10000, 0}, 0},
        {"16 kHz", 16000, 2, 16, {4000, 1000}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double amplitude = c.bits == 16 ? 0.5 : 0.95;
        AudioBuffer* buffer =
            makeSignal(c.channels, c.bits, c.rate, c.rate,
                       [&](uint32_t frame, uint16_t channel) {
                           return amplitude * std::sin(2.0 * std::numbers::pi * c.hertz[channel] *
                                                       frame / c.rate);
                       });
        ASSERT_NE(buffer, nullptr);
        buffer->setVolume(c.volume);
        const uint32_t blockAlign = c.channels * c.bits / 8u;
        buffer->setCurrentPosition((c.rate - 100) * blockAlign);
        buffer->play(0, 0, sys::kAudioPlayLooping);
        mix(64); // the silence before the start leaves the kernel's reach
        const std::vector<int16_t> heard = mix(4410);
        buffer->stop();
        const double expected =
            amplitude * (c.bits == 16 ? 32767.0 : 127.0 * 256.0) * AudioBuffer::gainOf(c.volume);
        for (int channel = 0; channel < c.channels; ++channel)
        {
            SCOPED_TRACE(channel);
            const std::vector<double> signal = channelOf(heard, channel);
            const double hertz = c.hertz[channel];
            const double tone = amplitudeAt(signal, hertz);
            EXPECT_NEAR(20.0 * std::log10(tone / expected), 0.0, 0.1);
            const double below = folded(c.rate - hertz);
            const double above = folded(c.rate + hertz);
            const double imageDb =
                20.0 * std::log10(tone / std::max({amplitudeAt(signal, below),
                                                   amplitudeAt(signal, above), 1e-9}));
            const double restDb = restUnderToneDb(signal, hertz);
            EXPECT_GE(imageDb, 40.0) << "images at " << below << " and " << above << " Hz";
            EXPECT_GE(restDb, 40.0);
            std::printf("%s, %g Hz: images %.1f dB under the tone, all else %.1f dB under\n",
                        c.name, hertz, imageDb, restDb);
        }
    }
}

// The kernel reads frames on both sides of the cursor: the mix is the same however the
// output asks for it (one frame at a time, blocks of any size, across the loop's end), and
// a restart from stopped plays as the first start did. The cursor stays exact.
TEST_F(ResamplerTest, TheMixIsTheSameWhateverBlocksTheOutputAsksFor)
{
    struct Case
    {
        uint32_t rate;
        uint16_t channels, bits;
    };
    const Case cases[] = {{22050, 1, 16}, {22050, 2, 8}, {32000, 2, 16}, {11025, 1, 8}};
    const uint32_t pieces[] = {1, 2, 3, 255, 256, 257, 7, 1000, 64};
    constexpr uint32_t frames = 300;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rate);
        AudioBuffer* buffer = makeSignal(c.channels, c.bits, c.rate, frames, noiseAt);
        ASSERT_NE(buffer, nullptr);
        buffer->play(0, 0, sys::kAudioPlayLooping);
        uint32_t total = 0;
        for (uint32_t piece : pieces)
            total += piece;
        const std::vector<int16_t> whole = mix(total);
        const uint32_t cursorAfter = cursor(buffer);
        const uint64_t passed = uint64_t{total} * c.rate / kOutputRate;
        EXPECT_EQ(cursorAfter, passed % frames * c.channels * c.bits / 8);
        buffer->stop();
        buffer->setCurrentPosition(0);
        buffer->play(0, 0, sys::kAudioPlayLooping);
        std::vector<int16_t> piecewise;
        for (uint32_t piece : pieces)
        {
            const std::vector<int16_t> part = mix(piece);
            piecewise.insert(piecewise.end(), part.begin(), part.end());
        }
        EXPECT_EQ(piecewise, whole);
        EXPECT_EQ(cursor(buffer), cursorAfter);
        buffer->stop();
    }
}

// A stream refills the part of its buffer the cursor has just left, while the kernel still
// reads back into it: what it reads there is what was played, not the new data.
TEST_F(ResamplerTest, FramesRefilledBehindTheCursorAreNotReadBack)
{
    constexpr uint32_t frames = 1000;
    std::vector<int16_t> tails[2];
    for (int refill = 0; refill < 2; ++refill)
    {
        AudioBuffer* buffer = makeSignal(1, 16, 22050, frames, noiseAt);
        ASSERT_NE(buffer, nullptr);
        buffer->play(0, 0, sys::kAudioPlayLooping);
        mix(301); // the cursor at 150.5 frames
        ASSERT_EQ(cursor(buffer), 300u);
        if (refill)
            write(buffer, 200, tools::pcm16(std::vector<int16_t>(50, 30000))); // 100 to 149
        tails[refill] = mix(200);
        buffer->stop();
    }
    EXPECT_EQ(tails[1], tails[0]);
}

// A position set while playing is heard from there on: the next output frame falls on that
// frame and plays it unchanged, and the cursor moves on from it.
TEST_F(ResamplerTest, APositionSetWhilePlayingIsHeardFromThere)
{
    constexpr uint32_t frames = 1000;
    AudioBuffer* buffer = makeSignal(1, 16, 22050, frames, noiseAt);
    ASSERT_NE(buffer, nullptr);
    buffer->play(0, 0, 0);
    mix(101);
    ASSERT_EQ(buffer->setCurrentPosition(2 * 600), sys::kAudioOk);
    const std::vector<int16_t> heard = mix(5);
    for (uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(heard[4 * k], static_cast<int16_t>(std::lrint(noiseAt(600 + k, 0) * 32767.0)));
    EXPECT_EQ(cursor(buffer), 2u * 602);
}

} // namespace
