#pragma once

#include <string>

// Who the user is and where their documents live. Each call reads the environment and
// the system afresh, so a test can change the environment between calls.

namespace sys
{

// The login name of the process's user; empty when the system does not know it.
std::string userName();

// $HOME, else the user's entry in the password database; empty when neither is known.
std::string homeDirectory();

// The user's documents folder, in this order: ZEZOV_DOCUMENTS_DIR (tests and portable
// installs; a relative folder is taken from the working folder), XDG_DOCUMENTS_DIR from the
// environment, XDG_DOCUMENTS_DIR from "$XDG_CONFIG_HOME/user-dirs.dirs" (default
// "~/.config"), else "~/Documents". Of the XDG values only absolute paths count. Empty when
// no home folder is known. The folder may not exist yet.
std::string documentsDirectory();

// documentsDirectory() + "/My Games"; empty when the documents folder is unknown.
std::string myGamesDirectory();

// The documents entry of a user-dirs.dirs text: the value of its XDG_DOCUMENTS_DIR line
// with a leading "$HOME" replaced by `home`; empty when absent or not absolute.
std::string documentsFromUserDirs(const std::string& text, const std::string& home);

} // namespace sys
