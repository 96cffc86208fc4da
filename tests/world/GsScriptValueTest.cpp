/*
 * Checks how a script value is read from text and what it yields. The text is either a number or
 * an optional evaluator name followed by object, property and one further word; value() then looks
 * up the property and runs it through the evaluator if there is one. Evaluators come from a shared
 * library that the fixture fills from small files and clears after each test. Properties come from
 * the object registry, or from the game interface for the reserved names.
 */
#include "tests/world/WorldTestSupport.h"

#include "base/BcEvaluatorLibrary.h"
#include "base/BcTokeniser.h"
#include "base/BcVariant.h"
#include "tests/support/TempDirectory.h"
#include "world/GsGameInterface.h"
#include "world/GsScriptTimer.h"
#include "world/GsScriptValue.h"
#include "world/GsTransform.h"
#include "world/GsModelObject.h"

namespace
{


// Answers by the trailing text alone, 7 for "seven" and 3 otherwise, so a test can tell whether
// that word reached the interface.
class GameAnswers : public GsGameInterface
{
public:
    int handleScriptMessage(GsMessage&) override { return 0; }
    BcVariant getProperty(const BcPooledString&, const BcString& text) override
    {
        BcVariant answer;
        answer.setFloat(text == "seven" ? 7.0f : 3.0f);
        return answer;
    }
};

class ScriptValueTest : public WorldTest
{
protected:
    // The library is a singleton; a "ramp" left in it would turn that word into an evaluator name
    // for later tests.
    ~ScriptValueTest() override { BcEvaluatorLibrary::instance()->clear(); }

