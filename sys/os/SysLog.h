#pragma once

// Diagnostics from the platform layer. The layer sits below the engine and cannot call
// its log, so it reports through one replaceable sink: the engine installs its own at
// start-up; until then lines go to standard error.

namespace sys
{

using LogSink = void (*)(const char* line);

// Installs the sink that receives every line (null restores the standard-error sink).
void setLogSink(LogSink sink);

// Formats one line printf-style and hands it to the sink. Long lines are cut.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Lines for whoever runs the program rather than for the engine's log (a device the game
// goes without, and why): a sink of their own, standard error until the engine installs one.
void setNoticeSink(LogSink sink);
void noticeLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace sys
