#pragma once

#include "base/BcObject.h"

#include <cstdint>

class BcFileStream;
class BcString;

// A file opened by mode through the process-wide file factory. Owns its stream; readers of
// binary data use the stream's operations directly.
class BcFile : public BcObject
{
    BC_DECLARE_CLASS(BcFile, BcObject)

public:
    // Open modes. Reading first tries the name with "_PC" before the extension.
    static constexpr int modeRead = 1;        // "rb"
    static constexpr int modeWrite = 2;       // "wb": create or truncate
    static constexpr int modeUpdate = 3;      // "r+b": an existing file
    static constexpr int modeAppend = 256;    // "ab"
    static constexpr int modeWriteRead = 512; // "wb+": create or truncate, then read too

    BcFile() = default;
    BcFile(const BcString& path, int mode);
    ~BcFile() override;
    BcFile(const BcFile&) = delete;
    BcFile& operator=(const BcFile&) = delete;

    // Opens through the file factory; true when a stream is open. A file still open is
    // closed first.
    bool open(const BcString& path, int mode);
    // Closes and deletes the stream; false when written data could not be stored. Safe to
    // call again.
    bool close();
    bool isOpen() const { return m_stream != nullptr; }
    // The open stream, or null; owned by this file.
    BcFileStream* stream() const { return m_stream; }
    // Length of the open file in bytes; -1 when none is open.
    int64_t length() const;

    // Reads the whole file. With a null buffer a new array of length() bytes is made, which
    // the caller frees with delete[]. Null for an empty file, and (with an error logged) when
    // the file could not be read whole.
    uint8_t* readAll(uint8_t* buffer = nullptr);
    // Reads one white-space separated word into `buffer`, which holds `capacity` bytes; a
    // longer word is cut to fit and the rest of it skipped. Returns the word's length minus
    // 1, so -1 at the end of the file.
    int readWord(char* buffer, uint32_t capacity);
    // Reads into `buffer` (maxCount + 1 bytes) until `terminator` (consumed, not stored), the
    // end of the file or maxCount bytes, and terminates it. Returns the count stored minus 1.
    int readUntil(char* buffer, uint32_t maxCount, int terminator);
    // Returns the number of bytes written.
    uint32_t write(const void* data, uint32_t count);
    // Formatted text of any length; true when all of it was written.
    bool printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    BcFileStream* m_stream = nullptr;
};

// Makes a new, unopened file stream.
using BcFileFactory = BcFileStream* (*)();

// The factory every BcFile uses; it makes BcDiskFile streams unless another is installed.
BcFileFactory fileFactory();
// Installs a factory; null restores the disk factory.
void setFileFactory(BcFileFactory factory);

// True when `path` opens for reading (its "_PC" variant counts too).
bool fileExists(const BcString& path);
