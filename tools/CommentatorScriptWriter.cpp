/*
 * Writes commentary sequences as nested brace blocks: sequences at the margin, phrases one level
 * in and cues two levels in. Extra lines close the block they belong to, which lets a fixture add
 * text the structures cannot hold.
 */
#include "tools/CommentatorScriptWriter.h"

namespace tools
{

namespace
{

void appendLine(std::string& text, const std::string& line, int depth)
{
    // Four spaces per level, so a cue at depth 2 starts after eight.
    text.append(static_cast<size_t>(depth) * 4, ' ');
    text += line;
    text += '\n';
}

std::string keyword(const char* word, bool shout)
{
    std::string text = word;
    // Shifts each letter by the distance between the cases, so the word must consist of lower-case
    // letters only.
    if (shout)
        for (char& c : text)
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void appendPhrase(std::string& text, const CommentaryPhraseText& phrase, bool shout)
{
    appendLine(text, keyword("phrase", shout), 1);
    appendLine(text, "{", 1);
    for (const CommentaryCueText& cue : phrase.cues)
        appendLine(
            text,
            keyword("sound", shout) + " " + cue.name + (cue.kind.empty() ? "" : " " + cue.kind), 2);
    for (const std::string& line : phrase.extraLines)
        appendLine(text, line, 2);
    appendLine(text, "}", 1);
}

} // namespace

std::string writeCommentatorScript(const std::vector<CommentarySequenceText>& sequences,
                                   const std::string& preamble, bool shout)
{
    // Copied without a line break, so a preamble must end with its own.
    std::string text = preamble;
    for (const CommentarySequenceText& sequence : sequences)
    {
        appendLine(text, keyword("sequence", shout) + " " + sequence.name, 0);
        appendLine(text, "{", 0);
        for (const CommentaryPhraseText& phrase : sequence.phrases)
            appendPhrase(text, phrase, shout);
        for (const std::string& line : sequence.extraLines)
            appendLine(text, line, 1);
        appendLine(text, "}", 0);
    }
    return text;
}

} // namespace tools
