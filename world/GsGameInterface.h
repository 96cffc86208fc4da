#pragma once

#include "base/BcPooledString.h"
#include "base/BcVariant.h"

class GsMessage;

// What the game itself adds to the world's scripting: messages no world-object handler
// knows, and the properties of the reserved names "global" and "world".
class GsGameInterface
{
public:
    virtual ~GsGameInterface() = default;
    // Non-zero when the game handled the message.
    virtual int handleScriptMessage(GsMessage& message) = 0;
    virtual BcVariant getProperty(const BcPooledString& property, const BcString& text) = 0;
};