    // A value evaluator of one waveform line ("increment 1 2"), in the library under `name`.
    BcRefPointer<BcValueEvaluator> addEvaluator(const char* name, const char* wave)
    {
        BcRefPointer<BcValueEvaluator> made(new BcValueEvaluator(name));
        // The tokeniser reads from a file, so the line goes through one. Each call overwrites it,
        // which is fine once it has been parsed.
        m_dir.write("wave.txt", std::string("value ") + wave + "\n");
        BcTokeniser reader((m_dir.path() + "/wave.txt").c_str());
        EXPECT_TRUE(made->parse(reader, 0));
        BcEvaluatorLibrary::instance()->add(name, made, true);
        // The caller shares ownership with the library, so reference counts are best compared with
        // a count taken after this call.
        return made;
    }
    // Parses the same line into a separate evaluator, so the expected number does not depend on
    // the state of the one in the library.
    float expectedAt(const char* wave, float input)
    {
        BcValueEvaluator fresh;
        m_dir.write("wave.txt", std::string("value ") + wave + "\n");
        BcTokeniser reader((m_dir.path() + "/wave.txt").c_str());
        EXPECT_TRUE(fresh.parse(reader, 0));
        fresh.evaluate(input);
        return fresh.value();
    }
    TempDirectory m_dir;
};

TEST_F(ScriptValueTest, TextForms)
{
    addEvaluator("ramp", "increment 1 2");
    struct Case
    {
        const char* text;
        float constant;
        bool evaluator;
        const char* object;
        const char* property;
        const char* text2;
    };
    // Text that is not wholly a number becomes an object name, as "1.2.3" does, and "0.5 " too
    // because of its trailing blank. A leading evaluator name is taken off first and the other
    // words move up: "ramp door y" gives object "door" and property "y". Words after the third are
    // dropped.
    const Case cases[] = {
        {"0.5", 0.5f, false, "", "", ""},
        {"-2", -2.0f, false, "", "", ""},
        {"", 0.0f, false, "", "", ""},
        {"1.2.3", 0.0f, false, "1.2.3", "", ""},
        {"0.5 ", 0.0f, false, "0.5", "", ""},
        {"door", 0.0f, false, "door", "", ""},
        {"door x", 0.0f, false, "door", "x", ""},
        {"door x extra more", 0.0f, false, "door", "x", "extra"},
        {"ramp", 0.0f, true, "", "", ""},
        {"ramp door y", 0.0f, true, "door", "y", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const GsScriptValue v{BcString(c.text)};
        EXPECT_EQ(v.constant(), c.constant);
        EXPECT_EQ(v.evaluator() != nullptr, c.evaluator);
        EXPECT_STREQ(v.objectName().string().c_str(), c.object);
        EXPECT_STREQ(v.propertyName().string().c_str(), c.property);
        EXPECT_STREQ(v.text().c_str(), c.text2);
    }
    EXPECT_EQ(GsScriptValue(BcString("-2")).value(), -2.0f);
    EXPECT_EQ(GsScriptValue(4.5f).value(), 4.5f);
}

TEST_F(ScriptValueTest, CopiesShareEvaluatorAndHandlesButNotText)
{
    BcRefPointer<BcValueEvaluator> ramp = addEvaluator("ramp", "increment 1 2");
    // The library and the local pointer already hold references, so the checks below count from
    // here.
    const int32_t before = ramp->referenceCount();
    const GsScriptValue parsed{BcString("ramp door x hello")};
    EXPECT_EQ(ramp->referenceCount(), before + 1);
    {
        const GsScriptValue copy(parsed);
        EXPECT_EQ(copy.evaluator(), ramp.get());
        EXPECT_TRUE(copy.objectName() == parsed.objectName());
        EXPECT_TRUE(copy.propertyName() == parsed.propertyName());
        // The copy leaves the text behind, although it takes the evaluator and both names.
        EXPECT_TRUE(copy.text().isEmpty());
        EXPECT_EQ(ramp->referenceCount(), before + 2);
        GsScriptValue assigned{BcString("door y mine")};
        assigned = parsed;
        EXPECT_EQ(assigned.evaluator(), ramp.get());
        // Assignment does not touch the text either: the target keeps its own "mine" and neither
        // takes over "hello" nor becomes empty.
        EXPECT_STREQ(assigned.text().c_str(), "mine");
        assigned = GsScriptValue(1.0f);
        EXPECT_EQ(assigned.evaluator(), nullptr);
        // Assigning a plain number released the evaluator, so only parsed and copy still hold it.
        EXPECT_EQ(ramp->referenceCount(), before + 2);
    }
    EXPECT_EQ(ramp->referenceCount(), before + 1);
}

TEST_F(ScriptValueTest, PropertiesOfObjects)
{
    makeLevel(4);
    GsModelObject* door = new GsModelObject("door", 3, 0);
    door->transform()->position.set(1.0f, 2.0f, 3.0f);
    // A quarter turn in radians; the property "yr" reports it as 90 degrees.
    door->transform()->rotation.set(0.0f, 1.5707963f, 0.0f);
    GsModelObject* hall = new GsModelObject("hall", 0, 0);
    addEvaluator("ramp", "increment 1 2");

    struct Case
    {
        const char* text;
        float value;
    };
    // Lookups that fail give 0 instead of an error: an unknown object, an unknown property, and
    // the reserved names while no interface is installed. "timer" is 0 as the door has none yet,
    // and "active" is 0 without an activator.
    const Case cases[] = {
        {"door x", 1.0f},
        {"door y", 2.0f},
        {"DOOR z", 3.0f},
        {"door yr", 90.0f},
        {"door xr", 0.0f},
        {"door zoneindex", 1.0f},
        {"hall ZoneIndex", 0.0f},
        {"door active", 0.0f},
        {"door nosuchproperty", 0.0f},
        {"door timer", 0.0f},
        {"door hasmessage", 0.0f},
        {"nobody x", 0.0f},
        {"global anything", 0.0f},
        {"world anything", 0.0f},
    };
    GsMessageRegistry::instance()->initSpecialNames();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(GsScriptValue(BcString(c.text)).value(), c.value, 1e-4f);
    }
    // Asks the registry directly, because a script value would hand back a number and hide the
    // flag.
    EXPECT_FALSE(GsObjectRegistry::instance()
                     ->getObjectProperty(objectId("hall"),
                                         GsObjectRegistry::instance()->propertyName("zoneindex"),
                                         "")
                     .flag());

    // The evaluator runs on the property.
    EXPECT_NEAR(GsScriptValue(BcString("ramp door z")).value(), expectedAt("increment 1 2", 3.0f),
                1e-5f);

    // "active": an activator within the distance.
    door->activator = hall;
    // The door at (1, 2, 3) is about 3.74 from the hall at the origin: inside 5, but outside the 3
    // tried next.
    door->activationDistance = 5.0f;
    EXPECT_EQ(GsScriptValue(BcString("door active")).value(), 1.0f);
    door->activationDistance = 3.0f;
    EXPECT_EQ(GsScriptValue(BcString("door active")).value(), 0.0f);
    door->activator = nullptr;

    // "timer" is the value times the multiplier.
    door->timer().value = 2.0f;
    // 2 * 1.5 = 3.
    door->timer().multiplier = 1.5f;
    EXPECT_EQ(GsScriptValue(BcString("door timer")).value(), 3.0f);

    // The reserved names ask the game-side interface once one is installed.
    GameAnswers game;
    // The registry keeps a pointer to a local object, so it has to be set back to null before this
    // test returns.
    GsMessageRegistry::instance()->setGameInterface(&game);
    // The third word is handed over as text and gives 7. Without it, as in the next line, the
    // answer is 3.
    EXPECT_EQ(GsScriptValue(BcString("global score seven")).value(), 7.0f);
    EXPECT_EQ(GsScriptValue(BcString("world score")).value(), 3.0f);
    GsMessageRegistry::instance()->setGameInterface(nullptr);
}

} // namespace
