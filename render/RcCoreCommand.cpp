/*
 * Carries out the "rcore" console command. execute checks the first word, handles "profile" and
 * the shader and memory listings itself, and passes other words to dispatch, which sets the
 * renderer's debug modes or prints hardware facts and help. A result of 1 means the line was dealt
 * with, even if only a usage hint was printed; 0 means that it was not recognised. Command words
 * are matched without regard to case.
 */
#include "render/RcCoreCommand.h"

#include "base/BcConsole.h"
#include "base/BcString.h"
#include "render/RcDevice.h"
#include "render/RcRenderer.h"
#include "render/RcShader.h"
#include "render/RcShaderManager.h"
#include "render/RcTextureManager.h"

#include <cstdlib>

namespace
{

// The number after the bar is a colour packed as 0xAARRGGBB and written in decimal: 4294967040 is
// 0xFFFFFF00, opaque yellow, and 4278255360 below is 0xFF00FF00, opaque green. Both formats must
// keep the same fields in the same order, because one format call serves them both.
constexpr const char* kYellowLine = "|4294967040 %4d layers: %2d  fog: %d  zbias: %d <%s>";
constexpr const char* kGreenLine = "|4278255360 %4d layers: %2d  fog: %d  zbias: %d <%s>";

} // namespace

int32_t RcCoreCommand::execute(BcConsole& /*console*/)
{
    // The count is tested first, so the first token is not asked for on an empty line.
    if (tokenCount() == 0 || tokenText(0).compareNoCase("rcore") != 0)
        return 0;
    // A bare "rcore" is accepted without output.
    if (tokenCount() < 2)
        return 1;
    const BcString word = tokenText(1);
    if (word.compareNoCase("profile") == 0)
    {
        m_renderer->setProfiling(m_renderer->isProfiling() ? 0 : 1);
        return 1;
    }
    if (word.compareNoCase("show") == 0)
    {
        if (tokenCount() < 3)
            return 1;
        const BcString what = tokenText(2);
        if (what.compareNoCase("shaders") == 0)
        {
            std::vector<BcString> lines;
            shaderLines(lines);
            // Printed through "%s" because a shader's name may hold a percent sign.
            for (const BcString& line : lines)
                BcConsole::print("%s", line.c_str());
            return 1;
        }
        if (what.compareNoCase("memory") == 0)
        {
            RcTextureManager* textures = RcTextureManager::instance();
            BcConsole::print("Number of textures in memory = %d",
                             static_cast<int>(textures->count()));
            // The shifts divide by 1024 and by 1048576 and round down: 3670016 bytes print as
            // 3584k and 3mb.
            BcConsole::print("Total texture memory used    = %dk  (%dmb)",
                             static_cast<int>(textures->totalMemory() >> 10),
                             static_cast<int>(textures->totalMemory() >> 20));
            return 1;
        }
        // Any other word is taken as the sub-command, its value still the third word.
        return dispatch(what, 2);
    }
    // In "rcore overdraw 8" the tokens are numbered from 0, so the value "8" has index 2.
    return dispatch(word, 2);
}

int32_t RcCoreCommand::dispatch(const BcString& word, uint32_t valueIndex)
{
    if (word.compareNoCase("overdraw") == 0)
    {
        // A value exists only when the count is greater than its index: "rcore overdraw" has two
        // tokens, so index 2 is absent and the hint is printed.
        if (tokenCount() <= valueIndex)
        {
            BcConsole::print("'rcore overdraw' needs 0 (off) or N (Number of overdraws to white)");
            return 1;
        }
        const BcString value = tokenText(valueIndex);
        // Compared as text, so just the single character "0" switches the mode off here.
        if (value == "0")
        {
            m_renderer->setOverdraw(0);
            m_renderer->setOverdrawCount(0);
            return 1;
        }
        int32_t count = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
        // strtol gives 0 for text that does not begin with a number, so "on" counts as 1, while
        // "8" stays 8 and "12x" gives 12.
        if (count == 0)
            count = 1;
        m_renderer->setOverdraw(1);
        m_renderer->setOverdrawCount(count);
        return 1;
    }
    if (word.compareNoCase("shadow") == 0)
    {
        if (tokenCount() <= valueIndex)
        {
            BcConsole::print("'rcore shadow' needs 0 (off) or 1 (show shadow buffer 0)");
            return 1;
        }
        // Any value other than exactly "0" turns the display on.
        m_renderer->setShowShadowBuffer(tokenText(valueIndex) == "0" ? 0 : 1);
        return 1;
    }
    if (word.compareNoCase("hw") == 0)
    {
        // The test is the reverse of those above, since this word takes no value: "rcore hw 1" is
        // answered with the hint.
        if (tokenCount() > valueIndex)
        {
            BcConsole::print("rcore hw needs no tokens");
            return 1;
        }
        RcDevice* device = RcDevice::instance();
        BcConsole::print("%s", "");
        BcConsole::print("HARDWARE SUPPORT:");
        BcConsole::print("%s", "");
        BcConsole::print(device->hasHardwareTnl() ? "    Hardware TnL Supported."
                                                  : "    Hardware TnL Not Supported.");
        BcConsole::print(device->isHardwareVertexProcessing()
                             ? "    Hardware Vertex Shaders Supported."
                             : "    Hardware Vertex Shaders Not Supported.");
        return 1;
    }
    if (word.compareNoCase("help") == 0)
    {
        BcConsole::print("RENDERCORE HELP");
        BcConsole::print("%s", "");
        BcConsole::print("rcore profile 0/1            Enable profile statistics. 0=off 1=on");
        BcConsole::print("rcore show shaders           Show all shaders");
        BcConsole::print("rcore show memory            Show texture memory used");
        BcConsole::print("rcore overdraw 0..n          Overdraw debug mode. 0=off, n = number of "
                         "overdraws until white");
        BcConsole::print("rcore shadow 0/1             Show shadow buffer 0. 0=off 1=on");
        BcConsole::print("rcore hw                     Get hardware info");
        return 1;
    }
    // execute hands this 0 on unchanged, so an unknown word leaves the whole line unrecognised.
    return 0;
}

void RcCoreCommand::shaderLines(std::vector<BcString>& lines)
{
    int count = 0;
    // Without a shader manager the listing is just the blank line and a total of 0.
    if (RcShaderManager::hasInstance())
    {
        // Starting from key 0 and yellow, the keys 0, 0, 5, 5, 7 come out yellow, yellow, green,
        // green, yellow, while a first key other than 0 starts with green. Only neighbours are
        // compared, so a group shares one colour only if its shaders stand next to each other in
        // the list.
        uint32_t previous = 0;
        bool yellow = true;
        for (RcShader* shader : RcShaderManager::instance()->shaders())
        {
            // The colour changes with every new sort key.
            if (shader->sortOrder() != previous)
                yellow = !yellow;
            previous = shader->sortOrder();
            BcString line;
            line.format(yellow ? kYellowLine : kGreenLine, static_cast<int>(shader->sortOrder()),
                        static_cast<int>(shader->layerCount()), shader->fog(),
                        shader->depthBias(), shader->name().c_str());
            lines.push_back(line);
            ++count;
        }
    }
    lines.emplace_back("");
    BcString total;
    total.format("Total shaders: %d", count);
    lines.push_back(total);
}
