#pragma once

namespace content
{

// Where the name entry's keyboard picture ("Keyboard") draws its function keys' caps and its
// highlight ("keyboard_highlight") frames them, on the 640 x 480 screen. The name entry prints
// each caption 9 units right of its cap's left edge; the caps reach far enough right for the
// captions of every language ("Löschen", "Maiusc"), the space bar giving Caps the room.
struct ContentKeyCap
{
    float left, top, right, bottom;
};

inline constexpr ContentKeyCap kDelCap{496, 154, 566, 188};
inline constexpr ContentKeyCap kDoneCap{540, 194, 594, 270};
inline constexpr ContentKeyCap kCapsCap{152, 314, 236, 348};
inline constexpr ContentKeyCap kSpaceCap{244, 314, 412, 348};
inline constexpr ContentKeyCap kClearCap{422, 314, 520, 348};

} // namespace content
