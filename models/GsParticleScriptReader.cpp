/*
 * Turns a script into definitions by dispatching each top-level entry on its first word. A new
 * object parses its own block from the shared tokeniser and joins the group only if that succeeds;
 * a word that names no block or element goes to the graph factory. The first failure ends the
 * loop, which logs the error held by the tokeniser.
 */
#include "models/GsParticleScriptReader.h"

#include "base/BcFile.h"
#include "base/BcGraphFactory.h"
#include "base/BcLog.h"
#include "base/BcLogText.h"
#include "base/BcTokeniser.h"
#include "models/GsParticleDef.h"
#include "models/GsParticleElementFactory.h"
#include "models/GsParticleEmitterDef.h"
#include "models/GsParticleGroup.h"

bool particleScriptFail(BcTokeniser& tokeniser, const char* reason)
{
    tokeniser.setError(reason);
    return false;
}

// Needs the keyword and a name, hence two tokens. `out` is replaced only on success, so a failed
// line leaves the caller's evaluator as it was.
bool readParticleEvaluator(BcTokeniser& tokeniser, std::unique_ptr<BcEvaluator>& out)
{
    if (tokeniser.tokenCount() < 2)
        return particleScriptFail(tokeniser, "a value needs a waveform or graph name");
    auto evaluator = std::make_unique<BcEvaluator>();
    if (!evaluator->parse(tokeniser, 0))
        return particleScriptFail(tokeniser, "neither a waveform nor a known graph");
    out = std::move(evaluator);
    return true;
}

// Every other word, "1" and "yes" included, counts as false.
bool particleScriptFlag(const BcString& word) { return word.equalsNoCase("true"); }

namespace
{

// Reads one top-level entry; false when it failed.
bool readEntry(BcTokeniser& tokeniser, GsParticleGroup& group)
{
    const BcString keyword = tokeniser.token(0);
    if (keyword.equalsNoCase("emitter"))
    {
        auto emitter = std::make_unique<GsParticleEmitterDef>();
        if (!emitter->parse(tokeniser, group))
            return false;
        group.addEmitter(std::move(emitter));
        return true;
    }
    if (keyword.equalsNoCase("particle"))
    {
        auto particle = std::make_unique<GsParticleDef>();
        if (!particle->parse(tokeniser, group))
            return false;
        group.addParticleDef(std::move(particle));
        return true;
    }
    // A null result means the keyword is no element, not that reading failed.
    if (std::unique_ptr<GsParticleElementFactory> element =
            GsParticleElementFactory::create(keyword))
    {
        if (!element->parse(tokeniser, group))
            return false;
        group.addElementFactory(std::move(element));
        return true;
    }
    bool ok = false;
    // Two results are kept apart: the return value tells whether the word is known, `ok` whether
    // its graph was read.
    if (!BcGraphFactory::instance()->create(tokeniser, group, ok))
        return particleScriptFail(tokeniser, "an unknown top-level word");
    if (!ok)
        return particleScriptFail(tokeniser, "a graph that does not read");
    return true;
}

} // namespace

int32_t readParticleScript(GsParticleGroup& group)
{
    if (!fileExists(group.name()))
        return 1;
    const BcString noDirectory;
    BcTokeniser tokeniser(group.name(), false, &noDirectory);
    // The loop never advances the tokeniser itself: each entry's reader has to move past what it
    // read.
    while (!tokeniser.atEnd())
    {
        if (!readEntry(tokeniser, group))
        {
            // Reading stops here; what was read before stays in the group.
            logError(BcLogText()
                         .format("Particle script reading stopped: ")
                         .append(tokeniser.firstError())
                         .appendFormat("\n"));
            return 0;
        }
    }
    return 1;
}
