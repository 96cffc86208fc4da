/*
 * Checks how WAV bytes become playable buffers: which headers are accepted, where the sound data
 * starts, how many bytes a buffer gets and how long it lasts. A table of files, each bent in one
 * respect, goes through the header walk and then through the device's buffer creation, whose
 * records are compared with the table. Truncated and very long files go straight to buffer
 * creation. The last test goes through a sample object instead, comparing what the mixer puts out,
 * the ids given by loading and the report of missing files.
 */
#include "base/BcMissingAssetReport.h"
#include "sound/SndWaveHeader.h"
#include "tests/sound/SoundTestSupport.h"

namespace
{

struct WaveCase
{
    const char* name;
    tools::WavFile file;
    bool accepted;
    // These three are compared only for accepted files, so refused cases leave them at 0.
    uint32_t dataOffset = 0;
    uint32_t bufferBytes = 0;
    uint32_t lengthMs = 0;
};

// The sound file that the cases start from. The second argument counts bytes, not frames: 16-bit
// mono takes two a frame, so 44100 bytes at 22050 Hz last one second.
tools::WavFile mono16(uint32_t rate, size_t bytes)
{
    tools::WavFile file;
    file.samplesPerSecond = rate;
    file.data = std::string(bytes, '\x01');
    return file;
}

std::vector<WaveCase> waveCases()
{
    std::vector<WaveCase> cases;
    // The arguments follow the order of the fields in WaveCase, which the braces fill by position;
    // reordering either one alone would mix up the expected numbers.
    auto add = [&](const char* name, tools::WavFile file, bool accepted, uint32_t offset = 0,
                   uint32_t bytes = 0, uint32_t ms = 0)
    { cases.push_back({name, std::move(file), accepted, offset, bytes, ms}); };

    add("16-bit mono, one second", mono16(22050, 44100), true, 44, 44100, 1000);
    tools::WavFile stereo8 = mono16(11025, 2205);
    stereo8.channels = 2;
    stereo8.bitsPerSample = 8;
    // An even size keeps whole two-byte frames. At 22050 bytes a second, 2204 bytes last 99.95 ms,
    // and the expected length is rounded down to 99.
    stereo8.data.resize(2204);
    add("8-bit stereo", stereo8, true, 44, 2204, 99);
    tools::WavFile list = mono16(8000, 16);
    list.chunksBeforeData.push_back({"LIST", "INFOISFTzezo"});
    // The extra chunk takes an 8-byte header and 12 bytes of text, moving the data from 44 to 64.
    add("a list chunk before the data", list, true, 64, 16, 1);
    tools::WavFile fact = mono16(8000, 16);
    fact.chunksBeforeData.push_back({"fact", std::string(4, '\xFF')});
    add("a fact chunk skipped by its size", fact, true, 56, 16, 1);
    tools::WavFile longFormat = mono16(8000, 16);
    longFormat.formatBytes = 18;
    add("an 18-byte format", longFormat, true, 46, 16, 1);
    tools::WavFile trailing = mono16(8000, 16);
    trailing.chunksAfterData.push_back({"LIST", std::string(400, 'x')});
    add("chunks after the data are not played", trailing, true, 44, 16, 1);
    tools::WavFile overclaims = mono16(8000, 100);
    overclaims.dataSize = 1000000;
    // Length follows the bytes present, not those claimed: 100 bytes at 16000 a second are 6.25
    // ms, kept as 6.
    add("a data size beyond the file plays what is there", overclaims, true, 44, 100, 6);

    tools::WavFile floats = mono16(8000, 16);
    floats.formatTag = 3;
    floats.bitsPerSample = 32;
    add("32-bit float", floats, false);
    tools::WavFile shortFormat = mono16(8000, 16);
    shortFormat.formatBytes = 14;
    add("a format chunk of 14 bytes", shortFormat, false);
    tools::WavFile dataFirst = mono16(8000, 16);
    dataFirst.formatAfterData = true;
    add("data before the format", dataFirst, false);
    tools::WavFile noFormat = mono16(8000, 16);
    noFormat.writeFormat = false;
    add("no format", noFormat, false);
    tools::WavFile noRate = mono16(8000, 16);
    noRate.averageBytesPerSecond = 0;
    add("a byte rate of 0", noRate, false);
    tools::WavFile hugeRate = mono16(8000, 16);
    hugeRate.averageBytesPerSecond = 0xFFFFFFFF;
    add("a byte rate beyond any layout", hugeRate, false);
    tools::WavFile badAlign = mono16(8000, 16);
    // A 16-bit mono frame takes 2 bytes, so 3 contradicts the other fields.
    badAlign.blockAlign = 3;
    add("a block size that lies", badAlign, false);
    tools::WavFile noChannels = mono16(8000, 16);
    noChannels.channels = 0;
    add("no channels", noChannels, false);
    tools::WavFile lowRate = mono16(50, 16);
    add("a rate of 50", lowRate, false);
    tools::WavFile empty = mono16(8000, 0);
    add("no sample data", empty, false);
    tools::WavFile hugeFormat = mono16(8000, 16);
    // Added to a 32-bit offset this size wraps: 20 + 0xFFFFFFF0 gives 4, back inside the file, so
    // the bounds check must not be fooled by the sum.
    hugeFormat.formatSize = 0xFFFFFFF0;
    add("a format chunk past the end", hugeFormat, false);
    return cases;
}

TEST_F(SoundTest, WavFilesAreReadOrRefused)
{
    for (const WaveCase& c : waveCases())
    {
        SCOPED_TRACE(c.name);
        const std::string bytes = tools::writeWav(c.file);
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        SndWaveHeader header;
        header.setBytes(data, bytes.size());
        // A refusal comes from the header walk or, for a header without playable data,
        // from the buffer's creation.
        const bool walked = parseWaveHeader(header, c.name);
        // This holds one way only: an accepted file must pass the walk, while a refused one may
        // pass it and fail at the buffer.
        EXPECT_TRUE(walked || !c.accepted);
        const uint32_t id = device->createStaticBuffer(data, bytes.size(), c.name);
        EXPECT_EQ(id != 0, c.accepted);
        if (!c.accepted || id == 0)
            continue;
        EXPECT_EQ(header.dataOffset, c.dataOffset);
        const SndBufferRecord* record = device->findRecord(id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->bufferBytes, c.bufferBytes);
        EXPECT_EQ(record->lengthMs, c.lengthMs);
    }
    // Every way of cutting a good file short is refused or played within its bytes.
    const std::string good = tools::writeWav(mono16(8000, 64));
    for (size_t size = 0; size < good.size(); ++size)
    {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(size));
        const uint32_t id = device->createStaticBuffer(cut.data(), cut.size(), "cut.wav");
        if (id != 0)
        {
            // The header takes 44 bytes, so a cut at 60 leaves 16 bytes of data and the buffer may
            // hold no more than those.
            EXPECT_LE(device->findRecord(id)->bufferBytes, size - 44);
        }
    }
}

