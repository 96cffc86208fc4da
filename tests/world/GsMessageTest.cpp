/*
 * Checks messages below the level of a target: parsing a definition from text, writing it to a
 * stream and reading it back, filling in parameters, matching, and moving messages between a queue
 * and its repeat list. A message reaches its script's arguments through its runner and that
 * runner's block, and the tests break this chain at different points to see what is answered. The
 * last test returns to targets and the runners that point at them.
 */
#include "tests/world/WorldTestSupport.h"

#include "base/BcMemoryStream.h"
#include "base/BcTokeniser.h"
#include "tests/support/TempDirectory.h"
#include "world/GsDispatchBlockInstance.h"
#include "world/GsDispatchScriptInstance.h"
#include "world/GsMessageBatchRunner.h"

#include <cstring>

namespace
{

using MessageTest = WorldTest;

TEST_F(MessageTest, ParsesKindNameAndArguments)
{
    struct Case
    {
        const char* line;
        int32_t kind;
        const char* name;
        int32_t arguments;
        int32_t hasParameters;
    };
    TempDirectory dir;
    // The tokeniser is given a relative name, so the working directory has to be the temporary
    // one. Declared after dir, this object is destroyed first.
    ScopedWorkingDirectory inside(dir.path());
    for (const Case& c : {Case{"REPEAT spin 1", 1, "spin", 1, 0},
                          Case{"cancelrepeat spin 1 2", 2, "spin", 2, 0},
                          Case{"moveto door #parameter2", 0, "moveto", 2, 1},
                          Case{"wait", 0, "wait", 0, 0}})
    {
        SCOPED_TRACE(c.line);
        dir.write("line.txt", std::string(c.line) + "\n");
        BcTokeniser tokeniser("line.txt");
        GsMessageDefinition def;
        def.parse(tokeniser);
        EXPECT_EQ(def.kind, c.kind);
        EXPECT_EQ(def.name, GsMessageRegistry::instance()->messageName(c.name));
        EXPECT_EQ(static_cast<int32_t>(def.arguments.size()), c.arguments);
        EXPECT_EQ(def.hasParameters, c.hasParameters);
    }
}

// Parameter numbers start at 1, and 0 means that the text is no reference. The digits must run to
// the end of the text: "#parameter1a" gives 0, not 1.
TEST_F(MessageTest, ParameterReferences)
{
    struct Case
    {
        const char* text;
        int32_t index;
    };
    for (const Case& c : {Case{"#parameter", 0}, Case{"#parameterx", 0}, Case{"#parameter0", 0},
                          Case{"#PARAMETER12", 12}, Case{"#Parameter3", 3}, Case{"#parameter1a", 0},
                          Case{"parameter12", 0}})
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GsMessageDefinition::parameterIndex(c.text), c.index);
    }
}

TEST_F(MessageTest, ArgumentTextSubstitutesParametersAndAnswersEmptyForMissingOnes)
{
    GsDispatchScriptInstance script({"red", "7"});
    GsDispatchBlockInstance block(&script);
    GsMessageBatchRunner runner(nullptr, 0, &block);
    GsMessageBatchRunner blockless(nullptr, 0, nullptr);
    GsMessageDefinition& def =
        definition("paint", {"#parameter1", "#parameter2", "#parameter3", "#parameter0", "plain"});
    GsMessage* sent = message(def, &runner);
    GsMessage* direct = message(def);
    GsMessage* orphan = message(def, &blockless);

    struct Case
    {
        GsMessage* message;
        int32_t index;
        const char* text;
        float number;
    };
    // With the script arguments "red" and "7", "#parameter2" becomes "7" and "#parameter3" is
    // empty. "#parameter0" is no reference and stays as text. An index outside the list, such as 5
    // or -1, gives empty text. Without a runner the reference itself comes back; with a runner
    // that has no block the answer is empty.
    for (const Case& c : {Case{sent, 0, "red", 0.0f}, Case{sent, 1, "7", 7.0f},
                          Case{sent, 2, "", 0.0f}, Case{sent, 3, "#parameter0", 0.0f},
                          Case{sent, 4, "plain", 0.0f}, Case{sent, 5, "", 0.0f},
                          Case{sent, -1, "", 0.0f}, Case{direct, 0, "#parameter1", 0.0f},
                          Case{orphan, 1, "", 0.0f}})
    {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.text);
        const BcVariant value = c.message->argumentText(c.index);
        EXPECT_STREQ(value.text().c_str(), c.text);
        EXPECT_EQ(value.number(), c.number);
        EXPECT_FALSE(value.flag());
    }
    // The way back to the sender answers null where there is nothing.
    EXPECT_EQ(direct->context(), nullptr);
    EXPECT_EQ(direct->scriptInstance(), nullptr);
    EXPECT_EQ(orphan->blockInstance(), nullptr);
    EXPECT_EQ(orphan->scriptInstance(), nullptr);
    EXPECT_EQ(sent->scriptInstance(), &script);
}

TEST_F(MessageTest, MatchingComparesNameCountAndArguments)
{
    GsMessage* a = message(definition("spin", {"1"}));
    // Names match regardless of case and "1" equals "1.0", so the spelling of a number does not
    // matter.
    EXPECT_TRUE(a->matches(*message(definition("SPIN", {"1.0"}))));
    EXPECT_FALSE(a->matches(*message(definition("spin", {"2"}))));
    EXPECT_FALSE(a->matches(*message(definition("spin", {"1", "1"}))));
    EXPECT_FALSE(a->matches(*message(definition("turn", {"1"}))));
    EXPECT_TRUE(message(definition("x"))->matches(*message(definition("x"))));
}

