#include "tools/content/ContentSynth.h"

#include "tools/WavWriter.h"
#include "tools/content/ContentLevel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content
{

namespace
{

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The highest partial the synthesizers make, a little under half the rate.
constexpr double kHighest = 0.45 * ContentSynth::kRate;

std::size_t frames(double seconds)
{
    return static_cast<std::size_t>(seconds * ContentSynth::kRate);
}

double timeOf(std::size_t frame)
{
    return static_cast<double>(frame) / ContentSynth::kRate;
}

// 0 at the edge, 1 `seconds` inside it, along half a cosine.
double ramp(double fromEdge, double seconds)
{
    if (fromEdge >= seconds)
        return 1.0;
    if (fromEdge <= 0.0)
        return 0.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * fromEdge / seconds);
}

// The last `seconds` of the sound fall to silence, so that its end does not click.
void fadeOut(ContentSynth::Signal& signal, double seconds)
{
    const std::size_t n = std::min(signal.size(), frames(seconds));
    for (std::size_t i = 0; i < n; ++i)
        signal[signal.size() - 1 - i] *= ramp(timeOf(i), seconds);
}

// A band-pass filter with its peak at unit gain; its centre may move from sample to sample.
class Resonator
{
public:
    Resonator(double frequency, double q) : m_q(q) { tune(frequency); }

    void tune(double frequency)
    {
        const double w = kTwoPi * frequency / ContentSynth::kRate;
        const double alpha = std::sin(w) / (2.0 * m_q);
        const double a0 = 1.0 + alpha;
        m_b0 = alpha / a0;
        m_a1 = -2.0 * std::cos(w) / a0;
        m_a2 = (1.0 - alpha) / a0;
    }

    double step(double x)
    {
        const double y = m_b0 * (x - m_x2) - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    double m_q;
    double m_b0 = 0.0, m_a1 = 0.0, m_a2 = 0.0;
    double m_x1 = 0.0, m_x2 = 0.0, m_y1 = 0.0, m_y2 = 0.0;
};

} // namespace

double ContentSynth::noise()
{
    // A 32-bit xorshift: the same numbers on every machine and library.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<double>(m_state) / 2147483648.0 - 1.0;
}

ContentSynth::Signal ContentSynth::click(double frequency, double seconds)
{
    Signal out(frames(seconds));
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const double t = timeOf(i);
        const double envelope = std::exp(-t * 60.0) * ramp(t, 0.0005);
        out[i] = envelope * (0.6 * std::sin(kTwoPi * frequency * t) + 0.15 * noise());
    }
    fadeOut(out, 0.005);
    return out;
}

ContentSynth::Signal ContentSynth::thud(double frequency, double seconds)
{
    Signal out(frames(seconds));
    double phase = 0.0, low = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const double t = timeOf(i);
        phase += kTwoPi * frequency * (1.0 + 1.5 * std::exp(-t * 40.0)) / kRate;
        low += 0.2 * (noise() - low);
        out[i] = std::exp(-t * 18.0) * ramp(t, 0.001) * (0.8 * std::sin(phase) + 0.5 * low);
    }
    fadeOut(out, 0.01);
    return out;
}

ContentSynth::Signal ContentSynth::ping(double frequency, double seconds)
{
    Signal out(frames(seconds));
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const double t = timeOf(i);
        // Overtones above the highest frequency the rate holds would fold back as noise.
        double tone = std::sin(kTwoPi * frequency * t);
        if (frequency * 2.76 < kHighest)
            tone += 0.5 * std::sin(kTwoPi * frequency * 2.76 * t) * std::exp(-t * 8.0);
        if (frequency * 5.4 < kHighest)
            tone += 0.25 * std::sin(kTwoPi * frequency * 5.4 * t) * std::exp(-t * 15.0);
        out[i] = 0.45 * std::exp(-t * 6.0) * tone * ramp(t, 0.001);
    }
    fadeOut(out, 0.01);
    return out;
}

ContentSynth::Signal ContentSynth::arpeggio(const std::vector<double>& frequencies,
                                            double noteSeconds)
{
    Signal out;
    for (double frequency : frequencies)
    {
        const Signal note = ping(frequency, noteSeconds);
        out.insert(out.end(), note.begin(), note.end());
    }
    return out;
}

