/*
 * Loads a script from a dispatch file or a stream and keeps its blocks as shared definitions for
 * the instances it creates. loadDispatchFile() looks at the first word of each item and hands the
 * tokeniser to the matching parser, which must leave it on the next item; the first failure ends
 * the load. The kind of item decides which list the block joins and which once and wait flags it
 * starts with. Bespoke animations are registered with the animation library as their lines are
 * met, both from the file and from a stream.
 */
#include "world/GsDispatchScript.h"

#include "base/BcFile.h"
#include "base/BcLog.h"
#include "base/BcMissingAssetReport.h"
#include "base/BcStream.h"
#include "base/BcTokeniser.h"
#include "models/GsAnimLibrary.h"
#include "models/GsAnimState.h"
#include "models/GsAnimStateList.h"
#include "world/GsDispatchDefinition.h"
#include "world/GsDispatchScriptInstance.h"

namespace
{
// A block starts with four 32-bit words (repeat mode, once, wait, nested flag), so none is shorter
// than 16 bytes.
constexpr uint64_t kMinimumBlockBytes = 16;
constexpr uint64_t kMinimumLineBytes = 4;

bool readBlocks(BcStream& stream, std::vector<std::unique_ptr<GsDispatchDefinition>>& blocks)
{
    uint32_t count = 0;
    readFromStream(stream, &count);
    if (stream.failed() || !stream.checkCount(count, kMinimumBlockBytes))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto block = std::make_unique<GsDispatchDefinition>();
        if (!block->read(stream))
            return false;
        blocks.push_back(std::move(block));
    }
    return true;
}

void writeBlocks(BcStream& stream, const std::vector<std::unique_ptr<GsDispatchDefinition>>& blocks)
{
    writeToStream(stream, static_cast<uint32_t>(blocks.size()));
    for (const auto& block : blocks)
        block->write(stream);
}
} // namespace

GsDispatchScript::GsDispatchScript() = default;
GsDispatchScript::~GsDispatchScript() = default;

int GsDispatchScript::loadDispatchFile(const BcString& name)
{
    fileName = name;
    BcTokeniser tokeniser(name);
    // Being at the end before any token means the file is missing or holds nothing to parse; the
    // two cases are reported differently.
    if (tokeniser.atEnd())
    {
        if (!fileExists(name))
            reportMissingAsset(BcMissingAssetReport::kFile, name.c_str(), "GsDispatchScript");
        else
            logError("Error: Dispatch file '%s' does not contain any dispatch commands\n",
                     name.c_str());
        return 0;
    }
    bool ok = true;
    while (ok && !tokeniser.atEnd())
    {
        // Taken before the item is parsed, since parsing moves the tokeniser on; the error below
        // can then give both where the item began and where reading stopped.
        const uint32_t line = tokeniser.lineNumber();
        const BcString keyword = tokeniser.token(0);
        if (keyword.compareNoCase("bespokeanim") == 0)
            addBespokeAnim(tokeniser);
        else if (keyword.compareNoCase("initcondition") == 0)
        {
            initBlock = GsDispatchDefinition::parseDispatchBlock(tokeniser, 1, 0);
            ok = initBlock != nullptr;
        }
        else if (keyword.compareNoCase("terminatecondition") == 0)
        {
            auto block = GsDispatchDefinition::parseDispatchBlock(tokeniser, 0, 0);
            ok = block != nullptr;
            if (block)
                terminateBlocks.push_back(std::move(block));
        }
        else if (keyword.compareNoCase("startcondition") == 0)
        {
            // The two flags are once and wait. A once block is marked used when it starts and is
            // then passed over; a wait block is picked even while its tests fail and holds the
            // script there until they pass. Start conditions do both, loop conditions only wait,
            // and a plain message batch is skipped when its tests fail.
            auto block = GsDispatchDefinition::parseDispatchBlock(tokeniser, 1, 1);
            ok = block != nullptr;
            if (block)
                batchBlocks.push_back(std::move(block));
        }
        else if (keyword.compareNoCase("loopcondition") == 0)
            ok = parseMessageBatch(tokeniser, 0, 1) != 0;
        else if (keyword.compareNoCase("messagebatch") == 0 || keyword == "{")
            ok = parseMessageBatch(tokeniser, 0, 0) != 0;
        else
        {
            logError("Error: Unknown dispatch command \"%s\" in '%s' line %u\n", keyword.c_str(),
                     name.c_str(), line);
            return 0;
        }
        if (!ok)
            logError("Error: Dispatch file '%s': the item from line %u is malformed (read up "
                     "to line %u)\n",
                     name.c_str(), line, tokeniser.lineNumber());
    }
    return ok ? 1 : 0;
}

