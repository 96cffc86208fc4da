#pragma once

#include "base/BcResourceRequest.h"

class GsBitmap;

// A request for a bitmap in the resource manager's next loading pass. The pass stores the
// bitmap in the caller's pointer, or leaves it null when the bitmap cannot be loaded.
class GsBitmapRequest : public BcResourceRequest
{
    BC_DECLARE_CLASS(GsBitmapRequest, BcResourceRequest)

public:
    // The bitmap's file name and where to put it; the pointer must outlive the pass.
    void setTarget(const BcString& name, GsBitmap** target);
    // A bitmap already loaded under the name is shared; otherwise a file of that name is
    // added to the top resource level.
    void load() override;

private:
    GsBitmap** m_target = nullptr;
};

// A new request, registered for the next pass, which owns and deletes it.
GsBitmapRequest* newBitmapRequest();
