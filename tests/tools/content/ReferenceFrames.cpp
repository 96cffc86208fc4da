/*
 * Holds the frames of a run against recorded digests and reports each difference, or records them
 * anew in an update. The constructor loads the run's section into a map from name to digest;
 * check() then sorts each frame into matched, changed or unknown, and finish() works out which
 * listed frames never came and, in an update, rewrites the section. What is found gathers in one
 * Outcome, which turns it into text. Digests alone decide whether a frame matches; the pictures
 * only show a reader what changed. Several processes may share the list and the store, so the list
 * is used under flock and store pictures are renamed into place.
 */
#include "tests/tools/content/ReferenceFrames.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// A SHA-256 is 32 bytes, so 64 hex digits; in a line of the list it is also the column where the
// two spaces begin.
constexpr size_t kDigestLength = 64;

// Each line starts with '#', so parseList() skips it. Other comments put into the list by hand are
// lost when an update rewrites it, as formatList() gives only this header and the entries.
const char* const kListHeader =
    "# The screen tour's frames: the SHA-256 of each frame the tour checks, taken over the frame\n"
    "# as a binary PPM (\"P6\\n<width> <height>\\n255\\n\", then each pixel's red, green and blue\n"
    "# bytes), and the frame's name. The tour fails on any difference; to write the list anew\n"
    "# from a run of the tour: bash scripts/update-screen-frames.sh (see docs/testing.md).\n";

// Upper-case digits are refused because digests are compared as plain strings.
bool isDigest(const std::string& text)
{
    if (text.size() != kDigestLength)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// A name for a file that becomes `path` once written whole, of its own for each writer: the
// process's id for runs side by side, a count for threads of one process.
std::string partialPath(const std::string& path)
{
    // One counter serves all ReferenceFrames of the process. Relaxed order is enough, since only
    // the uniqueness of the number matters and no other data hangs on it.
    static std::atomic<uint64_t> started{0};
    return path + ".part" + std::to_string(::getpid()) + "-" +
           std::to_string(started.fetch_add(1, std::memory_order_relaxed));
}

// The whole of an open file, or false.
bool readAll(int fd, std::string& text)
{
    // Reading goes from the descriptor's current position to the end; after a failure `text` holds
    // only what came before it.
    text.clear();
    char buffer[65536];
    for (;;)
    {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        text.append(buffer, static_cast<size_t>(got));
    }
}

bool writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size())
    {
        // write() may take fewer bytes than offered, so the loop goes on from where it stopped. An
        // empty text succeeds without a write.
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void listNames(std::ostringstream& out, const char* what, const std::vector<std::string>& names)
{
    // An empty list prints nothing, not even its heading; failure() relies on that to tell a run
    // without faults by its empty text.
    if (names.empty())
        return;
    out << names.size() << " " << what << ":\n";
    for (const std::string& name : names)
        out << "  " << name << "\n";
}

} // namespace

