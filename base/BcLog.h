#pragma once

class BcLogText;

// The engine's diagnostics. Every line goes to standard output with the prefix
// "outputDebugString: " (or "outputToConsole: "); errors also go to "error.log" in the
// current directory, created with a banner on first use. The "BcSuppressPrintf" setting of
// "Game.ini" mutes logMessage alone.
//
// Formats are always literals of the code: text from data is passed as an argument
// ("%s"), never as the format. The formatted functions format as BcLogText does: the text
// a conversion inserts has its control characters escaped, so that a name holding line
// breaks cannot split an entry, while the format's own line breaks stand. Lines longer than
// the 8 KB log buffer are cut; a cut text keeps the line feed it ended with.

// Formats a message and prints it unless the log is muted; adds a line feed when the
// message is not empty and lacks one.
void logMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a composed log text.
void logMessage(const BcLogText& text);
// Prints a finished text as it stands; not muted.
void outputDebugString(const char* text);
// Prints a finished text with the console prefix.
void outputToConsole(const char* text);
// Formats a message, appends it to "error.log" as formatted and prints it like
// outputDebugString; not muted. Nothing is added to the message: formats end with a line
// feed so that the next entry starts a line of its own.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for a composed log text.
void logError(const BcLogText& text);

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
