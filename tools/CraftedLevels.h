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

} // namespace tools