TEST_F(MessageTest, QueueRepeatsComeBackFirstUntilCancelled)
{
    GsMessageQueue queue;
    GsMessage* spinA = message(definition("spin", {"a"}, GsMessageDefinition::kRepeat));
    GsMessage* spinB = message(definition("spin", {"b"}, GsMessageDefinition::kRepeat));
    GsMessage* other = message(definition("other"));
    queue.append(spinA);
    queue.append(spinB);
    queue.append(other);
    // Popping a repeating message moves it to the repeat list instead of ending it.
    queue.popFront();
    queue.popFront();
    EXPECT_EQ(queue.repeats().count(), 2);
    // The repeats go in front of "other" and keep their own order.
    queue.requeueRepeats();
    EXPECT_EQ(queue.count(), 3);
    EXPECT_EQ(queue.head(), spinA);
    EXPECT_EQ(queue.messages().head()->next->value, spinB);

    queue.popFront();
    queue.popFront();
    // cancelRepeat() works from the message at the head, so the cancel is put there after both
    // repeats are back in the repeat list. It removes "spin b" and leaves "spin a".
    queue.prepend(message(definition("spin", {"b"}, GsMessageDefinition::kCancelRepeat)));
    queue.cancelRepeat();
    queue.popFront();
    ASSERT_EQ(queue.repeats().count(), 1);
    EXPECT_EQ(queue.repeats().head()->value, spinA);
    // The queue now holds only "other". The answer stays 1 with "BatchSync" in front and turns 0
    // once "go" stands before that.
    EXPECT_EQ(batchSyncCondition(queue), 1);
    queue.prepend(message(definition("BatchSync")));
    EXPECT_EQ(batchSyncCondition(queue), 1);
    queue.prepend(message(definition("go")));
    EXPECT_EQ(batchSyncCondition(queue), 0);
}

TEST_F(MessageTest, DefinitionStreamFormRoundTrips)
{
    GsMessageDefinition& def = definition("MoveTo", {"door", "#parameter4", "on", "2.5"},
                                          GsMessageDefinition::kRepeat);
    BcMemoryStream out;
    def.write(out);

    BcMemoryStream in(out.bytes().data(), out.bytes().size());
    GsMessageDefinition back;
    ASSERT_TRUE(back.read(in));
    // The reader must take exactly the bytes that were written.
    EXPECT_EQ(in.bytesLeft(), 0);
    EXPECT_EQ(back.name, def.name);
    EXPECT_EQ(back.kind, GsMessageDefinition::kRepeat);
    EXPECT_EQ(back.hasParameters, 1);
    // The loop below indexes both lists by the size of the first, so a difference has to stop the
    // test here.
    ASSERT_EQ(back.arguments.size(), def.arguments.size());
    for (std::size_t i = 0; i < def.arguments.size(); ++i)
    {
        EXPECT_STREQ(back.arguments[i].text().c_str(), def.arguments[i].text().c_str());
        EXPECT_EQ(back.arguments[i].number(), def.arguments[i].number());
        EXPECT_EQ(back.arguments[i].flag(), def.arguments[i].flag());
    }
}

// The stream is cut at each length short of the whole. A failed read must leave the definition
// empty, not half filled.
TEST_F(MessageTest, DefinitionReaderRefusesShortStreamsAndCountsBeyondThem)
{
    GsMessageDefinition& def = definition("spin", {"a", "b"});
    BcMemoryStream out;
    def.write(out);
    const std::vector<uint8_t>& bytes = out.bytes();
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
    {
        BcMemoryStream in(bytes.data(), cut);
        GsMessageDefinition back;
        EXPECT_FALSE(back.read(in)) << cut;
        EXPECT_TRUE(back.arguments.empty());
        EXPECT_TRUE(back.name.isEmpty());
    }
    // A count of a billion arguments in a stream of a few bytes.
    std::vector<uint8_t> huge(bytes);
    const uint32_t count = 1000000000u;
    // The offset 8 holds only for a name of four characters; another name in the definition above
    // would move the count.
    std::memcpy(&huge[4 + 4], &count, 4); // after the length and the text "spin"
    BcMemoryStream in(huge.data(), huge.size());
    GsMessageDefinition back;
    EXPECT_FALSE(back.read(in));
    EXPECT_TRUE(back.arguments.empty());
}

} // namespace

// Two senders with batches queued on one target: when one sender's release empties the
// target's queue and the target then dies, the other sender must not keep the dead target.
TEST_F(MessageTest, ATargetDyingAfterAnotherSenderEmptiedItsQueueDetachesEverySender)
{
    auto* target = new GsMessageTarget("shared");
    GsMessageDefinition& word = definition("word");
    auto first = std::make_unique<GsMessageBatchRunner>(target, 0, nullptr);
    auto second = std::make_unique<GsMessageBatchRunner>(target, 0, nullptr);
    first->messages.push_back(word.createMessage(first.get()));
    second->messages.push_back(word.createMessage(second.get()));
    first->post();
    second->post();
    ASSERT_EQ(target->queue()->count(), 2);
    // The first sender's block ends: its payload release empties the whole queue.
    first->messages.front()->releasePayload();
    EXPECT_EQ(target->queue()->count(), 0);
    // The second runner still points at the target but has no message left in its queue, so the
    // target cannot find it by walking the queue when it dies.
    EXPECT_EQ(second->target, target);
    target->release();
    EXPECT_EQ(second->target, nullptr);
    // The runners go after the target, so their destructors run with the target already deleted.
    second.reset();
    first.reset();
}
