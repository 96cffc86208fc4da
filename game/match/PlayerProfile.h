#pragma once

#include "base/BcObject.h"
#include "base/BcString.h"

#include <cstddef>
#include <cstdint>
#include <span>

// One side of a match: who plays, how the character looks, two option words and the
// statistics gathered over the matches played. The name is also the player's key.
//
// Only the name, the skin shader name and the two option words are saved: a 40-byte block
// of the save record (shader name char[12], name char[20], option word 1, option word 2;
// texts NUL-terminated, integers little-endian).
class PlayerProfile : public BcObject
{
    BC_DECLARE_CLASS(PlayerProfile, BcObject)

public:
    // Where the block sits in the save record, and its layout.
    static constexpr std::size_t kSaveFieldsOffset = 28;
    static constexpr std::size_t kSaveFieldsSize = 40;
    static constexpr std::size_t kShaderNameBytes = 12;
    static constexpr std::size_t kNameBytes = 20;

    // Names from the "Players" string table (item 12), shader "Human_1_1_1", zero statistics.
    PlayerProfile();

    // Adds one visit of `darts` darts (1..3) scoring s1, s2, s3 and returns s1 + s2 + s3.
    // Three darts make a complete visit; `legWon` 1 counts the total as a checkout, with
    // `brokeThrow` 1 a break and `countsForMatch` 1 a point of the match score.
    uint32_t addMatchStatistics(uint32_t s1, uint32_t s2, uint32_t s3, int32_t darts,
                                int32_t legWon, int32_t brokeThrow, int32_t countsForMatch);

    // Zeroes the statistics (the visit counters to the total dart points); who plays, the
    // look and the option words stay.
    void clearStatistics();
    // Writes the saved fields into the block; a text too long for its field is cut so that
    // its NUL still fits. Bytes after a NUL are left as they were.
    void writeSaveFields(std::span<uint8_t, kSaveFieldsSize> block) const;
    // Takes the saved fields from the block: a text without its NUL ends at its field's
    // end; a shader name that is not one of the player skins "Human_a_b_c" (a, b, c in
    // 1..4) becomes "Human_1_1_1". The second and third names follow the name.
    void readSaveFields(std::span<const uint8_t, kSaveFieldsSize> block);

    // True for the skin shader names a player model may carry.
    static bool isPlayerShaderName(const char* name);

    const BcString& name() const { return m_name; }
    const BcString& secondName() const { return m_secondName; }
    const BcString& thirdName() const { return m_thirdName; }
    const BcString& modelName() const { return m_modelName; }
    const BcString& shaderName() const { return m_shaderName; }
    int32_t optionWord1() const { return m_optionWord1; }
    int32_t optionWord2() const { return m_optionWord2; }
    void setName(const BcString& name) { m_name = name; }
    void setSecondName(const BcString& name) { m_secondName = name; }
    void setThirdName(const BcString& name) { m_thirdName = name; }
    // One of the three further texts (0..2); others are ignored.
    void setExtraString(int32_t i, const BcString& text)
    {
        if (i >= 0 && i < 3)
            m_extraStrings[i] = text;
    }
    const BcString& extraString(int32_t i) const { return m_extraStrings[i >= 0 && i < 3 ? i : 0]; }
    void setModelName(const BcString& name) { m_modelName = name; }
    void setShaderName(const BcString& name) { m_shaderName = name; }
    void setOptionWord1(int32_t value) { m_optionWord1 = value; }
    void setOptionWord2(int32_t value) { m_optionWord2 = value; }

    uint32_t visits100To139() const { return m_visits100To139; }
    uint32_t visits140To179() const { return m_visits140To179; }
    uint32_t visits180() const { return m_visits180; }
    float averagePerDart() const { return m_averagePerDart; }
    float averagePerVisit() const { return m_averagePerVisit; }
    uint32_t highestCheckout() const { return m_highestCheckout; }
    uint32_t breaks() const { return m_breaks; }
    uint32_t matchScore() const { return m_matchScore; }
    // A forfeited match sets the score directly.
    void setMatchScore(uint32_t score) { m_matchScore = score; }
    float dartsThrown() const { return m_dartsThrown; }
    float completeVisits() const { return m_completeVisits; }
    float completeVisitTotal() const { return m_completeVisitTotal; }
    float totalDartPoints() const { return m_totalDartPoints; }

private:
    BcString m_name;
    BcString m_secondName;
    BcString m_thirdName;
    BcString m_modelName;
    BcString m_extraStrings[3];
    BcString m_shaderName;
    int32_t m_optionWord1 = 0;
    int32_t m_optionWord2 = 0;
    uint32_t m_visits100To139 = 0;
    uint32_t m_visits140To179 = 0;
    uint32_t m_visits180 = 0;
    float m_averagePerDart = 0.0f;
    float m_averagePerVisit = 0.0f;
    uint32_t m_highestCheckout = 0;
    uint32_t m_breaks = 0;
    uint32_t m_matchScore = 0;
    float m_dartsThrown = 0.0f;
    float m_completeVisits = 0.0f;
    float m_completeVisitTotal = 0.0f;
    float m_totalDartPoints = 0.0f;
};
