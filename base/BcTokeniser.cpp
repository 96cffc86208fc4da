#include "base/BcTokeniser.h"

#include "base/BcFileStream.h"
#include "base/BcKeywords.h"
#include "base/BcLog.h"
#include "base/BcTokeniserAlias.h"
#include "sys/os/Directory.h"
#include "sys/os/PathResolver.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

bool isSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// One line buffer for every tokeniser of a thread: each line is split into tokens before
// the next is read, so nesting on one thread never overwrites a line still in use.
char* lineBuffer()
{
    thread_local char buffer[BcTokeniser::maxLineLength + 1];
    return buffer;
}

struct DirectoryAlias
{
    BcString name;
    BcString path;
};

// True the first time an overlong line of this file and line number is reported in the
// process: a file read again (as "Game.ini" is, once by each of its readers) reports each of
// its overlong lines once. Files are told apart by their full path.
bool firstReportOfLongLine(const BcString& path, uint32_t line)
{
    static std::mutex lock;
    static std::set<std::string> reported;
    std::string key = sys::PathResolver::normalise(path.c_str());
    if (key.empty() || key[0] != '/')
        key = sys::currentDirectory() + "/" + key;
    key += ':' + std::to_string(line);
    const std::lock_guard<std::mutex> hold(lock);
    return reported.insert(key).second;
}

std::vector<DirectoryAlias>& directoryAliases()
{
    static std::vector<DirectoryAlias> aliases;
    return aliases;
}

// Owns the records of the global alias table until exit.
struct GlobalAliases
{
    BcList<BcTokeniserAlias*> table;
    bool loadPending = true;

    ~GlobalAliases() { clear(); }
    void clear()
    {
        for (BcTokeniserAlias* alias : table)
            delete alias;
        table.clear();
    }
};

GlobalAliases& globalAliases()
{
    static GlobalAliases aliases;
    return aliases;
}

BcLogText& lastError()
{
    static BcLogText text;
    return text;
}

std::vector<BcString>& errorContexts()
{
    static std::vector<BcString> contexts;
    return contexts;
}

const char* const kAliasFile = "configure/aliases.cfg";

void loadAliasFile(BcList<BcTokeniserAlias*>& table)
{
    BcTokeniser file(kAliasFile);
    while (!file.atEnd())
        file.nextLine();
    file.takeLocalAliases(table);
}

bool startsWithNoCase(const BcString& token, const BcString& prefix)
{
    const uint32_t n = prefix.length();
    if (token.length() < n)
        return false;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (std::tolower(static_cast<unsigned char>(token.at(i))) !=
            std::tolower(static_cast<unsigned char>(prefix.at(i))))
            return false;
    }
    return true;
}

// The path's directory without drive or final separator, lower-cased: the directory
// "#currentdir" stands for.
BcString directoryOf(const BcString& path)
{
    BcString drive, directory, name, extension;
    path.splitPath(drive, directory, name, extension);
    if (directory.isEmpty())
        return directory;
    BcString trimmed = BcString::fromBytes(directory.c_str(), directory.length() - 1);
    trimmed.makeLower();
    return trimmed;
}

} // namespace

BcTokeniser::BcTokeniser(const BcString& path, bool keepCase, const BcString* currentDirectory)
    : BcTokeniser(path, !keepCase, currentDirectory, 0)
{
}

BcTokeniser::BcTokeniser(const BcString& path, bool lowerCase, const BcString* currentDirectory,
                         uint32_t depth)
    : m_path(path), m_lowerCase(lowerCase), m_depth(depth)
{
    // An include refused for its depth stays without a file: it gives no lines.
    if (depth < maxIncludeDepth)
        m_file.open(path, BcFile::modeRead);
    m_currentDirectory = currentDirectory ? *currentDirectory : directoryOf(path);
    readNextLine(true);
}

BcTokeniser::~BcTokeniser()
{
    delete m_nested;
    for (BcTokeniserAlias* alias : m_localAliases)
        delete alias;
}

const BcTokeniser& BcTokeniser::innermost() const
{
    const BcTokeniser* reader = this;
    while (reader->m_nested)
        reader = reader->m_nested;
    return *reader;
}

