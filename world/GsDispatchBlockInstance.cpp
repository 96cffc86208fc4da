/*
 * Turns a dispatch definition into a block bound to one script instance, with parameters filled
 * into its own copies of the state tests, and nested definitions built the same way. testsHold
 * evaluates those copies; a test's first successful lookup decides what kind of thing its name
 * refers to, and later evaluations reuse that. Separately, the block keeps sync counters and id
 * flags, both keyed by the address of the pooled string, so two ids match only when they share one
 * string object.
 */
#include "world/GsDispatchBlockInstance.h"

#include "base/BcRandom.h"
#include "world/GsDispatchDefinition.h"
#include "world/GsDispatchScriptInstance.h"
#include "world/GsMessageDefinition.h"
#include "world/GsMessageRegistry.h"
#include "world/GsNamedObject.h"
#include "world/GsObjectRegistry.h"

#include <vector>

namespace
{
// The text with a whole-token "#parameterN" replaced by parameter N.
BcString substituted(const BcString& text, const GsDispatchScriptInstance* instance)
{
    const int32_t index = GsMessageDefinition::parameterIndex(text);
    // Text that names no parameter stays as it is, as does all text when there is no script
    // instance.
    if (index <= 0 || !instance)
        return text;
    return instance->parameter(index);
}
} // namespace

GsDispatchBlockInstance::GsDispatchBlockInstance(GsDispatchScriptInstance* scriptInstance)
    : scriptInstance(scriptInstance)
{
}

GsDispatchBlockInstance::GsDispatchBlockInstance(const GsDispatchDefinition* definition,
                                                 GsDispatchScriptInstance* scriptInstance)
    : scriptInstance(scriptInstance), definition(definition)
{
    GsObjectRegistry* objects = GsObjectRegistry::instance();
    for (const GsStateTest& source : definition->stateTests)
    {
        // Works on a copy, so the definition keeps its placeholders for other instances.
        GsStateTest test = source;
        test.objectName =
            objects->objectName(substituted(source.objectName.string(), scriptInstance));
        test.propertyName =
            objects->propertyName(substituted(source.propertyName.string(), scriptInstance));
        test.expected.setText(substituted(source.expected.text(), scriptInstance));
        if (source.severalWords)
        {
            std::vector<BcString> words;
            // Only a whole token is replaced, so several words are substituted one at a time. Each
            // is followed by a blank, the last included: with parameter 1 set to "b", "a
            // #parameter1" becomes "a b ".
            source.argumentWords.splitWords(words);
            test.argumentWords.clear();
            for (const BcString& word : words)
            {
                test.argumentWords.append(substituted(word, scriptInstance));
                test.argumentWords.appendChar(' ');
            }
        }
        else
            test.argumentWords = substituted(source.argumentWords, scriptInstance);
        // The kind depends on this script instance's locals, so it is left for the first
        // evaluation to find.
        test.resolvedKind = GsStateTest::kUnresolved;
        stateTests.push_back(test);
    }
    // Recurses until a definition has no nested one; every level shares the same script instance.
    if (definition->nested)
        nested =
            std::make_unique<GsDispatchBlockInstance>(definition->nested.get(), scriptInstance);
}

GsDispatchBlockInstance::~GsDispatchBlockInstance() = default;

int GsDispatchBlockInstance::testsHold()
{
    // Stops at the first test that fails, leaving later ones unevaluated and possibly unresolved.
    // A block without tests holds.
    for (GsStateTest& test : stateTests)
        if (!evaluate(test))
            return 0;
    return 1;
}

int GsDispatchBlockInstance::evaluate(GsStateTest& test)
{
    if (test.resolvedKind == GsStateTest::kUnresolved)
        return evaluateUnresolved(test);
    return evaluateResolved(test);
}

