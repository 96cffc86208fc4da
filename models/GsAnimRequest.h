#pragma once

#include "base/BcResourceRequest.h"
#include "base/BcString.h"

#include <cstdint>
#include <vector>

class GsAnimSet;

// A request for an animation set in the resource manager's next loading pass. The pass
// stores the set in the caller's pointer: a set already loaded under the request's name
// whatever its files, else a new set read from the file list, or null when that fails.
class GsAnimRequest : public BcResourceRequest
{
    BC_DECLARE_CLASS(GsAnimRequest, BcResourceRequest)

public:
    static constexpr int32_t maxFiles = 256;

    // A new request, registered for the next pass, which owns and deletes it.
    static GsAnimRequest* create();

    // Names the set and stores the output (which must outlive the pass) and the file names;
    // names past the 256th are logged and left out. Returns the count kept.
    int32_t setFiles(GsAnimSet** output, const BcString& animSetName,
                     const std::vector<BcString>& fileNames);
    // The same with the names as a null-terminated list; the first file is always taken.
    int32_t setFileList(GsAnimSet** output, const BcString& animSetName, const char* firstFile, ...);

    void load() override;

    int32_t fileCount() const { return static_cast<int32_t>(m_files.size()); }
    const BcString& fileName(int32_t i) const { return m_files[static_cast<size_t>(i)]; }

private:
    GsAnimRequest() = default;
    // Appends a name while there is room; false for one that is left out.
    bool addFile(const BcString& name);
    void logDropped(int32_t dropped) const;

    GsAnimSet** m_output = nullptr;
    std::vector<BcString> m_files;
};
