#include "base/BcGraph.h"

#include "base/BcTokeniser.h"

#include <cmath>
#include <cstdlib>

void BcGraph::addKey(float x, float y)
{
    m_keys.push_back({x, y});
    m_period = x;
}

float BcGraph::positionInPeriod(float time) const
{
    float d = std::fmod(time, m_period);
    if (d < 0.0f)
        d += m_period;
    return d;
}

float BcGraph::evaluate(float time)
{
    if (m_keys.empty())
        return 0.0f;
    // A period of 0 (a single key, or a last key at x = 0) leaves no room to repeat in:
    // the curve holds its start.
    if (m_keys.size() == 1 || time == 0.0f || m_period == 0.0f)
        return m_keys.front().y;

    const float d = positionInPeriod(time);
    Key previous{0.0f, m_keys.front().y};
    for (size_t k = 1; k < m_keys.size(); ++k)
    {
        const Key& key = m_keys[k];
        if (d <= key.x)
        {
            const float span = key.x - previous.x;
            // Keys out of order can give a segment of no width: hold its start.
            if (!m_interpolate || !(span > 0.0f))
                return previous.y;
            return previous.y + (d - previous.x) / span * (key.y - previous.y);
        }
        previous = key;
    }
    // Only reached for keys out of order or a time that is no number: hold the last key.
    return previous.y;
}

bool BcGraph::parse(BcTokeniser& tokeniser)
{
    if (tokeniser.atEnd())
        return true;
    if (tokeniser.tokenCount() != 1 || tokeniser.token(0) != "{")
        return false;
    tokeniser.nextLine();
    parseMode(tokeniser);
    while (!tokeniser.atEnd())
    {
        const int result = parseEntry(tokeniser);
        if (result < 0)
            return false;
        if (result > 0)
            return true;
    }
    return false;
}

void BcGraph::parseMode(BcTokeniser& tokeniser)
{
    if (tokeniser.atEnd())
        return;
    const BcString word = tokeniser.token(0);
    if (word.compareNoCase("interpolate") == 0)
        m_interpolate = true;
    else if (word.compareNoCase("step") == 0)
        m_interpolate = false;
    else
        return;
    tokeniser.nextLine();
}

int BcGraph::parseEntry(BcTokeniser& tokeniser)
{
    const uint32_t count = tokeniser.tokenCount();
    if (count == 1)
    {
        if (tokeniser.token(0) != "}")
            return -1;
        tokeniser.nextLine();
        return 1;
    }
    if (count == 3)
    {
        if (tokeniser.token(0).compareNoCase("xy") != 0)
            return -1;
        addKey(static_cast<float>(tokeniser.token(1).toFloat()),
               static_cast<float>(tokeniser.token(2).toFloat()));
        tokeniser.nextLine();
        return 0;
    }
    tokeniser.setError("Error: Expecting closing } or another graph entry.");
    return -1;
}
