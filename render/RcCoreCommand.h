#pragma once

#include "base/BcConsoleCommand.h"
#include "base/BcString.h"

#include <vector>

class RcRenderer;

// The developer-console command "rcore": switches the renderer's debug modes (profile,
// overdraw, shadow-buffer overlay) and prints shader, texture-memory and hardware reports.
class RcCoreCommand : public BcConsoleCommand
{
    BC_DECLARE_CLASS(RcCoreCommand, BcConsoleCommand)

public:
    explicit RcCoreCommand(RcRenderer* renderer) : m_renderer(renderer) {}

    // 1 when the line was an "rcore" command and was handled.
    int32_t execute(BcConsole& console) override;
    // The lines of "rcore show shaders" (each printed too), ending with the total.
    static void shaderLines(std::vector<BcString>& lines);

private:
    int32_t dispatch(const BcString& word, uint32_t valueIndex);

    RcRenderer* m_renderer;
};
