#pragma once

#include <string>

namespace tools
{

// Small ".level" files built to cost a loader as much as its caps allow, each in a two-zone
// venue ("Hall" with render brush 1 and collision brush 2, "Bar" with collision brush 1):
// their load must stay quick and small whatever the file asks for.

// One "Cloth" record of 65,536 strands of one point each.
std::string craftedWideClothLevel();
// 30,000 zones without brushes or objects.
std::string craftedManyZonesLevel();
// A cloth of 1,024 strands whose first end pins a list of 100,000 words.
std::string craftedLongPinListLevel();
// A cloth of 100 strands of 95 points at one iteration, within what one cloth may cost a step,
// and 2,000 "ClothObstruction" records over it: 1,000 before the cloth's record (its settling
// would see them), 1,000 after.
std::string craftedClothObstructionsLevel();
// Cloths pinned to posts at NaN and at -3e38 and 3e38: a lone strand's top, both ends of a
// row of 64 strands, a bottom row; and one cloth between sound posts.
std::string craftedFarPostsLevel();

// 3,000 "PickupContainer" records at one place, each with a pickup: their models' boxes all
// overlap.
std::string craftedOverlappingPickupsLevel();
// 10,000 zones: the venue's two and 9,998 more in a ring, each of these with a portal into
// the next, named in capitals (the zones' names are in small letters).
std::string craftedManyPortalsLevel();

} // namespace tools
