/*
 * Gathers one side's dart statistics visit by visit and turns the saved part of a profile into a
 * fixed block and back. Raw sums are kept beside the averages, which are recomputed from them with
 * each visit, so both have to be cleared together. Writing and reading use the same offsets;
 * reading also checks the skin name before taking it.
 */
#include "game/match/PlayerProfile.h"

#include "base/BcLittleEndian.h"
#include "base/BcLog.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"

#include <cstring>

namespace
{

constexpr const char* kDefaultShader = "Human_1_1_1";
constexpr uint32_t kPlayersDefaultName = 12;
// The two text fields take 12 + 20 = 32 bytes, so the first option word starts at 32 and the
// second, at 36, ends the block at 40.
constexpr std::size_t kOptionWord1At = 32;
constexpr std::size_t kOptionWord2At = 36;

// Copies `text` into a field of `size` bytes, cut so that its NUL fits.
void writeText(uint8_t* field, std::size_t size, const BcString& text)
{
    // For a 12-byte field, 11 characters fit whole with the NUL at index 11; a twelfth character
    // is dropped.
    const std::size_t length = text.length() < size ? text.length() : size - 1;
    std::memcpy(field, text.c_str(), length);
    field[length] = 0;
}

// The text of a field, ending at its NUL or, without one, at the field's end.
BcString readText(const uint8_t* field, std::size_t size)
{
    // The search is bounded by the field, so a text without a NUL does not run on into the next
    // field.
    const void* nul = std::memchr(field, 0, size);
    const std::size_t length = nul ? static_cast<const uint8_t*>(nul) - field : size;
    return BcString::fromBytes(reinterpret_cast<const char*>(field), static_cast<uint32_t>(length));
}

} // namespace

PlayerProfile::PlayerProfile() : m_shaderName(kDefaultShader)
{
    const char* name =
        StringTableManager::instance()->findOrLoad("Players")->get(kPlayersDefaultName);
    m_name.assign(name);
    m_secondName.assign(name);
    m_thirdName.assign(name);
    m_modelName.assign(name);
}

uint32_t PlayerProfile::addMatchStatistics(uint32_t s1, uint32_t s2, uint32_t s3, int32_t darts,
                                           int32_t legWon, int32_t brokeThrow,
                                           int32_t countsForMatch)
{
    const uint32_t scores[3] = {s1, s2, s3};
    // All three scores are summed whatever `darts` says, so a dart not thrown has to come in as 0
    // for the sums to agree.
    const uint32_t total = s1 + s2 + s3;
    for (int32_t i = 0; i < darts && i < 3; ++i)
    {
        m_dartsThrown += 1.0f;
        m_totalDartPoints += static_cast<float>(scores[i]);
    }
    // A leg won with the second dart counts towards the average per dart, but not towards the
    // visit counters or the average per visit.
    if (darts == 3)
    {
        // Tested from the top, so a visit lands in one counter only: 60 + 60 + 20 = 140 goes to
        // the middle one, 180 to its own.
        if (total == 180)
            ++m_visits180;
        else if (total >= 140)
            ++m_visits140To179;
        else if (total >= 100)
            ++m_visits100To139;
        m_completeVisits += 1.0f;
        m_completeVisitTotal += static_cast<float>(total);
        // Visits of 60 and 100 give 160 / 2 = 80; the divisor was just raised, so it is at least
        // 1.
        m_averagePerVisit = m_completeVisitTotal / m_completeVisits;
    }
    // No dart thrown yet leaves the average at 0 rather than 0 / 0.
    if (m_dartsThrown > 0.0f)
        m_averagePerDart = m_totalDartPoints / m_dartsThrown;
    if (legWon == 1)
    {
        if (total > m_highestCheckout)
            m_highestCheckout = total;
        if (brokeThrow == 1)
            ++m_breaks;
        if (countsForMatch == 1)
            ++m_matchScore;
    }
    return total;
}

void PlayerProfile::clearStatistics()
{
    m_visits100To139 = 0;
    m_visits140To179 = 0;
    m_visits180 = 0;
    m_averagePerDart = 0.0f;
    m_averagePerVisit = 0.0f;
    m_highestCheckout = 0;
    m_breaks = 0;
    m_matchScore = 0;
    m_dartsThrown = 0.0f;
    m_completeVisits = 0.0f;
    m_completeVisitTotal = 0.0f;
    m_totalDartPoints = 0.0f;
}

void PlayerProfile::writeSaveFields(std::span<uint8_t, kSaveFieldsSize> block) const
{
    writeText(block.data(), kShaderNameBytes, m_shaderName);
    writeText(block.data() + kShaderNameBytes, kNameBytes, m_name);
    bcWriteLittleInt32(block, kOptionWord2At, m_optionWord2);
    bcWriteLittleInt32(block, kOptionWord1At, m_optionWord1);
}

void PlayerProfile::readSaveFields(std::span<const uint8_t, kSaveFieldsSize> block)
{
    const BcString shader = readText(block.data(), kShaderNameBytes);
    // The shader name becomes part of a file path: only the player skins are taken.
    if (isPlayerShaderName(shader.c_str()))
        m_shaderName = shader;
    else
    {
        logError("Player profile: the saved skin \"%s\" is not a player skin; \"%s\" is used\n",
                 shader.c_str(), kDefaultShader);
        m_shaderName.assign(kDefaultShader);
    }
    m_name = readText(block.data() + kShaderNameBytes, kNameBytes);
    m_optionWord2 = bcReadLittleInt32(block, kOptionWord2At);
    m_optionWord1 = bcReadLittleInt32(block, kOptionWord1At);
    m_thirdName = m_name;
    m_secondName = m_name;
}

bool PlayerProfile::isPlayerShaderName(const char* name)
{
    // The exact length makes the indexes below valid, and 11 characters plus the NUL fill the
    // 12-byte saved field.
    if (!name || std::strlen(name) != 11 || std::strncmp(name, "Human_", 6) != 0)
        return false;
    // Digits stand at 6, 8 and 10, underscores at 7 and 9; the last digit has none after it.
    // "Human_2_4_1" passes, "Human_5_1_1" fails at index 6.
    for (int i = 6; i < 11; i += 2)
        if (name[i] < '1' || name[i] > '4' || (i < 10 && name[i + 1] != '_'))
            return false;
    return true;
}

