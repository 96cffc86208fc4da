#pragma once

// Who reads the engine's diagnostics on standard output, and the lines meant for a player.
//
// The engine's readers (the default) see every line of the log (BcLog.h) with its prefix.
// A player sees errors and notices only: each line of their text as a line of its own, with
// neither prefix nor blank lines; the other lines are not printed. "error.log" gets the same
// entries whoever reads. The game program picks the player unless asked otherwise.

enum class LogReader
{
    engine,
    player,
};

void setLogReader(LogReader reader);
LogReader logReader();

// A line for whoever runs the game (a match's darts and result, a device it goes without):
// printed like logMessage for the engine's readers, as a plain line for a player; never muted.
void logNotice(const char* format, ...) __attribute__((format(printf, 1, 2)));
