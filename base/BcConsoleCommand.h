#pragma once

#include "base/BcObject.h"

#include <cstdint>

class BcConsole;
class BcString;

// The base of developer-console commands. The console offers every entered line to every
// registered command; a command splits it into words (tokenise) and reads them with
// tokenCount and tokenText.
class BcConsoleCommand : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(BcConsoleCommand)

public:
    static constexpr uint32_t kMaxTokens = 64;

    BcConsoleCommand() = default;
    BcConsoleCommand(const BcConsoleCommand&) = delete;
    BcConsoleCommand& operator=(const BcConsoleCommand&) = delete;
    virtual ~BcConsoleCommand() = default;

    // Non-zero when the command accepted the line; the base accepts every line.
    virtual int32_t execute(BcConsole& console);

    // Splits the line at blanks (at most kMaxTokens words). The line is not copied: it must
    // outlive the command's use of the tokens. An empty or null line gives no tokens.
    void tokenise(const char* line);
    uint32_t tokenCount() const { return m_tokenCount; }
    // Token i; empty when i is not below the count.
    BcString tokenText(uint32_t i) const;
    // Token i into the buffer of `size` bytes, cut to fit and zero-terminated; nothing when i
    // is not below the count.
    void tokenText(char* buffer, uint32_t size, uint32_t i) const;

    BcConsoleCommand* next = nullptr; // the next registered command

private:
    uint32_t tokenLength(uint32_t i) const;

    uint32_t m_tokenCount = 0;
    const char* m_tokens[kMaxTokens] = {};
};
