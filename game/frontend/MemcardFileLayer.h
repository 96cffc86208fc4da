#pragma once

#include <cstdint>

struct OsMemorycardInfo;

// The memory-card operations the save dialogue uses, on port 0, slot 0. The default forwards
// each to the save-file layer (OsMemorycardPs2); tests derive to answer as a missing, busy or
// unformatted card or a failing write. Results are the save-file layer's: 1 success, 0
// failure, unless stated.
class MemcardFileLayer
{
public:
    virtual ~MemcardFileLayer() = default;

    virtual int32_t init(const char* first, const char* second);
    virtual int32_t end();
    // Fills the card's status; 0 when the answer is current, else busy.
    virtual int32_t getInfo(OsMemorycardInfo& info);
    virtual int32_t checkDir(const char* directory);
    // `size` is the named save's length in bytes, 0 when it does not exist.
    virtual int32_t getFileSize(const char* fileName, int32_t& size);
    virtual int32_t saveFile(const char* fileName, const void* data, int32_t count);
    virtual int32_t loadFile(const char* fileName, void* buffer, int32_t count);
    // The result of the pending card command (1: done, room to spare).
    virtual int32_t sync(int32_t command);
    virtual int32_t format();
    virtual uint32_t checksum(const void* data, int32_t length);
};
