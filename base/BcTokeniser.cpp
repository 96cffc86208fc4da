#include "base/BcTokeniser.h"

#include "base/BcFileStream.h"
#include "base/BcKeywords.h"
#include "base/BcLog.h"
#include "base/BcTokeniserAlias.h"
#include "sys/os/Directory.h"
#include "sys/os/PathResolver.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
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

// True the first time `what` is reported for this file and line in the process: a file read
// again (as "Game.ini" is, once by each of its readers) reports each of its faults once.
// Files are told apart by their full path.
bool firstReport(const BcString& path, uint32_t line, const char* what)
{
    static std::mutex lock;
    static std::set<std::string> reported;
    std::string key = sys::PathResolver::normalise(path.c_str());
    if (key.empty() || key[0] != '/')
        key = sys::currentDirectory() + "/" + key;
    key += ':' + std::to_string(line) + ':' + what;
    const std::lock_guard<std::mutex> hold(lock);
    return reported.insert(key).second;
}

std::vector<DirectoryAlias>& directoryAliases()
{
    static std::vector<DirectoryAlias> aliases;
    return aliases;
}

// Owns the records of the global alias table until exit, with their index by name.
struct GlobalAliases
{
    std::vector<BcTokeniserAlias*> table;
    std::unordered_map<BcString, const BcTokeniserAlias*, BcNoCaseKey, BcNoCaseKey> index;
    bool loadPending = true;

    ~GlobalAliases() { clear(); }
    void clear()
    {
        for (BcTokeniserAlias* alias : table)
            delete alias;
        table.clear();
        index.clear();
    }
    // The first record of a name wins, as a search from the start would find it.
    void indexTable()
    {
        index.clear();
        for (const BcTokeniserAlias* alias : table)
            index.emplace(alias->name, alias);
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

void loadAliasFile(GlobalAliases& aliases)
{
    BcTokeniser file(kAliasFile);
    while (!file.atEnd())
        file.nextLine();
    file.takeLocalAliases(aliases.table);
    aliases.indexTable();
}

const BcTokeniserAlias* findGlobalAlias(const BcString& name)
{
    globalAliasTable();
    const GlobalAliases& aliases = globalAliases();
    const auto found = aliases.index.find(name);
    return found == aliases.index.end() ? nullptr : found->second;
}

bool isNewline(const BcString& token)
{
    return token.equalsNoCase(BcKeywords::kNewline);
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
    : BcTokeniser(path, !keepCase, currentDirectory, 0, nullptr, true)
{
}

BcTokeniser::BcTokeniser(const BcString& path, bool lowerCase, const BcString* currentDirectory,
                         uint32_t depth, ReadCost* read, bool open)
    : m_path(path), m_lowerCase(lowerCase), m_depth(depth)
{
    if (read)
        m_read = read;
    // An include refused by a bound stays without a file: it gives no lines.
    if (open)
    {
        ++m_read->filesOpened;
        m_file.open(path, BcFile::modeRead);
    }
    m_currentDirectory = currentDirectory ? *currentDirectory : directoryOf(path);
    readNextLine();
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
    return static_cast<uint32_t>(innermost().m_tokens.size());
}

void BcTokeniser::token(uint32_t index, BcString& out) const
{
    const std::vector<BcString>& tokens = innermost().m_tokens;
    if (index < tokens.size())
        out = tokens[index];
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

bool BcTokeniser::reportBound(Bound bound)
{
    if (m_read->reported & bound)
        return false;
    m_read->reported |= bound;
    const std::string problem = boundProblem(bound);
    if (firstReport(m_path, m_lineNumber, problem.c_str()))
        logError("BcTokeniser: \"%s\" line %u: %s\n", m_path.c_str(), m_lineNumber,
                 problem.c_str());
    setError(BcString(problem.c_str()));
    return false;
}

std::string BcTokeniser::boundProblem(Bound bound)
{
    switch (bound)
    {
    case kBoundDepth:
        return "includes nest too deep (a file that includes itself?); this include and every "
               "deeper one of this read give no lines";
    case kBoundFiles:
        return "this read has opened the " + std::to_string(maxFilesPerRead) +
               " files a read may; this include and every later one give no lines";
    case kBoundAliasWords:
        return "the aliases of this read have made the " + std::to_string(maxAliasWordsPerRead) +
               " words a read may; this line is left out, as is every later line that needs "
               "more";
    case kBoundUnsettled:
        return "aliases on this line do not settle (an alias that refers to itself?); it is left "
               "out, as is every later such line of this read";
    case kBoundLongLine:
        return "aliases make this line longer than " + std::to_string(maxExpandedTokens) +
               " words; it is left out, as is every later such line of this read";
    }
    return {};
}

void BcTokeniser::takeLocalAliases(std::vector<BcTokeniserAlias*>& table)
{
    table.insert(table.end(), m_localAliases.begin(), m_localAliases.end());
    m_localAliases.clear();
    m_aliasIndex.clear();
}

void BcTokeniser::nextLine()
{
    if (m_nested)
    {
        m_nested->nextLine();
        if (!m_nested->m_tokens.empty())
            return;
        delete m_nested;
        m_nested = nullptr;
    }
    readNextLine();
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
        firstReport(m_path, m_lineNumber, "long line"))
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
            m_tokens.push_back(std::move(current));
            current.clear();
        }
        if (!c)
            return;
    }
}

void BcTokeniser::readLine()
{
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
        if (m_tokens.empty() || !(m_tokens.back() == BcKeywords::kBackslash))
            return;
        m_tokens.back() = BcKeywords::kNewline;
        if (!m_file.isOpen() || m_file.stream()->isEof())
            return;
    }
}

