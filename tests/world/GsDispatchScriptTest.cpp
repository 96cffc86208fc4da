/*
 * Writes small script texts to files, loads them and checks the blocks, tests, assignments and
 * batches that come out. The cases run from single keywords and block lines to malformed files,
 * objects made during loading, and nested blocks. The last test sends a loaded script through its
 * binary stream form and back, comparing bytes. Writing, loading, object ids and the error log
 * come from the shared base fixture.
 */
#include "base/BcMemoryStream.h"
#include "base/BcResourceManager.h"
#include "models/GsAnimLibrary.h"
#include "models/GsAnimStateList.h"
#include "objects/GsCameraObject.h"
#include "tests/world/DispatchTestSupport.h"
#include "world/GsDispatchDefinition.h"
#include "world/GsMessageBatchDefinition.h"

using tools::DispatchBatchText;
using tools::DispatchBlockText;

namespace
{
// Collects the names in stored order, so that one comparison covers a batch's content, order and
// length, its closing "batchsync" included.
std::vector<std::string> messageNames(const GsMessageBatchDefinition& batch)
{
    std::vector<std::string> names;
    for (const auto& message : batch.messages)
        names.push_back(message->name.c_str());
    return names;
}
} // namespace

// Adds the teardown of two singletons to the base fixture, so that an animation entry registered
// by one test is not found by the next.
class DispatchScriptTest : public DispatchTest
{
protected:
    // The library's set requests wait in the resource manager: both go.
    ~DispatchScriptTest() override
    {
        BcResourceManager::destroyInstance();
        GsAnimLibrary::destroyInstance();
    }
};

TEST_F(DispatchScriptTest, KeywordsAndModifiersSetOnceAndWait)
{
    // Each row gives the flags expected from a keyword and its modifiers. "startcondition" sets
    // both by itself, "loopcondition" only wait, and "messagebatch" or an empty keyword neither.
    // Modifiers add to that, and a repeated one does no harm: "messagebatch" with "once wait once"
    // gives 1 and 1.
    const struct
    {
        const char* keyword;
        const char* modifiers;
        int32_t once;
        int32_t wait;
        bool terminate;
    } cases[] = {
        {"startcondition", "", 1, 1, false},
        {"startcondition", "once", 1, 1, false},
        {"loopcondition", "", 0, 1, false},
        {"messagebatch", "wait", 0, 1, false},
        {"messagebatch", "", 0, 0, false},
        {"", "", 0, 0, false},
        {"messagebatch", "once wait once", 1, 1, false},
        {"terminatecondition", "", 0, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.modifiers);
        int loaded = 0;
        // Every pass overwrites the same file, so the load has to read it afresh to match the row.
        GsDispatchScript& script =
            load(write("a.dsp", {{c.keyword, c.modifiers, {}, {{"door", {"open"}}}, {}}}), &loaded);
        ASSERT_EQ(loaded, 1);
        // Terminate blocks are kept in a list of their own, apart from the blocks that run in
        // sequence.
        auto& blocks = c.terminate ? script.terminateBlocks : script.batchBlocks;
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0]->once, c.once);
        EXPECT_EQ(blocks[0]->wait, c.wait);
        ASSERT_EQ(blocks[0]->batches.size(), 1u);
        EXPECT_EQ(messageNames(*blocks[0]->batches[0]),
                  (std::vector<std::string>{"open", "batchsync"}));
    }
    int loaded = 0;
    GsDispatchScript& init =
        load(write("i.dsp", {{"initcondition", "", {"setvariable n 1"}, {}, {}}}), &loaded);
    EXPECT_EQ(loaded, 1);
    // The init block is held by a single pointer instead of a list. Its keyword sets once but not
    // wait, unlike "startcondition".
    ASSERT_TRUE(init.initBlock);
    EXPECT_EQ(init.initBlock->once, 1);
    EXPECT_EQ(init.initBlock->wait, 0);
}