ReferenceFrames::Settings ReferenceFrames::fromEnvironment()
{
    const auto text = [](const char* name)
    {
        // getenv() gives null for an unset variable, which std::string must not be built from;
        // unset and empty thus come out the same.
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    Settings settings;
    settings.list = text("ZEZOV_REFERENCE_FRAMES");
    settings.pictures = text("ZEZOV_FRAME_PICTURES");
    // Only exactly "1" asks for an update; "true" or "yes" leaves a plain check.
    settings.update = text("ZEZOV_UPDATE_FRAMES") == "1";
    return settings;
}

ReferenceFrames::List ReferenceFrames::parseList(const std::string& text,
                                                 std::vector<std::string>& problems)
{
    List list;
    // The open section, or null when there is none. It points into `list`, whose std::map nodes
    // stay in place as further sections are added.
    Entries* section = nullptr;
    std::set<std::string> names;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);)
    {
        ++number;
        // getline() leaves the '\r' of a CRLF line end, which would otherwise hide a closing ']'
        // or become part of a frame's name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::string at = "line " + std::to_string(number) + ": ";
        if (line[0] == '[')
        {
            // The shortest header taken is "[x]"; "[]" is refused. Closing the section here makes
            // the frames that follow count as problems instead of landing in the section before.
            if (line.size() < 3 || line.back() != ']')
            {
                problems.push_back(at + "a section's name is not closed by ']'");
                section = nullptr;
                continue;
            }
            const std::string run = line.substr(1, line.size() - 2);
            if (list.count(run))
                problems.push_back(at + "the section [" + run + "] again; its frames are added");
            section = &list[run];
            // Names must be unique within a section, not across the list. A section opened again
            // starts from the names it already has, so repeats are found there too.
            names.clear();
            for (const auto& [name, digest] : *section)
                names.insert(name);
            continue;
        }
        if (!section)
        {
            problems.push_back(at + "a frame outside any section");
            continue;
        }
        const std::string digest = line.substr(0, kDigestLength);
        // The shortest good line has 67 characters: 64 digits, two spaces and a name of one. The
        // length is tested before compare(), which throws when its start lies past the end.
        if (!isDigest(digest) || line.size() < kDigestLength + 3 ||
            line.compare(kDigestLength, 2, "  ") != 0)
        {
            problems.push_back(at + "not 64 lower-case hex digits, two spaces and a name");
            continue;
        }
        const std::string name = line.substr(kDigestLength + 2);
        if (!names.insert(name).second)
        {
            problems.push_back(at + "\"" + name + "\" again; the first is kept");
            continue;
        }
        section->emplace_back(name, digest);
    }
    return list;
}

// Sections come out sorted by run name, as the map holds them, and frames in the order checked.
// Equal lists thus give equal text, by which writeList() sees that nothing changed.
std::string ReferenceFrames::formatList(const List& list)
{
    std::string text = kListHeader;
    for (const auto& [run, entries] : list)
    {
        text += "\n[" + run + "]\n";
        for (const auto& [name, digest] : entries)
            text += digest + "  " + name + "\n";
    }
    return text;
}

std::string ReferenceFrames::pictureName(size_t number, const std::string& name)
{
    std::string file = std::to_string(number);
    // Four digits make sorting by file name follow the order checked up to 9999. The size is
    // tested first because 4 - size would wrap around for longer numbers.
    file.insert(0, file.size() < 4 ? 4 - file.size() : 0, '0');
    // A '-' is written only when a kept character follows a gap, and the start counts as a gap: 7
    // and "menu, 1!" give "0007-menu-1.png", with no '-' for the trailing '!'.
    bool gap = true;
    for (char c : name)
    {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (kept)
        {
            if (gap)
                file.push_back('-');
            file.push_back(c);
        }
        gap = !kept;
    }
    return file + ".png";
}

std::string ReferenceFrames::Outcome::failure() const
{
    std::ostringstream out;
    listNames(out, "problems with the reference frames", problems);
    // Once the list is written, the changed, unknown and unseen frames are what the update
    // recorded, so only the problems above still count.
    if (listWritten)
        return out.str();
    listNames(out, "frames differ from their references", changed);
    listNames(out, "frames have no reference", unknown);
    listNames(out, "frames of the reference list were not checked", unseen);
    if (out.str().empty())
        return {};
    if (!changedFolder.empty())
    {
        out << "The changed frames are in " << changedFolder
            << " (the reference | the new frame | the new frame dimmed, its differing pixels in "
               "magenta)";
        if (alone > 0)
            out << "; " << alone
                << " written alone: no reference picture at hand (the store keeps the frames of "
                   "earlier runs of this build folder)";
        out << ".\n";
    }
    out << "Where the change is meant, write the references anew: "
           "bash scripts/update-screen-frames.sh\n";
    return out.str();
}

