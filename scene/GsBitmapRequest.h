#pragma once

#include "base/BcResourceRequest.h"

class GsBitmap;

// A request for a bitmap in the resource manager's next loading pass, which stores the
// bitmap in the caller's pointer. Bitmaps are shared by name across requests and levels.
class GsBitmapRequest : public BcResourceRequest
{
    BC_DECLARE_CLASS(GsBitmapRequest, BcResourceRequest)

public:
    // Where to put the bitmap and its name (a ".shader" file, or an image whose ".shader"
    // sibling is read); the pointer must outlive the pass.
    void setTarget(GsBitmap** target, const BcString& name);
    // A registered bitmap of that name is shared (one whose shaders were released reads them
    // again, in place, so that sprites and fonts holding it stay valid); otherwise a new
    // bitmap is loaded into the top resource level.
    void load() override;

private:
    GsBitmap** m_target = nullptr;
};

// A new request, registered for the next pass, which owns and deletes it.
GsBitmapRequest* newBitmapRequest();
