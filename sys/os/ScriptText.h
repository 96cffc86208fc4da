#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The small text form shared by the headless scripts (window messages, pad states):
// one entry a line, or several separated by ';'; '#' starts a comment; tokens are
// separated by blanks. The text comes from outside (files, environment), so every
// reader checks every token.

namespace sys
{

struct ScriptLine
{
    int number = 0;                       // 1-based line of the text
    std::vector<std::string_view> tokens; // views into the parsed text
};

// The entries of a script text that have at least one token.
std::vector<ScriptLine> splitScript(std::string_view text);

// A decimal integer (optional '-') within [minimum, maximum]; false otherwise.
bool parseScriptInteger(std::string_view token, int64_t minimum, int64_t maximum, int64_t& value);

// Compares a token with a keyword without regard to ASCII case.
bool sameWord(std::string_view token, std::string_view keyword);

// Logs one refused entry of a script: "<source>:<line>: <error> ("<command>"); entry skipped".
void logScriptError(const char* sourceName, const ScriptLine& line, const char* error);

// Parses every entry of `text` with `parseEntry(tokens, event)`, which returns null on
// success or the reason for refusing the entry. Good entries are appended to `events`,
// refused ones logged and skipped; returns the number refused.
template <class Event, class ParseEntry>
int parseScriptEntries(std::string_view text, const char* sourceName, ParseEntry parseEntry,
                       std::vector<Event>& events)
{
    int errors = 0;
    for (const ScriptLine& line : splitScript(text))
    {
        Event event;
        if (const char* error = parseEntry(line.tokens, event))
        {
            logScriptError(sourceName, line, error);
            ++errors;
            continue;
        }
        events.push_back(event);
    }
    return errors;
}

// Reads a script file of at most 1 MB into `text`; logs and returns false otherwise.
bool readScriptFile(const std::string& path, std::string& text);

} // namespace sys
