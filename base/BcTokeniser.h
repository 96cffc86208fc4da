#pragma once

#include "base/BcFile.h"
#include "base/BcList.h"
#include "base/BcLogText.h"
#include "base/BcString.h"

#include <cstdint>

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
    // Includes nest at most this deep; deeper ones (a file that includes itself, directly
    // or in a cycle) are refused with an error.
    static constexpr uint32_t maxIncludeDepth = 32;
    // Alias expansion stops after this many passes, or when a line grows past
    // maxExpandedTokens, with an error (an alias that refers to itself never settles).
    static constexpr uint32_t maxAliasPasses = 32;
    static constexpr int32_t maxExpandedTokens = 8192;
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
    bool atEnd() const { return m_tokens.isEmpty(); }
    // Tokens of the current line of the innermost open include (else of this file).
    uint32_t tokenCount() const;
    // Copies token `index` of that line into `out`; an index past the end gives "".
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
    void takeLocalAliases(BcList<BcTokeniserAlias*>& table);

private:
    BcTokeniser(const BcString& path, bool lowerCase, const BcString* currentDirectory,
                uint32_t depth);

    const BcTokeniser& innermost() const;
    void readLine(bool emptyFirst);
    // True when a line was read; false at the end of the file.
    bool readPhysicalLine(char* buffer);
    // After a full buffer: true when the line ends there (a line feed, consumed, or the end
    // of the file); false when more of it follows, which is left to be read.
    bool lineEndsHere();
    bool isCommentOrBlank(const char* line);
    void splitTokens(const char* line);
    void readNextLine(bool emptyFirst);
    void defineAlias();
    bool applyAliases();
    void expandAliases();
    const BcTokeniserAlias* findAlias(const BcString& token) const;
    void joinTokens();
    void applyNewlineTokens();
    void replacePrefix(const BcString& name, const BcString& value);
    void replacePrefixes();
    void openInclude();
    void reportError(const char* problem);

    BcString m_path;
    BcString m_currentDirectory;
    BcList<BcString> m_tokens;
    BcList<BcString> m_pendingTokens;
    BcList<BcTokeniserAlias*> m_localAliases;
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
};

// Directory aliases, replaced as prefixes of every token: name (e.g. "#texturesdir") and
// the directory it stands for. Names are removed by exact comparison.
void addDirectoryAlias(const BcString& name, const BcString& path);
void removeDirectoryAlias(const BcString& name);

// The process-wide aliases, read from "configure/aliases.cfg" on the first call.
BcList<BcTokeniserAlias*>& globalAliasTable();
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
