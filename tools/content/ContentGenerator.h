#pragma once

#include <string>

namespace content
{

class ContentOutput;

// Writes the whole sample data set into `out`, kind by kind. Every choice is fixed in the
// code (seeds, sizes, texts), so two generations give the same bytes. False when a kind
// failed or a file could not be written; the generation stops there.
class ContentGenerator
{
public:
    static bool generate(ContentOutput& out);
};

} // namespace content
