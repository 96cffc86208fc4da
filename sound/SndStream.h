#pragma once

#include "base/BcResource.h"

#include <cstdint>
#include <vector>

// A WAV file played from disk through a small looping buffer that a thread of its own keeps
// filled (SndDevice::createStream). Loading reads the file's first kilobyte and starts the
// thread at once; destroying the stream ends the thread before the file and the buffer go.
class SndStream : public BcResource
{
    BC_DECLARE_CLASS(SndStream, BcResource)

public:
    static constexpr uint32_t kHeaderSize = 1024;

    SndStream() = default;
    ~SndStream() override;

    // Reads the header (fails when the file cannot be opened) and makes the stream.
    bool load(const BcString& name);
    // Destroys the stream when its header is loaded, then frees the header.
    void unload() override;
    // Makes the next play start at the beginning of the data rather than where the stream
    // stopped: the reader and its buffer are made anew, as the reader thread is not moved
    // back while it runs. Call it while no channel plays the stream. False (the stream then
    // unloaded, logged) when the file can no longer be streamed.
    bool rewind();

    bool isLoaded() const { return !m_header.empty(); }
    const std::vector<uint8_t>& header() const { return m_header; }
    uint32_t bufferId() const { return m_bufferId; }
    void setBufferId(uint32_t id) { m_bufferId = id; }

private:
    uint32_t m_bufferId = 0;
    std::vector<uint8_t> m_header;
    // The file the stream was loaded from.
    BcString m_path;
};
