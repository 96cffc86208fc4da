#pragma once

#include "base/BcFile.h"
#include "base/BcLogText.h"
#include "base/BcNoCaseKey.h"
#include "base/BcString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct BcTokeniserAlias;

// The reader of every text file: turns a file into logical lines of white-space separated
// tokens and delivers them one line at a time. Comments, blank lines, "\" continuations,
// "{newline}" splits, "#alias" definitions, "##" joins, "#include" directives and the
// directory aliases ("#texturesdir" and the like, "#currentdir") are resolved before a line
// is delivered. There is no quoting: a double quote is an ordinary character.
//
// Reading loop: construct; while !atEnd(): read tokenCount() and token(i), act, nextLine().
// Main thread only: all tokenisers of a thread share one line buffer.
class BcTokeniser
{
public:
    // One read (a file with everything it includes) keeps within these bounds; what passes
    // one is left out, and the first time a read passes each the log says so in one line,
    // once a run for each file and line (a file read again, as "Game.ini" is by each of its
    // readers, does not say it again).
    //
    // Includes nest at most this deep: a deeper one (a file that includes itself, directly
    // or in a cycle) gives no lines.
    static constexpr uint32_t maxIncludeDepth = 32;
    // A read opens at most this many files, its own first: a later include gives no lines,
    // so a file that includes itself twice costs this many files, not two to the depth.
    static constexpr uint32_t maxFilesPerRead = 64;
    // Aliases make at most this many words in one read (the values that replace names): a
    // line that would need more is left out, as is every later line that needs any.
    static constexpr uint32_t maxAliasWordsPerRead = 65536;
    // A line whose aliases do not settle within this many rounds (an alias that refers to
    // itself), or that they make longer than maxExpandedTokens words, is left out.
    static constexpr uint32_t maxAliasPasses = 32;
    static constexpr uint32_t maxExpandedTokens = 8192;
    // Physical lines are read in pieces of at most this many characters; the pieces after the
    // first are delivered as lines of their own, under the same line number. The first
    // overlong line of a reading is logged with its number, once a run for each file and
    // line: a file read again (as "Game.ini" is by each of its readers) does not log it again.
    static constexpr uint32_t maxLineLength = 4096;

    // Opens `path` for reading and reads the first logical line. Tokens are lower-cased
    // unless keepCase. The current directory that replaces "#currentdir" is the one given,
    // else the path's own directory, lower-cased.
    explicit BcTokeniser(const BcString& path, bool keepCase = false,
                         const BcString* currentDirectory = nullptr);
    ~BcTokeniser();
    BcTokeniser(const BcTokeniser&) = delete;
    BcTokeniser& operator=(const BcTokeniser&) = delete;

    // Advances to the next logical line (of the innermost open include while one is open).
    void nextLine();
    // True after this file's last line; does not look into an open include.
    bool atEnd() const { return m_tokens.empty(); }
    // Tokens of the current line of the innermost open include (else of this file).
    uint32_t tokenCount() const;
    // Copies token `index` of that line into `out`; an index past the end gives "". Tokens
    // are held in an array: reading each token of a line costs the same whatever its place.
    void token(uint32_t index, BcString& out) const;
    BcString token(uint32_t index) const;
    // The innermost file's count of physical lines read so far.
    uint32_t lineNumber() const;
    // The innermost current tokens, each followed by one blank.
    void lineText(BcString& out) const;
    // Records an error: this file's path, two line feeds, the innermost line, a line feed,
    // "Line" and its number, a line feed and the message, as a log text (the path, the line
    // and the message are inserted text, their control characters escaped). It becomes
    // lastErrorText(), and this tokeniser's first error when it has none yet. Nothing is
    // printed and reading goes on.
    void setError(const BcString& message);

    const BcString& path() const { return m_path; }
    const BcString& currentDirectory() const { return m_currentDirectory; }
    bool hasError() const { return m_hasError; }
    const BcLogText& firstError() const { return m_firstError; }
    // Moves this file's "#alias" definitions, in order, to the end of `table`.
    void takeLocalAliases(std::vector<BcTokeniserAlias*>& table);

