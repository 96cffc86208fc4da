#pragma once

#include "base/BcObject.h"
#include "base/BcString.h"

#include <memory>
#include <vector>

class BcStream;
class BcTokeniser;
class GsMessageDefinition;

// The messages of one dispatch block for one target, always ending with "batchsync".
class GsMessageBatchDefinition : public BcObject
{
    BC_DECLARE_CLASS(GsMessageBatchDefinition, BcObject)

public:
    GsMessageBatchDefinition();
    ~GsMessageBatchDefinition() override;

    // Target name, message count, each message.
    virtual void write(BcStream& stream) const;
    // Reads what write() wrote; false when the stream fails or a count cannot fit.
    virtual bool read(BcStream& stream);

    // Reads the target line, then "{" alone on the next line, then the messages.
    bool parse(BcTokeniser& tokeniser);
    // Reads message lines up to a "}" alone; "batchsync" is appended in every case.
    bool parseMessages(BcTokeniser& tokeniser);

    // An object name, "#parameterN", or "world" / "global".
    BcString targetName;
    std::vector<std::unique_ptr<GsMessageDefinition>> messages;
};
