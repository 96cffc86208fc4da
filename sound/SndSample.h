#pragma once

#include "base/BcString.h"

#include <cstdint>
#include <vector>

// One WAV file read whole into memory. Each preparation makes a fresh static buffer from
// it (SndDevice::createBuffer), so that overlapping plays of one sample each have their own
// buffer; the sample remembers the newest, and its earlier buffers are destroyed once they
// have stopped. Main thread only.
class SndSample
{
public:
    explicit SndSample(const BcString& fileName = BcString());
    virtual ~SndSample();
    SndSample(const SndSample&) = delete;
    SndSample& operator=(const SndSample&) = delete;

    // Destroys the buffers that have stopped (the newest whatever its state) and frees the
    // file's bytes.
    virtual void release();

    // Reads the file when not yet in memory ("rb"), then makes a new static buffer; true
    // when both succeeded.
    bool load(const BcString& name);

    bool isLoaded() const { return m_loaded != 0; }
    const BcString& fileName() const { return m_fileName; }
    uint32_t fileSize() const { return m_fileSize; }
    const uint8_t* fileBytes() const { return m_fileBytes.data(); }
    // The newest buffer's id in the device's table; 0 before the first.
    uint32_t bufferId() const { return m_bufferId; }
    // Makes `id` the newest; the previous newest joins the earlier buffers.
    void setBufferId(uint32_t id);
    // Buffers made before the newest that may still be playing.
    std::vector<uint32_t>& earlierBufferIds() { return m_earlierBufferIds; }

private:
    int32_t m_loaded = 0;
    uint32_t m_fileSize = 0;
    std::vector<uint8_t> m_fileBytes;
    uint32_t m_bufferId = 0;
    std::vector<uint32_t> m_earlierBufferIds;
    BcString m_fileName;
};