uint32_t BcTokeniser::tokenCount() const
{
    return static_cast<uint32_t>(innermost().m_tokens.count());
}

void BcTokeniser::token(uint32_t index, BcString& out) const
{
    const BcList<BcString>::Node* node = innermost().m_tokens.nodeAt(index);
    if (node)
        out = node->value;
    else
        out.clear();
}

BcString BcTokeniser::token(uint32_t index) const
{
    BcString out;
    token(index, out);
    return out;
}

uint32_t BcTokeniser::lineNumber() const
{
    return innermost().m_lineNumber;
}

void BcTokeniser::lineText(BcString& out) const
{
    out.clear();
    for (const BcString& text : innermost().m_tokens)
    {
        out.append(text);
        out.appendChar(' ');
    }
}

void BcTokeniser::setError(const BcString& message)
{
    BcString line;
    lineText(line);
    BcLogText text;
    text.format("%s\n\n%s\nLine %d\n%s", m_path.c_str(), line.c_str(),
                static_cast<int>(lineNumber()), message.c_str());
    lastError() = text;
    if (!m_hasError)
    {
        m_firstError = text;
        m_hasError = true;
    }
}

void BcTokeniser::reportError(const char* problem)
{
    logError("BcTokeniser: \"%s\" line %u: %s\n", m_path.c_str(), m_lineNumber, problem);
    setError(problem);
}

void BcTokeniser::takeLocalAliases(BcList<BcTokeniserAlias*>& table)
{
    for (BcTokeniserAlias* alias : m_localAliases)
        table.append(alias);
    m_localAliases.clear();
}

void BcTokeniser::nextLine()
{
    if (m_nested)
    {
        m_nested->nextLine();
        if (!m_nested->m_tokens.isEmpty())
            return;
        delete m_nested;
        m_nested = nullptr;
    }
    readNextLine(true);
}

bool BcTokeniser::readPhysicalLine(char* buffer)
{
    if (!m_file.isOpen() || m_file.stream()->isEof())
        return false;
    // The rest of a line longer than the buffer is read as a following piece of the same
    // physical line: it keeps that line's number and is not reported again.
    const bool restOfLongLine = m_readingLongLine;
    if (!restOfLongLine)
        ++m_lineNumber;
    const int stored = m_file.readUntil(buffer, maxLineLength, '\n') + 1;
    m_readingLongLine = static_cast<uint32_t>(stored) == maxLineLength && !lineEndsHere();
    if (m_readingLongLine && !restOfLongLine && !m_reportedLongLine &&
        firstReportOfLongLine(m_path, m_lineNumber))
    {
        m_reportedLongLine = true;
        logError("BcTokeniser: \"%s\" line %u is longer than %u characters\n", m_path.c_str(),
                 m_lineNumber, maxLineLength);
    }
    return true;
}

bool BcTokeniser::lineEndsHere()
{
    BcFileStream* stream = m_file.stream();
    const int next = stream->getChar();
    if (next == EOF || next == '\n')
        return true;
    stream->seek(stream->tell() - 1);
    return false;
}

bool BcTokeniser::isCommentOrBlank(const char* line)
{
    const char* first = line;
    while (*first && isSpace(*first))
        ++first;
    if (!*first)
        return true;
    const char* second = first + 1;
    while (*second && isSpace(*second))
        ++second;
    // Block-comment marks count only at the start of a line, and the whole line goes.
    if (first[0] == '/' && second[0] == '*')
    {
        ++m_commentDepth;
        return true;
    }
    if (first[0] == '*' && second[0] == '/')
    {
        if (m_commentDepth > 0)
            --m_commentDepth;
        return true;
    }
    if (m_commentDepth > 0)
        return true;
    return first[0] == '/' && second[0] == '/';
}