void BcTokeniser::readNextLine()
{
    m_tokens.clear();
    // Alias expansion and joining were done on the whole line before it was split.
    if (m_pendingNext < m_pendingTokens.size())
        takePendingSegment();
    else if (!readDeliverableLine())
        return;
    if (m_tokens.empty())
        return;
    applyNewlineTokens();
    replacePrefixes();
    openInclude();
}

// Reads logical lines up to one to deliver, its aliases expanded and its tokens joined:
// "#alias" lines define aliases and are never delivered, and a line whose aliases pass a
// bound is left out. A loop rather than recursion, so that a file of many such lines cannot
// exhaust the stack. False at the end of the file.
bool BcTokeniser::readDeliverableLine()
{
    for (;;)
    {
        readLine();
        if (m_tokens.empty())
            return false;
        if (m_tokens.front().equalsNoCase(BcKeywords::kAlias))
        {
            defineAlias();
            continue;
        }
        if (expandAliases())
            break;
    }
    joinTokens();
    return true;
}

void BcTokeniser::defineAlias()
{
    if (m_tokens.size() < 2)
        return;
    BcTokeniserAlias* alias = new BcTokeniserAlias;
    alias->name = m_tokens[1];
    alias->values.assign(m_tokens.begin() + 2, m_tokens.end());
    m_localAliases.push_back(alias);
    // A later definition of a name has no effect while the first exists.
    m_aliasIndex.emplace(alias->name, alias);
}

const BcTokeniserAlias* BcTokeniser::findAlias(const BcString& token) const
{
    const auto local = m_aliasIndex.find(token);
    if (local != m_aliasIndex.end())
        return local->second;
    return findGlobalAlias(token);
}