TEST_F(SoundTest, LengthsOfLongFilesDoNotOverflow)
{
    // 5 000 000 bytes x 1000 is past 32 bits.
    const std::string bytes = tools::writeWav(mono16(22050, 5000000));
    const uint32_t id = device->createStaticBuffer(
        reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "long.wav");
    ASSERT_NE(id, 0u);
    // 5 000 000 000 / 44100 is 113378.7, rounded down. A product wrapped to 32 bits would give
    // 15987 instead.
    EXPECT_EQ(device->findRecord(id)->lengthMs, 113378u);
}

TEST_F(SoundTest, ASamplePlaysItsFilesData)
{
    tools::WavFile file;
    file.samplesPerSecond = 4000;
    file.channels = 2;
    file.data = tools::pcm16({100, -100, 300, -300});
    file.chunksAfterData.push_back({"junk", tools::pcm16({9999, 9999})});
    folder.write("s.wav", tools::writeWav(file));
    SndSample sample("s.wav");
    play(sample);
    // Resampled to twice the rate: every other frame is one of the data's, and the chunk
    // after the data is not heard.
    const std::vector<int16_t> heard = mix(6);
    // The mix interleaves left and right, so indices 0, 4, 8 and 10 are the left of frames 0, 2, 4
    // and 5. Two frames of data fill four of output; frames 4 and 5 must be silent, where 9999
    // would show if the junk chunk were played.
    EXPECT_EQ((std::vector<int16_t>{heard[0], heard[1], heard[4], heard[5], heard[8], heard[9],
                                    heard[10], heard[11]}),
              (std::vector<int16_t>{100, -100, 300, -300, 0, 0, 0, 0}));
    // The size is that of the whole file, header and trailing chunk included.
    EXPECT_EQ(sample.fileSize(), tools::writeWav(file).size());

    // Two preparations without anything made between give ids one apart.
    const uint32_t before = device->nextBufferId();
    ASSERT_TRUE(sample.load("s.wav"));
    ASSERT_TRUE(sample.load("s.wav"));
    // The first load takes the id `before` and the second the next one, so loading the same file
    // again makes a new buffer.
    EXPECT_EQ(sample.bufferId(), before + 1);
    // A missing file fails, and the missing-asset report hears of it.
    BcMissingAssetReport* report = BcMissingAssetReport::instance();
    // The report is a shared instance that may already hold entries, so the test compares the
    // growth of the count, not its value.
    const uint32_t missingBefore = report->count(BcMissingAssetReport::kFile);
    SndSample missing("missing.wav");
    EXPECT_FALSE(missing.load("missing.wav"));
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_EQ(report->count(BcMissingAssetReport::kFile), missingBefore + 1);
}

} // namespace
