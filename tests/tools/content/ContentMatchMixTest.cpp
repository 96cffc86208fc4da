#include "tests/support/GameProgram.h"
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/MixCapture.h"
#include "tests/tools/content/MixLevels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// A quick match of one human (a mouse stroke every two seconds throws or skips) against the
// computer, captured on the virtual clock.
constexpr const char* kMatch = "301,1,1,0,6";
constexpr int kFramesPerStroke = 120;
constexpr int kFrameLimit = 20000;

std::string strokes()
{
    std::string script;
    for (int frame = 60; frame < kFrameLimit; frame += kFramesPerStroke)
    {
        script += std::to_string(frame) + " mousedown left\n";
        for (int push = 1; push <= 3; ++push)
            script += std::to_string(frame + push) + " mousemove 0 100\n";
        script += std::to_string(frame + 8) + " mouseup left\n";
    }
    return script;
}

// Every sample of the WAV files in `folder` set to silence; the files keep their lengths, so
// that the game times them as before.
void silenceWaves(const std::string& folder)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    {
        std::fstream file(entry.path(), std::ios::in | std::ios::out | std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), {});
        for (size_t at = 12; at + 8 <= bytes.size();)
        {
            uint32_t size = 0;
            std::memcpy(&size, bytes.data() + at + 4, 4);
            if (bytes.compare(at, 4, "data") == 0)
            {
                std::fill(bytes.begin() + static_cast<long>(at + 8),
                          bytes.begin() +
                              static_cast<long>(std::min<size_t>(bytes.size(), at + 8 + size)),
                          '\0');
                break;
            }
            at += 8 + size + (size & 1);
        }
        file.seekp(0);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

struct Capture
{
    TempDirectory data, lock, documents;
    std::string output;
    Pcm mix;
};

// Plays the match on a copy of the content; `withoutSpeech` silences the announcer's and the
// commentator's recordings first.
void play(Capture& run, bool withoutSpeech)
{
    fs::copy(GeneratedContent::instance().path(), run.data.path(), fs::copy_options::recursive);
    if (withoutSpeech)
        for (const char* voice : {"Announcer", "Commentary"})
            silenceWaves(run.data.path() + "/Resources/Sounds/" + voice);
    const std::string script = run.data.write("strokes.txt", strokes());
    const std::string wav = run.documents.path() + "/mix.wav";
    GameProgram program(run.data.path(), run.lock.path(),
                        {"ZEZOV_VIRTUAL_CLOCK=1", std::string("ZEZOV_QUICK_MATCH=") + kMatch,
                         "ZEZOV_WINDOW_SCRIPT_FILE=" + script, "ZEZOV_AUDIO=capture",
                         "ZEZOV_AUDIO_CAPTURE_FILE=" + wav,
                         "ZEZOV_DOCUMENTS_DIR=" + run.documents.path()});
    ASSERT_TRUE(program.started());
    ASSERT_EQ(program.wait(), 0) << program.output();
    run.output = program.output();
    run.mix = readPcm16(wav);
    ASSERT_GT(run.mix.rate, 0u);
}

double db(float amplitude)
{
    return 20.0 * std::log10(std::max(amplitude, 1e-3f) / 32768.0);
}

