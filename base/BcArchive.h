#pragma once

#include "base/BcFile.h"
#include "base/BcStream.h"
#include "base/BcString.h"

// The stream over a file: every binary file of the game is read or written through it, as
// exactly the bytes its record routines transfer (raw little-endian, no header).
//
// A short read or write fails the stream (sticky, see BcStream) and is logged once with the
// file's name and offset; writers check failed(), or the result of close(), before they
// report success.
class BcArchive : public BcStream
{
    BC_DECLARE_CLASS(BcArchive, BcStream)

public:
    BcArchive() = default;
    ~BcArchive() override;
    BcArchive(const BcArchive&) = delete;
    BcArchive& operator=(const BcArchive&) = delete;

    // Opens `path` for reading (mode 1, so the "_PC" variant is preferred) or, with
    // forWriting, creates or truncates it for writing (mode 512). The direction is set even
    // when the open fails. A file still open is closed first.
    bool open(const BcString& path, bool forWriting);
    // Closes the file; true when every transfer succeeded and written data was stored.
    bool close();
    bool isOpen() const { return m_file.isOpen(); }

    int64_t tell() override;
    // Absolute offset from the start; an offset outside the file fails a reading archive.
    void seek(int64_t offset) override;
    // Moves bytes in the archive's direction. Nothing moves once the archive has failed, and
    // a short transfer leaves the rest of the destination unchanged.
    BcStream& serialise(void* data, uint32_t byteCount) override;
    // Bytes a reading archive can still deliver; -1 when writing or closed.
    int64_t bytesLeft() override;

private:
    void reportFailure(const char* what);

    BcFile m_file;
    BcString m_path;
    int64_t m_length = 0;
    bool m_reported = false;
};