std::string ReferenceFrames::Outcome::summary() const
{
    char times[96];
    std::snprintf(times, sizeof times, "; %.2f s hashing, %.2f s on pictures", hashSeconds,
                  pictureSeconds);
    std::string text = "reference frames: " + std::to_string(checked) + " checked, " +
                       std::to_string(changed.size()) + " changed, " +
                       std::to_string(unknown.size()) + " without a reference, " +
                       std::to_string(unseen.size()) + " not checked" + times;
    if (listWritten)
        text += "; the list was written";
    if (!changedFolder.empty())
        text += "; changed frames in " + changedFolder;
    return text;
}

ReferenceFrames::ReferenceFrames(Settings settings, std::string run)
    : m_settings(std::move(settings)), m_run(std::move(run))
{
    // The problem noted here makes failure() non-empty. Without a pictures folder, check() also
    // returns at once and finish() writes no list.
    if (m_settings.list.empty() || m_settings.pictures.empty())
    {
        m_outcome.problems.push_back(
            "ZEZOV_REFERENCE_FRAMES and ZEZOV_FRAME_PICTURES are not both set (ctest sets them)");
        return;
    }
    const int fd = ::open(m_settings.list.c_str(), O_RDONLY | O_CLOEXEC);
    std::string text;
    // The shared lock lets runs read together but waits for a writeList() under way, which changes
    // the file in place and could otherwise be read half written.
    if (fd < 0 || ::flock(fd, LOCK_SH) != 0 || !readAll(fd, text))
    {
        // An update may start without a list, since writeList() creates it; a plain run has
        // nothing to compare with and must fail.
        if (!m_settings.update)
            m_outcome.problems.push_back(m_settings.list + ": " + std::strerror(errno));
    }
    else
    {
        std::vector<std::string> problems;
        const List list = parseList(text, problems);
        for (const std::string& problem : problems)
            m_outcome.problems.push_back(m_settings.list + ": " + problem);
        // Without a section for this run both members stay empty, and each frame checked is then
        // unknown.
        if (const auto section = list.find(m_run); section != list.end())
            for (const auto& [name, digest] : section->second)
            {
                m_references[name] = digest;
                m_listed.push_back(name);
            }
    }
    if (fd >= 0)
        ::close(fd);
    std::error_code ignored;
    fs::remove_all(changedFolder(), ignored);
}

std::string ReferenceFrames::changedFolder() const
{
    return m_settings.pictures + "/changed/" + m_run;
}

std::string ReferenceFrames::storePath(const std::string& digest) const
{
    return m_settings.pictures + "/store/" + digest + ".png";
}

// The count starts at 0, so the first "menu" keeps its name and the third becomes "menu #3".
// References to repeated names therefore depend on the frames coming in the same order in each
// run.
std::string ReferenceFrames::uniqueName(const std::string& name)
{
    const int seen = ++m_seen[name];
    return seen == 1 ? name : name + " #" + std::to_string(seen);
}

void ReferenceFrames::check(const std::string& frameName, const FramePicture& frame)
{
    if (m_settings.pictures.empty())
        return;
    const std::string name = uniqueName(frameName);
    const auto started = std::chrono::steady_clock::now();
    const std::string digest = frame.digest();
    m_outcome.hashSeconds += secondsSince(started);
    // Recorded before the comparison: writeChanged() takes the size of m_checked as the frame's
    // number, counted from 1, and writeList() stores these pairs as the new section.
    m_checked.emplace_back(name, digest);
    ++m_outcome.checked;
    const auto reference = m_references.find(name);
    const bool known = reference != m_references.end();
    if (known && reference->second == digest)
    {
        // A matching frame is stored so that a later run, in which it has changed, can show the
        // reference.
        keep(digest, frame);
        return;
    }
    (known ? m_outcome.changed : m_outcome.unknown).push_back(name);
    writeChanged(name, known ? &reference->second : nullptr, frame);
    // Only an update can make this digest a reference, so a plain run does not store a frame that
    // differs.
    if (m_settings.update)
        keep(digest, frame);
}

