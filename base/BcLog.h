#pragma once

// The engine's diagnostics. For the engine's readers (the default) every line goes to
// standard output with the prefix "outputDebugString: " (or "outputToConsole: "); for a
// player only errors and notices are printed, as plain lines without the prefix. Errors also
// go to "error.log" in the current directory, created with a banner on first use, whoever
// reads the output. Nothing here stops the game.
//
// Formats are always literals of the code: text from data is passed as an argument
// ("%s"), never as the format. Lines longer than the 8 KB log buffer are cut.

// Formats a line and prints it unless the log is muted; adds a line feed when missing.
void logMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints a finished text; not muted.
void outputDebugString(const char* text);
// Prints a finished text with the console prefix.
void outputToConsole(const char* text);
// Formats a message, appends it to "error.log" as a line of its own (a line feed is added
// when the message lacks one) and prints it; not muted.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A line for whoever runs the game (a player, as much as a developer): printed like
// logMessage for the engine's readers, as a plain line for a player; not muted.
void logNotice(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Who reads standard output: the engine's readers see every line in the form above; a
// player sees errors and notices only, each line of their text as a line of its own, with
// neither prefix nor blank lines. The game program picks the player unless asked otherwise.
enum class LogReader
{
    engine,
    player,
};
void setLogReader(LogReader reader);
LogReader logReader();

// Error-dialog requests. No dialog exists in this system: they format and show nothing.
void showMessageBox(const char* text, const char* caption);
void showErrorMessage(const char* format, const char* caption, ...)
    __attribute__((format(printf, 1, 3)));
// Asks whether to halt after an error: always 0 (carry on).
int askHaltProgram(const char* text);
// The assertion hook called where a check fails; the caller carries on.
void assertionFailed();

// The mute flag of logMessage, set from the "BcSuppressPrintf" setting.
void setLogSuppressed(int suppressed);
int logSuppressed();