TEST_F(DispatchScriptTest, BlockLines)
{
    int loaded = 0;
    GsDispatchScript& script = load(
        write("b.dsp", {{"startcondition",
                         "",
                         {"dispatchcondition ready 1", "dispatchcondition door open 1",
                          "dispatchcondition door timer a 5", "dispatchcondition door prop a b c 7",
                          "setvariable count 3", "initvariable #parameter2 go",
                          "setglobalvariable score 10", "initglobalvariable lives 3"},
                         {{"door", {}}},
                         {}}}),
        &loaded);
    ASSERT_EQ(loaded, 1);
    const GsDispatchDefinition& block = *script.batchBlocks[0];
    ASSERT_EQ(block.stateTests.size(), 4u);
    // The first word of a condition is the object and the last the expected value; a second word
    // in between is the property, and what remains is joined as argument words. So "door prop a b
    // c 7" gives door, prop, "a b c" and 7. The last column is 1 only for more than one argument
    // word, so "door timer a 5" has 0.
    const struct
    {
        const char* object;
        const char* property;
        const char* words;
        const char* value;
        int32_t several;
    } tests[] = {{"ready", "", "", "1", 0},
                 {"door", "open", "", "1", 0},
                 {"door", "timer", "a", "5", 0},
                 {"door", "prop", "a b c", "7", 1}};
    for (size_t i = 0; i < 4; ++i)
    {
        const GsStateTest& test = block.stateTests[i];
        EXPECT_STREQ(test.objectName.c_str(), tests[i].object);
        EXPECT_STREQ(test.propertyName.c_str(), tests[i].property);
        EXPECT_STREQ(test.argumentWords.c_str(), tests[i].words);
        EXPECT_STREQ(test.expected.text().c_str(), tests[i].value);
        EXPECT_EQ(test.severalWords, tests[i].several);
        // Loading leaves this at 0 for all four forms, whether or not they name a property.
        EXPECT_EQ(test.resolvedKind, 0);
    }
    ASSERT_EQ(block.localAssignments.size(), 2u);
    EXPECT_STREQ(block.localAssignments[0].name.c_str(), "count");
    EXPECT_EQ(block.localAssignments[0].initOnly, 0);
    // A variable written as "#parameter2" has no fixed name: the name stays empty and the index 2
    // is kept in its place. Code reading an assignment must therefore look at both fields.
    EXPECT_TRUE(block.localAssignments[1].name.isEmpty());
    EXPECT_EQ(block.localAssignments[1].parameterIndex, 2);
    EXPECT_EQ(block.localAssignments[1].initOnly, 1);
    ASSERT_EQ(block.globalAssignments.size(), 2u);
    EXPECT_STREQ(block.globalAssignments[1].name.c_str(), "lives");
    EXPECT_EQ(block.globalAssignments[1].initOnly, 1);
    // A batch without message lines still ends with its "batchsync".
    EXPECT_EQ(messageNames(*block.batches[0]), std::vector<std::string>{"batchsync"});
}

