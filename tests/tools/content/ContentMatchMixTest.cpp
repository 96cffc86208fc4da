#include "game/match/QuickMatch.h"
#include "tests/support/GameProgram.h"
#include "tests/support/MouseStrokes.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDirectory.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/InProcessGame.h"
#include "tests/tools/content/MixCapture.h"
#include "tests/tools/content/MixLevels.h"
#include "tests/tools/content/ScreenTour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// A quick match of three legs to win, one human (a mouse stroke every two seconds, from the
// end of the walk-ons, throws or skips) against the computer, captured on the virtual clock.
constexpr const char* kMatch = "501,3,1,0,6";
constexpr int kFirstStroke = 900;
constexpr int kFramesPerStroke = 120;
constexpr int kFrameLimit = 40000;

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
    std::unique_ptr<GameProgram> program;
    std::string output;
    Pcm mix;
};

// Starts the match on a copy of the content whose recordings in `silenced` (folders under
// "Resources/Sounds/") are silence.
void start(Capture& run, const std::vector<const char*>& silenced)
{
    fs::copy(GeneratedContent::instance().path(), run.data.path(), fs::copy_options::recursive);
    for (const char* folder : silenced)
        silenceWaves(run.data.path() + "/Resources/Sounds/" + folder);
    // The test listens: the mix is the same, sample for sample, at any window size.
    ASSERT_TRUE(GeneratedContent::drawAt(run.data.path(), 160, 120));
    const std::string script =
        run.data.write("strokes.txt", mouseStrokes(kFirstStroke, kFramesPerStroke, kFrameLimit));
    run.program = std::make_unique<GameProgram>(
        run.data.path(), run.lock.path(),
        std::vector<std::string>{"ZEZOV_VIRTUAL_CLOCK=1", std::string("ZEZOV_QUICK_MATCH=") + kMatch,
                                 "ZEZOV_WINDOW_SCRIPT_FILE=" + script, "ZEZOV_AUDIO=capture",
                                 "ZEZOV_AUDIO_CAPTURE_FILE=" + run.documents.path() + "/mix.wav",
                                 "ZEZOV_DOCUMENTS_DIR=" + run.documents.path()});
}

void finish(Capture& run)
{
    ASSERT_TRUE(run.program->started());
    ASSERT_EQ(run.program->wait(), 0) << run.program->output();
    run.output = run.program->output();
    run.mix = readPcm16(run.documents.path() + "/mix.wav");
    ASSERT_GT(run.mix.rate, 0u);
}

double db(float amplitude)
{
    return 20.0 * std::log10(std::max(amplitude, 1e-3f) / 32768.0);
}

std::vector<float> difference(const std::vector<float>& a, const std::vector<float>& b)
{
    std::vector<float> out(std::min(a.size(), b.size()));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = a[i] - b[i];
    return out;
}

double seconds(size_t frame, uint32_t rate)
{
    return static_cast<double>(frame) / rate;
}

// 20 ms windows in which both voices are heard (above `floorDb`) inside `call`.
int sharedWindows(const std::vector<float>& caller, const std::vector<float>& commentary,
                  const Stretch& call, uint32_t rate, double floorDb)
{
    const size_t window = rate / 50;
    int shared = 0;
    for (size_t at = call.from; at + window <= call.to; at += window)
        shared += levelDb(caller, at, at + window) > floorDb &&
                  levelDb(commentary, at, at + window) > floorDb;
    return shared;
}

