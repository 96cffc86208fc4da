/*
 * Follows textures from image files to device pixels and through archive records. Tests write
 * pictures into the fixture's directory, load them through the manager by name, and read the
 * stored levels back with readLevel(). Textures are reference counted, so a test pairs each
 * successful load with a release(). The manager shares textures by name, resizes them to square
 * powers of two, and keeps lists of missing and invalid names that outlive the textures. The
 * archive tests bypass the manager and fill a texture directly from a record, which must be
 * refused when its numbers do not agree.
 */
#include "base/BcArchive.h"
#include "render/RcTexture.h"
#include "sys/gpu/GpuDevice.h"
#include "tests/render/ShaderTestSupport.h"
#include "tools/TextureArchiveWriter.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

class TextureTest : public ShaderTest
{
protected:
    TextureTest() { RcDevice::instance()->init(nullptr, 64, 64, 0, 0); }
    ~TextureTest() override
    {
        // The manager goes first, while the device that owns the texture storage still exists. The
        // next test then starts with a new manager, without names or counts left over from this
        // one.
        RcTextureManager::destroyInstance();
        RcDevice::instance()->shutdown();
    }

    // The returned pointer carries a reference that the caller must release. A missing image also
    // counts as found here: it yields a texture of size 0 without device storage.
    RcTexture* load(const char* name, uint32_t levels = 1)
    {
        RcTexture* texture = nullptr;
        EXPECT_EQ(manager->findOrLoad(name, levels, &texture), 1);
        return texture;
    }

    // The level's pixels as 0xAARRGGBB words, rows as the device holds them.
    static std::vector<uint32_t> readLevel(RcTexture* texture, uint32_t level)
    {
        // An empty result means that the level could not be described or locked, so callers check
        // the size before they index. The lock is tried only after the description succeeds.
        sys::SurfaceDesc desc = {};
        sys::LockedRect locked = {};
        std::vector<uint32_t> pixels;
        if (texture->texture()->levelDesc(level, &desc) != sys::kGpuOk ||
            texture->texture()->lockRect(level, &locked, nullptr, sys::kLockReadOnly) !=
                sys::kGpuOk)
            return pixels;
        // Rows are stepped by the pitch in bytes, which may be larger than width x 4.
        for (uint32_t y = 0; y < desc.height; ++y)
            for (uint32_t x = 0; x < desc.width; ++x)
                pixels.push_back(static_cast<const uint32_t*>(
                    static_cast<const void*>(static_cast<const uint8_t*>(locked.bits) +
                                             y * locked.pitch))[x]);
        texture->texture()->unlockRect(level);
        return pixels;
    }

