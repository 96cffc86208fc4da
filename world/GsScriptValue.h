#pragma once

#include "base/BcPooledString.h"
#include "base/BcRefPointer.h"
#include "base/BcString.h"
#include "base/BcValueEvaluator.h"

// A script operand given as text: a number; or [evaluator] [object [property [text]]], where
// a first word naming a loaded evaluator is the evaluator and any other first word an object
// name. Without an object the evaluator runs on game time; with one it runs on the object's
// property. Copies share the evaluator and the handles but not the text.
class GsScriptValue
{
public:
    GsScriptValue() = default;
    explicit GsScriptValue(float constant) : m_constant(constant) {}
    explicit GsScriptValue(const BcString& text) { parse(text); }
    GsScriptValue(const GsScriptValue& other);
    // Keeps its own text.
    GsScriptValue& operator=(const GsScriptValue& other);
    ~GsScriptValue() = default;

    void parse(const BcString& text);
    float value() const;

    float constant() const { return m_constant; }
    BcValueEvaluator* evaluator() const { return m_evaluator.get(); }
    const BcPooledString& objectName() const { return m_objectName; }
    const BcPooledString& propertyName() const { return m_propertyName; }
    const BcString& text() const { return m_text; }

private:
    float m_constant = 0.0f;
    BcRefPointer<BcValueEvaluator> m_evaluator;
    BcPooledString m_objectName;
    BcPooledString m_propertyName;
    BcString m_text;
};