ContentSynth::Signal ContentSynth::crowd(double seconds, double cheer)
{
    // The sound runs on for `overlap` past its length; that tail is blended into its start
    // at equal power, so the last sample leads into the first as the sound went on.
    const std::size_t length = frames(seconds);
    const std::size_t overlap = std::min(length / 2, frames(0.5));
    Signal raw(length + overlap);
    double murmur = 0.0, band = 0.0;
    // The filters settle before the sound starts.
    for (std::size_t i = 0; i < frames(0.5); ++i)
    {
        murmur += 0.05 * (noise() - murmur);
        band += 0.35 * (noise() - band);
    }
    // The murmur drifts without a beat: its level and the share of chatter in it follow sums
    // of slow waves of unrelated periods (each a whole number of times in the loop, so the
    // drift loops with it) at random phases, within about 1.5 dB either way.
    struct Wave
    {
        double cycles, phase, weight;
    };
    const auto drift = [&](const std::vector<double>& cycles)
    {
        std::vector<Wave> waves;
        for (double c : cycles)
            waves.push_back({c, 0.5 * kTwoPi * (noise() + 1.0), 0.5 + 0.25 * (noise() + 1.0)});
        return waves;
    };
    const double loops = std::max(1.0, std::round(seconds / 10.0));
    const std::vector<Wave> level = drift({2.0 * loops, 3.0 * loops + 1.0, 5.0 * loops - 1.0,
                                           7.0 * loops + 2.0, 11.0 * loops - 3.0});
    const std::vector<Wave> chatter = drift({1.0 * loops + 1.0, 4.0 * loops - 1.0, 6.0 * loops + 1.0});
    const auto valueOf = [&](const std::vector<Wave>& waves, double t)
    {
        double sum = 0.0, total = 0.0;
        for (const Wave& w : waves)
        {
            sum += w.weight * std::sin(kTwoPi * w.cycles * t / seconds + w.phase);
            total += w.weight;
        }
        return sum / total; // in [-1, 1]
    };
    for (std::size_t i = 0; i < raw.size(); ++i)
    {
        const double t = timeOf(i);
        murmur += 0.05 * (noise() - murmur); // low voices
        band += 0.35 * (noise() - band);     // brighter chatter
        const double swell = 1.0 + 0.2 * valueOf(level, t);
        const double bright = 0.5 + 0.2 * valueOf(chatter, t);
        const double roar = cheer * (0.5 - 0.5 * std::cos(kTwoPi * t / seconds));
        raw[i] = swell * (2.2 * murmur + bright * band) + roar * 0.9 * band;
    }
    Signal out(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(length));
    for (std::size_t i = 0; i < overlap; ++i)
    {
        const double a =
            0.5 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(overlap);
        out[i] = raw[i] * std::sin(a) + raw[length + i] * std::cos(a);
    }
    return out;
}

ContentSynth::Signal ContentSynth::cheer(double seconds, double brightness)
{
    constexpr double kRise = 0.2;
    // Falls by about 50 dB over the rest of the sound.
    const double decay = std::max(0.1, (seconds - kRise) / 6.0);
    Signal out(frames(seconds));
    Resonator low(650.0, 0.8), high(1700.0 + 900.0 * brightness, 1.3), claps(1500.0, 0.9);
    double clap = 0.0;
    const double clapFall = std::exp(-1.0 / (0.004 * kRate));
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const double t = timeOf(i);
        const double envelope = t < kRise ? ramp(t, kRise) : std::exp(-(t - kRise) / decay);
        const double voices = (0.8 + 0.2 * std::sin(kTwoPi * 3.1 * t)) *
                              (low.step(noise()) + (0.4 + 0.6 * brightness) * high.step(noise()));
        // Hands: about forty claps a second at the height, fewer as the cheer dies.
        if (0.5 * (noise() + 1.0) < 40.0 * envelope / kRate)
            clap = std::max(clap, 0.5 + 0.25 * (noise() + 1.0));
        clap *= clapFall;
        out[i] = envelope * (voices + 1.5 * clap * claps.step(noise()));
    }
    fadeOut(out, 0.05);
    return out;
}

ContentSynth::Signal ContentSynth::groan(double seconds, double pitch)
{
    Signal out(frames(seconds));
    Resonator first(pitch, 5.0), second(pitch * 1.8, 6.0);
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const double t = timeOf(i);
        const double along = t / seconds;
        first.tune(pitch * (1.1 - 0.35 * along));
        second.tune(pitch * 1.8 * (1.1 - 0.3 * along));
        const double envelope = std::pow(std::sin(std::numbers::pi * along), 1.5);
        out[i] = envelope * (first.step(noise()) + 0.6 * second.step(noise()));
    }
    fadeOut(out, 0.02);
    return out;
}