// A whole 501 match of three legs or more with its walk-ons, captured four times on the
// virtual clock: as it is, without the caller's recordings, without any speech, and without
// the music (each run's silenced recordings keep their lengths, so the game runs the same in
// all four and the captures are in step). Their differences are each voice apart: the
// caller, the commentary, the music, and the crowd with the darts. Four whole matches of the
// software renderer, drawn small: "LongRun", run in the optimised build. The measured
// figures are printed.
TEST(ContentMatchMix, LongRunEachVoiceHoldsItsPlaceThroughAWholeMatchWithItsWalkOns)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    Capture heard, noCaller, noSpeech, noMusic;
    start(heard, {});
    start(noCaller, {"Announcer"});
    start(noSpeech, {"Announcer", "Commentary"});
    start(noMusic, {"music"});
    for (Capture* run : {&heard, &noCaller, &noSpeech, &noMusic})
        finish(*run);
    if (HasFatalFailure())
        return;
    for (const Capture* run : {&noCaller, &noSpeech, &noMusic})
        EXPECT_EQ(linesWith(heard.output, "Dart: "), linesWith(run->output, "Dart: "));
    const uint32_t rate = heard.mix.rate;
    const std::vector<float>& mix = heard.mix.samples;
    for (const Capture* run : {&noCaller, &noSpeech, &noMusic})
        ASSERT_EQ(run->mix.samples.size(), mix.size());
    ASSERT_GT(mix.size(), 120u * rate);
    const std::vector<float>& rest = noSpeech.mix.samples;
    const std::vector<float> caller = difference(mix, noCaller.mix.samples);
    const std::vector<float> commentary = difference(noCaller.mix.samples, rest);
    const std::vector<float> speech = difference(mix, rest);
    const std::vector<float> music = difference(mix, noMusic.mix.samples);
    const std::vector<float> crowd = difference(rest, music); // with the darts
    std::printf("match of %.1f s; levels over it: mix %.1f dBFS, caller %.1f, commentary %.1f, "
                "music %.1f, crowd %.1f\n",
                seconds(mix.size(), rate), levelDb(mix, 0, mix.size()),
                levelDb(caller, 0, mix.size()), levelDb(commentary, 0, mix.size()),
                levelDb(music, 0, mix.size()), levelDb(crowd, 0, mix.size()));

    // The mix is loud without clipping: its peaks come within -3 to -1 dBFS.
    std::printf("peak of the mix: %.1f dBFS, without the voices %.1f dBFS\n", db(peakOf(mix)),
                db(peakOf(rest)));
    EXPECT_LE(peakOf(mix), 32768.0f * 0.8913f);
    EXPECT_GE(peakOf(mix), 32768.0f * 0.7079f);
    EXPECT_LE(peakOf(rest), 32768.0f * 0.8913f);

    // The caller and the commentary never speak at once: no call shares more than 40 ms
    // (two windows) with a line of commentary.
    const std::vector<Stretch> calls = heardStretches(caller, rate, -65.0);
    const std::vector<Stretch> lines = heardStretches(commentary, rate, -65.0);
    EXPECT_GE(calls.size(), 12u) << "the calls of a whole 501";
    EXPECT_GE(lines.size(), 5u) << "the commentary of a whole 501";
    int overlapping = 0, sharedTotal = 0, callWindows = 0;
    for (const Stretch& call : calls)
    {
        const int shared = sharedWindows(caller, commentary, call, rate, -60.0);
        sharedTotal += shared;
        callWindows += static_cast<int>((call.to - call.from) / (rate / 50));
        if (shared > 2)
        {
            ++overlapping;
            ADD_FAILURE() << "the call at " << seconds(call.from, rate) << " s shares "
                          << shared * 20 << " ms with the commentary";
        }
    }
    std::printf("calls %zu, lines of commentary %zu; calls overlapping a line %d, %.1f%% of the "
                "calls' time\n",
                calls.size(), lines.size(), overlapping,
                100.0 * sharedTotal / std::max(1, callWindows));

    // The caller and the commentary speak through the whole match, in every leg. A sound that
    // ended in the frame in which another sound was given its channel was once never reported
    // ended: the caller's queue then waited for ever, and the commentary, giving way to the
    // caller, dropped every line after. This match (451 s) met that once, 304 s in, at the
    // third leg's first visit: the caller fell silent from there (38 calls in the match, 2 of
    // them in the 14 visits of that leg, which went otherwise then, and no game-shot call) and
    // all 16 lines of commentary left were dropped. The legs end with their game-shot calls,
    // "gl_1", "gl_2", ... and "gsm" for the last, found in the caller's part of the mix by the
    // shape of their level. In every leg the caller calls at least once a visit (the visits
    // counted in the log), and the commentary speaks three times or more.
    std::vector<int> visits(1, 0);
    for (const std::string& line : linesWith(heard.output, "Dart: "))
    {
        if (line.find("dart 1:") != std::string::npos)
            ++visits.back();
        if (line.find("remaining 0") != std::string::npos)
            visits.push_back(0);
    }
    visits.pop_back(); // after the last leg's checkout
    ASSERT_GE(visits.size(), 3u) << "the legs of the match";
    const size_t step = rate / 200;
    const std::vector<float> callerLevel = envelopeOf(caller, step);
    const std::string announcer =
        GeneratedContent::instance().path() + "/Resources/Sounds/Announcer/";
    size_t legStart = 0, searchFrom = 0;
    for (size_t leg = 0; leg < visits.size(); ++leg)
    {
        const std::string cue = leg + 1 < visits.size() ? "gl_" + std::to_string(leg + 1) : "gsm";
        const std::vector<float> probe =
            envelopeOf(resampled(readPcm16(announcer + cue + ".wav"), rate), step);
        const Match shot = bestShapeMatch(callerLevel, probe, searchFrom);
        const bool found = shot.score >= 0.85;
        EXPECT_TRUE(found) << "the game-shot call \"" << cue << "\" of leg " << leg + 1
                           << " (best shape " << shot.score << ")";
        const size_t legEnd = found ? (shot.offset + probe.size()) * step : mix.size();
        int legCalls = 0, legLines = 0;
        for (const Stretch& call : calls)
            legCalls += call.from >= legStart && call.from < legEnd;
        for (const Stretch& line : lines)
            legLines += line.from >= legStart && line.from < legEnd;
        std::printf("leg %zu: %.1f to %.1f s, %d visits, %d calls, %d lines of commentary; its "
                    "game shot's shape matched %.3f\n",
                    leg + 1, seconds(legStart, rate), seconds(legEnd, rate), visits[leg], legCalls,
                    legLines, shot.score);
        EXPECT_GE(legCalls, visits[leg]) << "the calls of leg " << leg + 1;
        EXPECT_GE(legLines, 3) << "the commentary of leg " << leg + 1;
        if (!found)
            break;
        legStart = legEnd;
        searchFrom = shot.offset + probe.size();
    }
    // Nearly every line of commentary the match chose is heard: few are dropped for a call
    // that ran past them.
    int played = 0, dropped = 0;
    for (const std::string& line : linesWith(heard.output, "Commentary: "))
        if (line.find(": dropped, ") != std::string::npos)
            ++dropped;
        else if (line.find("PRELOAD") == std::string::npos)
            ++played;
    std::printf("lines of commentary played %d, dropped %d\n", played, dropped);
    EXPECT_LE(dropped * 10, played);

    // Every call and every line stands at least 6 dB above everything else that plays
    // meanwhile.
    double lowest = 1e9;
    for (const Stretch& voice : heardStretches(speech, rate, -65.0))
    {
        const double over = levelDb(speech, voice) - levelDb(rest, voice);
        lowest = std::min(lowest, over);
        EXPECT_GE(over, 6.0) << "voice at " << seconds(voice.from, rate) << " s";
    }
    std::printf("the voices stand at least %.1f dB above the rest\n", lowest);

    // The walk-on music carries the walk-ons: through the music that opens the match (the
    // walk-on tracks, then the hall's music up to the first visits), in the quarters where no
    // one speaks, the music is at least 6 dB over the crowd.
    const size_t quarter = rate / 4;
    // Where that music ends: the first 3 s without it once it has begun.
    size_t walkOnEnd = 0;
    for (size_t at = 0; at + quarter <= music.size(); at += quarter)
        if (levelDb(music, at, at + quarter) > -70.0)
            walkOnEnd = at + quarter;
        else if (walkOnEnd > 0 && at >= walkOnEnd + 3 * rate)
            break;
    ASSERT_GT(walkOnEnd, 8u * rate) << "the walk-on music";
    double musicSum = 0.0, crowdSum = 0.0;
    int quiet = 0;
    for (size_t at = 0; at + quarter <= walkOnEnd; at += quarter)
        if (levelDb(speech, at, at + quarter) < -65.0 && levelDb(music, at, at + quarter) > -70.0)
        {
            musicSum += meanSquare(music, at, at + quarter);
            crowdSum += meanSquare(crowd, at, at + quarter);
            ++quiet;
        }
    ASSERT_GT(quiet, 8);
    const double musicDb = toDbfs(musicSum / quiet), crowdDb = toDbfs(crowdSum / quiet);
    std::printf("the walk-ons' first %.1f s: music %.1f dBFS, crowd %.1f dBFS where no one "
                "speaks (%d quarters)\n",
                seconds(walkOnEnd, rate), musicDb, crowdDb, quiet);
    EXPECT_GE(musicDb, crowdDb + 6.0);

    // The crowd rises with the play and falls back to its murmur between: past the walk-on
    // and before the result, in every 10 s there is at least a second (four quarters) within
    // 3 dB of the quietest level (the murmur), and the loudest quarter is 6 dB above it.
    const std::vector<double> levels =
        levelsOver(crowd, walkOnEnd, crowd.size() - 10 * rate, quarter);
    const double murmur = percentile(levels, 0.1);
    std::printf("the crowd's murmur %.1f dBFS, median %.1f, loudest %.1f\n", murmur,
                percentile(levels, 0.5), percentile(levels, 1.0));
    EXPECT_GE(percentile(levels, 1.0), murmur + 6.0);
    for (size_t first = 0; first + 40 <= levels.size(); first += 20)
    {
        int calm = 0;
        for (size_t i = first; i < first + 40; ++i)
            calm += levels[i] <= murmur + 3.0;
        EXPECT_GE(calm, 4) << "no lull in the 10 s from "
                           << seconds(walkOnEnd, rate) + static_cast<double>(first) / 4 << " s";
    }

    // The murmur has no beat and no short repeat: its level, second by second through the
    // bed, swings by no more than 3 dB, and the bed runs 30 s or more before it repeats.
    const std::vector<float> bed = resampled(
        readPcm16(GeneratedContent::instance().path() + "/Resources/Sounds/Crowd/crowd_1.wav"),
        rate);
    const std::vector<double> bedLevels = levelsOver(bed, 0, bed.size(), rate);
    const double swing = percentile(bedLevels, 1.0) - percentile(bedLevels, 0.0);
    std::printf("the bed: %.1f s, its level second by second swings by %.1f dB\n",
                seconds(bed.size(), rate), swing);
    EXPECT_LE(swing, 3.0);
    const size_t period = bed.size();
    EXPECT_GE(period, 30u * rate);

    // The bed is in the mix at that period: its phase is found by its shape, and at each loop
    // point where it plays alone (its shape across the seam matches the crowd) no 10 ms within
    // 20 ms of the seam is more than 6 dB under the 400 ms around it.
    const std::vector<float> probe(bed.begin() + 2 * rate, bed.begin() + 2 * rate + rate / 4);
    const Match phase = bestMatch(crowd, probe, 2 * rate, 2 * rate + period);
    ASSERT_GT(phase.score, 0.1) << "the murmur is not in the mix";
    const size_t side = rate / 5, tenMs = rate / 100;
    std::vector<float> seam(bed.end() - static_cast<long>(side), bed.end());
    seam.insert(seam.end(), bed.begin(), bed.begin() + static_cast<long>(side));
    int alone = 0;
    double deepest = 0.0;
    for (size_t at = phase.offset - 2 * rate + period; at + rate < crowd.size(); at += period)
    {
        if (bestMatch(crowd, seam, at - side - 4, at - side + 5).score < 0.9)
            continue; // something else plays there
        ++alone;
        const double around = levelDb(crowd, at - side, at + side);
        for (size_t from = at - 2 * tenMs; from <= at + tenMs; from += tenMs / 4)
            deepest = std::min(deepest, levelDb(crowd, from, from + tenMs) - around);
    }
    std::printf("loop points with the murmur alone: %d, its deepest dip there %.1f dB\n", alone,
                deepest);
    EXPECT_GE(alone, 1);
    EXPECT_GT(deepest, -6.0);

    // No hole in the crowd: from the walk-ons to the end, no 5 ms is more than 12 dB under both
    // the 50 ms before it and the 50 ms after it (the bed runs on under everything, also when
    // every channel is busy).
    const size_t fiveMs = rate / 200, fiftyMs = rate / 20;
    double deepestHole = 0.0;
    size_t holeAt = 0;
    for (size_t at = fiftyMs; at + fiveMs + fiftyMs <= crowd.size(); at += fiveMs)
    {
        const double block = levelDb(crowd, at, at + fiveMs);
        const double sides = std::min(levelDb(crowd, at - fiftyMs, at),
                                      levelDb(crowd, at + fiveMs, at + fiveMs + fiftyMs));
        if (block - sides < deepestHole)
        {
            deepestHole = block - sides;
            holeAt = at;
        }
    }
    std::printf("the crowd's deepest 5 ms under its sides: %.1f dB at %.2f s\n", deepestHole,
                seconds(holeAt, rate));
    EXPECT_GT(deepestHole, -12.0);

    // No clicks: the largest change from one sample to the next, anywhere in the mix without
    // the voices (darts, the crowd, the music), is small beside full scale.
    const float jump = largestJump(rest, 0, rest.size());
    std::printf("largest jump between two samples without the voices: %.0f\n", jump);
    EXPECT_LE(jump, 4000.0f);
}

