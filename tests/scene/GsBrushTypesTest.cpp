/*
 * Checks how the two brush type tables turn text files into flags and how lookups treat case,
 * quoting, duplicates and unknown names. Each test writes its file first and then asks for the
 * table, because a table that already exists would not show the new text. The fixture destroys
 * both tables before and after a test so that nothing carries over.
 */
#include "scene/GsBrushCollisionTypes.h"
#include "scene/GsBrushRenderTypes.h"
#include "tools/BrushTypesWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

// Every test reads its own files into fresh tables (the working folder is the test's own).
class BrushTypesTest : public ::testing::Test
{
protected:
    BrushTypesTest() { destroyTables(); }
    ~BrushTypesTest() override { destroyTables(); }

    static void destroyTables()
    {
        GsBrushCollisionTypes::destroyInstance();
        GsBrushRenderTypes::destroyInstance();
    }
    static void write(const char* path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is complete
        // on disk before a table reads it.
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(BrushTypesTest, CollisionTypesReadQuotedNamesAndKeysInAnyCase)
{
    write(GsBrushCollisionTypes::kFileName,
          tools::writeBrushTypes(
              {{"Solid", {"Export", "COLLIDEWITH_CAMERA", "impactmark"}},
               {"Glass Pane Thin", {"CollideWith_Bullet", "NotAKey", "CollideWith_CoronaRay"}},
               {"Lit", {"DynamicLight", "collidewith_zonetrace", "CollideWith_GenericObject"}},
               {"Actors", {"CollideWith_PlayerCharacters", "CollideWith_NonePlayerCharacters"}},
               {"Nothing", {}},
               {"solid", {"Export"}},
               {"Bare Name", {"Export"}, false}}));
    const GsBrushCollisionTypes* types = GsBrushCollisionTypes::instance();
    // Each known key adds one bit: the three keys of "Solid" make 0x20 + 0x04 + 0x01 = 0x25. A
    // name without keys has flags 0, which differs from kUnknown for a name that is not in the
    // table.
    const struct
    {
        const char* name;
        uint32_t flags;
    } cases[] = {
        {"Solid", 0x25},           // the first "solid" wins
        {"SOLID", 0x25},           // names in any case
        {"Glass Pane Thin", 0xC0}, // three words, single blanks; the unknown word skipped
        {"Lit", 0x302},
        {"Actors", 0x18},
        {"Nothing", 0},
        {"Bare Name Export", 0}, // an unquoted name swallows its line
        {"Bare Name", GsBrushTypeTable::kUnknown},
        {"Glass", GsBrushTypeTable::kUnknown},
        {"", GsBrushTypeTable::kUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(types->flagsFor(c.name), c.flags) << c.name;
    // Seven entries, because the second "solid" is kept even though a lookup by name stops at the
    // first.
    EXPECT_EQ(types->types().entries().size(), 7u);
}

TEST_F(BrushTypesTest, RenderTypesMapNamesToFlagsAndBack)
{
    write(
        GsBrushRenderTypes::kFileName,
        tools::writeBrushTypes({{"Wall Lit", {"Lightmap", "LightmapShadowCast"}},
                                {"Plain", {}},
                                {"Moving", {"translate", "EXPORT"}},
                                {"wall lit", {"Export"}},
                                {"Shadowed", {"lightmap", "LIGHTMAPSHADOWCAST"}},
                                {"Unclosed", {"Lightmap"}, false}},
                               {"\"\" Export", "\"Quoted\"", "\"Three Quoted Words\" Translate"}));
    const GsBrushRenderTypes* types = GsBrushRenderTypes::instance();
    EXPECT_EQ(types->flagValue("Wall Lit"), 0xCu);
    EXPECT_EQ(types->flagValue("WALL LIT"), 0xCu); // the first of the two names
    EXPECT_EQ(types->flagValue("Moving"), 0x3u);
    EXPECT_EQ(types->flagValue("Unclosed Lightmap"), 0u);
    // An empty quoted name is a real entry here, with the flag of its Export key, so it is not
    // reported as unknown.
    EXPECT_EQ(types->flagValue(""), 0x2u);
    EXPECT_EQ(types->flagValue("Quoted"), 0u);
    EXPECT_EQ(types->flagValue("Three Quoted Words"), 0x1u);
    EXPECT_EQ(types->flagValue("Wall"), GsBrushTypeTable::kUnknown);

    EXPECT_EQ(types->typeName(0xC), BcString("Wall Lit")); // not "Shadowed": the first wins
    // "Unclosed Lightmap" and "Quoted" also have flags 0, but "Plain" comes earlier in the file.
    EXPECT_EQ(types->typeName(0), BcString("Plain"));
    EXPECT_EQ(types->typeName(0x3), BcString("Moving"));
    // The duplicate that a lookup by name cannot reach is still found by its flags.
    EXPECT_EQ(types->typeName(0x2), BcString("wall lit"));
    // Flags must match exactly: "Wall Lit" has 0xC, which contains bit 0x4, yet it is not an
    // answer for 0x4 alone.
    EXPECT_EQ(types->typeName(0x4), BcString("Invalid Flags"));
}

TEST_F(BrushTypesTest, MissingFilesGiveEmptyTables)
{
    EXPECT_EQ(GsBrushCollisionTypes::instance()->flagsFor("Solid"), GsBrushTypeTable::kUnknown);
    EXPECT_TRUE(GsBrushCollisionTypes::instance()->types().entries().empty());
    EXPECT_EQ(GsBrushRenderTypes::instance()->flagValue("Solid"), GsBrushTypeTable::kUnknown);
    // Even flags 0 find no name, as there is no entry to match.
    EXPECT_EQ(GsBrushRenderTypes::instance()->typeName(0), BcString("Invalid Flags"));
}

} // namespace
