#pragma once

// The engine's diagnostics. Lines go to standard output with the prefix "outputDebugString: "
// (or "outputToConsole: "), or for a player only errors, plainly (BcLogNotice.h); errors also
// go to "error.log" in the current directory, created with a banner on first use.
//
// Formats are always literals of the code: text from data is passed as an argument
// ("%s"), never as the format. Lines longer than the 8 KB log buffer are cut. Every
// formatted message is one line: its control characters (line breaks from data included)
// are written escaped, as \n, \r, \t or \xHH; only a line end closing the message stays.

// Formats a line and prints it unless the log is muted; adds a line feed when missing.
void logMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Prints a finished text; not muted.
void outputDebugString(const char* text);
// Prints a finished text with the console prefix.
void outputToConsole(const char* text);
// Formats a message, appends it to "error.log" as a line of its own (a line feed is added
// when the message lacks one) and prints it; not muted.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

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