// A name found nowhere fails the test but leaves it unresolved, so the next evaluation searches
// again and can pick up a variable or object created since.
int GsDispatchBlockInstance::evaluateUnresolved(GsStateTest& test)
{
    if (!test.hasObjectName)
        return 0;
    GsMessageRegistry* messages = GsMessageRegistry::instance();
    // The order sets precedence: a local hides a global of the same name, and both hide the random
    // id and objects. Once chosen, the kind stays, even if a local of that name appears later.
    if (scriptInstance && scriptInstance->hasLocal(test.objectName))
        test.resolvedKind = GsStateTest::kLocalVariable;
    else if (messages->hasGlobal(test.objectName))
        test.resolvedKind = GsStateTest::kGlobalVariable;
    else if (test.objectName == messages->randomId())
        test.resolvedKind = GsStateTest::kRandom;
    else if (GsObjectRegistry::instance()->findObject(test.objectName))
        test.resolvedKind = GsStateTest::kObjectProperty;
    else
        return 0;
    return evaluateResolved(test);
}

int GsDispatchBlockInstance::evaluateResolved(const GsStateTest& test)
{
    switch (test.resolvedKind)
    {
    case GsStateTest::kLocalVariable:
    {
        // The kind is remembered but the value is not, so a local that has gone since makes the
        // test fail.
        const BcVariant* value =
            scriptInstance ? scriptInstance->findLocal(test.objectName) : nullptr;
        return value && *value == test.expected ? 1 : 0;
    }
    case GsStateTest::kGlobalVariable:
    {
        GsMessageRegistry* messages = GsMessageRegistry::instance();
        // Checked again on every evaluation, since the global may have gone after the test was
        // resolved.
        return messages->hasGlobal(test.objectName) &&
                       messages->getGlobal(test.objectName) == test.expected
                   ? 1
                   : 0;
    }
    case GsStateTest::kObjectProperty:
        return GsObjectRegistry::instance()->getObjectProperty(test.objectName, test.propertyName,
                                                               test.argumentWords) == test.expected
                   ? 1
                   : 0;
    case GsStateTest::kRandom:
        // The expected number acts as a percentage, with a new draw each time: 25 holds for draws
        // below 25, and 0 does not hold for any draw from 0 up.
        return randomRange(0.0f, 100.0f) < test.expected.number() ? 1 : 0;
    default:
        return 0;
    }
}

void GsDispatchBlockInstance::addSync(const BcPooledString& id)
{
    // A missing counter starts at 0, so the first call for an id leaves it at 1.
    ++m_syncCounters[&id.string()];
}

int32_t GsDispatchBlockInstance::syncCount(const BcPooledString& id) const
{
    const auto found = m_syncCounters.find(&id.string());
    // -1 tells an id that was never added from one whose count is back at 0, because releaseSync
    // keeps the entry.
    return found == m_syncCounters.end() ? -1 : found->second;
}

void GsDispatchBlockInstance::releaseSync(const BcPooledString& id)
{
    const auto found = m_syncCounters.find(&id.string());
    if (found != m_syncCounters.end())
        --found->second;
}

void GsDispatchBlockInstance::registerId(const BcPooledString& id)
{
    // Leaves an existing entry alone, so registering an id again does not unset it.
    m_ids.emplace(&id.string(), 0);
}

void GsDispatchBlockInstance::setId(const BcPooledString& id)
{
    // Also enters an id that was never registered.
    m_ids[&id.string()] = 1;
}

int GsDispatchBlockInstance::isIdSet(const BcPooledString& id) const
{
    // Uses find so that asking does not add an entry; an unknown id and an unset one both give 0.
    const auto found = m_ids.find(&id.string());
    return found != m_ids.end() && found->second != 0 ? 1 : 0;
}

void GsDispatchBlockInstance::clearTables()
{
    // Afterwards syncCount gives -1 and isIdSet 0 for every id; the state tests keep their
    // resolved kinds.
    m_syncCounters.clear();
    m_ids.clear();
}
