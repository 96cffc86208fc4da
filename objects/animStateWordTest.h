#pragma once

#include <cstdint>

class GsAnimPlayer;
class GsMessage;

// The test behind "waitforanimto": 1 as soon as one argument of the message is "stop",
// "finish", "loop" or "startnextlink" (any case) and the player's last update set the
// matching status bit (2, 1, 4, 8); 0 otherwise, also for a message without arguments.
int32_t animStateWordTest(const GsMessage& message, const GsAnimPlayer& player);
