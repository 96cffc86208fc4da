#pragma once

#include <cstddef>
#include <string>

// How often `part` occurs in `text` (a log, say), overlapping occurrences each counted.
inline std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}
