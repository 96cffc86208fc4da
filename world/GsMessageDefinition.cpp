/*
 * Holds the data form of a message and carries it between script lines, binary streams and live
 * objects. Parsing and reading fill the same fields, and writing saves them in the order reading
 * expects. A live object keeps a pointer to its definition, so the definition has to outlive it.
 * Placeholders such as "#parameter1" are only flagged here and stay as written until a message is
 * asked for its argument.
 */
#include "world/GsMessageDefinition.h"

#include "base/BcLog.h"
#include "base/BcStream.h"
#include "base/BcTokeniser.h"
#include "world/GsMessage.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessage_BatchSync.h"
#include "world/GsMessage_DoStandardProcessing.h"
#include "world/GsMessage_Play2d.h"
#include "world/GsMessage_Play3d.h"
#include "world/GsMessage_RunScript.h"
#include "world/GsMessage_SendMessage.h"
#include "world/GsMessage_SetId.h"
#include "world/GsMessage_Sync.h"
#include "world/GsMessage_Text.h"
#include "world/GsMessage_TimeScale.h"
#include "world/GsMessage_Wait.h"
#include "world/GsMessage_WaitForNextFrame.h"
#include "world/GsMessage_WaitOnGlobalVariable.h"
#include "world/GsMessage_WaitOnId.h"
#include "world/GsMessage_WaitOnState.h"

#include <cstring>

namespace
{
const char kParameterPrefix[] = "#parameter";
// Length without the closing zero: "#" and the nine letters of "parameter" make 10, so the number
// starts at index 10.
constexpr uint32_t kParameterPrefixLength = 10;
// Wraps a constructor in a plain function, whose address the table below can store. The caller
// receives the new object and has to delete it.
template <class Command>
GsMessage* make(const GsMessageDefinition* definition, GsMessageBatchRunner* context)
{
    return new Command(definition, context);
}

// The command names and their classes, compared without regard to case.
const struct
{
    const char* name;
    // Two names may share a class: Play2d and PossiblyPlay2d both make a GsMessage_Play2d, which
    // is handed the definition and can read from it the name that was used.
    GsMessage* (*make)(const GsMessageDefinition*, GsMessageBatchRunner*);
} kCommands[] = {
    {"BatchSync", make<GsMessage_BatchSync>},
    {"Wait", make<GsMessage_Wait>},
    {"Sync", make<GsMessage_Sync>},
    {"Text", make<GsMessage_Text>},
    {"Play2d", make<GsMessage_Play2d>},
    {"PossiblyPlay2d", make<GsMessage_Play2d>},
    {"Play3d", make<GsMessage_Play3d>},
    {"PossiblyPlay3d", make<GsMessage_Play3d>},
    {"WaitOnId", make<GsMessage_WaitOnId>},
    {"SetId", make<GsMessage_SetId>},
    {"WaitOnState", make<GsMessage_WaitOnState>},
    {"WaitForNextFrame", make<GsMessage_WaitForNextFrame>},
    {"WaitOnGlobalVariable", make<GsMessage_WaitOnGlobalVariable>},
    {"TimeScale", make<GsMessage_TimeScale>},
    {"DoStandardProcessing", make<GsMessage_DoStandardProcessing>},
    {"RunScript", make<GsMessage_RunScript>},
    {"SendMessage", make<GsMessage_SendMessage>},
};

// The smallest stream form of one argument: an empty text and four 4-byte fields.
constexpr uint64_t kMinimumArgumentBytes = 20;
} // namespace

bool GsMessageDefinition::isParameterReference(const BcString& text)
{
    // The length test comes first, so a bare "#parameter" of exactly 10 characters is no reference
    // and no shorter text is cut at 10.
    return text.length() > kParameterPrefixLength &&
           BcString::fromBytes(text.c_str(), kParameterPrefixLength)
                   .compareNoCase(kParameterPrefix) == 0;
}

int32_t GsMessageDefinition::parameterIndex(const BcString& text)
{
    if (!isParameterReference(text))
        return 0;
    // "#parameter12" has length 12, so this takes characters 10 to 11, which are "12".
    const BcString digits = text.substring(kParameterPrefixLength, text.length() - 1);
    // "#parameterName" counts as a reference but gives 0 here, so parse sets the flag for it and
    // the message still delivers it as literal text.
    return digits.isInteger() ? digits.toInt() : 0;
}

// Arguments are appended and no field is reset first, so this expects a fresh definition. An empty
// line leaves it at its defaults.
void GsMessageDefinition::parse(const BcTokeniser& tokeniser)
{
    const uint32_t count = tokeniser.tokenCount();
    if (count == 0)
        return;
    // Index of the name token. For "Repeat Wait 5" it becomes 1, so the name is "Wait" and token
    // 2, "5", is the only argument.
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
        // One reference among the arguments is enough. The flag lets argumentText return plain
        // arguments without testing each for the prefix.
        if (!hasParameters && isParameterReference(text))
            hasParameters = 1;
    }
}

GsMessage* GsMessageDefinition::createMessage(GsMessageBatchRunner* context) const
{
    // Names are pooled without regard to case: one lookup per command name.
    const BcString& text = name.string();
    for (const auto& command : kCommands)
        if (text.compareNoCase(command.name) == 0)
            return command.make(this, context);
    // A name outside the table is no error: it becomes a plain GsMessage that carries the name and
    // its arguments.
    return new GsMessage(this, context);
}

bool GsMessageDefinition::needsResources() const
{
    return GsMessageRegistry::instance()->needsResources(name);
}

void GsMessageDefinition::write(BcStream& stream) const
{
    writeStringToStream(stream, name.string());
    writeToStream(stream, static_cast<uint32_t>(arguments.size()));
    for (const BcVariant& argument : arguments)
    {
        // Writing from a copy keeps the stored argument as it is, whatever writeTo does to its
        // object.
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
    // The count is tested before memory is reserved for it: at 20 bytes each, 50 arguments need at
    // least 1000 bytes.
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
        logError("Message definition: the stream ends inside the record (%u arguments named)\n",
                 count);
        // A failed read also drops what the definition held before, unlike a batch read, which
        // keeps its old contents.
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
