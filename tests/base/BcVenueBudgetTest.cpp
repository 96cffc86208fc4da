/*
 * Checks a budget that holds one total per kind of work and hands out shares of it until the total
 * is used up. A draw is either all or nothing (take) or may be cut to whole units (takeSome), and
 * the tests follow used, left and refusals as draws come in. Refusals and cuts are also written to
 * error.log in the working folder, which the log tests read back and match word for word. There
 * the number of lines is bounded while the refusal count goes on.
 */
#include "base/BcVenueBudget.h"
#include "tests/support/Occurrences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The error log of the test's working folder.
std::string errorLog()
{
    std::ifstream in("error.log", std::ios::binary);
    std::stringstream text;
    // If the file does not exist, nothing is copied and the result is "", which the tests read as
    // nothing logged.
    text << in.rdbuf();
    return text.str();
}

BcVenueBudget::Limits limitsOf(uint64_t each)
{
    BcVenueBudget::Limits limits;
    limits.fill(each);
    return limits;
}

// Draws of one kind in order: what each asks, whether it must be had whole (take) or can do
// with less in whole units of `unit` (takeSome), and what it gets.
TEST(BcVenueBudget, DrawsTakeWhatFitsAndLeaveOutWhatDoesNot)
{
    struct Draw
    {
        uint64_t wanted;
        bool whole;
        uint64_t unit;
        uint64_t given;
    };
    const struct
    {
        const char* what;
        uint64_t limit;
        std::vector<Draw> draws;
        // Counts draws that wanted something and got nothing. A partial cut is not counted: with 4
        // of 10 used, asking for 9 in units of 2 gives 6, and the refusal in that row comes from
        // the next draw, which finds 0 left. A draw of 0 is not a refusal either.
        uint64_t refusals;
    } cases[] = {
        {"within and exactly to the limit",
         10,
         {{4, true, 0, 4}, {6, true, 0, 6}, {0, true, 0, 0}},
         0},
        {"one past the limit takes nothing",
         10,
         {{4, true, 0, 4}, {7, true, 0, 0}, {6, true, 0, 6}},
         1},
        {"a cut to what is left", 10, {{4, true, 0, 4}, {9, false, 2, 6}, {1, false, 1, 0}}, 1},
        {"less left than a unit", 10, {{9, true, 0, 9}, {5, false, 2, 0}, {1, false, 1, 1}}, 1},
        {"a cut to whole units", 10, {{3, true, 0, 3}, {12, false, 4, 4}, {4, false, 4, 0}}, 1},
        {"a unit of 0 is one", 10, {{10, true, 0, 10}, {3, false, 0, 0}}, 1},
        {"a whole draw past the limit", 10, {{11, true, 0, 0}, {10, false, 10, 10}}, 1},
        {"nothing to give", 0, {{1, true, 0, 0}, {0, true, 0, 0}}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        BcVenueBudget budget(limitsOf(c.limit));
        uint64_t used = 0;
        for (const Draw& draw : c.draws)
        {
            // Both ways of drawing are reduced to the amount given, so one running sum can be held
            // against used() and left() after every draw.
            const uint64_t given =
                draw.whole
                    ? (budget.take(BcVenueBudget::kBlims, draw.wanted, "m", "f") ? draw.wanted : 0)
                    : budget.takeSome(BcVenueBudget::kBlims, draw.wanted, draw.unit, "m", "f");
            EXPECT_EQ(given, draw.given) << draw.wanted;
            used += given;
            EXPECT_EQ(budget.used(BcVenueBudget::kBlims), used);
            EXPECT_EQ(budget.left(BcVenueBudget::kBlims), c.limit - used);
        }
        EXPECT_EQ(budget.refusals(BcVenueBudget::kBlims), c.refusals);
        // Other kinds are untouched.
        EXPECT_EQ(budget.used(BcVenueBudget::kClothWork), 0u);
        EXPECT_EQ(budget.left(BcVenueBudget::kClothWork), c.limit);
    }
}

TEST(BcVenueBudget, ARefusalAndACutAreOneLineEachNamingWhatAndWhere)
{
    BcVenueBudget budget(limitsOf(100));
    EXPECT_TRUE(
        budget.take(BcVenueBudget::kClothWork, 60, "Cloth \"a\"", "F.level, record at byte 8"));
    // A draw that fits logs nothing. This also needs a folder with no error.log from before.
    EXPECT_EQ(errorLog(), "");
    EXPECT_FALSE(
        budget.take(BcVenueBudget::kClothWork, 50, "Cloth \"b\"", "F.level, record at byte 200"));
    // The refused 50 took nothing, so 100 - 60 = 40 are still there, and the 70 asked for is cut
    // to 40.
    EXPECT_EQ(budget.takeSome(BcVenueBudget::kClothWork, 70, 1, "Cloth \"c\"",
                              "F.level, record at byte 400"),
              40u);
    const std::string log = errorLog();
    EXPECT_NE(
        log.find("F.level, record at byte 200: Cloth \"b\" needs 50 cloth relaxations a step, "
                 "and 40 of the venue's 100 are left; left out\n"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("F.level, record at byte 400: Cloth \"c\" asks for 70 cloth relaxations a "
                       "step, and 40 of the venue's 100 are left; cut to them\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(occurrences(log, "F.level"), 2u) << log;
}

// However many records pass a kind's total, the log names the first kNamedRefusals, says
// once that later ones go unnamed, and the totals line counts them all.
TEST(BcVenueBudget, PastTheNamedRefusalsTheRestAreCountedInOneLine)
{
    const uint64_t named = BcVenueBudget::kNamedRefusals;
    // These counts sit on both sides of the two thresholds. The notice about unnamed records comes
    // with the last named refusal, so exactly `named` refusals already log it, but the totals line
    // needs at least one more.
    for (const uint64_t refused : {named - 1, named, named + 1, 10 * named})
    {
        SCOPED_TRACE(refused);
        // The log outlives a budget, so lines from the previous round would be counted again if
        // the file stayed.
        std::remove("error.log");
        BcVenueBudget budget(limitsOf(0));
        for (uint64_t i = 0; i < refused; ++i)
            EXPECT_FALSE(
                budget.take(BcVenueBudget::kAnimatedModels, 1, "PickupContainer \"s\"", "F.level"));
        budget.reportTotals("F.level");
        const std::string log = errorLog();
        // The notice and the totals line also contain "left out", but not directly before a line
        // end, so the newline keeps them out of this count.
        EXPECT_EQ(occurrences(log, "left out\n"), std::min(refused, named)) << log;
        EXPECT_EQ(occurrences(log, "are left out unnamed"), refused >= named ? 1u : 0u) << log;
        const std::string total =
            "F.level: " + std::to_string(refused) +
            " records in all were left out past the venue's 0 animated models\n";
        EXPECT_EQ(occurrences(log, total), refused > named ? 1u : 0u) << log;
        EXPECT_EQ(budget.refusals(BcVenueBudget::kAnimatedModels), refused);
    }
}

TEST(BcVenueBudget, ResetGivesEverythingBackAndKeepsTheLimits)
{
    BcVenueBudget::Limits limits = limitsOf(5);
    // One kind gets a different limit from the rest, so the draw of 9 passes only if limits are
    // looked up per kind, and the check after reset() shows this limit was kept.
    limits[BcVenueBudget::kMapCells] = 9;
    BcVenueBudget budget(limits);
    EXPECT_TRUE(budget.take(BcVenueBudget::kMapCells, 9, "m", "f"));
    EXPECT_FALSE(budget.take(BcVenueBudget::kMapCells, 1, "m", "f"));
    budget.reset();
    EXPECT_EQ(budget.used(BcVenueBudget::kMapCells), 0u);
    EXPECT_EQ(budget.refusals(BcVenueBudget::kMapCells), 0u);
    EXPECT_EQ(budget.limit(BcVenueBudget::kMapCells), 9u);
    EXPECT_TRUE(budget.take(BcVenueBudget::kMapCells, 9, "m", "f"));
    // Without totals nothing is ever refused.
    BcVenueBudget unbounded(BcVenueBudget::unbounded());
    // The largest uint64_t value fits in one draw and leaves exactly 0, so used and left must not
    // wrap round.
    EXPECT_TRUE(unbounded.take(BcVenueBudget::kClothWork, UINT64_MAX, "c", "f"));
    EXPECT_EQ(unbounded.left(BcVenueBudget::kClothWork), 0u);
}

} // namespace