// The end of a quick match of 301 over one leg, played in the test's process: the human throws
// a stroke every two seconds until the result screen shows, which is left 16 s later. Captured
// on the virtual clock as it is and with the commentary's recordings silenced (the same run,
// sample for sample, but for the commentary), so that their difference is the commentary.
struct MatchEnd
{
    TempDirectory data, lock, documents;
    std::string output;
    Pcm mix;
    size_t resultFrom = 0; // the sample at which the result screen began
};

constexpr int kResultSeconds = 16;
// The least shape match of a line said: the lines heard match theirs by 0.84 to 0.93, other
// lines of the bank match the same stretch by 0.5 at most.
constexpr double kLineShape = 0.75;

void playMatchEnd(MatchEnd& run, bool silenceCommentary)
{
    fs::copy(GeneratedContent::instance().path(), run.data.path(), fs::copy_options::recursive);
    if (silenceCommentary)
        silenceWaves(run.data.path() + "/Resources/Sounds/Commentary");
    ASSERT_TRUE(GeneratedContent::drawAt(run.data.path(), 160, 120));
    ScopedWorkingDirectory cwd(run.data.path());
    ScopedEnvironment environment;
    InProcessGame::setEnvironment(environment, run.lock.path(), run.documents.path());
    const std::string capture = run.documents.path() + "/mix.wav";
    environment.set("ZEZOV_AUDIO", "capture");
    environment.set("ZEZOV_AUDIO_CAPTURE_FILE", capture.c_str());
    QuickMatch::instance()->request("301,1,1,0,6");
    InProcessGame game;
    int resultFrame = 0;
    while (game.nextFrame() < static_cast<uint64_t>(kFrameLimit))
    {
        const int frame = static_cast<int>(game.nextFrame());
        const bool result = ScreenTour::state("GameOverState") != nullptr;
        if (result && resultFrame == 0)
            resultFrame = frame;
        if (!result && frame >= kFirstStroke && frame % kFramesPerStroke == 0)
            game.mouseDown(0);
        else if (!result && frame >= kFirstStroke && frame % kFramesPerStroke <= 3)
            game.mouseMove(0, 100);
        else if (frame >= kFirstStroke && frame % kFramesPerStroke == 8)
            game.mouseUp(0);
        if (result && frame == resultFrame + kResultSeconds * 60)
            game.keyDown(13);
        if (!game.frame())
            break;
    }
    EXPECT_EQ(game.finish(), 0);
    run.output = game.output();
    ASSERT_GT(resultFrame, 0) << "no result screen";
    run.mix = readPcm16(capture);
    ASSERT_GT(run.mix.rate, 0u);
    run.resultFrom = static_cast<size_t>(resultFrame) * run.mix.rate / 60;
}

