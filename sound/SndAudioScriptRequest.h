#pragma once

#include "base/BcResourceRequest.h"

// Loads an audio script on the resource manager's next request pass. A script already held
// under the name is kept; otherwise the script is read and added to the top level whatever
// the reading gave (a missing or malformed file leaves an empty or partial bank, so that
// lookups in it fail quietly instead of reporting a bank that was never requested).
class SndAudioScriptRequest : public BcResourceRequest
{
    BC_DECLARE_CLASS(SndAudioScriptRequest, BcResourceRequest)

public:
    // A new request for the script at `path`, registered with the resource manager, which
    // owns and deletes it.
    static SndAudioScriptRequest* create(const BcString& path);

    void load() override;

private:
    SndAudioScriptRequest() = default;
};
