#include "world/GsMessageDefinition.h"

#include "base/BcLog.h"
#include "base/BcStream.h"
#include "base/BcTokeniser.h"
#include "world/GsMessage.h"
#include "world/GsMessageRegistry.h"

#include <cstring>

namespace
{
const char kParameterPrefix[] = "#parameter";
constexpr uint32_t kParameterPrefixLength = 10;
// The smallest stream form of one argument: an empty text and four 4-byte fields.
constexpr uint64_t kMinimumArgumentBytes = 20;
} // namespace

bool GsMessageDefinition::isParameterReference(const BcString& text)
{
    return text.length() > kParameterPrefixLength &&
           BcString::fromBytes(text.c_str(), kParameterPrefixLength).compareNoCase(kParameterPrefix) == 0;
}

int32_t GsMessageDefinition::parameterIndex(const BcString& text)
{
    if (!isParameterReference(text))
        return 0;
    const BcString digits = text.substring(kParameterPrefixLength, text.length() - 1);
    return digits.isInteger() ? digits.toInt() : 0;
}

void GsMessageDefinition::parse(const BcTokeniser& tokeniser)
{
    const uint32_t count = tokeniser.tokenCount();
    if (count == 0)
        return;
    uint32_t first = 0;
    const BcString head = tokeniser.token(0);
    if (head.compareNoCase("Repeat") == 0)
    {
        kind = kRepeat;
        first = 1;
    }
    else if (head.compareNoCase("CancelRepeat") == 0)
    {
        kind = kCancelRepeat;
        first = 1;
    }
    name = GsMessageRegistry::instance()->messageName(tokeniser.token(first));
    for (uint32_t i = first + 1; i < count; ++i)
    {
        const BcString text = tokeniser.token(i);
        BcVariant value;
        value.setText(text);
        arguments.push_back(value);
        if (!hasParameters && isParameterReference(text))
            hasParameters = 1;
    }
}

GsMessage* GsMessageDefinition::createMessage(GsMessageBatchRunner* context) const
{
    // The dispatch command classes are chosen here by name once they exist; every other
    // name is a plain message.
    return new GsMessage(this, context);
}

bool GsMessageDefinition::needsResources() const
{
    GsMessageRegistry* registry = GsMessageRegistry::instance();
    for (const char* word : {"Play2d", "PossiblyPlay2d", "Play3d", "PossiblyPlay3d", "RunScript"})
        if (name == registry->messageName(word))
            return true;
    return false;
}

void GsMessageDefinition::write(BcStream& stream) const
{
    writeStringToStream(stream, name.string());
    writeToStream(stream, static_cast<uint32_t>(arguments.size()));
    for (const BcVariant& argument : arguments)
    {
        BcVariant copy(argument);
        copy.writeTo(stream);
    }
    writeToStream(stream, kind);
    writeToStream(stream, hasParameters);
}

bool GsMessageDefinition::read(BcStream& stream)
{
    BcString text;
    readStringFromStream(stream, &text);
    uint32_t count = 0;
    readFromStream(stream, &count);
    std::vector<BcVariant> values;
    if (!stream.failed() && stream.checkCount(count, kMinimumArgumentBytes))
    {
        values.reserve(count);
        for (uint32_t i = 0; i < count && !stream.failed(); ++i)
        {
            BcVariant value;
            value.readFrom(stream);
            values.push_back(value);
        }
    }
    int32_t readKind = 0;
    int32_t readHasParameters = 0;
    readFromStream(stream, &readKind);
    readFromStream(stream, &readHasParameters);
    if (stream.failed())
    {
        logError("Message definition: the stream ends inside the record (%u arguments named)",
                 count);
        name = BcPooledString();
        arguments.clear();
        kind = kPlain;
        hasParameters = 0;
        return false;
    }
    name = GsMessageRegistry::instance()->messageName(text);
    arguments = std::move(values);
    kind = readKind;
    hasParameters = readHasParameters;
    return true;
}