void ReferenceFrames::keep(const std::string& digest, const FramePicture& frame)
{
    const auto started = std::chrono::steady_clock::now();
    const std::string path = storePath(digest);
    std::error_code error;
    // The file's name is the frame's digest, so an existing file is not written again. After one
    // failure the store is left alone, which gives one problem instead of one for each frame.
    if (!m_storeFailed && !fs::exists(path, error))
    {
        // Runs side by side may keep the same frame: each writes a file of its own and moves
        // it into place whole.
        const std::string partial = partialPath(path);
        std::string problem;
        fs::create_directories(fs::path(path).parent_path(), error);
        if (!frame.writePng(partial, problem))
            m_outcome.problems.push_back("the picture store: " + problem);
        else if (fs::rename(partial, path, error); error)
            m_outcome.problems.push_back("the picture store: " + path + ": " + error.message());
        // Must come before the remove() below, which overwrites `error`. After a good rename there
        // is nothing left to remove.
        m_storeFailed = !problem.empty() || error;
        fs::remove(partial, error);
    }
    m_outcome.pictureSeconds += secondsSince(started);
}

void ReferenceFrames::writeChanged(const std::string& name, const std::string* reference,
                                   const FramePicture& frame)
{
    const auto started = std::chrono::steady_clock::now();
    FramePicture before;
    std::string problem;
    // The picture read back is hashed again, because a file in the store may hold something other
    // than its name says. Unknown frames have no reference and count as alone too.
    const bool atHand = reference && FramePicture::readPng(storePath(*reference), before, problem) &&
                        before.digest() == *reference;
    m_outcome.alone += atHand ? 0 : 1;
    std::error_code error;
    fs::create_directories(changedFolder(), error);
    const std::string path = changedFolder() + "/" + pictureName(m_checked.size(), name);
    const FramePicture picture = atHand ? FramePicture::sideBySide(before, frame) : frame;
    if (!picture.writePng(path, problem))
        m_outcome.problems.push_back("the changed frames: " + problem);
    m_outcome.changedFolder = changedFolder();
    m_outcome.pictureSeconds += secondsSince(started);
}

ReferenceFrames::Outcome ReferenceFrames::finish(bool complete)
{
    std::set<std::string> checked;
    for (const auto& [name, digest] : m_checked)
        checked.insert(name);
    m_outcome.unseen.clear();
    for (const std::string& name : m_listed)
        if (!checked.count(name))
            m_outcome.unseen.push_back(name);
    // A walk that stopped early would drop the frames it never reached from the section.
    if (m_settings.update && complete && !m_settings.pictures.empty())
        writeList();
    return m_outcome;
}

void ReferenceFrames::writeList()
{
    // Runs side by side each write their own section: the file is locked, read again and
    // written in place, so that no run's section is lost.
    const int fd = ::open(m_settings.list.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    std::string text;
    // The exclusive lock is held from before the read until the close, so no other run can add its
    // section in between and have it overwritten.
    const bool ready = fd >= 0 && ::flock(fd, LOCK_EX) == 0 && readAll(fd, text);
    std::vector<std::string> ignored;
    List list = ready ? parseList(text, ignored) : List();
    // Replaces this run's whole section, so frames no longer shown drop out; the other sections go
    // back as read.
    list[m_run] = m_checked;
    const std::string updated = formatList(list);
    // Unchanged text counts as written without touching the file. Otherwise the position goes back
    // to the start, as reading left it at the end, and the cut comes last: 700 new bytes over 900
    // old ones would leave 200 stale bytes behind.
    const bool written = ready && (updated == text || (::lseek(fd, 0, SEEK_SET) == 0 &&
                                                       writeAll(fd, updated) &&
                                                       ::ftruncate(fd, static_cast<off_t>(updated.size())) == 0));
    if (!written)
        m_outcome.problems.push_back(m_settings.list + ": not written: " + std::strerror(errno));
    if (fd >= 0)
        ::close(fd);
    m_outcome.listWritten = written;
}
