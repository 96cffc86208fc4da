/*
 * Turns the text of a script block, or its stream form, into tests, assignments and message
 * batches, and applies the assignments to a running instance. Text enters through
 * parseDispatchBlock(), which handles the opening lines, then parse(), which works line by line
 * and calls back into parseDispatchBlock() for a nested block. Names and values that refer to a
 * script parameter stay references until applyVariables() fills them in from the instance, so one
 * definition can serve many instances. Parsing and reading also create the named cameras and
 * objects at once, and those stay even when a later line or record fails.
 */
#include "world/GsDispatchDefinition.h"

#include "base/BcKeywords.h"
#include "base/BcLog.h"
#include "base/BcStream.h"
#include "base/BcTokeniser.h"
#include "objects/GsCameraObject.h"
#include "world/GsDispatchScriptInstance.h"
#include "world/GsMessageBatchDefinition.h"
#include "world/GsMessageDefinition.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTarget.h"
#include "world/GsObjectRegistry.h"

namespace
{
// Smallest stream forms, for refusing counts the data cannot hold.
constexpr uint64_t kMinimumAssignmentBytes = 4 + 20 + 8;
// The sum is 40, so a claimed count of 1000 tests needs at least 40000 bytes of data.
constexpr uint64_t kMinimumTestBytes = 4 + 4 + 20 + 4 + 8;
constexpr uint64_t kMinimumBatchBytes = 8;
constexpr uint64_t kMinimumNameBytes = 4;
// Limits the recursion both when parsing text and when reading a stream, so input cannot drive the
// stack arbitrarily deep.
constexpr int32_t kMaximumNesting = 64;

bool exists(const BcString& name)
{
    GsObjectRegistry* objects = GsObjectRegistry::instance();
    return objects->findObject(objects->objectName(name)) != nullptr;
}

// The camera and the plain target of "createcamera" and "createobject" live in the object
// registry from now on, like every level object; the level unload releases them.
void createCamera(const BcString& name)
{
    if (!exists(name))
        new GsCameraObject(name);
}

void createObject(const BcString& name)
{
    if (!exists(name))
        new GsMessageTarget(name);
}

// Parsed values and filled-in parameters both pass through here, so the same text gives the same
// variant either way.
BcVariant variantOf(const BcString& text)
{
    BcVariant value;
    value.setText(text);
    return value;
}

// A name that is a parameter reference keeps only its number, 1 or higher, because the real name
// differs per instance; applyVariables() looks it up later. Any other name is interned now.
GsVariableAssignment assignmentOf(const BcString& name, const BcString& value, bool initOnly)
{
    GsVariableAssignment assignment;
    const int32_t index = GsMessageDefinition::parameterIndex(name);
    if (index > 0)
        assignment.parameterIndex = index;
    else
        assignment.name = GsObjectRegistry::instance()->objectName(name);
    assignment.value = variantOf(value);
    assignment.initOnly = initOnly ? 1 : 0;
    return assignment;
}

template <class Record> void writeRecords(BcStream& stream, const std::vector<Record>& records)
{
    writeToStream(stream, static_cast<uint32_t>(records.size()));
    for (const Record& record : records)
        record.write(stream);
}

template <class Record>
bool readRecords(BcStream& stream, std::vector<Record>& records, uint64_t minimumBytes)
{
    uint32_t count = 0;
    readFromStream(stream, &count);
    // The count is checked before reserve(), so a corrupt count cannot ask for a huge allocation.
    if (stream.failed() || !stream.checkCount(count, minimumBytes))
        return false;
    records.clear();
    records.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        Record record;
        if (!record.read(stream))
            return false;
        records.push_back(record);
    }
    return true;
}

void writeNames(BcStream& stream, const std::vector<BcString>& names)
{
    writeToStream(stream, static_cast<uint32_t>(names.size()));
    for (const BcString& name : names)
        writeStringToStream(stream, name);
}

// The names are read only to make their objects: a read block keeps no name lists.
bool readNames(BcStream& stream, void (*make)(const BcString&))
{
    uint32_t count = 0;
    readFromStream(stream, &count);
    if (stream.failed() || !stream.checkCount(count, kMinimumNameBytes))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        BcString name;
        readStringFromStream(stream, &name);
        if (stream.failed())
            return false;
        // Objects are made as the names arrive, so a failure at the third name leaves the first
        // two objects in the registry.
        make(name);
    }
    return true;
}
} // namespace

GsDispatchDefinition::GsDispatchDefinition() = default;
GsDispatchDefinition::~GsDispatchDefinition() = default;

