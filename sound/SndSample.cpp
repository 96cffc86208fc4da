/*
 * Keeps one file's bytes in memory and asks the device for a new buffer on each successful pass
 * through load(). Once the bytes are held, later loads reuse them whatever name is passed, until
 * release() drops them.
 */
#include "sound/SndSample.h"

#include "base/BcFile.h"
#include "base/BcMissingAssetReport.h"
#include "sound/SndDevice.h"

SndSample::SndSample(const BcString& fileName) : m_fileName(fileName) {}

SndSample::~SndSample()
{
    SndSample::release();
    // The device may already be gone when a sample dies, hence the test.
    if (SndDevice::hasInstance())
        SndDevice::instance()->forgetSample(this);
}

void SndSample::release()
{
    if (m_loaded && SndDevice::hasInstance())
    {
        SndDevice* device = SndDevice::instance();
        // Has to precede the clearing of the ids below, which identify the buffers to destroy.
        device->destroyBuffer(this);
        device->destroyStoppedBuffers(this);
    }
    m_bufferId = 0;
    m_earlierBufferIds.clear();
    std::vector<uint8_t>().swap(m_fileBytes);
    m_fileSize = 0;
    m_loaded = 0;
}

bool SndSample::load(const BcString& name)
{
    if (!m_loaded)
    {
        BcFile file;
        if (!file.open(name, BcFile::modeRead))
        {
            reportMissingAsset(BcMissingAssetReport::kFile, name.c_str(), "SndSample");
            return false;
        }
        const int64_t length = file.length();
        // Refuses an empty file and one whose size exceeds a signed 32-bit integer.
        if (length <= 0 || length > 0x7FFFFFFF)
            return false;
        m_fileBytes.resize(static_cast<size_t>(length));
        if (!file.readAll(m_fileBytes.data()))
        {
            std::vector<uint8_t>().swap(m_fileBytes);
            return false;
        }
        m_fileSize = static_cast<uint32_t>(length);
        m_loaded = 1;
    }
    return SndDevice::instance()->createBuffer(this);
}

void SndSample::setBufferId(uint32_t id)
{
    // Id 0 means no buffer yet and is not kept. After ids 5 and 9, 9 is the newest and 5 an
    // earlier one.
    if (m_bufferId != 0)
        m_earlierBufferIds.push_back(m_bufferId);
    m_bufferId = id;
}