// The sound name of the last line of `sequence` the log names ("Commentary: lost: lost_1_1_b").
std::string lastLine(const std::string& output, const std::string& sequence)
{
    std::string name;
    for (const std::string& line : linesWith(output, "Commentary: " + sequence + ": "))
        if (line.find("PRELOAD") == std::string::npos &&
            line.find(": dropped, ") == std::string::npos)
            name = line.substr(line.find(sequence + ": ") + sequence.size() + 2);
    return name;
}

// Every closing line of the commentary is heard on the result screen: "lost", naming the
// loser, once the game-shot call and the line held for it are over, then "outro". Each is
// found in the commentary's part of the mix by the shape of its level, after the result screen
// began, in that order, and stands 6 dB above everything else that plays meanwhile.
TEST(ContentMatchMix, LongRunTheCommentatorsClosingLinesAreHeardOnTheResultScreen)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    MatchEnd heard, silent;
    playMatchEnd(heard, false);
    if (HasFatalFailure())
        return;
    playMatchEnd(silent, true);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(linesWith(heard.output, "Dart: "), linesWith(silent.output, "Dart: "));
    ASSERT_EQ(heard.mix.samples.size(), silent.mix.samples.size());
    EXPECT_EQ(heard.resultFrom, silent.resultFrom);
    const uint32_t rate = heard.mix.rate;
    const std::vector<float> commentary = difference(heard.mix.samples, silent.mix.samples);
    const std::vector<float>& rest = silent.mix.samples;
    ASSERT_LT(heard.resultFrom, commentary.size());

    const size_t step = rate / 200;
    const std::vector<float> level = envelopeOf(commentary, step);
    const std::string folder =
        GeneratedContent::instance().path() + "/Resources/Sounds/Commentary/";
    size_t searchFrom = heard.resultFrom / step;
    for (const char* sequence : {"lost", "outro"})
    {
        SCOPED_TRACE(sequence);
        const std::string name = lastLine(heard.output, sequence);
        ASSERT_FALSE(name.empty()) << "the log names no \"" << sequence << "\" line";
        const std::vector<float> probe =
            envelopeOf(resampled(readPcm16(folder + name + ".wav"), rate), step);
        ASSERT_FALSE(probe.empty()) << name;
        const Match found = bestShapeMatch(level, probe, searchFrom);
        const Stretch said{found.offset * step, (found.offset + probe.size()) * step};
        const double over = levelDb(commentary, said) - levelDb(rest, said);
        std::printf("\"%s\" (%s) heard %.2f s into the result screen, its shape matched %.3f, "
                    "%.1f dB over the rest\n",
                    sequence, name.c_str(),
                    seconds(said.from - std::min(said.from, heard.resultFrom), rate), found.score,
                    over);
        EXPECT_GE(found.score, kLineShape) << name << " is not in the mix";
        EXPECT_GE(over, 6.0) << name << " is not heard over the rest";
        searchFrom = found.offset + probe.size();
    }
}

} // namespace
