#pragma once

#include "game/frontend/ZezovTopState.h"

namespace content
{

// The party games by the names their logo files carry, in the top state's logo order: the
// game's own table.
inline constexpr int kPartyLogoCount = ZezovTopState::kPartyLogoCount;
inline constexpr const auto& kPartyGames = ZezovTopState::kPartyGames;
// The asset suffixes of the six languages (Italian "_ita").
inline constexpr const char* kLanguageSuffixes[6] = {"", "_fre", "_ita", "_ger", "_spa", "_dut"};

// The party games' names in English, French, Italian, German, Spanish and Dutch.
inline constexpr const char* kPartyNames[6][kPartyLogoCount] = {
    {"21", "Black & White", "Cricket (UK)", "Cricket (US)", "Fives", "Killer", "Knockout",
     "Odd Man In", "Round the Clock", "Clock Doubles", "Clock Reverse", "Shanghai", "Standard"},
    {"21", "Noir et Blanc", "Cricket (GB)", "Cricket (É.-U.)", "Les Cinq", "Tueur", "Élimination",
     "L'Intrus", "Le Tour", "Tour des doubles", "Tour à l'envers", "Shanghai", "Classique"},
    {"21", "Bianco e Nero", "Cricket (UK)", "Cricket (USA)", "Cinque", "Killer", "Eliminazione",
     "Il Dispari", "Giro dell'orologio", "Giro dei doppi", "Giro al contrario", "Shanghai",
     "Standard"},
    {"21", "Schwarz & Weiß", "Cricket (UK)", "Cricket (US)", "Fünfer", "Killer", "K.-o.-Runde",
     "Der Dritte", "Rund um die Uhr", "Uhr mit Doppeln", "Uhr rückwärts", "Shanghai", "Standard"},
    {"21", "Blanco y Negro", "Cricket (RU)", "Cricket (EE. UU.)", "Los Cinco", "Asesino",
     "Eliminatoria", "El Impar", "La Vuelta", "Vuelta de dobles", "Vuelta al revés", "Shanghái",
     "Estándar"},
    {"21", "Zwart & Wit", "Cricket (VK)", "Cricket (VS)", "Vijven", "Killer", "Knock-out",
     "De Vreemde Eend", "Klok Rond", "Klok met dubbels", "Klok achteruit", "Shanghai", "Standaard"},
};

} // namespace content