// A quick match captured twice, as it is and with the voices silenced: the difference of the
// two is the speech, the second capture everything else that played. The game runs the same
// on the virtual clock whatever its recordings hold, so both captures are in step. Two whole
// matches of the software renderer: "LongRun", run in the optimised build. The measured
// levels are printed.
TEST(ContentMatchMix, LongRunTheVoicesStandAboveTheCrowdWhichRisesAndFallsWithoutDipsOrClicks)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    Capture heard, quiet;
    play(heard, false);
    play(quiet, true);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(linesWith(heard.output, "Dart: "), linesWith(quiet.output, "Dart: "));
    const uint32_t rate = quiet.mix.rate;
    const std::vector<float>& rest = quiet.mix.samples;
    ASSERT_EQ(heard.mix.samples.size(), rest.size());
    ASSERT_GT(rest.size(), 60u * rate);
    std::vector<float> speech(rest.size());
    for (size_t i = 0; i < rest.size(); ++i)
        speech[i] = heard.mix.samples[i] - rest[i];

    // Nothing clips: both mixes peak at -1 dBFS at most.
    const float ceiling = 32768.0f * 0.8913f;
    std::printf("peak of the mix: %.1f dBFS, without the voices %.1f dBFS\n",
                db(peakOf(heard.mix.samples)), db(peakOf(rest)));
    EXPECT_LE(peakOf(heard.mix.samples), ceiling);
    EXPECT_LE(peakOf(rest), ceiling);

    // Every call and every line of commentary stands at least 6 dB above everything else
    // that plays meanwhile.
    const std::vector<Stretch> voices = heardStretches(speech, rate, -65.0);
    EXPECT_GE(voices.size(), 10u) << "the calls of a whole match";
    double lowest = 1e9;
    for (const Stretch& voice : voices)
    {
        const double over = levelDb(speech, voice) - levelDb(rest, voice);
        lowest = std::min(lowest, over);
        std::printf("%6.2f-%6.2f s: voice %5.1f dBFS, the rest %5.1f dBFS, %+5.1f dB\n",
                    static_cast<double>(voice.from) / rate, static_cast<double>(voice.to) / rate,
                    levelDb(speech, voice), levelDb(rest, voice), over);
        EXPECT_GE(over, 6.0) << "voice at " << static_cast<double>(voice.from) / rate << " s";
    }
    std::printf("the voices stand at least %.1f dB above the rest\n", lowest);

    // The crowd rises with the play and falls back to its murmur between: past the walk-on
    // and before the result, in every 10 s there is at least a second (four quarters) within
    // 3 dB of the quietest level (the murmur), and the loudest quarter is 6 dB above it.
    const size_t quarter = rate / 4;
    const std::vector<double> levels =
        levelsOver(rest, 10 * static_cast<size_t>(rate), rest.size() - 10 * rate, quarter);
    const double murmur = percentile(levels, 0.1);
    std::printf("the crowd's murmur %.1f dBFS, median %.1f, loudest %.1f\n", murmur,
                percentile(levels, 0.5), percentile(levels, 1.0));
    EXPECT_GE(percentile(levels, 1.0), murmur + 6.0);
    for (size_t first = 0; first + 40 <= levels.size(); first += 20)
    {
        int calm = 0;
        for (size_t i = first; i < first + 40; ++i)
            calm += levels[i] <= murmur + 3.0;
        EXPECT_GE(calm, 4) << "no lull in the 10 s from " << 10.0 + static_cast<double>(first) / 4
                           << " s";
    }

    // The murmur loops every 10 s without a dip: its phase is found by its shape, and at
    // each loop point where it plays alone (its shape across the seam matches the mix) no
    // 10 ms within 20 ms of the seam is more than 6 dB under the 400 ms around it.
    const std::vector<float> bed = resampled(
        readPcm16(GeneratedContent::instance().path() + "/Resources/Sounds/Crowd/crowd_1.wav"),
        rate);
    const size_t period = 10 * static_cast<size_t>(rate);
    ASSERT_GT(bed.size(), period - 4);
    const std::vector<float> probe(bed.begin() + 2 * rate, bed.begin() + 2 * rate + rate / 4);
    const Match phase = bestMatch(rest, probe, 2 * rate, 5 * rate);
    ASSERT_GT(phase.score, 0.1) << "the murmur is not in the mix";
    const size_t side = rate / 5, tenMs = rate / 100;
    std::vector<float> seam(bed.end() - static_cast<long>(side), bed.end());
    seam.insert(seam.end(), bed.begin(), bed.begin() + static_cast<long>(side));
    int alone = 0;
    double deepest = 0.0;
    for (size_t at = phase.offset - 2 * rate + period; at + rate < rest.size(); at += period)
    {
        if (bestMatch(rest, seam, at - side - 4, at - side + 5).score < 0.9)
            continue; // something else plays there
        ++alone;
        const double around = levelDb(rest, at - side, at + side);
        for (size_t from = at - 2 * tenMs; from <= at + tenMs; from += tenMs / 4)
            deepest = std::min(deepest, levelDb(rest, from, from + tenMs) - around);
    }
    std::printf("loop points with the murmur alone: %d, its deepest dip there %.1f dB\n", alone,
                deepest);
    EXPECT_GE(alone, 3);
    EXPECT_GT(deepest, -6.0);

    // No clicks: the largest change from one sample to the next, anywhere in the mix without
    // the voices (darts, the crowd, the music).
    const float jump = largestJump(rest, 0, rest.size());
    std::printf("largest jump between two samples without the voices: %.0f\n", jump);
    EXPECT_LE(jump, 4000.0f);
}

} // namespace
