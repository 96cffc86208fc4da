#include "objects/MessageDispatcher.h"
#include "tests/world/DispatchTestSupport.h"

// A dispatcher made from its level record's dispatch text runs its script each frame; it
// answers "finished", and the level unload frees its script and instance.
class MessageDispatcherTest : public DispatchTest
{
protected:
    MessageDispatcherTest() { target = new LoggingTarget("lamp", &log); }

    BcVariant finished(MessageDispatcher& dispatcher)
    {
        return dispatcher.getProperty(GsObjectRegistry::instance()->properties().finished,
                                      BcString());
    }

    // The handled messages, without the hook lines.
    std::vector<std::string> handled() const
    {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (line.find("Messages") == std::string::npos && line != "postUpdate" &&
                line != "standardProcessing")
                out.push_back(line);
        return out;
    }

    std::vector<std::string> log;
    LoggingTarget* target = nullptr;
};

TEST_F(MessageDispatcherTest, RunsItsScriptWithTheRecordsArguments)
{
    write("lamp.dsp", {{"messagebatch", "", {}, {{"#parameter1", {"switch #parameter2"}}}, {}}});
    MessageDispatcher* dispatcher = MessageDispatcher::create("disp", "lamp.dsp lamp on");
    ASSERT_NE(dispatcher->dispatchInstance(), nullptr);
    EXPECT_FALSE(GsMessageTargetRegistry::instance()->contains(dispatcher));
    EXPECT_EQ(finished(*dispatcher).number(), 0.0f);
    frame();
    frame();
    EXPECT_EQ(handled(), std::vector<std::string>{"switch on"});
    EXPECT_EQ(finished(*dispatcher).number(), 1.0f);
    // Other properties are the target's.
    EXPECT_FALSE(
        dispatcher->getProperty(GsObjectRegistry::instance()->properties().hasMessage, BcString())
            .flag());

    GsObjectRegistry::instance()->releaseDispatchData();
    EXPECT_EQ(dispatcher->script(), nullptr);
    EXPECT_EQ(dispatcher->dispatchInstance(), nullptr);
}

TEST_F(MessageDispatcherTest, AFileThatFailsLeavesNoInstanceAndAnswersFinished)
{
    for (const char* text : {"absent.dsp", "", "bad.dsp one"})
    {
        SCOPED_TRACE(text);
        folder.write("bad.dsp", "messagebatch\n{\n{\n");
        MessageDispatcher* dispatcher =
            MessageDispatcher::create(BcString().format("d%s", text), text);
        EXPECT_EQ(dispatcher->dispatchInstance(), nullptr);
        EXPECT_EQ(finished(*dispatcher).number(), 1.0f);
    }
    // A dispatcher still waiting on its block is not finished, and a waiting test on it sees so.
    write("wait.dsp", {{"startcondition", "", {"dispatchcondition nothing 1"}, {}, {}}});
    MessageDispatcher* waiting = MessageDispatcher::create("waiter", "wait.dsp");
    write("watch.dsp", {{"startcondition",
                         "",
                         {"dispatchcondition waiter finished 0"},
                         {{"lamp", {"seen"}}},
                         {}}});
    MessageDispatcher::create("watcher", "watch.dsp");
    frame();
    EXPECT_EQ(finished(*waiting).number(), 0.0f);
    EXPECT_EQ(handled(), std::vector<std::string>{"seen"});
}
