/*
 * Keeps a WAV file's first bytes and has the sound device stream the rest by name. A non-empty
 * header is what counts as loaded, so a failure after reading has begun empties it again.
 * Rewinding keeps the header and remakes only the device's side, from the stored path.
 */
#include "sound/SndStream.h"

#include "base/BcFile.h"
#include "base/BcFileStream.h"
#include "base/BcLog.h"
#include "base/BcMissingAssetReport.h"
#include "sound/SndDevice.h"

#include <algorithm>

SndStream::~SndStream()
{
    SndStream::unload();
}

bool SndStream::load(const BcString& name)
{
    m_path = name;
    BcFile file;
    if (!file.open(name, BcFile::modeRead))
    {
        reportMissingAsset(BcMissingAssetReport::kFile, name.c_str(), "SndStream");
        return false;
    }
    // A negative length counts as empty, and a short file gives a short header: 300 bytes give
    // 300, 5000 give 1024.
    const int64_t length = std::max<int64_t>(file.length(), 0);
    m_header.resize(static_cast<size_t>(std::min<int64_t>(length, kHeaderSize)));
    if (m_header.empty())
    {
        logError("Sound: \"%s\" is not a usable WAV file: the file is empty\n", name.c_str());
        return false;
    }
    if (file.stream()->read(m_header.data(), static_cast<uint32_t>(m_header.size())) !=
        m_header.size())
    {
        logError("Sound: \"%s\" cannot be read\n", name.c_str());
        m_header.clear();
        return false;
    }
    file.close();
    if (SndDevice::instance()->createStream(name, this))
        return true;
    // With the header gone isLoaded() is false, so a later unload() does not ask the device to
    // destroy a stream it failed to make.
    m_header.clear();
    return false;
}

void SndStream::unload()
{
    if (isLoaded() && SndDevice::hasInstance())
        SndDevice::instance()->destroyStream(this);
    m_header.clear();
    m_bufferId = 0;
}

bool SndStream::rewind()
{
    if (!isLoaded() || !SndDevice::hasInstance())
        return false;
    SndDevice* device = SndDevice::instance();
    device->destroyStream(this);
    m_bufferId = 0;
    if (device->createStream(m_path, this))
        return true;
    logError("SndStream: \"%s\" cannot be streamed again; it stays silent\n", m_path.c_str());
    m_header.clear();
    return false;
}