std::unique_ptr<GsDispatchDefinition>
GsDispatchDefinition::parseDispatchBlock(BcTokeniser& tokeniser, int32_t once, int32_t wait)
{
    if (tokeniser.atEnd())
        return nullptr;
    // A block that opens with "{" has no modifier line. Otherwise token 0 is the keyword, which is
    // not checked here: "messagebatch wait" sets wait to 1 and keeps the caller's once, while an
    // unknown modifier refuses the block.
    if (tokeniser.token(0) != "{")
    {
        for (uint32_t i = 1; i < tokeniser.tokenCount(); ++i)
        {
            const BcString word = tokeniser.token(i);
            if (word.compareNoCase("wait") == 0)
                wait = 1;
            else if (word.compareNoCase("once") == 0)
                once = 1;
            else
                return nullptr;
        }
        tokeniser.nextLine();
    }
    if (tokeniser.atEnd() || tokeniser.token(0) != "{")
        return nullptr;
    // The outermost block enters at depth 0, so 64 blocks can be open at once and the 65th is
    // refused. The counter is static because the recursion passes through parse(), which takes no
    // depth.
    static int32_t depth = 0;
    if (depth >= kMaximumNesting)
        return nullptr;
    tokeniser.nextLine();
    auto block = std::make_unique<GsDispatchDefinition>();
    block->once = once == 1 ? 1 : 0;
    block->wait = wait == 1 ? 1 : 0;
    ++depth;
    const bool ok = block->parse(tokeniser);
    // Lowered before the result is checked, so a failed block does not use up a level for later
    // ones.
    --depth;
    if (!ok)
        return nullptr;
    return block;
}

bool GsDispatchDefinition::parse(BcTokeniser& tokeniser)
{
    using namespace BcKeywords;
    GsObjectRegistry* objects = GsObjectRegistry::instance();
    for (;;)
    {
        // Running out of lines before the closing "}" is a fault, so a file that stops inside a
        // block does not yield half of it.
        if (tokeniser.atEnd())
            return false;
        const uint32_t n = tokeniser.tokenCount();
        const BcString t = tokeniser.token(0);
        if (t.equalsNoCase(kDispatchCondition))
        {
            if (n < 3)
                return false;
            GsStateTest test;
            test.objectName = objects->objectName(tokeniser.token(1));
            // Three tokens are keyword, object and expected value, with no property. With more,
            // token 2 is the property and the last token the expected value; in a six-token line,
            // tokens 3 and 4 become the argument words and token 5 the expected value, while a
            // four-token line has no argument words.
            if (n == 3)
                test.expected = variantOf(tokeniser.token(2));
            else
            {
                test.propertyName = objects->propertyName(tokeniser.token(2));
                for (uint32_t i = 3; i + 1 < n; ++i)
                {
                    test.argumentWords.append(tokeniser.token(i));
                    test.argumentWords.appendChar(' ');
                }
                test.argumentWords.trimEnd();
                test.expected = variantOf(tokeniser.token(n - 1));
            }
            test.updateSeveralWords();
            stateTests.push_back(test);
            tokeniser.nextLine();
        }
        else if (t.equalsNoCase(kSetVariable) || t.equalsNoCase(kInitVariable) ||
                 t.equalsNoCase(kSetGlobalVariable) || t.equalsNoCase(kInitGlobalVariable))
        {
            if (n != 3)
                return false;
            const bool initOnly =
                t.equalsNoCase(kInitVariable) || t.equalsNoCase(kInitGlobalVariable);
            const bool local = t.equalsNoCase(kSetVariable) || t.equalsNoCase(kInitVariable);
            (local ? localAssignments : globalAssignments)
                .push_back(assignmentOf(tokeniser.token(1), tokeniser.token(2), initOnly));
            tokeniser.nextLine();
        }
        else if (t.equalsNoCase(kRepeatScript))
        {
            // A bare keyword means on. Without this line the mode stays kRepeatNotGiven.
            repeatMode = (n < 2 || isTrueWord(tokeniser.token(1))) ? kRepeatOn : kRepeatOff;
            tokeniser.nextLine();
        }
        else if (t.equalsNoCase(kCreateCamera) || t.equalsNoCase(kCreateObject))
        {
            if (n >= 2)
            {
                // The object is made at once, and its name is kept so that write() can pass it on
                // to a reader, which makes the object again.
                const BcString name = tokeniser.token(1);
                if (t.equalsNoCase(kCreateCamera))
                {
                    createCamera(name);
                    cameraNames.push_back(name);
                }
                else
                {
                    createObject(name);
                    objectNames.push_back(name);
                }
            }
            tokeniser.nextLine();
        }
        else if (t.equalsNoCase(kMessageBatch))
        {
            // Tested before the single-word case below, which would otherwise take a lone keyword
            // for the start of a batch. The tokeniser still stands on the keyword line, which
            // parseDispatchBlock() reads as the modifier line.
            nested = parseDispatchBlock(tokeniser, 0, 0);
            if (!nested)
                return false;
        }
        else if (n == 1 && t == "}")
        {
            // Steps past the "}" so that the caller, be it an enclosing block or the file loop,
            // continues at the next item.
            tokeniser.nextLine();
            return true;
        }
        else if (n == 1 && t == "{")
            return false;
        else if (n == 1)
        {
            // A single word that is neither a keyword nor a brace begins a batch. The batch parser
            // has to consume its own lines, because this loop does not advance after it.
            auto batch = std::make_unique<GsMessageBatchDefinition>();
            if (!batch->parse(tokeniser))
                return false;
            batches.push_back(std::move(batch));
        }
        else
            return false;
    }
}

