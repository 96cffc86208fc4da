/*
 * Feeds script text to BcGraphFactory and checks which objects it creates, who holds them and what
 * it logs. A script entry passes from the reader through create(), which builds the object,
 * registers it under its name and hands a reference to the BcEvaluatorOwner. The factory is a
 * singleton shared by the readers of a test, so names defined by one script are visible to the
 * next. The tests also cover the nesting limit and the time update of displacement maps.
 */
#include "base/BcGraphFactory.h"
#include "base/BcCombiGraph.h"
#include "base/BcEvaluatorOwner.h"
#include "base/BcGraph.h"
#include "base/BcGraphSequence.h"

#include "ScriptTestSupport.h"

#include <string>

namespace
{

class BcGraphFactoryTest : public ScriptTest
{
protected:
    // Offers every entry of `text` to the factory as a script reader would; stops at the
    // first entry the factory does not take or fails to read. Returns the ok flags.
    std::vector<bool> offer(const std::string& text, BcEvaluatorOwner& owner)
    {
        // The counter goes up before use, so the first script of a test is "graphs1.txt", the name
        // the log checks expect. GoogleTest builds a new fixture for each test, which starts the
        // count again.
        auto reader = script(text, "graphs" + std::to_string(++m_files) + ".txt");
        std::vector<bool> results;
        bool ok = false;
        // The return value says whether the factory claimed the entry, and ok whether reading it
        // succeeded.
        while (!reader->atEnd() && BcGraphFactory::instance()->create(*reader, owner, ok))
        {
            results.push_back(ok);
            // Stopping here is essential: a bad name line consumes nothing, so another round would
            // offer the same line for ever.
            if (!ok)
                break;
        }
        return results;
    }

    BcGraphFactory& factory() { return *BcGraphFactory::instance(); }