TEST_F(DispatchScriptTest, RepeatScriptWords)
{
    // A bare "repeatscript" counts as on, and so does "ON" in capitals. A word that is not
    // recognised, such as "maybe", gives the same mode as "off".
    const struct
    {
        const char* line;
        int32_t mode;
    } cases[] = {{"repeatscript", 2},   {"repeatscript true", 2}, {"repeatscript ON", 2},
                 {"repeatscript 1", 2}, {"repeatscript off", 1},  {"repeatscript maybe", 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        GsDispatchScript& script = load(write("r.dsp", {{"messagebatch", "", {c.line}, {}, {}}}));
        ASSERT_EQ(script.batchBlocks.size(), 1u);
        EXPECT_EQ(script.batchBlocks[0]->repeatMode, c.mode);
    }
}

TEST_F(DispatchScriptTest, MalformedFilesFailWithTheFileAndLineLogged)
{
    const DispatchBlockText good{"startcondition", "", {}, {{"door", {"open"}}}, {}};
    // The last field counts the blocks that survive the error. Blocks completed before it stay,
    // while the one being read is dropped, even when only the text after its closing brace is
    // wrong, as in "afterblock.dsp". A file holding nothing but comments fails as well.
    const struct
    {
        const char* name;
        std::string text;
        size_t blocksKept;
    } cases[] = {
        {"modifier.dsp", tools::writeDispatchScript({good, {"startcondition", "soon", {}, {}, {}}}),
         1},
        {"closing.dsp", "startcondition\n{\n door\n {\n open\n } extra\n}\n", 0},
        {"afterblock.dsp", tools::writeDispatchScript({good}) + "startcondition\n{\n} trailing\n",
         1},
        {"unknown.dsp", tools::writeDispatchScript({good}) + "dancecondition\n{\n}\n", 1},
        {"shortcondition.dsp", "messagebatch\n{\n dispatchcondition door\n}\n", 0},
        {"longvariable.dsp", "messagebatch\n{\n setvariable a b c\n}\n", 0},
        {"openbrace.dsp", "messagebatch\n{\n{\n}\n", 0},
        {"nobrace.dsp", "messagebatch\ndoor\n", 0},
        {"unclosed.dsp", "messagebatch\n{\n door\n {\n open\n", 0},
        {"comments.dsp", "// nothing here\n/*\nstartcondition\n*/\n", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        folder.write(c.name, c.text);
        // Starting from 1 shows that the load itself reported the failure by writing 0.
        int loaded = 1;
        GsDispatchScript& script = load(c.name, &loaded);
        EXPECT_EQ(loaded, 0);
        EXPECT_EQ(script.batchBlocks.size(), c.blocksKept);
        // Each case has its own file name, so a message logged for an earlier case cannot satisfy
        // this check.
        EXPECT_NE(errorLog().find(c.name), std::string::npos);
    }
    int loaded = 1;
    load("missing.dsp", &loaded);
    EXPECT_EQ(loaded, 0);
    EXPECT_NE(errorLog().find("missing file: missing.dsp (GsDispatchScript)"), std::string::npos);
}

TEST_F(DispatchScriptTest, CreateLinesMakeTheirObjectsWhileTheFileIsRead)
{
    GsDispatchScript& script =
        load(write("c.dsp", {{"messagebatch",
                              "",
                              {"createcamera cam1", "createobject thing", "createobject"},
                              {},
                              {}}}));
    ASSERT_EQ(script.batchBlocks.size(), 1u);
    EXPECT_EQ(script.batchBlocks[0]->cameraNames.size(), 1u);
    // Of the two "createobject" lines only the one with a name is recorded; the bare one adds
    // nothing.
    EXPECT_EQ(script.batchBlocks[0]->objectNames.size(), 1u);
    GsObjectRegistry* objects = GsObjectRegistry::instance();
    EXPECT_NE(bcCast<GsCameraObject>(objects->findObject(objectId("cam1"))), nullptr);
    // No script instance has been made, so the object can only come from the load. It must be a
    // message target for batches to be addressed to it.
    GsNamedObject* thing = objects->findObject(objectId("thing"));
    EXPECT_NE(bcCast<GsMessageTarget>(thing), nullptr);
    // Loading again finds them and makes nothing new.
    const int32_t before = objects->objectCount();
    load("c.dsp");
    EXPECT_EQ(objects->objectCount(), before);
}

TEST_F(DispatchScriptTest, NestedBlocksAndBespokeAnimations)
{
    DispatchBlockText inner{"", "wait", {"dispatchcondition go 1"}, {{"lamp", {"on"}}}, {}};
    DispatchBlockText outer{"startcondition", "", {}, {{"door", {"open"}}}, {inner}};
    GsDispatchScript& script = load(write(
        "n.dsp", {outer},
        "bespokeanim anims/wave.anim wave loop hasmovement\nbespokeanim anims/bow.anim bow\n"));
    // The inner block hangs from its parent's nested pointer and is not listed beside it, so the
    // script still counts one block.
    ASSERT_EQ(script.batchBlocks.size(), 1u);
    ASSERT_TRUE(script.batchBlocks[0]->nested);
    EXPECT_EQ(script.batchBlocks[0]->nested->wait, 1);
    EXPECT_EQ(script.batchBlocks[0]->nested->stateTests.size(), 1u);
    ASSERT_EQ(script.bespokeAnims.size(), 2u);
    // The entry is registered under the second word of the line, not under the path of the
    // animation file.
    const GsAnimLibraryEntry* wave = GsAnimLibrary::instance()->findEntry("wave");
    ASSERT_NE(wave, nullptr);
    const GsAnimLibraryEntry* bow = GsAnimLibrary::instance()->findEntry("bow");
    ASSERT_NE(bow, nullptr);
}

TEST_F(DispatchScriptTest, StreamFormRoundTripsAndRefusesCutStreams)
{
    DispatchBlockText inner{"", "wait", {"dispatchcondition go 1"}, {{"lamp", {"on"}}}, {}};
    // The script mixes init, start, nested and terminate blocks with parameters, conditions and
    // two batches, so that many parts of the stream form take part in the round trip.
    GsDispatchScript& script = load(write(
        "s.dsp",
        {{"initcondition", "", {"initvariable n 1", "setglobalvariable #parameter1 2"}, {}, {}},
         {"startcondition",
          "",
          {"dispatchcondition door prop a b 1", "createobject thing", "repeatscript"},
          {{"door", {"open 1 #parameter2", "Repeat spin 3"}}, {"world", {"Wait 1"}}},
          {inner}},
         {"terminatecondition", "", {"dispatchcondition stop 1"}, {}, {}}}));
    BcMemoryStream out;
    script.write(out);
    GsDispatchScript again;
    BcMemoryStream in(out.bytes().data(), out.bytes().size());
    ASSERT_TRUE(again.read(in));
    // Nothing may be left over: the reader has to consume exactly what the writer produced.
    EXPECT_EQ(in.bytesLeft(), 0);
    ASSERT_TRUE(again.initBlock);
    ASSERT_EQ(again.batchBlocks.size(), 1u);
    ASSERT_EQ(again.terminateBlocks.size(), 1u);
    EXPECT_EQ(again.batchBlocks[0]->batches.size(), 2u);
    EXPECT_TRUE(again.batchBlocks[0]->nested);
    EXPECT_EQ(again.batchBlocks[0]->repeatMode, 2);
    // The names are read only to make their objects.
    EXPECT_TRUE(again.batchBlocks[0]->objectNames.empty());
    // What was read writes the same bytes once the name lists it did not keep are put back.
    again.batchBlocks[0]->objectNames = script.batchBlocks[0]->objectNames;
    again.bespokeAnims = script.bespokeAnims;
    BcMemoryStream back;
    again.write(back);
    // Comparing the bytes also covers written fields that the checks above do not name.
    EXPECT_EQ(back.bytes(), out.bytes());

    // The cuts give an empty stream, one ending after 3 bytes, one of half the length and one
    // lacking just its last byte. The last shows that even a failure in the final read is
    // reported.
    for (size_t cut : {size_t{0}, size_t{3}, out.bytes().size() / 2, out.bytes().size() - 1})
    {
        SCOPED_TRACE(cut);
        GsDispatchScript partial;
        BcMemoryStream shortStream(out.bytes().data(), cut);
        EXPECT_FALSE(partial.read(shortStream));
    }
}
