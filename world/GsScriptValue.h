#pragma once

#include "base/BcString.h"

// A script operand given as text. Only the constant form is read so far: the text's
// number (0 when it is no number); evaluators and object properties join it later.
class GsScriptValue
{
public:
    GsScriptValue() = default;
    explicit GsScriptValue(const BcString& text) { parse(text); }

    void parse(const BcString& text);
    float value() const { return m_constant; }
    const BcString& text() const { return m_text; }

private:
    BcString m_text;
    float m_constant = 0.0f;
};
