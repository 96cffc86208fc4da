/*
 * Plays a repeating list of timed evaluators. Parsing fills two parallel lists, entries and
 * durations, and sums the durations into the length; evaluation folds the time into that length,
 * then walks the durations until it reaches the entry whose turn it is. Index i must mean the same
 * entry in both lists.
 */
#include "base/BcGraphSequence.h"

#include "base/BcTokeniser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

float BcGraphSequence::positionInLength(float time) const
{
    // A length of 0 has no room to repeat in: the sequence holds its start.
    if (m_length == 0.0f)
        return 0.0f;
    // fmod keeps the sign of the time, so a negative time needs one length added: with length 5,
    // time -1 gives 4.
    float x = std::fmod(time, m_length);
    if (x < 0.0f)
        x += m_length;
    return x;
}

float BcGraphSequence::evaluate(float time)
{
    float x = positionInLength(time);
    for (size_t i = 0; i < m_entries.size(); ++i)
    {
        // With durations 2 and 3, time 4 leaves 4 - 2 = 2 for the second entry; time 2 exactly
        // still plays the first.
        if (x <= m_durations[i])
        {
            m_entries[i]->evaluateIfChanged(x);
            return m_entries[i]->value();
        }
        x -= m_durations[i];
    }
    return 0.0f;
}

bool BcGraphSequence::parse(BcTokeniser& tokeniser)
{
    if (tokeniser.atEnd())
        return true;
    const bool ended = parseEntries(tokeniser);
    m_length = 0.0f;
    for (float duration : m_durations)
        m_length += duration;
    return ended && m_entries.size() >= 2;
}

bool BcGraphSequence::parseEntries(BcTokeniser& tokeniser)
{
    if (tokeniser.tokenCount() != 1 || tokeniser.token(0) != "{")
        return false;
    tokeniser.nextLine();
    while (!tokeniser.atEnd())
    {
        const int result = parseEntry(tokeniser);
        if (result != 0)
            return result > 0;
    }
    return false;
}

int BcGraphSequence::parseEntry(BcTokeniser& tokeniser)
{
    const uint32_t count = tokeniser.tokenCount();
    if (tokeniser.token(0) == "}")
    {
        if (count != 1)
            return -1;
        tokeniser.nextLine();
        return 1;
    }
    const BcString duration = tokeniser.token(1);
    if (tokeniser.token(0).compareNoCase("graph") != 0 || count < 3 || !duration.isNumber())
        return -1;
    BcRefPointer<BcEvaluator> entry(new BcEvaluator());
    if (!entry->parse(tokeniser, 1))
        return -1;
    m_entries.push_back(entry);
    // The sequence nests one level deeper than its deepest entry.
    setNesting(std::max(nesting(), 1 + entry->graphNesting()));
    m_durations.push_back(static_cast<float>(duration.toFloat()));
    tokeniser.nextLine();
    return 0;
}
