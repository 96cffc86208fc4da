/*
 * Turns lists of pairs into line-based text, keeping the order given and copying the strings
 * without quoting or checks; an empty list gives no entry lines.
 */
#include "tools/ScriptTextWriter.h"

namespace tools
{

std::string writeTimedScript(const std::vector<std::pair<int, std::string>>& entries)
{
    std::string text;
    for (const auto& [time, entry] : entries)
    {
        text += std::to_string(time);
        text += ' ';
        text += entry;
        text += '\n';
    }
    return text;
}

std::string writeUserDirs(const std::vector<std::pair<std::string, std::string>>& folders)
{
    std::string text = "# This file is written by xdg-user-dirs-update\n";
    for (const auto& [name, folder] : folders)
    {
        // The pair "XDG_MUSIC_DIR" and "$HOME/Music" becomes XDG_MUSIC_DIR="$HOME/Music".
        text += name;
        text += "=\"";
        text += folder;
        text += "\"\n";
    }
    return text;
}

} // namespace tools