ContentSynth::Signal ContentSynth::gasp(double seconds, double pitch)
{
    constexpr double kRise = 0.12;
    const double decay = std::max(0.05, (seconds - kRise) / 5.0);
    Signal out(frames(seconds));
    Resonator first(pitch, 6.0), second(pitch * 2.2, 6.0);
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const double t = timeOf(i);
        const double envelope = t < kRise ? ramp(t, kRise) : std::exp(-(t - kRise) / decay);
        const double glide = 1.0 + 0.25 * std::sin(std::numbers::pi * std::min(1.0, t / seconds));
        first.tune(pitch * glide);
        second.tune(pitch * 2.2 * glide);
        out[i] = envelope * (first.step(noise()) + 0.5 * second.step(noise()));
    }
    fadeOut(out, 0.02);
    return out;
}

ContentSynth::Signal ContentSynth::musicLoop(int style, int bars, double beatsPerMinute)
{
    // Chord roots (semitones above A2) of four-bar progressions, one per style.
    static const int kProgressions[5][4] = {
        {0, 5, 7, 5}, {0, 8, 3, 10}, {0, 3, 5, 7}, {0, 7, 9, 5}, {0, 10, 8, 7}};
    // Each chord hands over to the next across this much either side of the bar line, and
    // each bass note rings on this long into the next beat.
    constexpr double kHandOver = 0.02;
    constexpr double kBassRelease = 0.03;
    const int* progression = kProgressions[((style % 5) + 5) % 5];
    const bool minor = style % 2 == 1;
    const double beat = 60.0 / beatsPerMinute;
    const double bar = 4.0 * beat;
    const int beats = 4 * bars;
    const std::size_t total = frames(bar * bars);
    Signal out(total, 0.0);
    // Adds a note over [from, to) seconds of its own time; what runs past either end of the
    // loop wraps round to the other, so the loop's end leads into its start.
    const auto addNote = [&](double from, double to, const auto& note)
    {
        const auto first = static_cast<std::ptrdiff_t>(std::floor(from * kRate));
        const auto last = static_cast<std::ptrdiff_t>(std::ceil(to * kRate));
        const auto length = static_cast<std::ptrdiff_t>(total);
        for (std::ptrdiff_t f = first; f < last; ++f)
            out[static_cast<std::size_t>(((f % length) + length) % length)] +=
                note(static_cast<double>(f) / kRate);
    };
    for (int b = 0; b < bars; ++b)
    {
        const double base = 110.0 * std::pow(2.0, progression[b % 4] / 12.0);
        const double tones[] = {base * 2.0, base * 2.0 * std::pow(2.0, (minor ? 3 : 4) / 12.0),
                                base * 2.0 * std::pow(2.0, 7.0 / 12.0)};
        const double start = b * bar, end = start + bar;
        // In and out at equal power, so the level holds while one chord gives way to the next.
        addNote(start - kHandOver, end + kHandOver,
                [&](double t)
                {
                    const double rise = std::sin(0.5 * std::numbers::pi *
                                                 ramp(t - start + kHandOver, 2.0 * kHandOver));
                    const double fall = std::sin(0.5 * std::numbers::pi *
                                                 ramp(end + kHandOver - t, 2.0 * kHandOver));
                    double chord = 0.0;
                    for (double tone : tones)
                        chord += std::sin(kTwoPi * tone * t);
                    return 0.12 * rise * fall * chord;
                });
        for (int k = 0; k < 4; ++k)
        {
            const double onset = start + k * beat;
            addNote(onset, onset + beat + kBassRelease,
                    [&](double t)
                    {
                        const double since = t - onset;
                        const double envelope = std::exp(-since * 3.0) * ramp(since, 0.006) *
                                                ramp(onset + beat + kBassRelease - t, kBassRelease);
                        return 0.35 * std::sin(kTwoPi * base / 2.0 * t) * envelope;
                    });
        }
    }
    Resonator hatBand(5000.0, 2.0);
    for (std::size_t i = 0; i < total; ++i)
    {
        const double t = timeOf(i);
        const int beatIndex = std::min(beats - 1, static_cast<int>(t / beat));
        const double inBeat = t - beatIndex * beat;
        const double kick = 0.5 * std::sin(kTwoPi * 55.0 * inBeat) * std::exp(-inBeat * 25.0);
        const double hiss = hatBand.step(noise());
        const double hat =
            beatIndex % 2 == 1 ? 0.15 * hiss * std::exp(-inBeat * 40.0) * ramp(inBeat, 0.002) : 0.0;
        out[i] += kick + hat;
    }
    return out;
}

std::string ContentSynth::wav(const Signal& samples)
{
    tools::WavFile file;
    file.samplesPerSecond = kRate;
    file.data = tools::pcm16(ContentLevel::toPcm(samples));
    return tools::writeWav(file);
}

} // namespace content
