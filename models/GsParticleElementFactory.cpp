#include "models/GsParticleElementFactory.h"

#include "base/BcObject.h"
#include "base/BcTokeniser.h"
#include "models/GsParticleElement.h"
#include "models/GsParticleGroup.h"
#include "models/GsParticleScriptReader.h"
#include "sound/SndAudioScript.h"
#include "sound/SndDevice.h"

namespace
{

const char* const kKindWords[GsParticleElementFactory::kKindCount] = {
    "sprite",       "chain",        "linesprite",   "mesh",       "light",
    "emitparticle", "collidesound", "wobblescreen", "impactmark",
};

// How a body keyword's values are read.
enum Shape
{
    kValue,     // an animated value block on the following lines
    kEvaluator, // an evaluator on the keyword's line
    kWord,      // one word
    kFlag,      // "true" or anything else
    kNumber,    // one number
    kTwoNumbers,
    kColour,  // a colour sub-block of animated values
    kSpecial, // read by its own rule below
};

struct Keyword
{
    int32_t kind;
    const char* word;
    Shape shape;
};

using F = GsParticleElementFactory;
const Keyword kKeywords[] = {
    {F::kSprite, "scale", kValue},
    {F::kSprite, "alpha", kValue},
    {F::kSprite, "spinrate", kValue},
    {F::kSprite, "map", kWord},
    {F::kSprite, "worldsprite", kFlag},
    {F::kChain, "scale", kValue},
    {F::kChain, "alpha", kValue},
    {F::kChain, "tilelength", kValue},
    {F::kChain, "map", kWord},
    {F::kChain, "endmap", kWord},
    {F::kChain, "chain", kSpecial},
    {F::kLineSprite, "scale", kValue},
    {F::kLineSprite, "alpha", kValue},
    {F::kLineSprite, "length", kValue},
    {F::kLineSprite, "map", kWord},
    {F::kLineSprite, "normalisevelocity", kFlag},
    {F::kLineSprite, "projection", kSpecial},
    {F::kMesh, "scale", kValue},
    {F::kMesh, "alpha", kValue},
    {F::kMesh, "spinx", kValue},
    {F::kMesh, "spiny", kValue},
    {F::kMesh, "spinz", kValue},
    {F::kMesh, "spindamping", kNumber},
    {F::kMesh, "collisionspindamping", kNumber},
    {F::kMesh, "collisiondeactivate", kSpecial},
    {F::kMesh, "bonename", kWord},
    {F::kMesh, "anim", kWord},
    {F::kMesh, "mesh", kWord},
    {F::kLight, "radius", kValue},
    {F::kLight, "intensity", kValue},
    {F::kLight, "vertexcolour", kColour},
    {F::kLight, "ambientcolour", kColour},
    {F::kLight, "shadercolour", kColour},
    {F::kLight, "map", kWord},
    {F::kEmitParticle, "emitter", kSpecial},
    {F::kEmitParticle, "emitrate", kValue},
    {F::kEmitParticle, "alpha", kValue},
    {F::kEmitParticle, "triggeroncollision", kFlag},
    {F::kEmitParticle, "minvelocity", kNumber},
    {F::kCollideSound, "file", kSpecial},
    {F::kCollideSound, "sound", kSpecial},
    {F::kCollideSound, "minvelocity", kNumber},
    {F::kCollideSound, "maxvelocity", kNumber},
    {F::kWobbleScreen, "instant", kFlag},
    {F::kWobbleScreen, "minvelocity", kNumber},
    {F::kWobbleScreen, "maxvelocity", kNumber},
    {F::kWobbleScreen, "strength", kTwoNumbers},
    {F::kWobbleScreen, "frequency", kTwoNumbers},
    {F::kWobbleScreen, "duration", kNumber},
    {F::kImpactMark, "radius", kEvaluator},
    {F::kImpactMark, "alpha", kEvaluator},
    {F::kImpactMark, "lifetime", kEvaluator},
    {F::kImpactMark, "rotation", kEvaluator},
    {F::kImpactMark, "map", kWord},
    {F::kImpactMark, "minvelocity", kNumber},
};

std::string key(const BcString& word) { return std::string(word.c_str()); }

} // namespace

std::unique_ptr<GsParticleElementFactory> GsParticleElementFactory::create(const BcString& keyword)
{
    for (int32_t kind = 0; kind < kKindCount; ++kind)
        if (keyword.equalsNoCase(kKindWords[kind]))
            return std::make_unique<GsParticleElementFactory>(kind);
    return nullptr;
}

GsParticleElementFactory::~GsParticleElementFactory() = default;

std::unique_ptr<GsParticleElement> GsParticleElementFactory::createInstance()
{
    return std::make_unique<GsParticleElement>(this);
}

int32_t GsParticleElementFactory::parse(BcTokeniser& tokeniser, GsParticleGroup& group)
{
    if (tokeniser.tokenCount() != 2)
        return particleScriptFail(tokeniser, "an element header needs exactly a name");
    m_name = tokeniser.token(1);
    tokeniser.nextLine();
    // Body lines of "emitparticle" follow its header directly; the others have a "{" line.
    if (m_kind != kEmitParticle && !tokeniser.atEnd())
        tokeniser.nextLine();
    while (!tokeniser.atEnd())
    {
        if (tokeniser.token(0).equalsNoCase("}"))
        {
            if (tokeniser.tokenCount() != 1)
                return particleScriptFail(tokeniser, "text after the \"}\" of an element");
            tokeniser.nextLine();
            return 1;
        }
        if (!parseLine(tokeniser, group))
            return 0;
    }
    return particleScriptFail(tokeniser, "the file ends inside an element block");
}