// Every token is replaced by its alias's values, and each value in turn when it is an alias
// itself, depth first: the line that repeated passes over the whole line would give, each
// word made once. A line that passes a bound is left out: false.
bool BcTokeniser::expandAliases()
{
    // Most lines name no alias and stay as they are.
    size_t first = 0;
    while (first < m_tokens.size() && !findAlias(m_tokens[first]))
        ++first;
    if (first == m_tokens.size())
        return true;

    // A line longer than the bound by itself is not cut for it; its aliases may not add to it.
    const size_t longest = std::max<size_t>(maxExpandedTokens, m_tokens.size());
    std::vector<BcString> expanded(m_tokens.begin(), m_tokens.begin() + first);
    std::vector<PendingWord>& stack = m_expansion;
    stack.clear();
    for (size_t i = first; i < m_tokens.size(); ++i)
    {
        stack.push_back({&m_tokens[i], 0});
        while (!stack.empty())
        {
            const PendingWord next = stack.back();
            stack.pop_back();
            const BcTokeniserAlias* alias = findAlias(*next.token);
            if (!alias)
            {
                if (expanded.size() >= longest)
                    return reportBound(kBoundLongLine);
                expanded.push_back(*next.token);
                continue;
            }
            if (next.depth + 1 >= maxAliasPasses)
                return reportBound(kBoundUnsettled);
            const size_t words = alias->values.size();
            if (words > maxAliasWordsPerRead - m_read->aliasWords)
                return reportBound(kBoundAliasWords);
            m_read->aliasWords += static_cast<uint32_t>(words);
            for (size_t k = words; k > 0; --k)
                stack.push_back({&alias->values[k - 1], next.depth + 1});
        }
    }
    m_tokens = std::move(expanded);
    return true;
}

void BcTokeniser::joinTokens()
{
    std::vector<BcString> joined;
    joined.reserve(m_tokens.size());
    bool join = false;
    for (BcString& text : m_tokens)
    {
        if (text == BcKeywords::kComment)
        {
            join = true;
            continue;
        }
        // With nothing before it to join to, the token stands on its own.
        if (join && !joined.empty())
            joined.back().append(text);
        else
            joined.push_back(std::move(text));
        join = false;
    }
    m_tokens = std::move(joined);
}

// The first segment of the line stays; the rest waits for the next calls, unless it is
// nothing but "{newline}" marks.
void BcTokeniser::applyNewlineTokens()
{
    size_t first = 0;
    while (first < m_tokens.size() && isNewline(m_tokens[first]))
        ++first;
    size_t end = first;
    while (end < m_tokens.size() && !isNewline(m_tokens[end]))
        ++end;
    size_t rest = end;
    while (rest < m_tokens.size() && isNewline(m_tokens[rest]))
        ++rest;
    if (rest < m_tokens.size())
    {
        m_pendingTokens.assign(std::make_move_iterator(m_tokens.begin() + rest),
                               std::make_move_iterator(m_tokens.end()));
        m_pendingNext = 0;
    }
    m_tokens.erase(m_tokens.begin() + end, m_tokens.end());
    m_tokens.erase(m_tokens.begin(), m_tokens.begin() + first);
}

// The next waiting segment becomes the line; what waits after it starts at its next token
// that is not a "{newline}" mark (the waiting tokens are never copied again).
void BcTokeniser::takePendingSegment()
{
    size_t end = m_pendingNext;
    while (end < m_pendingTokens.size() && !isNewline(m_pendingTokens[end]))
        ++end;
    m_tokens.assign(std::make_move_iterator(m_pendingTokens.begin() + m_pendingNext),
                    std::make_move_iterator(m_pendingTokens.begin() + end));
    while (end < m_pendingTokens.size() && isNewline(m_pendingTokens[end]))
        ++end;
    m_pendingNext = end;
    if (m_pendingNext >= m_pendingTokens.size())
    {
        m_pendingTokens.clear();
        m_pendingNext = 0;
    }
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
    if (m_tokens.size() != 2)
        return;
    const BcString& directive = m_tokens.front();
    const bool impose = directive.equalsNoCase(BcKeywords::kIncludeImposeCurrentDir);
    if (!impose && !directive.equalsNoCase(BcKeywords::kInclude))
        return;
    bool open = true;
    if (m_depth + 1 >= maxIncludeDepth)
        open = reportBound(kBoundDepth);
    else if (m_read->filesOpened >= maxFilesPerRead)
        open = reportBound(kBoundFiles);
    m_nested = new BcTokeniser(m_tokens.back(), true, impose ? &m_currentDirectory : nullptr,
                               m_depth + 1, m_read, open);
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

const std::vector<BcTokeniserAlias*>& globalAliasTable()
{
    GlobalAliases& aliases = globalAliases();
    if (aliases.loadPending)
    {
        // Cleared first: the file's own lines look the table up while it is read.
        aliases.loadPending = false;
        loadAliasFile(aliases);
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
