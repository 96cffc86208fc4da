#pragma once

#include <cstdint>

// One pair of two members of a set (collision volumes, proximity members): the two, the
// pair's neighbours in the set's pair list (newest first), and the pair's places in the
// links of `first` and of `second`, so that it leaves both at no cost (GsPairList).
template <class Member> struct GsPairRecord
{
    Member* first = nullptr;
    Member* second = nullptr;
    GsPairRecord* previous = nullptr;
    GsPairRecord* next = nullptr;
    uint32_t firstSlot = 0;
    uint32_t secondSlot = 0;

    Member* other(const Member* member) const { return first == member ? second : first; }
};