int GsDispatchScript::parseMessageBatch(BcTokeniser& tokeniser, int32_t once, int32_t wait)
{
    auto block = GsDispatchDefinition::parseDispatchBlock(tokeniser, once, wait);
    if (!block)
        return 0;
    batchBlocks.push_back(std::move(block));
    return 1;
}

// Drops the keyword and joins the other tokens with spaces, the form registerBespokeAnim() splits
// again. The line is kept for write(), so that a reader of the stream can register the same
// animation.
void GsDispatchScript::addBespokeAnim(BcTokeniser& tokeniser)
{
    BcString text;
    for (uint32_t i = 1; i < tokeniser.tokenCount(); ++i)
    {
        text.append(tokeniser.token(i));
        text.appendChar(' ');
    }
    registerBespokeAnim(text);
    bespokeAnims.push_back(text);
    tokeniser.nextLine();
}

void GsDispatchScript::registerBespokeAnim(const BcString& text)
{
    std::vector<BcString> words;
    text.splitWords(words);
    if (words.size() < 2)
    {
        logMessage("\"bespokeanim %s\" names no animation; nothing registered", text.c_str());
        return;
    }
    const int32_t moves = words.size() >= 4 && words[3].compareNoCase("hasmovement") == 0 ? 1 : 0;
    GsAnimState* next = words.size() >= 3 && words[2].compareNoCase("loop") == 0
                            ? GsAnimState::loop()
                            : GsAnimState::hold();
    // The library takes the name before the file, the reverse of the order in the line.
    GsAnimLibrary::instance()->registerAnim(words[1], words[0], moves, next);
}

void GsDispatchScript::write(BcStream& stream) const
{
    writeStringToStream(stream, fileName);
    writeToStream(stream, spareWord);
    writeToStream(stream, static_cast<int32_t>(initBlock ? 1 : 0));
    if (initBlock)
        initBlock->write(stream);
    writeBlocks(stream, batchBlocks);
    writeBlocks(stream, terminateBlocks);
    writeToStream(stream, static_cast<uint32_t>(bespokeAnims.size()));
    for (const BcString& line : bespokeAnims)
        writeStringToStream(stream, line);
}

bool GsDispatchScript::read(BcStream& stream)
{
    if (readFields(stream))
        return true;
    // The file name is the first field read, so the message can name the script when a later field
    // fails.
    logError("Dispatch script '%s': the stream is cut short or holds a bad count\n",
             fileName.c_str());
    return false;
}

bool GsDispatchScript::readFields(BcStream& stream)
{
    readStringFromStream(stream, &fileName);
    readFromStream(stream, &spareWord);
    int32_t hasInit = 0;
    readFromStream(stream, &hasInit);
    if (stream.failed())
        return false;
    if (hasInit)
    {
        auto block = std::make_unique<GsDispatchDefinition>();
        if (!block->read(stream))
            return false;
        initBlock = std::move(block);
    }
    // Batch blocks come before terminate blocks, as written; both lists are appended to, not
    // replaced.
    if (!readBlocks(stream, batchBlocks) || !readBlocks(stream, terminateBlocks))
        return false;
    uint32_t count = 0;
    readFromStream(stream, &count);
    if (stream.failed() || !stream.checkCount(count, kMinimumLineBytes))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        BcString line;
        readStringFromStream(stream, &line);
        if (stream.failed())
            return false;
        registerBespokeAnim(line);
    }
    return true;
}

// The instance keeps pointers to this script and its blocks, so the script must outlive it. The
// parameters are copied.
std::unique_ptr<GsDispatchScriptInstance>
GsDispatchScript::createInstance(const std::vector<BcString>& parameters) const
{
    return std::make_unique<GsDispatchScriptInstance>(this, parameters);
}
