#pragma once

#include "base/BcResourceRequest.h"

class SndStream;

// Loads a stream on the resource manager's next request pass and writes it (or null when it
// cannot be made) where the caller asked. A stream of that name held already is reused.
class SndStreamRequest : public BcResourceRequest
{
    BC_DECLARE_CLASS(SndStreamRequest, BcResourceRequest)

public:
    // A new request, registered with the resource manager, which owns and deletes it.
    static SndStreamRequest* create();
    void set(const BcString& name, SndStream** out);

    void load() override;

private:
    SndStreamRequest() = default;

    SndStream** m_out = nullptr;
};