void BcTokeniser::splitTokens(const char* line)
{
    BcString current;
    for (const char* p = line;; ++p)
    {
        const char c = *p;
        if (c && !isSpace(c))
        {
            current.appendChar(
                m_lowerCase ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c);
            continue;
        }
        if (!current.isEmpty())
        {
            // "//" starts a comment only at the start of a token.
            if (current.length() >= 2 && current.at(0) == '/' && current.at(1) == '/')
                return;
            m_tokens.append(current);
            current.clear();
        }
        if (!c)
            return;
    }
}

void BcTokeniser::readLine(bool emptyFirst)
{
    if (emptyFirst)
        m_tokens.clear();
    char* buffer = lineBuffer();
    for (;;)
    {
        while (readPhysicalLine(buffer))
        {
            if (isCommentOrBlank(buffer))
                continue;
            splitTokens(buffer);
            break;
        }
        // A lone "\" at the end joins the next physical line to this logical line.
        if (m_tokens.isEmpty() || !(m_tokens.tail()->value == BcKeywords::kBackslash))
            return;
        m_tokens.tail()->value = BcKeywords::kNewline;
        if (!m_file.isOpen() || m_file.stream()->isEof())
            return;
    }
}

void BcTokeniser::readNextLine(bool emptyFirst)
{
    if (emptyFirst)
        m_tokens.clear();
    if (!m_pendingTokens.isEmpty())
    {
        // Alias expansion and joining were done on the whole line before it was split.
        m_tokens = std::move(m_pendingTokens);
        m_pendingTokens.clear();
    }
    else
    {
        readLine(false);
        // "#alias" lines are never delivered; a loop rather than recursion, so that a file
        // of many alias lines cannot exhaust the stack.
        while (!m_tokens.isEmpty() && m_tokens.head()->value.equalsNoCase(BcKeywords::kAlias))
        {
            defineAlias();
            readLine(true);
        }
        if (m_tokens.isEmpty())
            return;
        expandAliases();
        joinTokens();
    }
    if (m_tokens.isEmpty())
        return;
    applyNewlineTokens();
    replacePrefixes();
    openInclude();
}

void BcTokeniser::defineAlias()
{
    if (m_tokens.count() < 2)
        return;
    BcTokeniserAlias* alias = new BcTokeniserAlias;
    auto node = m_tokens.head()->next;
    alias->name = node->value;
    for (node = node->next; node; node = node->next)
        alias->values.append(node->value);
    m_localAliases.append(alias);
}

const BcTokeniserAlias* BcTokeniser::findAlias(const BcString& token) const
{
    for (const BcTokeniserAlias* alias : m_localAliases)
    {
        if (alias->name.equalsNoCase(token))
            return alias;
    }
    for (const BcTokeniserAlias* alias : globalAliasTable())
    {
        if (alias->name.equalsNoCase(token))
            return alias;
    }
    return nullptr;
}

bool BcTokeniser::applyAliases()
{
    BcList<BcString> expanded;
    bool changed = false;
    for (const BcString& text : m_tokens)
    {
        const BcTokeniserAlias* alias = findAlias(text);
        if (!alias)
        {
            expanded.append(text);
            continue;
        }
        changed = true;
        for (const BcString& value : alias->values)
            expanded.append(value);
        // A runaway line is cut here; expandAliases reports it.
        if (expanded.count() > maxExpandedTokens)
            break;
    }
    m_tokens = std::move(expanded);
    return changed;
}

void BcTokeniser::expandAliases()
{
    for (uint32_t pass = 0; applyAliases(); ++pass)
    {
        if (pass + 1 >= maxAliasPasses || m_tokens.count() > maxExpandedTokens)
        {
            reportError("aliases on this line do not settle (an alias that refers to itself?)");
            return;
        }
    }
}

void BcTokeniser::joinTokens()
{
    BcList<BcString> joined;
    bool join = false;
    for (const BcString& text : m_tokens)
    {
        if (text == BcKeywords::kComment)
        {
            join = true;
            continue;
        }
        // With nothing before it to join to, the token stands on its own.
        if (join && !joined.isEmpty())
            joined.tail()->value.append(text);
        else
            joined.append(text);
        join = false;
    }
    m_tokens = std::move(joined);
}

