/*
 * Turns images or archive records into square 32-bit device textures and writes such textures back
 * to an archive. An image is converted, flipped and reordered in a private copy, then filtered
 * into each level. Archive reading checks the header before it creates the texture, and
 * transferLevel moves the pixels for both reading and writing. Both constructors register the
 * texture with the manager, and the destructor takes it out again.
 */
#include "render/RcTexture.h"

#include "base/BcArchive.h"
#include "base/BcImage.h"
#include "base/BcLog.h"
#include "render/RcDevice.h"
#include "render/RcTextureManager.h"
#include "sys/gpu/GpuDevice.h"
#include "sys/gpu/GpuSurfaceLoader.h"

#include <cstring>

RcTexture::RcTexture(const BcString& name, const BcImage& image, uint32_t levelCount)
{
    create(name, image, levelCount);
    m_name = name;
    RcTextureManager::instance()->registerTexture(this);
}

RcTexture::RcTexture(const BcString& name) : m_name(name)
{
    RcTextureManager::instance()->registerTexture(this);
}

RcTexture::~RcTexture()
{
    releaseDeviceTexture();
    // The manager may already be gone at shutdown, and then there is no list to leave.
    if (RcTextureManager::hasInstance())
        RcTextureManager::instance()->unregisterTexture(this);
}

void RcTexture::releaseDeviceTexture()
{
    sys::releaseAndClear(m_texture);
}

uint32_t RcTexture::memoryFootprint() const
{
    // Rounds up to whole blocks of 8192 bytes: 1 gives 8192, 8192 stays as it is, and 8193 gives
    // 16384.
    return (m_memorySize + 8191u) / 8192u * 8192u;
}

bool RcTexture::createDeviceTexture(uint32_t size, uint32_t levelCount)
{
    // The old texture is released first, because createTexture overwrites the pointer and its
    // reference would be lost. After a failure the object therefore holds no texture at all.
    releaseDeviceTexture();
    sys::GpuDevice* device = RcDevice::instance()->device();
    if (!device || device->createTexture(size, size, levelCount, 0, sys::Format::a8r8g8b8,
                                         sys::Pool::managed, &m_texture) != sys::kGpuOk)
    {
        m_texture = nullptr;
        return false;
    }
    return true;
}

int RcTexture::create(const BcString& name, const BcImage& image, uint32_t levelCount)
{
    // Counts the source image as delivered, before conversion to 32 bits: 4096 bytes of pixels
    // with a 256-entry palette make 5120.
    m_memorySize = static_cast<uint32_t>(image.levelBytes(0));
    if (image.hasPalette())
        m_memorySize += 4 * image.paletteEntries();

    // The caller's image is const; conversion, flip and byte swap all change this copy.
    BcImage pixels(image);
    if (pixels.pixelType() != BcImage::kRgba32)
        pixels.convert(BcImage::kRgba32);
    pixels.flipVertical();
    const uint32_t width = pixels.width(0);
    const uint32_t height = pixels.height(0);
    uint8_t* data = pixels.levelData(0);
    for (uint32_t i = 0; data && i < width * height; ++i)
    {
        // R, G, B, A bytes become the device's B, G, R, A.
        uint32_t value;
        std::memcpy(&value, data + i * 4, 4);
        // Green and alpha stay, red and blue change places. On a little-endian machine the bytes
        // 11 22 33 44 read as 0x44332211, become 0x44112233 and are stored as 33 22 11 44.
        value = (value & 0xFF00FF00u) | (value & 0xFFu) << 16 | ((value >> 16) & 0xFFu);
        std::memcpy(data + i * 4, &value, 4);
    }
    if (width == 0 || !createDeviceTexture(width, levelCount))
        return 0;
    m_name = name;
    m_levelCount = levelCount;
    m_size = width;
    const sys::Rect source = {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    for (uint32_t level = 0; level < levelCount; ++level)
    {
        sys::GpuSurface* surface = nullptr;
        if (m_texture->getSurfaceLevel(level, &surface) != sys::kGpuOk)
            break;
        // Each level is made from the full-size pixels and not from the level above, so level 0 is
        // taken point by point and the smaller ones are box-filtered.
        sys::loadSurfaceFromMemory(surface, nullptr, data, sys::Format::a8r8g8b8, width * 4,
                                   &source, level == 0 ? sys::kFilterPoint : sys::kFilterBox, 0);
        // getSurfaceLevel hands out a reference for each level, which has to be given back.
        surface->release();
    }
    return 1;
}

// ---- The archive record

BcArchive& RcTexture::write(BcArchive& archive)
{
    // The order of these three fields is the record's format and must match read.
    writeToStream(archive, m_levelCount);
    writeToStream(archive, m_size);
    writeToStream(archive, m_memorySize);
    for (uint32_t level = 0; level < m_levelCount && !archive.failed(); ++level)
        if (!transferLevel(archive, level))
            archive.setFailed();
    return archive;
}

BcArchive& RcTexture::read(BcArchive& archive)
{
    // The header goes into locals, so a refused record leaves the members and the present texture
    // as they were.
    uint32_t levelCount = 0;
    uint32_t size = 0;
    uint32_t memorySize = 0;
    readFromStream(archive, &levelCount);
    readFromStream(archive, &size);
    readFromStream(archive, &memorySize);
    if (archive.failed())
        return archive;
    // A power of two shares no bit with its predecessor: 256 & 255 is 0, while 96 & 95 is 64.
    const bool powerOfTwo = size != 0 && (size & (size - 1)) == 0;
    uint32_t fittingLevels = 0;
    if (powerOfTwo && size <= kMaxArchiveSize)
        while ((size >> fittingLevels) != 0)
            ++fittingLevels;
    if (fittingLevels == 0 || levelCount == 0 || levelCount > fittingLevels)
    {
        logError("RcTexture: texture record of size %u with %u levels refused\n", size,
                 levelCount);
        archive.setFailed();
        return archive;
    }
    // The 64-bit cast keeps size times size from wrapping, and the count is checked before a
    // texture is created for it.
    if (!archive.checkCount(static_cast<uint64_t>(size) * size, 4) ||
        !createDeviceTexture(size, levelCount))
    {
        archive.setFailed();
        return archive;
    }
    m_levelCount = levelCount;
    m_size = size;
    m_memorySize = memorySize;
    for (uint32_t level = 0; level < levelCount && !archive.failed(); ++level)
        if (!transferLevel(archive, level))
            archive.setFailed();
    if (archive.failed())
        releaseDeviceTexture();
    return archive;
}

// One level's rows top to bottom in the archive's direction, honouring the device's pitch.
bool RcTexture::transferLevel(BcArchive& archive, uint32_t level)
{
    if (!m_texture)
        return false;
    sys::SurfaceDesc desc = {};
    sys::LockedRect locked = {};
    // The lock comes last in the condition, so a failure here leaves nothing to unlock.
    if (m_texture->levelDesc(level, &desc) != sys::kGpuOk ||
        m_texture->lockRect(level, &locked, nullptr, 0) != sys::kGpuOk)
        return false;
    auto* bits = static_cast<uint8_t*>(locked.bits);
    for (uint32_t row = 0; row < desc.height && !archive.failed(); ++row)
        archive.serialise(bits + static_cast<size_t>(row) * locked.pitch, desc.width * 4);
    // Reached after a failed row too, since the loop ends without returning and the level must not
    // stay locked.
    m_texture->unlockRect(level);
    return !archive.failed();
}