// Runs at each start of a block and, for the init block, at each reset. Assignments go in file
// order within each list, so a later one to the same name wins unless it is init-only.
void GsDispatchDefinition::applyVariables(GsDispatchScriptInstance& instance) const
{
    GsObjectRegistry* objects = GsObjectRegistry::instance();
    GsMessageRegistry* messages = GsMessageRegistry::instance();
    auto valueOf = [&instance](const GsVariableAssignment& assignment)
    {
        // Numbers and flags cannot be parameter references, but text can: with parameters "red"
        // and "7", a reference to parameter 2 yields "7", which passes through variantOf() like
        // any parsed value.
        if (assignment.value.isNumber() || assignment.value.isFlag())
            return assignment.value;
        BcString text = assignment.value.text();
        const int32_t index = GsMessageDefinition::parameterIndex(text);
        if (index > 0)
            text = instance.parameter(index);
        return variantOf(text);
    };
    auto nameOf = [&](const GsVariableAssignment& assignment)
    {
        return assignment.parameterIndex > 0
                   ? objects->objectName(instance.parameter(assignment.parameterIndex))
                   : assignment.name;
    };
    for (const GsVariableAssignment& assignment : localAssignments)
    {
        const BcPooledString name = nameOf(assignment);
        // The first run creates the variable and later runs leave it alone, so a value changed in
        // between survives.
        if (assignment.initOnly && instance.hasLocal(name))
            continue;
        instance.setLocal(name, valueOf(assignment));
    }
    for (const GsVariableAssignment& assignment : globalAssignments)
    {
        const BcPooledString name = nameOf(assignment);
        if (assignment.initOnly && messages->hasGlobal(name))
            continue;
        messages->setGlobal(name, valueOf(assignment));
    }
    // With no mode given, the choice made by an earlier block stands.
    if (repeatMode == kRepeatOff)
        instance.repeat = 0;
    else if (repeatMode == kRepeatOn)
        instance.repeat = 1;
}

// The order here is the format: read() takes the fields back in the same sequence, with no tags
// between them. The nested block sits right after its flag, ahead of the assignments.
void GsDispatchDefinition::write(BcStream& stream) const
{
    writeToStream(stream, repeatMode);
    writeToStream(stream, once);
    writeToStream(stream, wait);
    writeToStream(stream, static_cast<int32_t>(nested ? 1 : 0));
    if (nested)
        nested->write(stream);
    writeRecords(stream, localAssignments);
    writeRecords(stream, globalAssignments);
    writeRecords(stream, stateTests);
    writeToStream(stream, static_cast<uint32_t>(batches.size()));
    for (const auto& batch : batches)
        batch->write(stream);
    writeNames(stream, objectNames);
    writeNames(stream, cameraNames);
}

bool GsDispatchDefinition::read(BcStream& stream)
{
    int32_t hasNested = 0;
    readFromStream(stream, &repeatMode);
    readFromStream(stream, &once);
    readFromStream(stream, &wait);
    readFromStream(stream, &hasNested);
    if (stream.failed())
        return false;
    nested.reset();
    if (hasNested)
    {
        // Scripts nest a few levels; a stream claiming thousands would only exhaust the stack.
        static int32_t depth = 0;
        // Only nested blocks are counted here, so the outermost block and 64 levels below it can
        // be read, one level more than the parser accepts.
        if (depth >= kMaximumNesting)
        {
            logError("Dispatch block: blocks nested more than %d deep\n", kMaximumNesting);
            return false;
        }
        ++depth;
        auto inner = std::make_unique<GsDispatchDefinition>();
        const bool ok = inner->read(stream);
        --depth;
        if (!ok)
            return false;
        // Attached only once complete, so a failed read leaves no half-read nested block behind.
        nested = std::move(inner);
    }
    if (!readRecords(stream, localAssignments, kMinimumAssignmentBytes) ||
        !readRecords(stream, globalAssignments, kMinimumAssignmentBytes) ||
        !readRecords(stream, stateTests, kMinimumTestBytes))
        return false;
    uint32_t count = 0;
    readFromStream(stream, &count);
    if (stream.failed() || !stream.checkCount(count, kMinimumBatchBytes))
        return false;
    batches.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        auto batch = std::make_unique<GsMessageBatchDefinition>();
        if (!batch->read(stream))
            return false;
        batches.push_back(std::move(batch));
    }
    objectNames.clear();
    cameraNames.clear();
    // Objects come before cameras, as written, and a failure among the objects stops before any
    // camera is made.
    return readNames(stream, createObject) && readNames(stream, createCamera);
}
