/*
 * Builds a batch of message definitions from script text or from a binary stream, and writes the
 * stream form. Parsing takes the target name and the opening brace, then turns each following line
 * into one definition and adds the closing batchsync. That message is stored like the others, so
 * writing saves it and reading adds none.
 */
#include "world/GsMessageBatchDefinition.h"

#include "base/BcLog.h"
#include "base/BcStream.h"
#include "base/BcTokeniser.h"
#include "world/GsMessageDefinition.h"
#include "world/GsMessageRegistry.h"

namespace
{
// The smallest stream form of a message: an empty name, a count, a kind and a flag.
constexpr uint64_t kMinimumMessageBytes = 16;

void appendBatchSync(std::vector<std::unique_ptr<GsMessageDefinition>>& messages)
{
    messages.push_back(std::make_unique<GsMessageDefinition>(
        GsMessageRegistry::instance()->messageName("batchsync")));
}
} // namespace

GsMessageBatchDefinition::GsMessageBatchDefinition() = default;
GsMessageBatchDefinition::~GsMessageBatchDefinition() = default;

bool GsMessageBatchDefinition::parse(BcTokeniser& tokeniser)
{
    targetName = tokeniser.token(0);
    tokeniser.nextLine();
    if (tokeniser.atEnd() || tokeniser.tokenCount() != 1 || tokeniser.token(0) != "{")
        return false;
    return parseMessages(tokeniser);
}

bool GsMessageBatchDefinition::parseMessages(BcTokeniser& tokeniser)
{
    // Stays false when the text ends before a closing brace; the messages collected up to there
    // are kept.
    bool ok = false;
    tokeniser.nextLine();
    while (!tokeniser.atEnd())
    {
        if (tokeniser.token(0) == "}")
        {
            // A "}" followed by more tokens still ends the batch, but the result is false.
            ok = tokeniser.tokenCount() == 1;
            tokeniser.nextLine();
            break;
        }
        auto message = std::make_unique<GsMessageDefinition>();
        message->parse(tokeniser);
        messages.push_back(std::move(message));
        tokeniser.nextLine();
    }
    appendBatchSync(messages);
    return ok;
}

void GsMessageBatchDefinition::write(BcStream& stream) const
{
    writeStringToStream(stream, targetName);
    writeToStream(stream, static_cast<uint32_t>(messages.size()));
    for (const auto& message : messages)
        message->write(stream);
}

bool GsMessageBatchDefinition::read(BcStream& stream)
{
    BcString name;
    readStringFromStream(stream, &name);
    uint32_t count = 0;
    readFromStream(stream, &count);
    // At 16 bytes each, a count of 100 needs at least 1600 bytes.
    if (stream.failed() || !stream.checkCount(count, kMinimumMessageBytes))
    {
        logError("Dispatch batch: the stream ends inside the batch (%u messages named)\n", count);
        return false;
    }
    // Collected aside and moved in after the last message, so a failed read leaves targetName and
    // messages as they were.
    std::vector<std::unique_ptr<GsMessageDefinition>> read;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto message = std::make_unique<GsMessageDefinition>();
        if (!message->read(stream))
            return false;
        read.push_back(std::move(message));
    }
    targetName = name;
    messages = std::move(read);
    return true;
}