    // What this read has cost so far (this file and its includes): the files it opened or
    // tried to open, and the words its aliases made.
    uint32_t filesOpened() const { return m_read->filesOpened; }
    uint32_t aliasWordsMade() const { return m_read->aliasWords; }

private:
    // The costs and reports of one read, shared by a file and the files it includes.
    struct ReadCost
    {
        uint32_t filesOpened = 0;
        uint32_t aliasWords = 0;
        // The bounds already reported in this read, one bit each.
        uint32_t reported = 0;
    };
    // A word of a line being expanded: the token and the aliases it came through.
    struct PendingWord
    {
        const BcString* token;
        uint32_t depth;
    };
    enum Bound : uint32_t
    {
        kBoundDepth = 1,
        kBoundFiles = 2,
        kBoundAliasWords = 4,
        kBoundUnsettled = 8,
        kBoundLongLine = 16,
    };

    BcTokeniser(const BcString& path, bool lowerCase, const BcString* currentDirectory,
                uint32_t depth, ReadCost* read, bool open);

    const BcTokeniser& innermost() const;
    void readLine();
    // True when a line was read; false at the end of the file.
    bool readPhysicalLine(char* buffer);
    // After a full buffer: true when the line ends there (a line feed, consumed, or the end
    // of the file); false when more of it follows, which is left to be read.
    bool lineEndsHere();
    bool isCommentOrBlank(const char* line);
    void splitTokens(const char* line);
    void readNextLine();
    bool readDeliverableLine();
    void takePendingSegment();
    void defineAlias();
    bool expandAliases();
    const BcTokeniserAlias* findAlias(const BcString& token) const;
    void joinTokens();
    void applyNewlineTokens();
    void replacePrefix(const BcString& name, const BcString& value);
    void replacePrefixes();
    void openInclude();
    // Reports the bound passed unless this read has reported it already; false always, so
    // that a refusal can return it.
    bool reportBound(Bound bound);
    static std::string boundProblem(Bound bound);

    BcString m_path;
    BcString m_currentDirectory;
    std::vector<BcString> m_tokens;
    // The segments after the first "{newline}" of a line, from m_pendingNext on.
    std::vector<BcString> m_pendingTokens;
    size_t m_pendingNext = 0;
    std::vector<BcTokeniserAlias*> m_localAliases;
    // The local aliases by name, ignoring case: the first definition of a name.
    std::unordered_map<BcString, const BcTokeniserAlias*, BcNoCaseKey, BcNoCaseKey> m_aliasIndex;
    BcFile m_file;
    uint32_t m_lineNumber = 0;
    uint32_t m_commentDepth = 0;
    bool m_lowerCase = true;
    BcLogText m_firstError;
    BcTokeniser* m_nested = nullptr;
    bool m_hasError = false;
    uint32_t m_depth = 0;
    bool m_reportedLongLine = false;
    bool m_readingLongLine = false;
    // The words waiting to be expanded, kept from line to line.
    std::vector<PendingWord> m_expansion;
    ReadCost m_ownRead;
    ReadCost* m_read = &m_ownRead;
};

// Directory aliases, replaced as prefixes of every token: name (e.g. "#texturesdir") and
// the directory it stands for. Names are removed by exact comparison.
void addDirectoryAlias(const BcString& name, const BcString& path);
void removeDirectoryAlias(const BcString& name);

// The process-wide aliases, read from "configure/aliases.cfg" on the first call.
const std::vector<BcTokeniserAlias*>& globalAliasTable();
// Deletes the global aliases; the next globalAliasTable() reads the file again.
void resetGlobalAliasTable();

// Context for error reports, e.g. the name of the file a loader is reading.
void pushErrorContext(const BcString& text);
void popErrorContext();
// The contexts from bottom to top joined with "->"; "none available" when there are none.
BcString errorContextTrail();
// The last recorded tokeniser error followed by the context trail, as a log text.
BcLogText lastErrorText();

// A new name "00000001", "00000002", ... in a 12-byte array the caller frees with delete[].
char* makeUniqueName();
