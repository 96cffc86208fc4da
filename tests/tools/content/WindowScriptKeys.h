#pragma once

// Virtual keys the content tests' window scripts press, as the sample "Game.ini" binds them:
// the arrows and return for the menus, escape to go back, space for "Action" (and the party
// games' "PartyThrow"), P for "Pause".
inline constexpr int kReturn = 13;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kPause = 80;