    int m_files = 0;
};

TEST_F(BcGraphFactoryTest, CreatesEachKindByItsKeyword)
{
    BcEvaluatorOwner owner;
    // The keywords are written in mixed case and "Both" refers to "Curve" as "curve", because
    // neither keywords nor names depend on case. "Curve" must come first so that later entries can
    // find it.
    const std::vector<bool> results =
        offer("Graph Curve\n{\nxy 0 0\nxy 1 1\n}\n"
              "combigraph Both\n{\ngraph1 curve\ngraph2 const 1\n}\n"
              "GRAPHSEQUENCE Steps\n{\ngraph 1 const 1\ngraph 1 curve\n}\n"
              "displacementmap Ripple\n{\ncreate data 1 1\n{\n4\n}\n}\n",
              owner);
    EXPECT_EQ(results, (std::vector<bool>{true, true, true, true}));
    ASSERT_EQ(owner.graphs().size(), 3u);
    ASSERT_EQ(owner.displacementMaps().size(), 1u);
    EXPECT_NE(bcCast<BcGraph>(factory().findGraph("CURVE").get()), nullptr);
    EXPECT_NE(bcCast<BcCombiGraph>(factory().findGraph("both").get()), nullptr);
    EXPECT_NE(bcCast<BcGraphSequence>(factory().findGraph("Steps").get()), nullptr);
    EXPECT_EQ(factory().findGraph("ripple").get(), nullptr); // maps are a family of their own
    ASSERT_NE(factory().findDisplacementMap("RIPPLE").get(), nullptr);
    EXPECT_EQ(factory().findDisplacementMap("ripple")->baseGrid()[0], 4);
    // The combined graph samples the curve at its time: 0.5 + 1.
    EXPECT_FLOAT_EQ(factory().findGraph("both")->evaluate(0.5f), 1.5f);
}

TEST_F(BcGraphFactoryTest, OtherEntriesAreLeftUntouched)
{
    auto reader = script("myvalue\n{\nvalue sin\n}\n");
    BcEvaluatorOwner owner;
    bool ok = true;
    // False with ok still true means the entry belongs to another reader, not that it is broken;
    // the reader stays on it so that someone else can take it.
    EXPECT_FALSE(factory().create(*reader, owner, ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(reader->token(0), BcString("myvalue"));
}

TEST_F(BcGraphFactoryTest, TheFirstDefinitionOfANameStaysInForce)
{
    BcEvaluatorOwner first;
    BcEvaluatorOwner second;
    offer("graph level\n{\nxy 0 1\n}\n", first);
    // "LEVEL" clashes with the earlier "level", so its value 2 is dropped. The map of the same
    // name does not clash, as maps are looked up separately.
    offer("graph LEVEL\n{\nxy 0 2\n}\ndisplacementmap level\n{\n}\n", second);
    EXPECT_EQ(factory().graphs().count(), 1);
    EXPECT_FLOAT_EQ(factory().findGraph("level")->evaluate(0.0f), 1.0f);
    // The second file's owner holds the object in force.
    ASSERT_EQ(second.graphs().size(), 1u);
    EXPECT_EQ(second.graphs()[0].get(), first.graphs()[0].get());
    // Factory, both owners and the reference taken here; the discarded copy is gone.
    EXPECT_EQ(factory().findGraph("level")->referenceCount(), 4);
}

TEST_F(BcGraphFactoryTest, AFailedEntryIsDiscardedAndLoggedWithItsFileAndLine)
{
    BcEvaluatorOwner owner;
    EXPECT_EQ(offer("graph good\n{\nxy 0 1\n}\ngraph bad\n{\nxy 0 1\nab 1 2\n}\n", owner),
              (std::vector<bool>{true, false}));
    EXPECT_EQ(owner.graphs().size(), 1u);
    EXPECT_EQ(factory().findGraph("bad").get(), nullptr);
    EXPECT_TRUE(
        logged("\"graphs1.txt\" line 8: could not read graph \"bad\" (stopped at \"ab 1 2\")"))
        << errorLog();

    EXPECT_EQ(offer("combigraph lonely\n{\ngraph1 const 1\n}\n", owner),
              (std::vector<bool>{false}));
    EXPECT_TRUE(logged("needs both a graph1 and a graph2 line")) << errorLog();
    // The text ends after the name line, so there is no block to read and the entry fails with a
    // message of its own.
    EXPECT_EQ(offer("combigraph cut", owner), (std::vector<bool>{false}));
    EXPECT_TRUE(logged("combigraph \"cut\" is cut off by the end of the file")) << errorLog();
    EXPECT_EQ(factory().findGraph("lonely").get(), nullptr);
    EXPECT_EQ(factory().findGraph("cut").get(), nullptr);
}

TEST_F(BcGraphFactoryTest, ANameLineNeedsExactlyOneName)
{
    for (const char* text : {"graph\n{\n}\n", "graph a b\n{\n}\n"})
    {
        auto reader = script(text);
        BcEvaluatorOwner owner;
        bool ok = true;
        // The keyword alone is enough for the factory to claim the entry, so create() returns true
        // and reports the bad name line through ok.
        EXPECT_TRUE(factory().create(*reader, owner, ok)) << text;
        EXPECT_FALSE(ok) << text;
        EXPECT_EQ(reader->lineNumber(), 1u) << text; // nothing consumed
    }
    EXPECT_TRUE(logged("\"graph\" needs exactly one name"));
}

TEST_F(BcGraphFactoryTest, ObjectsLiveWhileTheFactoryOrAnOwnerHoldsThem)
{
    BcRefPointer<BcGraphBase> kept;
    {
        BcEvaluatorOwner owner;
        offer("graph g\n{\nxy 0 1\n}\n", owner);
        kept = factory().findGraph("g");
        // The three references are the factory's, the owner's and the one in kept.
        EXPECT_EQ(kept->referenceCount(), 3);
    }
    EXPECT_EQ(kept->referenceCount(), 2);
    // Drops the factory's reference, leaving kept as the last holder. The next factory() call
    // works with an instance that no longer knows "g".
    BcGraphFactory::destroyInstance();
    EXPECT_EQ(kept->referenceCount(), 1);
    EXPECT_EQ(factory().findGraph("g").get(), nullptr);
}

TEST_F(BcGraphFactoryTest, CurvesNestAtMostSixteenDeep)
{
    // c1 samples g0 twice, c2 samples c1 twice, ...: each level doubles the work.
    std::string text = "graph c0\n{\nxy 0 1\n}\n";
    // A plain graph counts as 1 deep, so c15 is 16 deep and still allowed, while c16 would be 17.
    // The 17 results are c0 to c16, the last one false.
    for (int level = 1; level <= 16; ++level)
        text += "combigraph c" + std::to_string(level) + "\n{\ngraph1 c" +
                std::to_string(level - 1) + "\ngraph2 c" + std::to_string(level - 1) +
                " 0 1 0 2\n}\n";
    BcEvaluatorOwner owner;
    const std::vector<bool> results = offer(text, owner);
    ASSERT_EQ(results.size(), 17u);
    EXPECT_FALSE(results.back());
    EXPECT_EQ(factory().findGraph("c15")->nesting(), 16);
    // c0 is 1 everywhere and each level adds two samples of the one below, giving 2 to the power
    // 15 = 32768.
    EXPECT_FLOAT_EQ(factory().findGraph("c15")->evaluate(0.5f), 32768.0f);
    EXPECT_EQ(factory().findGraph("c16").get(), nullptr);
    EXPECT_TRUE(logged("combigraph \"c16\" samples curves 17 deep, more than 16"));

    // A sequence is one deeper than its deepest entry.
    offer("graphsequence s\n{\ngraph 1 const 1\ngraph 1 c15\n}\n", owner);
    EXPECT_EQ(factory().findGraph("s").get(), nullptr);
    // c14 is 15 deep, so the sequence is 16 deep and just fits. The deepest entry comes first
    // here, so the depth cannot come from the last entry alone.
    offer("graphsequence t\n{\ngraph 1 c14\ngraph 1 const 1\n}\n", owner);
    ASSERT_NE(factory().findGraph("t").get(), nullptr);
    EXPECT_EQ(factory().findGraph("t")->nesting(), 16);
}

TEST_F(BcGraphFactoryTest, UpdatesEveryDisplacementMapInOrder)
{
    BcEvaluatorOwner owner;
    offer("displacementmap a\n{\ncreate data 2 1\n{\n1 2\n}\nmanip inc\n}\n"
          "displacementmap b\n{\ncreate data 1 1\n{\n5\n}\n}\n"
          "displacementmap c\n{\ncreate data 1 1\n{\n-3\n}\nmanip inc 0 2\n}\n",
          owner);
    // At time 10 "inc" adds 10, turning 1 and 2 into 11 and 12. With "inc 0 2" it adds 20, so -3
    // becomes 17, and map b has no manip line and keeps 5.
    factory().updateDisplacementMaps(10.0f);
    EXPECT_EQ(factory().findDisplacementMap("a")->output(), (std::vector<int32_t>{11, 12}));
    EXPECT_EQ(factory().findDisplacementMap("b")->output(), (std::vector<int32_t>{5}));
    EXPECT_EQ(factory().findDisplacementMap("c")->output(), (std::vector<int32_t>{17}));
}

} // namespace
