// The parts of the console that other modules reach (the console pointer, output and the
// command registry), kept apart from its input handling so that using them does not link the
// input layer in.
#include "base/BcConsole.h"
#include "base/BcConsoleCommand.h"

BcConsole*& BcConsole::slot()
{
    static BcConsole* console = nullptr;
    return console;
}

BcConsole* BcConsole::instance()
{
    return slot();
}

// The console keeps and shows no text: the output operations have nothing to do.
void BcConsole::print(const char* /*format*/, ...) {}

void BcConsole::printAt(int32_t /*x*/, int32_t /*y*/, const char* /*format*/, ...) {}

int BcConsole::popOutputLine()
{
    return 0;
}

void BcConsole::registerCommand(BcConsoleCommand* command)
{
    if (!command)
        return;
    command->next = m_commands;
    m_commands = command;
}
