#include "base/BcCombiGraph.h"

#include "base/BcLog.h"
#include "base/BcTokeniser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

float BcCombiGraph::wrappedTime(float time) const
{
    if (!m_timeWrapOn)
        return time;
    // A period of 0 has no room to run in: the time stays at its start.
    if (m_timeWrap == 0.0f)
        return 0.0f;
    return std::fmod(time, m_timeWrap);
}

float BcCombiGraph::evaluate(float time)
{
    if (!m_graph1 || !m_graph2)
        return 0.0f;
    const float t = wrappedTime(time);
    m_graph1->evaluateIfChanged(t);
    m_graph2->evaluateIfChanged(t);
    float v = m_combine == kMultiply ? m_graph1->value() * m_graph2->value()
                                     : m_graph1->value() + m_graph2->value();
    if (m_clampMinOn && v < m_clampMin)
        v = m_clampMin;
    if (m_clampMaxOn && v > m_clampMax)
        v = m_clampMax;
    return v;
}

bool BcCombiGraph::parse(BcTokeniser& tokeniser)
{
    // A name line at the very end of a file leaves both operands unset: refused, since the
    // curve cannot be evaluated without them.
    if (tokeniser.atEnd())
        return false;
    if (tokeniser.tokenCount() != 1 || tokeniser.token(0) != "{")
        return false;
    tokeniser.nextLine();
    parseCombine(tokeniser);
    while (!tokeniser.atEnd())
    {
        const int result = parseLine(tokeniser);
        if (result < 0)
            return false;
        if (result > 0)
        {
            setNesting(1 + std::max(m_graph1->graphNesting(), m_graph2->graphNesting()));
            return true;
        }
    }
    return false;
}

void BcCombiGraph::parseCombine(BcTokeniser& tokeniser)
{
    if (tokeniser.atEnd())
        return;
    const BcString word = tokeniser.token(0);
    if (word.compareNoCase("add") == 0)
        m_combine = kAdd;
    else if (word.compareNoCase("multiply") == 0)
        m_combine = kMultiply;
    else
        return;
    tokeniser.nextLine();
}

int BcCombiGraph::parseLine(BcTokeniser& tokeniser)
{
    const BcString word = tokeniser.token(0);
    bool ok = false;
    if (word == "}")
    {
        if (tokeniser.tokenCount() != 1)
            return -1;
        // Without both operands the curve cannot be evaluated: refused here, where the
        // file can still be mended, rather than failing every frame.
        if (!m_graph1 || !m_graph2)
        {
            logError("BcCombiGraph \"%s\": needs both a graph1 and a graph2 line\n",
                     name().c_str());
            return -1;
        }
        tokeniser.nextLine();
        return 1;
    }
    if (word.compareNoCase("graph1") == 0)
        ok = parseOperand(tokeniser, m_graph1);
    else if (word.compareNoCase("graph2") == 0)
        ok = parseOperand(tokeniser, m_graph2);
    else if (word.compareNoCase("clampmin") == 0)
        ok = parseSetting(tokeniser, m_clampMin, m_clampMinOn);
    else if (word.compareNoCase("clampmax") == 0)
        ok = parseSetting(tokeniser, m_clampMax, m_clampMaxOn);
    else if (word.compareNoCase("timewrap") == 0)
        ok = parseSetting(tokeniser, m_timeWrap, m_timeWrapOn);
    if (!ok)
        return -1;
    tokeniser.nextLine();
    return 0;
}

bool BcCombiGraph::parseOperand(const BcTokeniser& tokeniser, std::unique_ptr<BcEvaluator>& operand)
{
    auto evaluator = std::make_unique<BcEvaluator>();
    if (!evaluator->parse(tokeniser, 0))
        return false;
    operand = std::move(evaluator);
    return true;
}

bool BcCombiGraph::parseSetting(const BcTokeniser& tokeniser, float& value, bool& on)
{
    // Exactly one value: a line with none or several is a mistake worth refusing.
    if (tokeniser.tokenCount() != 2)
        return false;
    value = static_cast<float>(tokeniser.token(1).toFloat());
    on = true;
    return true;
}
