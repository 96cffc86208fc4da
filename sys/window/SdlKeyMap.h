#pragma once

namespace sys
{

// The Windows virtual-key code (1-255) of an SDL scancode, by the key's physical position
// on a United Kingdom keyboard, whatever layout the desktop uses: the engine's key names
// follow that keyboard. 0 for keys without a code. Left and right Shift, Control and Alt
// give the one code of their pair, as the window messages the engine was made for do.
int virtualKeyFromScancode(int scancode);

} // namespace sys
