#pragma once

#include "tools/content/ContentText.h"

#include <vector>

namespace content
{

class ContentOutput;

// The "Menu" string table: titles, option labels, descriptions, questions and round names of
// the front end, the option and pause menus, the party menus and the tournament screens, by
// item number in six languages.
class ContentMenuText
{
public:
    // Items 0 to kItems - 1; numbers no screen reads stay empty.
    static constexpr int kItems = 197;

    // False when a text holds a character Latin-1 lacks (named on stderr).
    static bool write(ContentOutput& out);
    // The table's items in number order.
    static std::vector<ContentText::Item> items();
};

} // namespace content
