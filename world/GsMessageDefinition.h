#pragma once

#include "base/BcObject.h"
#include "base/BcPooledString.h"
#include "base/BcVariant.h"

#include <cstdint>
#include <vector>

class BcStream;
class BcTokeniser;
class GsMessage;
class GsMessageBatchRunner;

// A parsed message: name, argument values and repeat kind. Message objects made from it
// point at it; it belongs to the batch that parsed it or to the sender that built it.
class GsMessageDefinition : public BcObject
{
    BC_DECLARE_CLASS(GsMessageDefinition, BcObject)

public:
    enum Kind : int32_t
    {
        kPlain = 0,
        kRepeat = 1,
        kCancelRepeat = 2
    };

    GsMessageDefinition() = default;
    explicit GsMessageDefinition(const BcPooledString& nameId) : name(nameId) {}
    ~GsMessageDefinition() override = default;

    // Name as a pooled text, argument count, each argument's stream form, kind, has-parameters.
    virtual void write(BcStream& stream) const;
    // Reads what write() wrote; false (and the definition left empty) when the stream ends
    // early or a count cannot fit in what is left.
    virtual bool read(BcStream& stream);

    // Fills the definition from the tokeniser's current line: an optional "Repeat" or
    // "CancelRepeat", the name, then one argument per token.
    void parse(const BcTokeniser& tokeniser);
    // A new message of the class the name selects, made for the given runner (may be null).
    GsMessage* createMessage(GsMessageBatchRunner* context) const;
    // True for the names whose messages load resources before they run.
    bool needsResources() const;

    // "#parameter" followed by at least one more character, any case.
    static bool isParameterReference(const BcString& text);
    // The number after "#parameter" when it is all digits, else 0.
    static int32_t parameterIndex(const BcString& text);

    BcPooledString name;
    std::vector<BcVariant> arguments;
    int32_t kind = kPlain;
    int32_t hasParameters = 0;
};
