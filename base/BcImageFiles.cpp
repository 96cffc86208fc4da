/*
 * Loads a picture by its file extension and holds the helpers that the format readers share. TGA
 * and PCX files are read whole into memory and decoded from there, after the current picture has
 * been cleared. BMP, TIM and TM2 files are decoded straight from an open archive. The decoders use
 * the size limit, the palette rule and the error report defined here.
 */
#include "base/BcImage.h"

#include "base/BcArchive.h"
#include "base/BcFile.h"
#include "base/BcLog.h"
#include "base/BcString.h"

#include <cstdarg>
#include <cstdio>

bool BcImage::load(const BcString& path, int pixelType)
{
    // The split has to come first, since lastPathExtension() is given no path of its own.
    path.splitToLastPath();
    const BcString extension = lastPathExtension();
    if (extension.compareNoCase(".tga") == 0)
        return readTga(path, pixelType);
    if (extension.compareNoCase(".bmp") == 0)
        return readBmp(path, pixelType);
    if (extension.compareNoCase(".tm2") == 0)
        return readTim2(path, pixelType);
    if (extension.compareNoCase(".tim") == 0)
    {
        // Frame positions are an output only direct callers of readTim() can use; here they are
        // dropped.
        int scratch[4] = {0, 0, 0, 0};
        return readTim(path, scratch, pixelType);
    }
    if (extension.compareNoCase(".pcx") == 0)
        return readPcx(path, pixelType);
    return false;
}

bool BcImage::readWholeFile(const BcString& path, std::vector<uint8_t>& bytes)
{
    BcFile file;
    if (!file.open(path, BcFile::modeRead))
        return false;
    const int64_t length = file.length();
    // An empty file counts as read and leaves bytes empty, so the TGA and PCX decoders refuse it
    // as shorter than their header. A negative length is a failure.
    if (length <= 0)
    {
        bytes.clear();
        return length == 0;
    }
    bytes.resize(static_cast<std::size_t>(length));
    return file.readAll(bytes.data()) != nullptr;
}

bool BcImage::readTga(const BcString& path, int pixelType)
{
    clear();
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes))
        return false;
    return readTgaData(bytes.data(), bytes.size(), pixelType, path.c_str());
}

bool BcImage::readPcx(const BcString& path, int pixelType)
{
    clear();
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes))
        return false;
    return readPcxData(bytes.data(), bytes.size(), pixelType, path.c_str());
}

bool BcImage::readBmp(const BcString& path, int pixelType)
{
    BcArchive archive;
    if (!archive.open(path, false))
        return false;
    return readBmpStream(archive, pixelType, path.c_str());
}

bool BcImage::readTim(const BcString& path, int framePositions[4], int pixelType)
{
    BcArchive archive;
    if (!archive.open(path, false))
        return false;
    return readTimStream(archive, framePositions, pixelType, path.c_str());
}

bool BcImage::readTim2(const BcString& path, int pixelType)
{
    BcArchive archive;
    if (!archive.open(path, false))
        return false;
    return readTim2Stream(archive, pixelType, path.c_str());
}

bool BcImage::writeBmp(const BcString& path) const
{
    BcArchive archive;
    if (!archive.open(path, true))
        return false;
    const bool written = writeBmpStream(archive);
    // close() stands first so that it runs even after a failed write, and its own failure also
    // makes the result false.
    return archive.close() && written;
}

bool BcImage::sizeWithinCap(uint64_t width, uint64_t height)
{
    // The sides are tested before the product, so only bounded values are multiplied.
    return width <= kMaxFileDimension && height <= kMaxFileDimension &&
           width * height <= kMaxFilePixels;
}

void BcImage::applyMagentaRule(std::vector<uint32_t>& palette)
{
    if (palette.size() < 2 || (palette[0] & 0xFFFFFFu) != 0xFF00FFu)
        return;
    // Entry 0 takes the colour of entry 1 with alpha 0: 0xFF204060 in entry 1 gives 0x00204060.
    // The test above ignores the alpha of entry 0.
    palette[0] = palette[1] & 0xFFFFFFu;
}

bool BcImage::refuse(const char* name, const char* format, ...)
{
    char reason[512];
    va_list args;
    va_start(args, format);
    // A longer message is cut to 511 characters. The arguments must match the format as for
    // printf.
    std::vsnprintf(reason, sizeof reason, format, args);
    va_end(args);
    logError("BcImage: cannot read \"%s\": %s\n", name ? name : "", reason);
    return false;
}
