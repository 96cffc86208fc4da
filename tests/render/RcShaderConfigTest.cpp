/*
 * Checks how the shader configuration declares property names and sort orders, and how
 * "properties" blocks are turned into sets. Tests that need declarations write
 * configure/shader.cfg before they first ask for the configuration. Blocks go through parse(),
 * which shows both the set and where the reader stopped.
 */
#include "base/BcTokeniser.h"
#include "render/RcShaderProperties.h"
#include "tests/render/ShaderTestSupport.h"

#include <string>

namespace
{

class ShaderConfigTest : public ShaderTest
{
protected:
    // Reads "properties" + the block lines from a file and returns the set and the token 0
    // of the line the reader stopped on.
    const RcShaderProperties* parse(const std::string& block, std::string& stoppedOn)
    {
        write("block.txt", "properties\n" + block);
        BcTokeniser tokeniser((directory.path() + "/block.txt").c_str());
        const RcShaderProperties* set = RcShaderConfig::instance()->parseProperties(tokeniser);
        // Copied into the caller's string, because the tokeniser is gone when this method returns.
        stoppedOn = tokeniser.atEnd() ? "<end>" : tokeniser.token(0).c_str();
        return set;
    }
};

TEST_F(ShaderConfigTest, DeclarationsGiveIndicesAndSortOrders)
{
    // Names are looked up without regard to case, and the first declaration wins: "Sky" 7 does not
    // replace "sky" -5. A number is read up to its first other character, so "12x" gives 12.
    write("configure/shader.cfg",
          tools::writeShaderConfig({{"opaque", "glass", "opaque"},
                                    {{"sky", -5}, {"Sky", 7}},
                                    {"sortorder half 12x", "colour red", "property", "property a b"}}));
    RcShaderConfig* config = nullptr;
    logOf([&] { config = RcShaderConfig::instance(); });
    EXPECT_EQ(config->propertyIndex("opaque"), 0);
    EXPECT_EQ(config->propertyIndex("GLASS"), 1);
    EXPECT_EQ(config->propertyIndex("a"), 3); // more tokens than needed: the leading ones
    EXPECT_EQ(config->propertyIndex("metal"), -1);
    int32_t order = 0;
    EXPECT_EQ(config->sortOrderByName("SKY", &order), 1);
    EXPECT_EQ(order, -5);
    EXPECT_EQ(config->sortOrderByName("half", &order), 1);
    EXPECT_EQ(order, 12);
    EXPECT_EQ(config->sortOrderByName("ground", &order), 0);
}

TEST_F(ShaderConfigTest, WithoutAFileNothingIsDeclared)
{
    EXPECT_EQ(RcShaderConfig::instance()->propertyIndex("glass"), -1);
    int32_t order = 0;
    EXPECT_EQ(RcShaderConfig::instance()->sortOrderByName("sky", &order), 0);
    std::string stoppedOn;
    // An undeclared name stops the reader on its line, yet the result is an empty set and not
    // null.
    const RcShaderProperties* set = parse("{\nglass\n}\n", stoppedOn);
    EXPECT_EQ(set->slotCount(), 0u);
    EXPECT_EQ(stoppedOn, "glass");
}

TEST_F(ShaderConfigTest, PropertiesBlocks)
{
    write("configure/shader.cfg", tools::writeShaderConfig({{"opaque", "glass"}, {}, {}}));
    std::string stoppedOn;
    const RcShaderProperties* glassOnly = parse("{\nglass\n}\nnext\n", stoppedOn);
    EXPECT_EQ(stoppedOn, "next");
    EXPECT_EQ(glassOnly->has(1), 1);
    // A property without values is present all the same, with an empty list.
    EXPECT_EQ(glassOnly->values(1)->size(), 0u);
    for (int32_t index : {0, 2, -1})
        EXPECT_EQ(glassOnly->has(index), 0);

    // Equal blocks give the same object, so sets can be compared by pointer.
    const RcShaderProperties* same = parse("{\nglass\n}\n", stoppedOn);
    EXPECT_EQ(same, glassOnly);
    const RcShaderProperties* valued = parse("{\nglass 1 x\nopaque\nglass 2\n}\n", stoppedOn);
    EXPECT_NE(valued, glassOnly);
    ASSERT_EQ(valued->values(1)->size(), 1u); // the later line replaced the list
    EXPECT_EQ(valued->values(1)->at(0).text(), "2");

    const RcShaderProperties* noBrace = parse("glass\n}\n", stoppedOn);
    EXPECT_EQ(stoppedOn, "glass");
    EXPECT_EQ(noBrace->has(1), 0);
    parse("{\nglass\nmetal 3\n}\n", stoppedOn);
    EXPECT_EQ(stoppedOn, "metal");
    parse("{\n} trailing\n", stoppedOn);
    EXPECT_EQ(stoppedOn, "}");
    // The three are "glass" alone, "glass 2" with "opaque", and the empty set; the stopped blocks
    // add only the empty one.
    EXPECT_EQ(RcShaderConfig::instance()->propertySetCount(), 3);
}

} // namespace
