#pragma once

#include "base/BcFileStream.h"

#include <cstdio>

// A buffered file of the C library. Every name goes through the platform layer's path
// resolver, so data names with backslashes, drive letters and any letter case find their
// files. Opening for reading (mode 1) first tries the name with "_PC" before the extension.
class BcDiskFile : public BcFileStream
{
    BC_DECLARE_CLASS(BcDiskFile, BcFileStream)

public:
    BcDiskFile() = default;
    ~BcDiskFile() override;
    BcDiskFile(const BcDiskFile&) = delete;
    BcDiskFile& operator=(const BcDiskFile&) = delete;

    bool open(const char* name, int mode) override;
    bool close() override;
    bool seek(int64_t offset) override;
    int64_t tell() override;
    bool isEof() override;
    uint32_t read(void* buffer, uint32_t count) override;
    uint32_t write(const void* data, uint32_t count) override;
    int getChar() override;
    bool putChar(int byte) override;
    int64_t length() override;
    uint32_t modificationTime(const char* name) override;

private:
    // Opens a regular file only: a directory never counts as an open file.
    bool openResolved(const char* name, const char* modeText, bool forWriting);

    std::FILE* m_handle = nullptr;
};
