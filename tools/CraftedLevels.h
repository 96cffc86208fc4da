#pragma once

#include <functional>
#include <string>

namespace tools
{

class LevelRecord;
class LevelWriter;

// Small ".level" files built to cost a loader as much as its caps allow, each in a two-zone
// venue ("Hall" with render brush 1 and collision brush 2, "Bar" with collision brush 1):
// their load must stay quick and small whatever the file asks for.

// The ".geometry" file of that venue: "Hall" a floor quad (render brush 1) on a collision floor
// (collision brush 2) from x 0 to 100, "Bar" a collision floor from 100 to 200 (collision
// brush 1).
std::string craftedVenueGeometry();
// The ".level" file of that venue (its posts "a" and "b" half a unit and 1.5 units along x,
// one unit up) with `count` records more in its first zone, record i made by make(level, i).
std::string craftedVenueOfRecords(int count,
                                  const std::function<LevelRecord(LevelWriter&, int)>& make);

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
// Venues of many records each within its own caps, whose sum a whole venue may not cost.
// `count` cloths of 100 strands of 95 points at one iteration, each just within what one
// cloth may cost a step, pinned at five strands.
std::string craftedManyClothsLevel(int count);
// `count` "Cloth" records lying over each other four bytes apart in one run of equal words,
// each word the string reference of "Cloth" (about 200): each record a cloth of that many
// strands and points at as many iterations, named "Cloth" and pinned to itself.
std::string craftedOverlappingClothsLevel(int count);
// `count` "Lightning" records at their caps: 64 spline bolts of 1,024 pieces and control
// points each, on between the two posts.
std::string craftedManyLightningLevel(int count);
// `count` "AtmosphereBlims" records of 4,096 blims spawned every millisecond.
std::string craftedManyBlimsLevel(int count);
// `count` "AtmosphereBlims" records lying over each other as the overlapping cloths do, the
// word the string reference of "AtmosphereBlims" (above 4,096, so each asks for more blims
// than a pool may hold).
std::string craftedOverlappingBlimsLevel(int count);
// `count` trophy stands: "PickupContainer" records on a grid, each with the model
// "Scripts/BonedModels/figure", its animation "Anims/figure_rest.anim" and the same model as
// its pickup (the files tools::VenueWriter writes).
std::string craftedTrophyStandsLevel(int count);
// A level ".evaluator" file of `count` displacement maps of 1,024 x 1,024 noise cells (the
// most a map may hold), each moved by a sine: about 55 bytes a map.
std::string craftedDisplacementMapsEvaluator(int count);
// An ".anim" file of 65,535 tracks of two keys (the most its count can say).
std::string craftedManyTracksAnim();

// Scripts read through the tokeniser and the shader reader that ask for the most one read
// and one shader may cost.

// `settings` (the lines of a "Game.ini"), then two lines "#include Game.ini": each file the
// read opens would open the file twice more.
std::string craftedIncludeTreeIni(const std::string& settings);
// `text`, then "#alias a a a" and `lines` lines "a": an alias that doubles its line each round
// and never settles.
std::string craftedDoublingAliasText(const std::string& text, int lines);
// Two lines "#include #a", where the tokeniser's fuzz target has "#a" name the file of the
// first part of its input, this one.
std::string craftedSelfIncludeScript();
// A ".shader" script of the shader "plaster" as the venues write it (no culling, sort 0),
// with `layers` layers each mapping `map`, lit in advance.
std::string craftedManyLayersShader(int layers, const std::string& map);
// A 4 x 4 true-colour TGA for the maps of craftedManyLayersShader.
std::string craftedShaderPicture();

// Plain files, each as small as a generated one of its kind, to hold the crafted files'
// cost against: the crafted venue alone (craftedManyClothsLevel(0)), an ".evaluator" of one
// displacement map of 64 x 64 cells and an ".anim" of 24 tracks.
std::string plainVenueLevel();
std::string plainDisplacementMapEvaluator();
std::string plainAnim();

} // namespace tools