// Leaves the tokeniser on the line after what it read.
bool GsParticleElementFactory::parseLine(BcTokeniser& tokeniser, GsParticleGroup& group)
{
    const BcString keyword = tokeniser.token(0);
    const uint32_t count = tokeniser.tokenCount();
    const Keyword* entry = nullptr;
    for (const Keyword& candidate : kKeywords)
        if (candidate.kind == m_kind && keyword.equalsNoCase(candidate.word))
            entry = &candidate;
    if (!entry)
        return particleScriptFail(tokeniser, "an unknown element word");
    const std::string name = key(keyword);
    switch (entry->shape)
    {
    case kValue:
    {
        auto value = std::make_unique<GsAnimatedValue>();
        tokeniser.nextLine();
        if (!value->parse(tokeniser))
            return false;
        m_values[name] = std::move(value);
        return true;
    }
    case kColour:
        return parseColour(tokeniser, keyword);
    case kEvaluator:
    {
        std::unique_ptr<BcEvaluator> evaluator;
        if (!readParticleEvaluator(tokeniser, evaluator))
            return false;
        m_evaluators[name] = std::move(evaluator);
        tokeniser.nextLine();
        return true;
    }
    case kTwoNumbers:
        if (count != 3)
            return particleScriptFail(tokeniser, "an element word needs two numbers");
        m_numbers[name] = {static_cast<float>(tokeniser.token(1).toFloat()),
                           static_cast<float>(tokeniser.token(2).toFloat())};
        tokeniser.nextLine();
        return true;
    default:
        break;
    }
    if (count != 2)
        return particleScriptFail(tokeniser, "an element word needs exactly one value");
    const BcString word = tokeniser.token(1);
    if (entry->shape == kWord || entry->shape == kFlag)
        m_words[name] = word;
    else if (entry->shape == kNumber)
    {
        float number = static_cast<float>(word.toFloat());
        // Spin damping is kept as the share of spin left after a step.
        if (name == "spindamping" || name == "collisionspindamping")
            number = 1.0f - number;
        m_numbers[name] = {number};
    }
    else if (name == "chain")
    {
        static const char* const kModes[] = {"forward", "back", "backtoemit"};
        int32_t mode = -1;
        for (int32_t i = 0; i < 3; ++i)
            if (word.equalsNoCase(kModes[i]))
                mode = i;
        if (mode < 0)
            return particleScriptFail(tokeniser, "\"chain\" is forward, back or backtoemit");
        m_chainMode = mode;
    }
    else if (name == "projection")
    {
        // Another word keeps the current setting.
        if (word.equalsNoCase("forward"))
            m_projectBackward = false;
        else if (word.equalsNoCase("backward"))
            m_projectBackward = true;
    }
    else if (name == "collisiondeactivate")
        m_deactivateOnCollision = particleScriptFlag(word);
    else if (name == "emitter")
    {
        m_emitter = group.findEmitter(word);
        if (!m_emitter)
            return particleScriptFail(tokeniser, "\"emitter\" names no emitter block");
    }
    else if (name == "file")
    {
        m_words[name] = word;
        m_audioScript = bcCast<SndAudioScript>(SndDevice::instance()->findResource(word));
    }
    else if (name == "sound")
    {
        if (!m_audioScript || !m_audioScript->findSound(word, &m_soundIndex))
            return particleScriptFail(tokeniser, "\"sound\" names no sound of a loaded \"file\"");
        m_words[name] = word;
    }
    tokeniser.nextLine();
    return true;
}

// Keyword line, one line skipped unread (normally "{"), then "red", "green" and "blue"
// values up to a "}" alone. Any other line ends the sub-block where it is and is read as a
// line of the light block.
bool GsParticleElementFactory::parseColour(BcTokeniser& tokeniser, const BcString& colour)
{
    tokeniser.nextLine();
    if (!tokeniser.atEnd())
        tokeniser.nextLine();
    while (!tokeniser.atEnd())
    {
        const BcString channel = tokeniser.token(0);
        if (channel.equalsNoCase("}") && tokeniser.tokenCount() == 1)
        {
            tokeniser.nextLine();
            return true;
        }
        if (!channel.equalsNoCase("red") && !channel.equalsNoCase("green") &&
            !channel.equalsNoCase("blue"))
            return true;
        auto value = std::make_unique<GsAnimatedValue>();
        tokeniser.nextLine();
        if (!value->parse(tokeniser))
            return false;
        m_values[key(colour) + "." + key(channel)] = std::move(value);
    }
    return true;
}

const GsAnimatedValue* GsParticleElementFactory::value(const char* keyword) const
{
    auto found = m_values.find(keyword);
    return found == m_values.end() ? nullptr : found->second.get();
}

BcEvaluator* GsParticleElementFactory::evaluator(const char* keyword) const
{
    auto found = m_evaluators.find(keyword);
    return found == m_evaluators.end() ? nullptr : found->second.get();
}

BcString GsParticleElementFactory::word(const char* keyword) const
{
    auto found = m_words.find(keyword);
    return found == m_words.end() ? BcString() : found->second;
}

float GsParticleElementFactory::number(const char* keyword, uint32_t index, float fallback) const
{
    auto found = m_numbers.find(keyword);
    if (found == m_numbers.end() || index >= found->second.size())
        return fallback;
    return found->second[index];
}

bool GsParticleElementFactory::flag(const char* keyword) const
{
    return particleScriptFlag(word(keyword));
}
