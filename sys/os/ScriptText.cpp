/*
 * Cuts script text into entries of tokens and gives the readers built on it their shared checks
 * for integers, keywords, file size and error reports. A script normally goes from readScriptFile
 * to splitScript, whose tokens a reader then checks one by one with parseScriptInteger and
 * sameWord. The tokens point into the caller's text, so that text must stay alive and unchanged
 * while a ScriptLine is in use.
 */
#include "sys/os/ScriptText.h"

#include "sys/os/SysLog.h"

#include <cctype>
#include <charconv>
#include <fstream>

namespace sys
{
namespace
{

constexpr size_t maximumScriptBytes = 1 << 20;

// Carriage return counts as a blank, so lines ending in CR LF leave no stray character on their
// last token.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::vector<std::string_view> tokenise(std::string_view entry)
{
    std::vector<std::string_view> tokens;
    size_t at = 0;
    while (at < entry.size())
    {
        while (at < entry.size() && isBlank(entry[at]))
            ++at;
        const size_t start = at;
        while (at < entry.size() && !isBlank(entry[at]))
            ++at;
        // Trailing blanks bring the scan to the end with nothing collected; without this test they
        // would add an empty token.
        if (at > start)
            tokens.push_back(entry.substr(start, at - start));
    }
    return tokens;
}

} // namespace

std::vector<ScriptLine> splitScript(std::string_view text)
{
    std::vector<ScriptLine> lines;
    int number = 1;
    size_t start = 0;
    bool inComment = false;
    // Runs one step past the end, where a made-up newline closes a last entry that has none. "a 1;
    // b # c" gives two entries, both numbered 1.
    for (size_t at = 0; at <= text.size(); ++at)
    {
        const bool end = at == text.size();
        const char c = end ? '\n' : text[at];
        if (c != '\n' && c != ';' && c != '#')
            continue;
        if (!inComment)
        {
            std::vector<std::string_view> tokens = tokenise(text.substr(start, at - start));
            if (!tokens.empty())
                lines.push_back({number, std::move(tokens)});
        }
        // The entry before the '#' is already stored; from here separators yield nothing until the
        // newline.
        if (c == '#')
            inComment = true;
        if (c == '\n')
        {
            inComment = false;
            ++number;
        }
        start = at + 1;
    }
    return lines;
}

bool parseScriptInteger(std::string_view token, int64_t minimum, int64_t maximum, int64_t& value)
{
    int64_t parsed = 0;
    const char* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, parsed);
    // The whole token must be used up: "12x" stops early and is refused, as are an empty token and
    // a number too big for 64 bits. On refusal `value` keeps what it had.
    if (result.ec != std::errc() || result.ptr != end || parsed < minimum || parsed > maximum)
        return false;
    value = parsed;
    return true;
}

bool sameWord(std::string_view token, std::string_view keyword)
{
    if (token.size() != keyword.size())
        return false;
    for (size_t i = 0; i < token.size(); ++i)
    {
        // The casts matter because tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(token[i])) !=
            std::tolower(static_cast<unsigned char>(keyword[i])))
            return false;
    }
    return true;
}

bool readScriptFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        logLine("cannot open the script \"%s\"", path.c_str());
        return false;
    }
    // One byte over the limit is asked for, so a file of exactly the limit passes and a longer one
    // shows itself.
    text.assign(maximumScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > maximumScriptBytes)
    {
        logLine("the script \"%s\" is larger than 1 MB; not read", path.c_str());
        text.clear();
        return false;
    }
    return true;
}

void logScriptError(const char* sourceName, const ScriptLine& line, const char* error)
{
    // Quotes the second token when there is one, else the first, so the line needs at least one
    // token, as splitScript ensures.
    const std::string command(line.tokens.size() > 1 ? line.tokens[1] : line.tokens[0]);
    logLine("%s:%d: %s (\"%s\"); entry skipped", sourceName, line.number, error, command.c_str());
}

} // namespace sys
