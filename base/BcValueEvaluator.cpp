/*
 * Steps the caller's tokeniser through a braced block of three lines, leaving it on the line after
 * the closing brace.
 */
#include "base/BcValueEvaluator.h"

#include "base/BcTokeniser.h"

bool BcValueEvaluator::isSingleToken(const BcTokeniser& tokeniser, const char* text)
{
    return !tokeniser.atEnd() && tokeniser.tokenCount() == 1 && tokeniser.token(0) == text;
}

bool BcValueEvaluator::parseBlock(BcTokeniser& tokeniser)
{
    if (tokeniser.atEnd())
        return true;
    // A refused opening line is not stepped past, so it stays current.
    if (!isSingleToken(tokeniser, "{"))
        return false;
    tokeniser.nextLine();
    if (tokeniser.atEnd() || tokeniser.token(0) != "value" || !parse(tokeniser, 0))
        return false;
    tokeniser.nextLine();
    if (!isSingleToken(tokeniser, "}"))
        return false;
    tokeniser.nextLine();
    return true;
}
