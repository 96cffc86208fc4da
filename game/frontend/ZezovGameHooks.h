#pragma once

class BcString;

// What the engine core asks of the game before anything else starts: nothing on this
// platform.
void gameEarlyInitialise();

// Fills `title` with the product title, the window's caption.
BcString& productTitle(BcString& title);