void BcTokeniser::applyNewlineTokens()
{
    BcList<BcString> line;
    BcList<BcString>::Node* node = m_tokens.head();
    // Skip empty segments, then take the first segment as the line.
    while (node && node->value.equalsNoCase(BcKeywords::kNewline))
        node = node->next;
    for (; node && !node->value.equalsNoCase(BcKeywords::kNewline); node = node->next)
        line.append(node->value);
    // The rest waits for the next calls, unless it is nothing but "{newline}" marks.
    BcList<BcString> rest;
    bool restHasTokens = false;
    for (; node; node = node->next)
    {
        rest.append(node->value);
        restHasTokens = restHasTokens || !node->value.equalsNoCase(BcKeywords::kNewline);
    }
    m_tokens = std::move(line);
    if (restHasTokens)
        m_pendingTokens = std::move(rest);
}

void BcTokeniser::replacePrefix(const BcString& name, const BcString& value)
{
    if (name.isEmpty())
        return;
    for (BcString& text : m_tokens)
    {
        if (!startsWithNoCase(text, name))
            continue;
        BcString rest = text.substring(name.length(), text.length());
        // With an empty value the separator goes too, whichever it is, so that
        // "#currentdir/x" in a file of the working folder names "x", not "/x" at the root.
        if (value.isEmpty() && !rest.isEmpty() && (rest.at(0) == '\\' || rest.at(0) == '/'))
            rest = rest.substring(1, rest.length());
        text = value.concat(rest);
    }
}

void BcTokeniser::replacePrefixes()
{
    replacePrefix(BcKeywords::kCurrentDir, m_currentDirectory);
    for (const DirectoryAlias& alias : directoryAliases())
        replacePrefix(alias.name, alias.path);
}

void BcTokeniser::openInclude()
{
    if (m_tokens.count() != 2)
        return;
    const BcString& directive = m_tokens.head()->value;
    const bool impose = directive.equalsNoCase(BcKeywords::kIncludeImposeCurrentDir);
    if (!impose && !directive.equalsNoCase(BcKeywords::kInclude))
        return;
    if (m_depth + 1 >= maxIncludeDepth)
        reportError("includes nest too deep (a file that includes itself?)");
    m_nested = new BcTokeniser(m_tokens.tail()->value, true, impose ? &m_currentDirectory : nullptr,
                               m_depth + 1);
}

void addDirectoryAlias(const BcString& name, const BcString& path)
{
    directoryAliases().push_back({name, path});
}

void removeDirectoryAlias(const BcString& name)
{
    std::vector<DirectoryAlias>& aliases = directoryAliases();
    for (auto it = aliases.begin(); it != aliases.end(); ++it)
    {
        if (it->name == name)
        {
            aliases.erase(it);
            return;
        }
    }
}

BcList<BcTokeniserAlias*>& globalAliasTable()
{
    GlobalAliases& aliases = globalAliases();
    if (aliases.loadPending)
    {
        // Cleared first: the file's own lines look the table up while it is read.
        aliases.loadPending = false;
        loadAliasFile(aliases.table);
    }
    return aliases.table;
}

void resetGlobalAliasTable()
{
    GlobalAliases& aliases = globalAliases();
    aliases.clear();
    aliases.loadPending = true;
}

void pushErrorContext(const BcString& text)
{
    errorContexts().push_back(text);
}

void popErrorContext()
{
    if (!errorContexts().empty())
        errorContexts().pop_back();
}

BcString errorContextTrail()
{
    const std::vector<BcString>& contexts = errorContexts();
    if (contexts.empty())
        return BcString("none available");
    BcString trail(contexts.front());
    for (std::size_t i = 1; i < contexts.size(); ++i)
    {
        trail.appendCString("->");
        trail.append(contexts[i]);
    }
    return trail;
}

BcLogText lastErrorText()
{
    BcLogText text(lastError());
    text.appendFormat(" (Most recent context info: %s)", errorContextTrail().c_str());
    return text;
}

char* makeUniqueName()
{
    static uint32_t counter = 0;
    ++counter;
    char* name = new char[12];
    std::snprintf(name, 12, "%08x", counter);
    return name;
}
