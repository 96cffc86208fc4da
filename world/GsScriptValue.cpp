/*
 * Turns operand text into either a constant or a set of handles once, so that value() can be asked
 * repeatedly without parsing again. parse fills the evaluator, object and property in word order,
 * and value() picks its source by which of them are present.
 */
#include "world/GsScriptValue.h"

#include "base/BcEvaluatorLibrary.h"
#include "base/BcFrameClock.h"
#include "base/BcVariant.h"
#include "world/GsObjectRegistry.h"

#include <vector>

GsScriptValue::GsScriptValue(const GsScriptValue& other)
    : m_constant(other.m_constant), m_evaluator(other.m_evaluator),
      m_objectName(other.m_objectName), m_propertyName(other.m_propertyName)
{
}

GsScriptValue& GsScriptValue::operator=(const GsScriptValue& other)
{
    if (this == &other)
        return *this;
    m_constant = other.m_constant;
    m_evaluator = other.m_evaluator;
    m_objectName = other.m_objectName;
    m_propertyName = other.m_propertyName;
    return *this;
}

void GsScriptValue::parse(const BcString& text)
{
    // Everything is reset first, so parsing again leaves nothing of the old operand; empty text
    // thus reads as 0.
    m_constant = 0.0f;
    m_evaluator = nullptr;
    m_objectName = BcPooledString();
    m_propertyName = BcPooledString();
    m_text.clear();

    if (text.isNumber())
    {
        m_constant = static_cast<float>(text.toFloat());
        return;
    }
    if (text.isEmpty())
        return;

    std::vector<BcString> words;
    text.splitWords(words);
    size_t next = 0;
    // Yields empty text once the words run out, which leaves the missing trailing parts blank.
    auto word = [&]() -> BcString { return next < words.size() ? words[next++] : BcString(); };

    BcString current = word();
    m_evaluator = BcEvaluatorLibrary::instance()->find(current);
    // With an evaluator named "wave", "wave lamp x" reads property x of lamp through it; without
    // one, the object is "wave", the property "lamp" and the text "x".
    if (m_evaluator)
        current = word();
    GsObjectRegistry* registry = GsObjectRegistry::instance();
    m_objectName = registry->objectName(current);
    m_propertyName = registry->propertyName(word());
    m_text = word();
}

float GsScriptValue::value() const
{
    float input = 0.0f;
    if (!m_objectName.isEmpty())
    {
        input = GsObjectRegistry::instance()
                    ->getObjectProperty(m_objectName, m_propertyName, m_text)
                    .number();
        if (!m_evaluator)
            return input;
    }
    else
    {
        if (!m_evaluator)
            return m_constant;
        input = static_cast<float>(BcFrameClock::instance()->gameTime());
    }
    // Evaluated right before reading because copies share the evaluator, and another holder may
    // have left it at a different input.
    m_evaluator->evaluateIfChanged(input);
    return m_evaluator->value();
}
