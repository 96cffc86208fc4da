#pragma once

#include "base/BcSingletonObject.h"
#include "base/BcString.h"

#include <cstdint>
#include <string>

class BcFile;

// What a memory-card information query reports.
struct OsMemorycardInfo
{
    int32_t type = 0;
    int32_t freeSpace = 0;
    int32_t formatted = 0;
};

// The save files, behind the memory-card interface the front end was written for. Every
// file on the "card" is "<documents>/My Games/<name>.save" holding exactly the caller's
// bytes; every card query answers as a present, formatted card with room to spare. Ports
// and slots are accepted and ignored. Results: 1 for success, 0 for failure, unless stated.
//
// A save is written to a temporary file in the same folder and moved over the old one only
// once every byte is stored, so a failed save never destroys the previous one. Main thread
// only.
class OsMemorycardPs2 : public BcSingletonObject<OsMemorycardPs2>
{
    BC_DECLARE_CLASS(OsMemorycardPs2, BcSingletonObject<OsMemorycardPs2>)

public:
    static constexpr int32_t kCardType = 2;
    static constexpr int32_t kFreeSpace = 0x4000;
    static constexpr uint32_t kChecksum = 0xFFFFFFFFu;

    OsMemorycardPs2();
    ~OsMemorycardPs2() override;

    int32_t memCardInit(const char* first, const char* second);
    int32_t memCardEnd();
    int32_t memCardCheckPort(int32_t port, int32_t slot);
    // Fills `info` as a formatted card of type 2 with 0x4000 bytes free; returns 0.
    int32_t memCardGetInfo(int32_t port, int32_t slot, OsMemorycardInfo* info);
    int32_t memCardCheckDir(int32_t port, int32_t slot, const char* directory, int32_t extra);
    // `size` is the save's length in bytes, 0 when it does not exist; returns 1 either way.
    int32_t memCardGetFileSize(int32_t port, int32_t slot, const char* fileName, int32_t unused,
                               int32_t* size, int32_t unused2);
    // Stores `count` bytes under the name; 1 only when all of them were stored.
    int32_t memCardSaveFile(int32_t port, int32_t slot, int32_t unused, const char* fileName,
                            const void* data, int32_t count);
    // Reads `count` bytes of the save into `buffer`; 0 (buffer untouched) when the save is
    // missing or shorter.
    int32_t memCardLoadFile(int32_t port, int32_t slot, int32_t unused, const char* fileName,
                            void* buffer, int32_t count);
    // Nothing is ever pending here: 1.
    int32_t memCardSync(int32_t command);
    // The "card" is a folder that is always ready: 1, and the saves stay where they are.
    int32_t memCardFormat(int32_t port, int32_t slot);
    // No icon data on this platform.
    void memCardBuildIconSys(void* buffer, const char* title, const char* first, const char* second,
                             const char* third);
    // The same constant for any data, so that a stored checksum always matches.
    uint32_t memCardChecksum(int32_t port, int32_t slot, const void* data, int32_t length);

    // The path of the last file operation.
    const BcString& path() const { return m_path; }
    // The save's path for a name; empty when the documents folder is unknown or the name is
    // refused.
    static std::string savePath(const char* fileName);
    // A plain file name: not empty, no "/" or backslash, not "." or "..". Others are refused,
    // so that nothing outside "My Games" is read or written.
    static bool isSaveName(const char* fileName);

private:
    // Builds the path into m_path and creates the "My Games" folder; false when impossible.
    bool preparePath(const char* fileName);
    bool writeAll(const std::string& path, const void* data, uint32_t count);

    BcFile* m_cardFile = nullptr;
    BcString m_path;
};