    std::string readFile(const std::string& relative) const
    {
        // Binary mode keeps "\r\n" as it is on disk. A file that cannot be opened reads as an
        // empty string.
        std::ifstream in(directory.path() + "/" + relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // This initialiser runs before the constructor body, so the manager is created before the
    // device. A test that destroys the manager must fetch this pointer again.
    RcTextureManager* manager = RcTextureManager::instance();
};

// 4 x 4, red = 60 x column, green = 60 x row (top row 0), blue 7.
std::string gradientTga()
{
    tools::TgaFile file;
    file.width = 4;
    file.height = 4;
    // In a TGA header 0x28 means 8 alpha bits and rows stored from the top down.
    file.descriptor = 0x28;
    // TGA stores a pixel as blue, green, red, alpha. The braces make a four-character string from
    // the list, and the casts are needed because 180 does not fit a signed char.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            file.pixelData += std::string{7, static_cast<char>(60 * y), static_cast<char>(60 * x),
                                          static_cast<char>(255)};
    return tools::writeTga(file);
}

// Channels are not masked, so each must be at most 255 or it spills into its neighbour.
uint32_t argb(uint32_t r, uint32_t g, uint32_t b)
{
    return 0xFF000000u | r << 16 | g << 8 | b;
}

TEST_F(TextureTest, LevelsReadBackFlippedInDeviceOrderWithBoxFilteredMips)
{
    write("tex/gradient.tga", gradientTga());
    RcTexture* texture = load("tex/gradient.tga", 3);
    ASSERT_NE(texture->texture(), nullptr);
    EXPECT_EQ(texture->size(), 4u);
    EXPECT_EQ(texture->levelCount(), 3u);
    const std::vector<uint32_t> level0 = readLevel(texture, 0);
    ASSERT_EQ(level0.size(), 16u);
    // The device holds the rows bottom first: device row 0 is picture row 3, with green 60 x 3 =
    // 180.
    for (uint32_t row = 0; row < 4; ++row)
        for (uint32_t column = 0; column < 4; ++column)
            EXPECT_EQ(level0[row * 4 + column], argb(60 * column, 60 * (3 - row), 7))
                << row << "," << column;
    // Each pixel averages a 2 x 2 block of level 0. At row 0, column 0 the reds 0 and 60 give 30,
    // and the greens 180 and 120 give 150.
    const std::vector<uint32_t> level1 = readLevel(texture, 1);
    ASSERT_EQ(level1.size(), 4u);
    for (uint32_t row = 0; row < 2; ++row)
        for (uint32_t column = 0; column < 2; ++column)
            EXPECT_EQ(level1[row * 2 + column], argb(120 * column + 30, 150 - 120 * row, 7));
    // The last level averages those four: (30 + 150) / 2 = 90 for both red and green.
    EXPECT_EQ(readLevel(texture, 2), std::vector<uint32_t>{argb(90, 90, 7)});
    texture->release();
}

TEST_F(TextureTest, NamesAreSharedAndFoundWhateverTheirCaseOnDisk)
{
    write("Tex/Mixed.TGA", solidTga(8, 8, 1, 2, 3, 4));
    RcTexture* first = load("tex/mixed.tga");
    RcTexture* second = load("tex/mixed.tga");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->references(), 2);
    EXPECT_EQ(first->size(), 8u);
    EXPECT_TRUE(manager->missingNames().empty());
    EXPECT_TRUE(manager->invalidNames().empty());
    // An alpha that never varies makes the picture opaque.
    EXPECT_EQ(readLevel(first, 0)[0], 0xFF010203u);
    first->release();
    second->release();
    // Two loads took two references, so the second release is the last and the manager no longer
    // finds the name.
    EXPECT_EQ(manager->find("tex/mixed.tga"), nullptr);

    RcTexture* unnamed0 = load("");
    RcTexture* unnamed1 = load("");
    EXPECT_EQ(unnamed0->name(), "tex#0");
    EXPECT_EQ(unnamed1->name(), "tex#1");
    unnamed0->release();
    unnamed1->release();
}

