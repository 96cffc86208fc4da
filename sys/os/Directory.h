#pragma once

#include <string>
#include <vector>

// Directory services: creation, removal and search. Names are compared without regard to
// case, as on the file system the data was authored on; paths are used as given.

namespace sys
{

struct DirectoryEntry
{
    std::string name; // the name within its directory, in the case found on disk
    bool isDirectory = false;
};

bool directoryExists(const std::string& path);

// Whether a file can be opened for reading, and if not, why: the name is matched without
// regard to case, as every file open does.
enum class ReadAccess
{
    readable,
    missing, // nothing of that name (or a folder on the way is missing)
    folder,  // a folder stands where the file belongs
    refused, // it is there but cannot be opened: `error` holds the system's reason
};
ReadAccess readAccess(const std::string& path, int& error);

// The process's working directory as an absolute path; empty when it cannot be read.
std::string currentDirectory();

// Creates the directory and any missing parents. True when it exists as a directory
// afterwards (an existing one is fine).
bool createDirectory(const std::string& path);

// Removes an empty directory; false when it is missing, not empty or not removable.
bool removeDirectory(const std::string& path);

// The entries of a directory whose names match `pattern` ('*' any run, '?' one
// character, without regard to case), "." and ".." left out, sorted by name. Empty when
// the directory cannot be read.
std::vector<DirectoryEntry> listDirectory(const std::string& path,
                                          const std::string& pattern = "*");

// Searches the directory and the folders below it for a file whose name matches
// `pattern`; files of a folder come before its subfolders, each in name order. Symbolic
// links to folders are not followed. On success `found` is the file's full path.
bool findFile(const std::string& directory, const std::string& pattern, std::string& found);

// Puts the file `from` in the place of `to` in one step (both in one folder): a reader
// sees the old file or the new one, never a mixture. The new file's bytes and the folder
// entry are flushed to the disk first, so that a crash cannot leave an empty file behind.
// False (and `to` untouched) on failure.
bool replaceFile(const std::string& from, const std::string& to);

// Removes a file; false when it is missing or cannot be removed.
bool removeFile(const std::string& path);

// Wildcard match of `name` against `pattern`, without regard to ASCII case.
bool wildcardMatch(const std::string& pattern, const std::string& name);

} // namespace sys
