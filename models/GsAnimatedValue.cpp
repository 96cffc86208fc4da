#include "models/GsAnimatedValue.h"

#include "base/BcTokeniser.h"
#include "models/GsParticleScriptReader.h"

int32_t GsAnimatedValue::parse(BcTokeniser& tokeniser)
{
    if (tokeniser.atEnd() || !tokeniser.token(0).equalsNoCase("{"))
        return particleScriptFail(tokeniser, "an animated value does not start with \"{\"");
    tokeniser.nextLine();
    while (!tokeniser.atEnd())
    {
        const uint32_t count = tokeniser.tokenCount();
        const BcString keyword = tokeniser.token(0);
        if (keyword.equalsNoCase("}"))
        {
            if (count != 1)
                return particleScriptFail(tokeniser, "text after the \"}\" of an animated value");
            tokeniser.nextLine();
            return 1;
        }
        if (keyword.equalsNoCase("value"))
        {
            if (!readParticleEvaluator(tokeniser, m_evaluator))
                return 0;
        }
        else if (keyword.equalsNoCase("lifelinked") || keyword.equalsNoCase("initonce") ||
                 keyword.equalsNoCase("starttime"))
        {
            if (count != 2)
                return particleScriptFail(tokeniser, "an animated-value line needs one word");
            const BcString word = tokeniser.token(1);
            if (keyword.equalsNoCase("lifelinked"))
                m_lifeLinked = particleScriptFlag(word);
            else if (keyword.equalsNoCase("initonce"))
                m_initOnce = particleScriptFlag(word);
            else if (word.equalsNoCase("random"))
                m_startTime = kStartRandom;
            else if (word.equalsNoCase("world"))
                m_startTime = kStartWorld;
            else
                m_startTime = kStartZero;
        }
        else
            return particleScriptFail(tokeniser, "an unknown word in an animated value");
        tokeniser.nextLine();
    }
    return particleScriptFail(tokeniser, "the file ends inside an animated value");
}
