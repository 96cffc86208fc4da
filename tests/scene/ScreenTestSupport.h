#pragma once

#include "base/BcResourceManager.h"
#include "base/BcTokeniser.h"
#include "render/RcFreeformBatcher.h"
#include "render/RcFreeformState.h"
#include "render/RcVertex.h"
#include "scene/GsBitmap.h"
#include "scene/GsBitmapRequest.h"
#include "scene/GsFont.h"
#include "scene/GsFontManager.h"
#include "tests/render/FrameTestSupport.h"
#include "tools/FontWriter.h"

#include <algorithm>
#include <string>
#include <vector>

// A quad the batcher received, in the units it was drawn in: left/top are corner 0, right/
// bottom corner 3 (for screen text these are virtual-screen units, y down).
struct CapturedQuad
{
    float x[4];
    float y[4];
    float z;
    BcVector2 texCoord[4];
    uint32_t colour;
};

// 2-D drawing on the headless 64 x 48 frame (one pixel is 10 x 10 virtual-screen units),
// with a resource level open for bitmaps and the font manager fresh for every test.
class ScreenTest : public FrameTest
{
protected:
    ScreenTest()
    {
        GsFontManager::destroyInstance();
        BcResourceManager::destroyInstance();
        BcResourceManager::instance()->pushLevel();
    }
    ~ScreenTest() override
    {
        for (GsFont* font : fonts)
            while (font->release() == 0)
            {
            }
        BcResourceManager::destroyInstance();
        GsFontManager::destroyInstance();
    }

    // Writes the script and its sheet, loads the font and runs the loading pass.
    GsFont* loadFont(const std::string& path, const std::vector<tools::FontSheetGlyph>& glyphs,
                     int spaceWidth, int maxWidth, int maxHeight)
    {
        const tools::FontFiles files = tools::writeFontWithSheet("fonts/sheet.tga", 4, glyphs,
                                                                 spaceWidth, maxWidth, maxHeight);
        write("fonts/sheet.tga", files.sheet);
        write(path, files.script);
        return loadWritten(path);
    }
    GsFont* loadWritten(const std::string& path)
    {
        GsFont* font = GsFontManager::instance()->load(path.c_str());
        BcResourceManager::instance()->loadRequested();
        if (font && std::find(fonts.begin(), fonts.end(), font) == fonts.end())
            fonts.push_back(font);
        return font;
    }

    // The quads of the frame so far (the batcher's vertices before the frame ends), with
    // positions turned from clip space into virtual-screen units when `screen` is set.
    static std::vector<CapturedQuad> capturedQuads(bool screen = true)
    {
        const RcFreeformState& state = *RcFreeformBatcher::instance()->state();
        std::vector<CapturedQuad> quads;
        for (uint32_t v = 0; v + 6 <= state.vertexCount; v += 6)
        {
            // Triangles (0, 1, 2) and (1, 3, 2).
            const RcVertex* corners[4] = {&state.vertices[v], &state.vertices[v + 1],
                                          &state.vertices[v + 2], &state.vertices[v + 4]};
            CapturedQuad quad{};
            for (int i = 0; i < 4; ++i)
            {
                const BcVector3& p = corners[i]->position;
                quad.x[i] = screen ? (p.x + 1.0f) * 320.0f : p.x;
                quad.y[i] = screen ? (1.0f - p.y) * 240.0f : p.y;
                quad.texCoord[i] = corners[i]->texCoord0;
            }
            quad.z = corners[0]->position.z;
            quad.colour = corners[0]->colour;
            quads.push_back(quad);
        }
        return quads;
    }

    std::vector<GsFont*> fonts;
};
