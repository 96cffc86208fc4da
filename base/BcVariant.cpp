/*
 * Derives a variant's number and flag from a text, or its text from a number or a flag. The
 * constructors go through the setters, so the same rules hold for a new object, and streaming
 * moves the stored forms as they are, deriving them again only when a read fails.
 */
#include "base/BcVariant.h"

#include "base/BcKeywords.h"
#include "base/BcStream.h"

#include <cfloat>
#include <cmath>

namespace
{

// Text such as "1e999" reads as a double beyond the float range: it becomes an infinity
// rather than an undefined conversion.
float toFloat(double value)
{
    if (value > FLT_MAX)
        return INFINITY;
    if (value < -FLT_MAX)
        return -INFINITY;
    // A NaN fails both comparisons and passes through the cast.
    return static_cast<float>(value);
}

} // namespace

BcVariant::BcVariant()
{
    setText(BcString());
}

BcVariant::BcVariant(const BcString& text)
{
    setText(text);
}

BcVariant::BcVariant(float value)
{
    setFloat(value);
}

BcVariant::BcVariant(bool value)
{
    setBool(value);
}

void BcVariant::setText(const BcString& text)
{
    m_text = text;
    m_isNumber = 1;
    if (m_text.isNumber())
        m_number = toFloat(m_text.toFloat());
    else if (m_text.isSignedInteger() || m_text.isInteger())
        m_number = static_cast<float>(m_text.toInt());
    else
    {
        m_number = 0.0f;
        m_isNumber = 0;
    }

    // "5" ends as a number alone, "1" as both, and "on" as a flag whose number is 1 although
    // m_isNumber stays 0.
    m_isFlag = 1;
    float flagNumber = 0.0f;
    if (isTrueWord(m_text))
    {
        m_flag = 1;
        flagNumber = 1.0f;
    }
    else if (isFalseWord(m_text))
        m_flag = 0;
    else
    {
        m_flag = 0;
        m_isFlag = 0;
        return;
    }
    // "on" and "true" carry the number 1, "off" and "false" 0.
    if (!m_isNumber)
        m_number = flagNumber;
}

void BcVariant::setFloat(float value)
{
    m_isNumber = 1;
    m_isFlag = 0;
    // Six decimals are printed, so 0.0000001 gets the text "0.000000" while m_number keeps the
    // value itself.
    m_text.format("%f", static_cast<double>(value));
    m_number = value;
    if (value == 0.0f || value == 1.0f)
    {
        m_flag = value == 1.0f ? 1 : 0;
        m_isFlag = 1;
    }
}

void BcVariant::setBool(bool value)
{
    m_isNumber = 0;
    m_isFlag = 1;
    m_flag = value ? 1 : 0;
    m_number = value ? 1.0f : 0.0f;
    m_text = value ? BcKeywords::kTrue : BcKeywords::kFalse;
}

// setFloat(2.0f) has the text "2.000000" yet equals a variant of "2", because numbers are compared
// before texts.
bool BcVariant::operator==(const BcVariant& other) const
{
    if (isFlag() && other.isFlag())
        return flag() == other.flag();
    if (isNumber() && other.isNumber())
        return m_number == other.m_number;
    return m_text.equalsNoCase(other.m_text);
}

BcStream& BcVariant::writeTo(BcStream& stream)
{
    m_text.write(stream);
    writeToStream(stream, m_number);
    writeToStream(stream, m_flag);
    writeToStream(stream, m_isNumber);
    writeToStream(stream, m_isFlag);
    return stream;
}

BcStream& BcVariant::readFrom(BcStream& stream)
{
    m_text.read(stream);
    readFromStream(stream, &m_number);
    readFromStream(stream, &m_flag);
    readFromStream(stream, &m_isNumber);
    readFromStream(stream, &m_isFlag);
    // A failed read can leave some members new and others old; setText rewrites them all.
    if (stream.failed())
        setText(BcString());
    return stream;
}
