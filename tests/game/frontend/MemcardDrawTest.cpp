#include "game/frontend/MemcardDialog.h"

#include "game/frontend/SaveLoadState.h"
#include "game/frontend/StringTableManager.h"
#include "platform/OsActionMap.h"
#include "platform/OsInputManager.h"
#include "scene/GsVisManager.h"
#include "tests/game/frontend/MemcardTestSupport.h"
#include "tests/scene/ScreenTestSupport.h"
#include "tools/StrWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

enum class Ink
{
    Shadow,
    White,
    Grey,
};

// A printed glyph: its ink and the centre of its box.
struct Glyph
{
    Ink ink;
    float centreX;
    float top;
};

// The dialogue's box on the headless frame: the question screen's text and its two choices,
// each a single 20 x 20 glyph ("Q" the text, "L" and "R" the choices).
class MemcardDrawTest : public ScreenTest
{
protected:
    MemcardDrawTest()
    {
        OsActionMap::destroyInstance();
        OsInputManager::destroyInstance();
        StringTableManager::destroyInstance();
        GsVisManager::destroyInstance();
        std::vector<std::string> memcard(50);
        memcard[42] = "Q";
        write("Strings/Memcard_eng.str", tools::writeStr(tools::strTableOf(memcard)));
        std::vector<std::string> menu(182);
        menu[181] = "L";
        menu[180] = "R";
        write("Strings/Menu_eng.str", tools::writeStr(tools::strTableOf(menu)));
        StringTableManager::instance()->setLanguage(1);
        m_font = loadFont("fonts/box.font",
                          {{'Q', 0xFFFFFFFFu, 20, 20, 20},
                           {'L', 0xFFFFFFFFu, 20, 20, 20},
                           {'R', 0xFFFFFFFFu, 20, 20, 20}},
                          10, 20, 20);
        m_input = std::make_unique<MemcardInput>();
        m_dialogue = std::make_unique<MemcardDialog>(&m_card);
        m_dialogue->setLayout(m_font, 75.0f, 135.0f, 460.0f, 50.0f, 52.0f, 336.0f);
    }
    ~MemcardDrawTest() override
    {
        m_dialogue.reset();
        m_input.reset();
        GsVisManager::destroyInstance();
        OsActionMap::destroyInstance();
        OsInputManager::destroyInstance();
        StringTableManager::destroyInstance();
    }

    std::vector<Glyph> drawn()
    {
        std::vector<Glyph> glyphs;
        const sys::HeadlessPresenter& shown = frame(
            [&]
            {
                m_dialogue->draw();
                for (const CapturedQuad& quad : capturedQuads())
                {
                    const Ink ink = quad.colour == 0xFF000000u   ? Ink::Shadow
                                    : quad.colour == 0xFFFFFFFFu ? Ink::White
                                                                 : Ink::Grey;
                    glyphs.push_back({ink, (quad.x[0] + quad.x[3]) / 2.0f, quad.y[0]});
                }
            });
        m_textPixel = shown.pixel(30, 14);

        m_leftEdgePixel = shown.pixel(8, 14);
        return glyphs;
    }

    FakeCard m_card;
    uint32_t m_textPixel = 0;
    uint32_t m_leftEdgePixel = 0;
    GsFont* m_font = nullptr;
    std::unique_ptr<MemcardInput> m_input;
    std::unique_ptr<MemcardDialog> m_dialogue;
};

// White but for the sheet's filtering at the glyph's edges.
bool isWhite(uint32_t pixel)
{
    return (pixel & 0xFF) >= 0xF0 && ((pixel >> 8) & 0xFF) >= 0xF0 &&
           ((pixel >> 16) & 0xFF) >= 0xF0;
}

void expectGlyph(const std::vector<Glyph>& glyphs, Ink ink, float centreX, float top)
{
    int found = 0;
    for (const Glyph& glyph : glyphs)
        if (glyph.ink == ink && std::abs(glyph.centreX - centreX) < 0.5f &&
            std::abs(glyph.top - top) < 0.5f)
            ++found;
    EXPECT_EQ(found, 1) << "ink " << static_cast<int>(ink) << " at " << centreX << ", " << top;
}

TEST_F(MemcardDrawTest, TheBoxShowsTheTextAndTheSelectedChoiceInWhite)
{
    ASSERT_NE(m_font, nullptr);
    m_card.files["KVDTOURNA"] = "a record";
    m_dialogue->beginSave(SaveLoadState::kTournament);
    // The question screen sets its texts in its first update.
    runDialogue(*m_dialogue, {}, 8);
    ASSERT_EQ(m_dialogue->currentId(), 5);

    // Centred in the 460-wide boxes from x 75 (the text) and x 52 and 132 (the choices), the
    // shadow 2 left of and 2 below each glyph.
    std::vector<Glyph> glyphs = drawn();
    // On the frame (pixels are 10 units) the text is centred, not at the box's left edge.
    EXPECT_TRUE(isWhite(m_textPixel));
    EXPECT_FALSE(isWhite(m_leftEdgePixel));
    // Each glyph after its shadow.
    ASSERT_EQ(glyphs.size(), 6u);
    expectGlyph(glyphs, Ink::White, 305.0f, 135.0f);
    expectGlyph(glyphs, Ink::Shadow, 303.0f, 137.0f);
    expectGlyph(glyphs, Ink::Shadow, 280.0f, 338.0f);
    expectGlyph(glyphs, Ink::White, 282.0f, 336.0f);
    expectGlyph(glyphs, Ink::Grey, 362.0f, 336.0f);

    runDialogue(*m_dialogue, {{5, {"right"}}}, 1);
    glyphs = drawn();
    expectGlyph(glyphs, Ink::Grey, 282.0f, 336.0f);
    expectGlyph(glyphs, Ink::White, 362.0f, 336.0f);

    // Only the main view shows the box.
    GsVisManager::instance()->currentList = 1;
    EXPECT_TRUE(drawn().empty());
    GsVisManager::instance()->currentList = 0;
    // Leaving by the right choice hides the choices.
    runDialogue(*m_dialogue, {{5, {"menuselect"}}}, 1);
    ASSERT_EQ(m_dialogue->currentId(), 12);
    EXPECT_TRUE(drawn().empty());
    EXPECT_FALSE(isWhite(m_textPixel));
    // An ended dialogue draws nothing.
    m_dialogue->enterScreen(3);
    runDialogue(*m_dialogue, {{3, {"menuselect"}}}, 1);
    EXPECT_TRUE(drawn().empty());
}

} // namespace
