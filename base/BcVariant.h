#pragma once

#include "base/BcObject.h"
#include "base/BcString.h"

#include <cstdint>

class BcStream;

// A loosely typed value of scripts, messages and settings: a text kept side by side with
// what it means as a number and as an on/off flag, with marks for which of those forms
// are meaningful. "true", "on" and "1" are on; "false", "off" and "0" are off (any case).
class BcVariant : public BcObject
{
    BC_DECLARE_CLASS(BcVariant, BcObject)

public:
    // The empty text: number 0, a number but not a flag.
    BcVariant();
    explicit BcVariant(const BcString& text);
    explicit BcVariant(float value);
    explicit BcVariant(bool value);
    BcVariant(const BcVariant& other) = default;
    BcVariant& operator=(const BcVariant& other) = default;
    ~BcVariant() override = default;

    // Transfers text, number, flag, isNumber and isFlag, the last four as 4 bytes each.
    virtual BcStream& writeTo(BcStream& stream);
    // Reads what writeTo wrote. When the stream fails the variant becomes the empty text.
    virtual BcStream& readFrom(BcStream& stream);

    // The text, and its meaning as a number and as a flag where it has one.
    void setText(const BcString& text);
    // A number; its text is the value printed with "%f". 0 and 1 are flags as well.
    void setFloat(float value);
    // A flag, not a number; its text is "true" or "false".
    void setBool(bool value);

    // Flags when both are flags, else numbers when both are numbers, else the texts
    // ignoring case.
    bool operator==(const BcVariant& other) const;
    bool operator!=(const BcVariant& other) const { return !(*this == other); }

    const BcString& text() const { return m_text; }
    float number() const { return m_number; }
    bool flag() const { return m_flag != 0; }
    bool isNumber() const { return m_isNumber != 0; }
    bool isFlag() const { return m_isFlag != 0; }

private:
    BcString m_text;
    float m_number = 0.0f;
    int32_t m_flag = 0;
    int32_t m_isNumber = 0;
    int32_t m_isFlag = 0;
};
