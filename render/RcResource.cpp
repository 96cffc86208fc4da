/*
 * Drops one reference and deletes the object once none remains.
 */
#include "render/RcResource.h"

int RcResource::release()
{
    if (--m_referenceCount >= 1)
        return 0;
    delete this;
    return 1;
}