TEST_F(TextureTest, PicturesBecomeSquarePowersOfTwoAndBadSizesAreListed)
{
    // The size is the largest power of two not above the longer side, capped at 512: 300 x 200
    // gives 256. A picture is listed once for not being square and once for a side that is not a
    // power of two, so 300 x 200 adds 2 and 256 x 512 adds 1. Being over the cap adds nothing.
    const struct
    {
        uint16_t width, height;
        uint32_t size;
        size_t listed;
    } cases[] = {
        {8, 8, 8, 0},      {1024, 1024, 512, 0}, {300, 200, 256, 2},
        {100, 100, 64, 1}, {256, 512, 512, 1},   {3, 2, 2, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string name = "sizes/" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".tga";
        write(name, solidTga(c.width, c.height, 9, 9, 9, 255));
        // The list grows from case to case, so only the difference belongs to this picture.
        const size_t before = manager->invalidNames().size();
        RcTexture* texture = load(name.c_str());
        EXPECT_EQ(texture->size(), c.size);
        EXPECT_EQ(manager->invalidNames().size() - before, c.listed);
        texture->release();
    }
    EXPECT_EQ(RcTextureManager::targetSize(0, 0), 0u);
    EXPECT_EQ(RcTextureManager::targetSize(1, 1), 1u);
    EXPECT_EQ(RcTextureManager::targetSize(7, 3), 4u);
    EXPECT_EQ(RcTextureManager::targetSize(5000, 1), 512u);
}

TEST_F(TextureTest, MemoryFootprintRoundsToEightKilobytes)
{
    write("m/64.tga", solidTga(64, 64, 0, 0, 0, 255));
    write("m/16.tga", solidTga(16, 16, 0, 0, 0, 255));
    RcTexture* big = load("m/64.tga");
    RcTexture* small = load("m/16.tga");
    // 64 x 64 pixels of 4 bytes are exactly 16384. 16 x 16 needs only 1024, which rounds up to
    // 8192, and the total adds the rounded figures.
    EXPECT_EQ(big->memoryFootprint(), 16384u);
    EXPECT_EQ(small->memoryFootprint(), 8192u);
    EXPECT_EQ(manager->totalMemory(), 24576u);
    EXPECT_EQ(manager->count(), 2u);
    big->release();
    small->release();
}

TEST_F(TextureTest, MissingImagesAreReportedOnce)
{
    // Old content that the report must replace, not append to.
    write("MissingTextures.txt", "stale\r\n");
    RcTexture* missing = load("tex/none.tga");
    EXPECT_EQ(missing->size(), 0u);
    EXPECT_EQ(missing->texture(), nullptr);
    missing->release();
    load("tex/none.tga")->release(); // loaded again: still one line
    // A different case counts as the same name, so the report still has one line.
    load("TEX/NONE.TGA")->release();
    const std::string log = logOf([&] { EXPECT_EQ(manager->report(), 1); });
    EXPECT_EQ(readFile("MissingTextures.txt"), "tex/none.tga\r\n");
    EXPECT_NE(log.find("Invalid Textures:\ntex/none.tga\n"), std::string::npos) << log;

    // A new manager has no missing names, so its report returns 0 where the earlier one returned
    // 1.
    RcTextureManager::destroyInstance();
    manager = RcTextureManager::instance();
    EXPECT_EQ(manager->report(), 0);
    EXPECT_EQ(readFile("MissingTextures.txt"), ""); // the old file is gone
}

TEST_F(TextureTest, ReleaseAllFreesDeviceStorageButKeepsHeldTextures)
{
    write("tex/held.tga", solidTga(4, 4, 1, 1, 1, 255));
    RcTexture* held = load("tex/held.tga");
    // The test's reference keeps the object, its name and its place in the count alive. Only the
    // device storage goes.
    manager->releaseAll();
    EXPECT_EQ(held->texture(), nullptr);
    EXPECT_EQ(held->name(), "tex/held.tga");
    EXPECT_EQ(manager->count(), 1u);
    EXPECT_EQ(held->release(), 1);
    EXPECT_EQ(manager->count(), 0u);
}

TEST_F(TextureTest, RendererShutdownLetsTheDeviceTexturesGo)
{
    write("tex/late.tga", solidTga(4, 4, 1, 1, 1, 255));
    RcRenderer::instance()->init(nullptr, 32, 32, 0, 0, 0, 0, 0);
    RcTexture* texture = load("tex/late.tga");
    ASSERT_NE(texture->texture(), nullptr);
    // The texture is still referenced when the renderer shuts down, so it must lose its storage
    // then and still accept a release() afterwards.
    logOf([] { RcRenderer::instance()->shutdown(); });
    EXPECT_EQ(texture->texture(), nullptr);
    EXPECT_EQ(texture->release(), 1);
}

TEST_F(TextureTest, TheArchiveRecordRoundTrips)
{
    write("tex/gradient.tga", gradientTga());
    RcTexture* original = load("tex/gradient.tga", 3);
    const std::string path = directory.path() + "/texture.bin";
    {
        BcArchive archive;
        ASSERT_TRUE(archive.open(path.c_str(), true));
        original->write(archive);
        // The archive is closed before the file is opened again for reading, so that everything
        // written is on disk.
        ASSERT_TRUE(archive.close());
    }
    // Created directly and not through the manager, so nothing but read() can supply its size,
    // levels and pixels.
    RcTexture* copy = new RcTexture("copy");
    {
        BcArchive archive;
        ASSERT_TRUE(archive.open(path.c_str(), false));
        copy->read(archive);
        EXPECT_FALSE(archive.failed());
    }
    EXPECT_EQ(copy->size(), 4u);
    EXPECT_EQ(copy->levelCount(), 3u);
    EXPECT_EQ(copy->memorySize(), original->memorySize());
    for (uint32_t level = 0; level < 3; ++level)
        EXPECT_EQ(readLevel(copy, level), readLevel(original, level));
    copy->release();
    original->release();
}

TEST_F(TextureTest, ArchiveRecordsThatLieAreRefused)
{
    using tools::solidTextureLevel;
    // Each record starts with its level count and size, followed by the pixel data. A size of 8
    // allows four levels (8, 4, 2, 1), so five is too many. "Truncated level" announces two levels
    // and carries one.
    const struct
    {
        const char* title;
        tools::TextureRecord record;
    } cases[] = {
        {"size not a power of two", {1, 3, 0, {solidTextureLevel(3, 1)}}},
        {"size zero", {1, 0, 0, {}}},
        {"size too large", {1, 8192, 0, {solidTextureLevel(4, 1)}}},
        {"size all ones", {2, 0xFFFFFFFFu, 0, {solidTextureLevel(4, 1)}}},
        {"too many levels", {5, 8, 0, {solidTextureLevel(8, 1)}}},
        {"no levels", {0, 8, 0, {solidTextureLevel(8, 1)}}},
        {"huge level count", {0xFFFFFFFFu, 4, 0, {solidTextureLevel(4, 1)}}},
        {"truncated level", {2, 4, 0, {solidTextureLevel(4, 1)}}},
        {"truncated header", {1, 4, 0, {}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        std::string bytes = tools::writeTextureRecord(c.record);
        // The writer produces whole headers, so this case cuts the bytes down to the first 6
        // itself.
        if (std::string(c.title) == "truncated header")
            bytes.resize(6);
        write("bad.bin", bytes);
        RcTexture* texture = new RcTexture("bad");
        BcArchive archive;
        ASSERT_TRUE(archive.open((directory.path() + "/bad.bin").c_str(), false));
        logOf([&] { texture->read(archive); });
        // A refusal has two visible effects: the archive is marked as failed and the texture has
        // no device storage.
        EXPECT_TRUE(archive.failed());
        EXPECT_EQ(texture->texture(), nullptr);
        texture->release();
    }
    // A well-formed record of four levels is accepted.
    tools::TextureRecord good{3, 4, 64, {solidTextureLevel(4, 0x11223344u),
                                         solidTextureLevel(2, 0x55667788u),
                                         solidTextureLevel(1, 0x99AABBCCu)}};
    // The record holds three levels, 4, 2 and 1 pixels wide, each in its own colour, so levels
    // read in the wrong order would show.
    write("good.bin", tools::writeTextureRecord(good));
    RcTexture* texture = new RcTexture("good");
    BcArchive archive;
    ASSERT_TRUE(archive.open((directory.path() + "/good.bin").c_str(), false));
    texture->read(archive);
    EXPECT_FALSE(archive.failed());
    EXPECT_EQ(readLevel(texture, 1), std::vector<uint32_t>(4, 0x55667788u));
    EXPECT_EQ(readLevel(texture, 2), std::vector<uint32_t>{0x99AABBCCu});
    texture->release();
}

} // namespace
