#include "world/GsScriptValue.h"

void GsScriptValue::parse(const BcString& text)
{
    m_text = text;
    m_constant = text.isNumber() ? static_cast<float>(text.toFloat()) : 0.0f;
}
