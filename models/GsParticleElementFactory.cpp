/*
 * Maps script keywords to element kinds and holds the block reading they share. create picks a
 * subclass from kKinds; parseBlock then feeds body lines to the subclass's parseLine and calls its
 * requestResources at the closing brace. The read helpers report through Line and, on success,
 * leave the tokeniser past what they read, which the loop in parseBlock needs in order to advance.
 */
#include "models/GsParticleElementFactory.h"

#include "base/BcTokeniser.h"
#include "models/GsAnimatedValue.h"
#include "models/GsParticleElement.h"
#include "models/GsParticleElementFactory_Chain.h"
#include "models/GsParticleElementFactory_CollideSound.h"
#include "models/GsParticleElementFactory_EmitParticle.h"
#include "models/GsParticleElementFactory_ImpactMark.h"
#include "models/GsParticleElementFactory_Light.h"
#include "models/GsParticleElementFactory_LineSprite.h"
#include "models/GsParticleElementFactory_Mesh.h"
#include "models/GsParticleElementFactory_Sprite.h"
#include "models/GsParticleElementFactory_WobbleScreen.h"
#include "models/GsParticleScriptReader.h"
#include "scene/GsBitmapRequest.h"

namespace
{

// Gives every kind a creator of the same signature, returning the base pointer, so that kKinds can
// hold them as plain function pointers.
template <class Factory>
std::unique_ptr<GsParticleElementFactory> make()
{
    return std::make_unique<Factory>();
}

struct Kind
{
    const char* keyword;
    std::unique_ptr<GsParticleElementFactory> (*create)();
};

// A new kind can be used in scripts only once it has a row here. Whole words are compared, so
// "sprite" does not catch "linesprite" and the order of the rows is free.
const Kind kKinds[] = {
    {"sprite", &make<GsParticleElementFactory_Sprite>},
    {"chain", &make<GsParticleElementFactory_Chain>},
    {"linesprite", &make<GsParticleElementFactory_LineSprite>},
    {"mesh", &make<GsParticleElementFactory_Mesh>},
    {"light", &make<GsParticleElementFactory_Light>},
    {"emitparticle", &make<GsParticleElementFactory_EmitParticle>},
    {"collidesound", &make<GsParticleElementFactory_CollideSound>},
    {"wobblescreen", &make<GsParticleElementFactory_WobbleScreen>},
    {"impactmark", &make<GsParticleElementFactory_ImpactMark>},
};

} // namespace

std::unique_ptr<GsParticleElementFactory> GsParticleElementFactory::create(const BcString& keyword)
{
    for (const Kind& kind : kKinds)
        if (keyword.equalsNoCase(kind.keyword))
            return kind.create();
    return nullptr;
}

GsParticleElementFactory::~GsParticleElementFactory() = default;

int32_t GsParticleElementFactory::parseBlock(BcTokeniser& tokeniser, GsParticleGroup& group,
                                             bool openLine)
{
    if (tokeniser.tokenCount() != 2)
        return particleScriptFail(tokeniser, "an element header needs exactly a name");
    m_name = tokeniser.token(1);
    tokeniser.nextLine();
    // Without `openLine` the line after the header already counts as the first body line.
    if (openLine && !tokeniser.atEnd())
        tokeniser.nextLine();
    while (!tokeniser.atEnd())
    {
        const BcString keyword = tokeniser.token(0);
        if (keyword.equalsNoCase("}"))
        {
            if (tokeniser.tokenCount() != 1)
                return particleScriptFail(tokeniser, "text after the \"}\" of an element");
            tokeniser.nextLine();
            requestResources();
            return 1;
        }
        // The break leaves only the switch, and the loop goes on with the line parseLine stopped
        // at. A failed line has already recorded its reason, so only an unknown word needs one
        // recorded here.
        switch (parseLine(keyword, tokeniser, group))
        {
        case Line::kRead:
            break;
        case Line::kFailed:
            return 0;
        case Line::kUnknown:
            return particleScriptFail(tokeniser, "an unknown element word");
        }
    }
    return particleScriptFail(tokeniser, "the file ends inside an element block");
}

GsParticleElementFactory::Line GsParticleElementFactory::readValue(BcTokeniser& tokeniser,
                                                                   GsAnimatedValue& value)
{
    // The value starts on the line after its keyword, so the step comes before the parse;
    // readEvaluator works the other way round, as an evaluator shares the keyword's line.
    tokeniser.nextLine();
    return value.parse(tokeniser) ? Line::kRead : Line::kFailed;
}

GsParticleElementFactory::Line
GsParticleElementFactory::readEvaluator(BcTokeniser& tokeniser, std::unique_ptr<BcEvaluator>& out)
{
    if (!readParticleEvaluator(tokeniser, out))
        return Line::kFailed;
    tokeniser.nextLine();
    return Line::kRead;
}

GsParticleElementFactory::Line GsParticleElementFactory::readWord(BcTokeniser& tokeniser,
                                                                  BcString& out)
{
    // The count is checked before `out` is touched, so a fault leaves the caller's value alone.
    if (tokeniser.tokenCount() != 2)
        return fail(tokeniser, "an element word needs exactly one value");
    out = tokeniser.token(1);
    tokeniser.nextLine();
    return Line::kRead;
}

GsParticleElementFactory::Line GsParticleElementFactory::readFlag(BcTokeniser& tokeniser,
                                                                  int32_t& out)
{
    BcString word;
    const Line line = readWord(tokeniser, word);
    // The flag is stored only when the word was read, so a failed line keeps the earlier setting;
    // readNumber does the same.
    if (line == Line::kRead)
        out = particleScriptFlag(word) ? 1 : 0;
    return line;
}

GsParticleElementFactory::Line GsParticleElementFactory::readNumber(BcTokeniser& tokeniser,
                                                                    float& out)
{
    BcString word;
    const Line line = readWord(tokeniser, word);
    if (line == Line::kRead)
        out = static_cast<float>(word.toFloat());
    return line;
}

GsParticleElementFactory::Line GsParticleElementFactory::fail(BcTokeniser& tokeniser,
                                                              const char* reason)
{
    // Pairs the recording of the reason with kFailed, so a reader can leave in one statement.
    particleScriptFail(tokeniser, reason);
    return Line::kFailed;
}

void GsParticleElementFactory::requestBitmap(GsBitmap** target, const BcString& name)
{
    // A block that names no bitmap leaves its pointer as it was. Otherwise the pointer is filled
    // by a later loading pass, so `target` must stay at its address until then.
    if (name.isEmpty())
        return;
    newBitmapRequest()->setTarget(target, name);
}
