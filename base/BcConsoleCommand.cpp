/*
 * Splits a console line into words by remembering where each one starts, and hands them out as
 * strings or into caller buffers.
 */
#include "base/BcConsoleCommand.h"

#include "base/BcString.h"

#include <cstring>
#include <string>

int32_t BcConsoleCommand::execute(BcConsole& /*console*/)
{
    return 1;
}

void BcConsoleCommand::tokenise(const char* line)
{
    m_tokenCount = 0;
    if (!line)
        return;
    const char* p = line;
    while (*p && m_tokenCount < kMaxTokens)
    {
        while (*p == ' ')
            ++p;
        if (!*p)
            break;
        // Just the start is stored, so the line stays unmodified and can be offered to the next
        // command.
        m_tokens[m_tokenCount++] = p;
        while (*p && *p != ' ')
            ++p;
    }
}

// Tokens carry no terminator of their own, so the end is found by scanning to the next blank.
// Callers check i against the count first.
uint32_t BcConsoleCommand::tokenLength(uint32_t i) const
{
    const char* start = m_tokens[i];
    const char* end = start;
    while (*end && *end != ' ')
        ++end;
    return static_cast<uint32_t>(end - start);
}

BcString BcConsoleCommand::tokenText(uint32_t i) const
{
    if (i >= m_tokenCount)
        return BcString();
    const std::string text(m_tokens[i], tokenLength(i));
    return BcString(text.c_str());
}

void BcConsoleCommand::tokenText(char* buffer, uint32_t size, uint32_t i) const
{
    if (i >= m_tokenCount || !buffer || size == 0)
        return;
    uint32_t length = tokenLength(i);
    if (length > size - 1)
        length = size - 1;
    std::memcpy(buffer, m_tokens[i], length);
    buffer[length] = '\0';
}
