/*
 * Feeds one font script at a time to the real GsFontManager and prints with whatever font comes
 * out. Setup runs once and leaves a sheet.tga in the scratch folder for scripts to name, while
 * each input rewrites test.font. The expanded script serves twice, as the font definition and as
 * text to print. The managers are singletons that outlive a run, so each run ends by destroying or
 * resetting them before the next input.
 */
#include "base/BcGraphFactory.h"
#include "base/BcResourceManager.h"
#include "render/RcShaderConfig.h"
#include "render/RcShaderManager.h"
#include "render/RcTextureManager.h"
#include "scene/GsFont.h"
#include "scene/GsFontManager.h"
#include "scene/GsFontPrintState.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzResets.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/FontWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

// Arbitrary ".font" scripts through the font manager: the font is read, its sheet requested
// and loaded, and a few texts (the input's own bytes among them) are laid out and printed
// with wrapping, every alignment, a shadow and a clip; then everything is released.
//
// 0xFF followed by a byte n stands for the word kWords[n % count] with a blank after it.

namespace
{

// Inputs pick these by index, so adding, removing or moving a word changes what stored corpus
// files expand to. With 28 words, the bytes 0xFF 0x24 give 36 % 28 = 8, which is fontchar.
const char* const kWords[] = {
    "{",         "}",        "\n",         "font",        "bitmap",    "spacewidth", "maxwidth",
    "maxheight", "fontchar", "coords",     "spacing",     "dimension", "sheet.tga",  "0",
    "1",         "-1",       "255",        "233",         "65",        "32",         "0.5",
    "1e30",      "nan",      "2147483647", "-2147483648", "#include",  "FONT",       "Coords",
};

// The first script defines codes 65 and 233, the A and \xE9 of the fixed text in printAll; the
// second closes a block it never opened.
std::vector<std::string> seeds()
{
    tools::FontText text;
    text.bitmap = "sheet.tga";
    text.spaceWidth = 5;
    text.maxWidth = 9;
    text.maxHeight = 12;
    tools::FontGlyphText a;
    a.code = 65;
    a.s0 = 0.0f;
    a.t0 = 1.0f;
    a.s1 = 0.5f;
    a.spacing[0] = 8;
    a.width = 8;
    a.height = 12;
    tools::FontGlyphText accented = a;
    accented.code = 233;
    accented.writeSpacing = false;
    text.glyphs = {a, accented};
    return {tools::writeFontScript(text), "font x\nmaxwidth 3\n} x\nfontchar 1\n"};
}

void printAll(GsFont& font, const std::string& script)
{
    GsFontPrintState state;
    font.setPrintState(&state);
    // The length after word expansion picks shadow and clip, so an input repeats its case: 24
    // bytes give shadow 4 with the clip on, 23 give shadow 3 with it off.
    state.setShadow(static_cast<int32_t>(script.size() % 10));
    state.clipEnabled = script.size() % 2 == 0 ? 1 : 0;
    state.clipX = 10.0f;
    state.clipY = 5.0f;
    state.clipWidth = 100.0f;
    state.clipHeight = 30.0f;
    const int32_t flags[] = {0x9, 0x6, 0x14, 0x24, 0x3F};
    for (int32_t f : flags)
    {
        state.flags = f;
        font.printInBox(0.0f, 0.0f, 100.0f, 50.0f, 0.1f, "%s %d", "AAA \xE9\xE9 A\nA", f);
        font.printText(20.0f, 20.0f, static_cast<float>(f), 0.0f, 0.1f, script.c_str());
        font.printAt(320.0f, 240.0f, 0.1f, "%s", script.c_str());
    }
    font.textHeight(40.0f, "%s", script.c_str());
    // The font outlives this call but state does not, so the pointer must be cleared before
    // returning.
    font.setPrintState(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv, seeds());
    enterFuzzScratchFolder(argc, argv);
    const tools::FontFiles files =
        tools::writeFontWithSheet("sheet.tga", 2, {{65, 0xFFFFFFFFu, 8, 8, 12}}, 5, 9, 12);
    writeFuzzFile("sheet.tga", files.sheet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string script = expandFuzzWords(data, size, kWords);
    writeFuzzFile("test.font", script);
    BcResourceManager::instance()->pushLevel();
    if (GsFont* font = GsFontManager::instance()->load("test.font"))
    {
        BcResourceManager::instance()->loadRequested();
        printAll(*font, script);
        // Released while the managers still exist; they are destroyed just below.
        font->release();
    }
    BcResourceManager::instance()->loadRequested();
    BcResourceManager::destroyInstance();
    GsFontManager::destroyInstance();
    resetFuzzRenderManagers();
    std::remove("error.log");
    return 0;
}
