/*
 * Streams a two-float vector one component at a time, x first.
 */
#include "base/BcVector2.h"

#include "base/BcStream.h"

BcStream& serialiseVector2(BcStream& stream, float& x, float& y)
{
    stream.serialise(&x, 4);
    stream.serialise(&y, 4);
    return stream;
}
