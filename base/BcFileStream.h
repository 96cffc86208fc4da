#pragma once

#include "base/BcObject.h"

#include <cstdint>

// One open file of the file layer; BcFile owns it and the file factory makes it. Offsets
// and lengths are in bytes from the start of the file.
class BcFileStream : public BcObject
{
    BC_DECLARE_CLASS(BcFileStream, BcObject)

public:
    // Closes the file when it is still open.
    ~BcFileStream() override = default;

    // Opens `name` with one of the BcFile modes; true on success.
    virtual bool open(const char* name, int mode) = 0;
    // Closes the file; false when data written earlier could not be stored.
    virtual bool close() = 0;
    // Moves to an absolute offset; false when the offset cannot be reached.
    virtual bool seek(int64_t offset) = 0;
    virtual int64_t tell() = 0;
    // True once a read has hit the end of the file.
    virtual bool isEof() = 0;
    // Reads up to `count` bytes; returns the number read.
    virtual uint32_t read(void* buffer, uint32_t count) = 0;
    // Writes `count` bytes; returns the number written.
    virtual uint32_t write(const void* data, uint32_t count) = 0;
    // The next byte (0-255), or -1 at the end of the file.
    virtual int getChar() = 0;
    // Writes one byte; false when it could not be written.
    virtual bool putChar(int byte) = 0;
    // Length of the open file; -1 when it cannot be measured.
    virtual int64_t length() = 0;
    // Last modification of the file `name`, in seconds since 1970; 0 when it cannot be
    // examined.
    virtual uint32_t modificationTime(const char* name) = 0;
};
