#!/usr/bin/env python3
"""Tests scripts/unity-groups.py on small trees of sources that it writes itself.

A unity build batches a folder's sources into one translation unit; the script keeps alone
every source that brings something it does not prove harmless to the others, and keeps apart
two sources of which one would change what the other's code means. Each case below is a
folder of the tree; the test reads back where the script put each source (alone, in a set of
its own, or batched with the rest of the folder). The script parses the sources with libclang,
with the flags of a compile_commands.json the test writes, and keeps what it learns in a cache
folder the test gives it.

The second table (FORMS) holds pairs of sources that the test also builds: apart, and as one
unit in either order, with the project's compiler and flags, and runs. A form that a batch
changes (the program's output, or whether it compiles) must be kept apart; one that no batch
changes may be batched, and the script must batch it.

Usage: unity_groups_test.py <path of unity-groups.py>
"""
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = None

# The project's compile flags that decide what a source means.
FLAGS = ['-std=c++20', '-Wall', '-Wextra', '-Werror', '-ffp-contract=off']


def entry(*declarations):
    """A header that declares the functions a case's sources define for the rest of the
    program: a function outside an anonymous namespace that no header declares keeps its
    source alone (argument-dependent lookup would find it from any template)."""
    return '#pragma once\n' + ''.join(d + '\n' for d in declarations)


ANONYMOUS_HELPERS = textwrap.dedent('''\
    #include "Entry.h"
    namespace
    {
    int firstHelper()
    {
        return 1;
    }

    int secondHelper()
    {
        if (firstHelper() > 0)
        {
            return 2;
        }
        return 0;
    }
    } // namespace

    int exportedHelper()
    {
        return secondHelper();
    }
    ''')

FILE_LOCAL_RANDOM = '''
#include <cstdint>

namespace
{
int randomIntRange(int low, uint32_t high)
{
    return low + static_cast<int>(high);
}
} // namespace

int localRoll()
{
    return randomIntRange(1, 6u);
}
'''

# The engine's headers that the fixture sources include.
ENGINE = {
    'base/BcRandom.h': '#pragma once\n#include <cstdint>\n'
                       'uint32_t randomIntRange(uint32_t low, uint32_t high);\n',
    'base/BcRange.h': textwrap.dedent('''\
        #pragma once
        #include <cstdint>
        int64_t clampToRange(int64_t value, int64_t low, int64_t high);
        struct Track
        {
            int number;
        };
        class Mixer;
        namespace util
        {
        int32_t clampToRange(int32_t value, int32_t low, int32_t high);
        }
        '''),
}

# The engine's call that a batch must leave alone: a track number -1 wraps to 31.
CALLER = '#include "base/BcRange.h"\n#include "Entry.h"\n' \
         'int64_t track() { return clampToRange(-1, 0, 31); }\n'
CALLER_ENTRY = entry('#include <cstdint>', 'int64_t track();')
HELPER_BODY = '{\n    return value < low ? low : value > high ? high : value;\n}\n'


def local(signature):
    """A source that defines a clampToRange helper of its own, written as signature says."""
    return '#include <cstdint>\n' + signature + '\n' + HELPER_BODY


# Each case is a folder: its sources, and the two that must not share a batch (None: the
# script must batch the folder's sources together).
CASES = {
    # A file-local randomIntRange and a source calling the engine's: batched after the first,
    # the call would go to the file-local one (a better match for its arguments).
    'capture': ({
        'Local.cpp': '#include "Entry.h"\n' + FILE_LOCAL_RANDOM,
        'Caller.cpp': '#include "base/BcRandom.h"\n#include "Entry.h"\n'
                      'int roll() { return randomIntRange(1, 6); }\n',
        'Entry.h': entry('int localRoll();', 'int roll();'),
    }, ('Local.cpp', 'Caller.cpp')),
    # The call stands in a header that only the caller includes, through another: the batch
    # reads that header after the file-local definition too.
    'header': ({
        'Local.cpp': '#include "Entry.h"\n' + FILE_LOCAL_RANDOM,
        'Caller.cpp': '#include "header/Rolls.h"\n#include "Entry.h"\n'
                      'int useRolls() { return inlineRoll(); }\n',
        'Rolls.h': '#pragma once\n#include "Indirect.h"\n',
        'Indirect.h': '#include "base/BcRandom.h"\n'
                      'inline int inlineRoll() { return randomIntRange(1, 6); }\n',
        'Entry.h': entry('int localRoll();', 'int useRolls();'),
    }, ('Local.cpp', 'Caller.cpp')),
    # A header that the defining source includes as well, before its definition, is read
    # before it whichever source comes first in the batch.
    'shared_header': ({
        'Local.cpp': '#include "shared_header/Shared.h"\n#include "Entry.h"\n'
                     + FILE_LOCAL_RANDOM,
        'Sharer.cpp': '#include "shared_header/Shared.h"\n#include "Entry.h"\n'
                      'int useShared() { return sharedRoll(); }\n',
        'Shared.h': '#pragma once\n#include "base/BcRandom.h"\n'
                    'inline int sharedRoll() { return randomIntRange(2, 6); }\n',
        'Entry.h': entry('int localRoll();', 'int useShared();'),
    }, None),
    # Every function of an anonymous namespace is file-local, the last as well as the first.
    'anonymous_whole': ({
        'Helpers.cpp': ANONYMOUS_HELPERS,
        'Second.cpp': '#include "anonymous_whole/Second.h"\n#include "Entry.h"\n'
                      'int useSecond() { return secondHelper(2L); }\n',
        'Second.h': '#pragma once\nint secondHelper(long);\n',
        'Entry.h': entry('int exportedHelper();', 'int useSecond();'),
    }, ('Helpers.cpp', 'Second.cpp')),
    # What follows the namespace is the engine's to call: a source calling that function sees
    # nothing new in a batch.
    'anonymous_end': ({
        'Helpers.cpp': ANONYMOUS_HELPERS,
        'Exporter.cpp': '#include "Entry.h"\nint useExported() { return exportedHelper(); }\n',
        'Entry.h': entry('int exportedHelper();', 'int useExported();'),
    }, None),
    # Names that cannot reach a file-local name: members, another class's names, comments and
    # text. (The classes' own declarations stand in a header the defining source reads first.)
    'context': ({
        'Local.cpp': '#include "context/Dice.h"\n#include "Entry.h"\n' + FILE_LOCAL_RANDOM,
        'Dice.h': textwrap.dedent('''\
            #pragma once
            struct Dice
            {
                int randomIntRange(int a, int b) const { return a + b; }
                static int randomIntRange(int a) { return a; }
            };
            '''),
        'Member.cpp': textwrap.dedent('''\
            #include "context/Dice.h"
            #include "Entry.h"
            // randomIntRange is not called here
            int viaMember(const Dice& dice, const Dice* other)
            {
                const char* text = "randomIntRange(1, 2)";
                return dice.randomIntRange(1, 2) + other->randomIntRange(3, 4) + (text ? 1 : 0);
            }
            '''),
        'Qualified.cpp': '#include "context/Dice.h"\n#include "Entry.h"\n'
                         'int viaClass() { return Dice::randomIntRange(1); }\n',
        'Entry.h': entry('struct Dice;', 'int localRoll();', 'int viaClass();',
                         'int viaMember(const Dice& dice, const Dice* other);'),
    }, None),
    # A name qualified by a namespace the defining source opens does reach its file-local one.
    'namespaced': ({
        'Local.cpp': '#include <cstdint>\n#include "Entry.h"\nnamespace sys\n{\n'
                     + FILE_LOCAL_RANDOM.replace('#include <cstdint>\n', '')
                     + '} // namespace sys\n',
        'Caller.cpp': '#include "namespaced/Random.h"\n#include "Entry.h"\n'
                      'int roll() { return sys::randomIntRange(1, 6); }\n',
        'Random.h': '#pragma once\nnamespace sys\n{\nint randomIntRange(int low, int high);\n}\n',
        'Entry.h': entry('namespace sys', '{', 'int localRoll();', '}', 'int roll();'),
    }, ('Local.cpp', 'Caller.cpp')),
    # Two sources that define the same file-local constant.
    'definitions': ({
        'First.cpp': '#include "Entry.h"\nconstexpr int kLimit = 4;\nint first() { return kLimit; }\n',
        'Second.cpp': '#include "Entry.h"\nstatic const int kLimit = 5;\n'
                      'int second() { return kLimit; }\n',
        'Entry.h': entry('int first();', 'int second();'),
    }, ('First.cpp', 'Second.cpp')),
    # The forms a file-local clampToRange(int32_t, int32_t, int32_t) may take; each would take
    # the engine's clampToRange call of Caller.cpp in a batch.
    'attribute': ({
        'Local.cpp': local('[[nodiscard]] static int32_t clampToRange(int32_t value, int32_t low, '
                           'int32_t high)'),
        'Caller.cpp': CALLER,
        'Entry.h': CALLER_ENTRY,
    }, ('Local.cpp', 'Caller.cpp')),
    'return_type_line': ({
        'Local.cpp': local('static int32_t\nclampToRange(int32_t value, int32_t low, '
                           'int32_t high)'),
        'Caller.cpp': CALLER,
        'Entry.h': CALLER_ENTRY,
    }, ('Local.cpp', 'Caller.cpp')),
    'across_lines': ({
        'Local.cpp': local('static\n    int32_t\n        clampToRange(\n int32_t value,\n'
                           ' int32_t low,\n int32_t high)'),
        'Caller.cpp': CALLER,
        'Entry.h': CALLER_ENTRY,
    }, ('Local.cpp', 'Caller.cpp')),
    'template': ({
        'Local.cpp': local('namespace {\ntemplate <typename T>\nT clampToRange(T value, T low, '
                           'T high)') + '}\n',
        'Caller.cpp': CALLER,
        'Entry.h': CALLER_ENTRY,
    }, ('Local.cpp', 'Caller.cpp')),
    # External linkage, but declared in no header: the caller's compile never sees it.
    'unheaded_overload': ({
        'Local.cpp': local('int32_t clampToRange(int32_t value, int32_t low, int32_t high)'),
        'Caller.cpp': CALLER,
        'Entry.h': CALLER_ENTRY,
    }, ('Local.cpp', 'Caller.cpp')),
    'using_declaration': ({
        'Local.cpp': '#include "base/BcRange.h"\nusing util::clampToRange;\n',
        'Caller.cpp': CALLER,
        'Entry.h': CALLER_ENTRY,
    }, ('Local.cpp', 'Caller.cpp')),
    # The helper stands in a header that only the first source includes.
    'static_inline_header': ({
        'Local.cpp': '#include "static_inline_header/Clamp.h"\n#include "Entry.h"\n'
                     'int32_t local(int32_t v) { return clampToRange(v, 0, 7); }\n',
        'Clamp.h': '#pragma once\n' + local('static inline int32_t clampToRange(int32_t value, '
                                            'int32_t low, int32_t high)'),
        'Caller.cpp': CALLER,
        'Entry.h': entry('#include <cstdint>', 'int64_t track();', 'int32_t local(int32_t v);'),
    }, ('Local.cpp', 'Caller.cpp')),
    # A helper only another configuration compiles counts as well.
    'other_configuration': ({
        'Local.cpp': '#ifdef NDEBUG\n' + local('static int32_t clampToRange(int32_t value, '
                                               'int32_t low, int32_t high)') + '#endif\n',
        'Caller.cpp': CALLER,
        'Entry.h': CALLER_ENTRY,
    }, ('Local.cpp', 'Caller.cpp')),
    # Names of other kinds: a variable, a constant, a type, an enumerator, an alias, a class of
    # an anonymous namespace, an operator.
    'variable': ({
        'Local.cpp': '#include "Entry.h"\nstatic int trackCount = 0;\n'
                     'int next() { return ++trackCount; }\n',
        'Caller.cpp': '#include "variable/Mix.h"\n#include "Entry.h"\nusing mix::trackCount;\n'
                      'int count() { return trackCount(); }\n',
        'Mix.h': '#pragma once\nnamespace mix\n{\nint trackCount();\n}\n',
        'Entry.h': entry('int next();', 'int count();'),
    }, ('Local.cpp', 'Caller.cpp')),
    'constant': ({
        'Local.cpp': '#include "Entry.h"\nconst long kTracks = 32;\n'
                     'long tracks() { return kTracks; }\n',
        'Caller.cpp': '#include "Entry.h"\nnamespace mix { const int kTracks = 31; }\n'
                      'using namespace mix;\nint last() { return kTracks; }\n',
        'Entry.h': entry('long tracks();', 'int last();'),
    }, ('Local.cpp', 'Caller.cpp')),
    'type': ({
        'Local.cpp': '#include "Entry.h"\nnamespace\n{\nstruct Track\n{\n    long number;\n};\n}\n'
                     'long firstNumber() { return Track{4}.number; }\n',
        'Caller.cpp': '#include "base/BcRange.h"\n#include "Entry.h"\n'
                      'int trackNumber() { const Track t{3}; return t.number; }\n',
        'Entry.h': entry('long firstNumber();', 'int trackNumber();'),
    }, ('Local.cpp', 'Caller.cpp')),
    'enumerator': ({
        'Local.cpp': '#include "Entry.h"\nnamespace\n{\nenum Channel\n{\n    Left,\n    Right\n};\n}\n'
                     'int right() { return Right; }\n',
        'Caller.cpp': '#include "Entry.h"\nnamespace side { const int Right = 1; }\n'
                      'using namespace side;\nint which() { return Right; }\n',
        'Entry.h': entry('int right();', 'int which();'),
    }, ('Local.cpp', 'Caller.cpp')),
    'alias': ({
        'Local.cpp': '#include <cstdint>\n#include "Entry.h"\nusing Sample = int16_t;\n'
                     'Sample quiet() { return 0; }\n',
        'Caller.cpp': '#include "Entry.h"\nnamespace audio { using Sample = float; }\n'
                      'using namespace audio;\nSample loud() { return 1.5f; }\n',
        'Entry.h': entry('#include <cstdint>', 'int16_t quiet();', 'float loud();'),
    }, ('Local.cpp', 'Caller.cpp')),
    'anonymous_class': ({
        'Local.cpp': '#include "Entry.h"\nnamespace\n{\nclass Mixer\n{\npublic:\n'
                     '    int channels() const { return 2; }\n};\n}\n'
                     'int channels() { return Mixer().channels(); }\n',
        'Caller.cpp': '#include "base/BcRange.h"\n#include "Entry.h"\n'
                      'int noMixer() { Mixer* none = nullptr; return none ? 1 : 0; }\n',
        'Entry.h': entry('int channels();', 'int noMixer();'),
    }, ('Local.cpp', 'Caller.cpp')),
    'operator': ({
        'Local.cpp': '#include "base/BcRange.h"\nnamespace\n{\n'
                     'bool operator==(const Track&, const Track&) { return true; }\n}\n',
        'Caller.cpp': '#include "base/BcRange.h"\n#include "Entry.h"\n'
                      'bool same(const Track& a, const Track& b) { return &a == &b; }\n',
        'Entry.h': entry('struct Track;', 'bool same(const Track& a, const Track& b);'),
    }, ('Local.cpp', 'Caller.cpp')),
    # A using-directive brings every name of its namespace: here the header's
    # util::clampToRange, a better match for the caller's arguments than the engine's.
    'using_directive': ({
        'Local.cpp': '#include "base/BcRange.h"\nusing namespace util;\n',
        'Caller.cpp': CALLER,
        'Entry.h': CALLER_ENTRY,
    }, ('Local.cpp', 'Caller.cpp')),
    # A source that names the namespace in a using-directive of its own sees those names in
    # its own code anyway, but not in the header it reads before its directive.
    'same_directive': ({
        'Local.cpp': '#include "base/BcRange.h"\nusing namespace util;\n',
        'Caller.cpp': '#include "base/BcRange.h"\n#include "Entry.h"\nusing namespace util;\n'
                      'int32_t track() { return clampToRange(-1, 0, 31); }\n',
        'Entry.h': entry('#include <cstdint>', 'int32_t track();'),
    }, None),
    'same_directive_header': ({
        'Local.cpp': '#include "base/BcRange.h"\nusing namespace util;\n',
        'Track.h': '#pragma once\n#include "base/BcRange.h"\n'
                   'inline int64_t headerTrack() { return clampToRange(-1, 0, 31); }\n',
        'Caller.cpp': '#include "same_directive_header/Track.h"\nusing namespace util;\n',
    }, ('Local.cpp', 'Caller.cpp')),
    # A library's namespace brings names no one lists: such a source is kept apart from all.
    'library_directive': ({
        'Local.cpp': '#include <string>\nusing namespace std;\n',
        'Other.cpp': '#include "Entry.h"\nint other() { return 1; }\n',
        'Entry.h': entry('int other();'),
    }, ('Local.cpp', 'Other.cpp')),
    # A macro left defined overrides the default a neighbour's #ifndef sets.
    'macro': ({
        'Definer.cpp': '#include "Entry.h"\nint limit() { return 16; }\n#define TRACK_LIMIT 16\n',
        'Neighbour.cpp': '#include "Entry.h"\n#ifndef TRACK_LIMIT\n#define TRACK_LIMIT 32\n'
                         '#endif\nint tracks() { return TRACK_LIMIT; }\n',
        'Entry.h': entry('int limit();', 'int tracks();'),
    }, ('Definer.cpp', 'Neighbour.cpp')),
    'macro_in_header': ({
        'Definer.cpp': '#include "macro_in_header/Limits.h"\n#include "Entry.h"\n'
                       'int limit() { return 16; }\n',
        'Limits.h': '#pragma once\n#define TRACK_LIMIT 16\n',
        'Neighbour.cpp': '#include "Entry.h"\n#ifndef TRACK_LIMIT\n#define TRACK_LIMIT 32\n'
                         '#endif\nint tracks() { return TRACK_LIMIT; }\n',
        'Entry.h': entry('int limit();', 'int tracks();'),
    }, ('Definer.cpp', 'Neighbour.cpp')),
    # A macro a source defines and #undefs again keeps it alone all the same: the same
    # #undef of another file's macro would change what its neighbours read (see FORMS).
    'macro_undefined': ({
        'Definer.cpp': '#include "Entry.h"\n#define TRACK_LIMIT 16\n'
                       'int limit() { return TRACK_LIMIT; }\n#undef TRACK_LIMIT\n',
        'Neighbour.cpp': '#include "Entry.h"\n#ifdef TRACK_LIMIT\n'
                         'int tracks() { return TRACK_LIMIT; }\n#else\n'
                         'int tracks() { return 32; }\n#endif\n',
        'Entry.h': entry('int limit();', 'int tracks();'),
    }, ('Definer.cpp', 'Neighbour.cpp')),
}


# The second table: pairs of sources that the test builds apart and as one unit, Giver.cpp
# first (order "AB") and Taker.cpp first ("BA"). Each defines giver() or taker(), which the
# folder's Entry.h (added by the test, and included first by each source) declares; the
# program prints both results. A form lists the orders whose program differs from the one
# built apart (prints otherwise, fails where the other runs, or compiles where the other does
# not): those forms the script must keep apart; a form no order changes must be batched.
# main: what the program's main source defines besides. A form whose Taker.cpp does not compile
# alone (REFUSED) the script must refuse: it parses each source alone, and fails naming it.
BOTH = ('AB', 'BA')
REFUSED = {'missing_include', 'missing_project_include'}
FORMS = {
    # A pack pragma left open packs the structures of every source after it.
    'pack_pragma': ({
        'Giver.cpp': 'int giver() { return 0; }\n#pragma pack(1)\n',
        'Taker.cpp': 'struct Record\n{\n    char tag;\n    int value;\n};\n'
                     'int taker() { return sizeof(Record); }\n',
    }, ('AB',)),
    # A guarded header configured by a macro then undefined: the source read second gets the
    # first one's configuration, either way round.
    'configured_header': ({
        'Tracks.h': '#pragma once\n#ifdef ZEZOV_WIDE_TRACKS\nconstexpr int kTracks = 64;\n'
                    '#else\nconstexpr int kTracks = 32;\n#endif\n',
        'Giver.cpp': '#define ZEZOV_WIDE_TRACKS\n#include "Tracks.h"\n#undef ZEZOV_WIDE_TRACKS\n'
                     'int giver() { return kTracks; }\n',
        'Taker.cpp': '#include "Tracks.h"\nint taker() { return kTracks; }\n',
    }, BOTH),
    # NDEBUG around an include: the neighbour's assertion is gone.
    'ndebug_around_include': ({
        'Checks.h': '#pragma once\n#include <cassert>\ninline int checkedCount(int n)\n{\n'
                    '    assert(n > 0);\n    return n;\n}\n',
        'Giver.cpp': '#define NDEBUG\n#include "Checks.h"\n#undef NDEBUG\n'
                     'int giver() { return 2; }\n',
        'Taker.cpp': '#include "Checks.h"\nint taker() { return checkedCount(0); }\n',
    }, ('AB',)),
    # The library's assertions around an include: the neighbour's vector checks its index.
    'library_assertions_around_include': ({
        'Giver.cpp': '#define _GLIBCXX_ASSERTIONS 1\n#include <vector>\n#undef _GLIBCXX_ASSERTIONS\n'
                     'int giver() { return static_cast<int>(std::vector<int>(2).size()); }\n',
        'Taker.cpp': '#include <vector>\nint taker()\n{\n    std::vector<int> v;\n    v.reserve(4);\n'
                     '    v.push_back(1);\n    return v[1] * 0 + 1;\n}\n',
    }, ('AB',)),
    # A header's macro undefined: the neighbour's #ifdef takes the other branch.
    'header_macro_undefined': ({
        'Features.h': '#pragma once\n#define ZEZOV_WIDE_MIXER 1\n',
        'Giver.cpp': '#include "Features.h"\n#undef ZEZOV_WIDE_MIXER\nint giver() { return 0; }\n',
        'Taker.cpp': '#include "Features.h"\nint taker()\n{\n#ifdef ZEZOV_WIDE_MIXER\n'
                     '    return 64;\n#else\n    return 32;\n#endif\n}\n',
    }, ('AB',)),
    # An explicit specialisation reaches the neighbour through a shared template, either way
    # round: the template is instantiated at the end of the unit.
    'class_specialisation': ({
        'Weights.h': '#pragma once\nstruct Dart\n{\n};\ntemplate <typename T>\nstruct Weight\n{\n'
                     '    static constexpr int value = 1;\n};\ntemplate <typename T>\n'
                     'int weigh()\n{\n    return Weight<T>::value;\n}\n',
        'Giver.cpp': '#include "Weights.h"\ntemplate <>\nstruct Weight<Dart>\n{\n'
                     '    static constexpr int value = 2;\n};\n'
                     'int giver() { return Weight<Dart>::value; }\n',
        'Taker.cpp': '#include "Weights.h"\nint taker() { return weigh<Dart>(); }\n',
    }, BOTH),
    'function_specialisation': ({
        'Scores.h': '#pragma once\nstruct Dart\n{\n};\ntemplate <typename T>\n'
                    'constexpr int score(const T&)\n{\n    return 1;\n}\ntemplate <typename T>\n'
                    'int total(const T& t)\n{\n    return score(t);\n}\n',
        'Giver.cpp': '#include "Scores.h"\ntemplate <>\nconstexpr int score<Dart>(const Dart&)\n'
                     '{\n    return 3;\n}\nint giver()\n{\n    constexpr int s = score(Dart{});\n'
                     '    return s;\n}\n',
        'Taker.cpp': '#include "Scores.h"\nint taker() { return total(Dart{}); }\n',
    }, BOTH),
    # A deduction guide at file scope: the neighbour's Box(2.5) holds an int.
    'deduction_guide': ({
        'Box.h': '#pragma once\ntemplate <typename T>\nstruct Box\n{\n    Box(T v) : value(v) {}\n'
                 '    T value;\n};\n',
        'Giver.cpp': '#include "Box.h"\nBox(double)->Box<int>;\nint giver() { return Box(2.5).value; }\n',
        'Taker.cpp': '#include "Box.h"\nint taker() { return static_cast<int>(Box(2.5).value * 2); }\n',
    }, ('AB',)),
    # Optimisation and target pragmas left on: the neighbour's NaN test is folded away, its
    # AVX2 code compiles where alone it does not.
    'optimize_pragma': ({
        'Giver.cpp': 'int giver() { return 0; }\n#pragma GCC optimize("fast-math")\n',
        'Taker.cpp': '#include <cmath>\nint taker()\n{\n    volatile double zero = 0.0;\n'
                     '    return std::isnan(zero / zero) ? 1 : 0;\n}\n',
    }, ('AB',)),
    'target_pragma': ({
        'Giver.cpp': 'int giver() { return 0; }\n#pragma GCC target("avx2")\n',
        'Taker.cpp': '#include <immintrin.h>\nint taker()\n{\n    __m256i twos = _mm256_set1_epi32(2);\n'
                     '    return _mm256_extract_epi32(_mm256_add_epi32(twos, twos), 0);\n}\n',
    }, ('AB',)),
    # An operator and a function of a named namespace that no header declares, found by
    # argument-dependent lookup inside a library template (std::sort compares, std::reverse
    # swaps) and a project template, either way round.
    'adl_operator_in_library_template': ({
        'Score.h': '#pragma once\nnamespace game\n{\nstruct Score\n{\n    int value;\n'
                   '    operator int() const { return value; }\n};\n}\n',
        'Giver.cpp': '#include "Score.h"\nnamespace game\n{\n'
                     'bool operator<(const Score& a, const Score& b) { return a.value > b.value; }\n'
                     '}\nint giver() { return game::Score{1} < game::Score{2}; }\n',
        'Taker.cpp': '#include "Score.h"\n#include <algorithm>\n#include <vector>\nint taker()\n{\n'
                     '    std::vector<game::Score> s{{1}, {3}, {2}};\n'
                     '    std::sort(s.begin(), s.end());\n    return s[0].value;\n}\n',
    }, BOTH),
    'adl_function_in_library_template': ({
        'Score.h': '#pragma once\nnamespace game\n{\nstruct Score\n{\n    int value;\n    int tag;\n'
                   '};\n}\n',
        'Giver.cpp': '#include "Score.h"\nnamespace game\n{\nvoid swap(Score& a, Score& b)\n{\n'
                     '    int v = a.value;\n    a.value = b.value;\n    b.value = v;\n}\n}\n'
                     'int giver() { return 0; }\n',
        'Taker.cpp': '#include "Score.h"\n#include <algorithm>\n#include <vector>\nint taker()\n{\n'
                     '    std::vector<game::Score> s{{1, 10}, {2, 20}};\n'
                     '    std::reverse(s.begin(), s.end());\n    return s[0].tag;\n}\n',
    }, BOTH),
    'adl_function_in_project_template': ({
        'Rank.h': '#pragma once\nnamespace game\n{\nstruct Score\n{\n    int value;\n};\n'
                  'template <typename T>\nint rank(const T& t)\n{\n    return t.value;\n}\n'
                  'template <typename T>\nint describe(const T& t)\n{\n    return rank(t);\n}\n}\n',
        'Giver.cpp': '#include "Rank.h"\nnamespace game\n{\nint rank(const Score& s) { return -s.value; }\n'
                     '}\nint giver() { return 0; }\n',
        'Taker.cpp': '#include "Rank.h"\nint taker() { return game::describe(game::Score{5}); }\n',
    }, BOTH),
    'adl_operator_in_project_template': ({
        'Order.h': '#pragma once\nnamespace game\n{\nstruct Score\n{\n    int value;\n'
                   '    operator int() const { return value; }\n};\ntemplate <typename T>\n'
                   'bool before(const T& a, const T& b)\n{\n    return a < b;\n}\n}\n',
        'Giver.cpp': '#include "Order.h"\nnamespace game\n{\n'
                     'bool operator<(const Score& a, const Score& b) { return a.value > b.value; }\n'
                     '}\nint giver() { return game::Score{1} < game::Score{2}; }\n',
        'Taker.cpp': '#include "Order.h"\n'
                     'int taker() { return game::before(game::Score{1}, game::Score{2}); }\n',
    }, BOTH),
    # A default argument added by a redeclaration: mix(5) now matches the two-argument mix
    # better.
    'default_argument': ({
        'Mix.h': '#pragma once\ninline int mix(long) { return 1; }\n'
                 'inline int mix(int, int) { return 2; }\n',
        'Giver.cpp': '#include "Mix.h"\nint mix(int level, int scale = 0);\nint giver() { return mix(5); }\n',
        'Taker.cpp': '#include "Mix.h"\nint taker() { return mix(5); }\n',
    }, ('AB',)),
    # A type completed that the neighbour only declares: its pointer now converts to the base.
    'completed_type': ({
        'Kinds.h': '#pragma once\nstruct Base\n{\n};\nstruct Widget;\n'
                   'inline int kind(const Base*) { return 1; }\n'
                   'inline int kind(const void*) { return 2; }\n',
        'Widget.h': '#pragma once\n#include "Kinds.h"\nstruct Widget : Base\n{\n    int size = 0;\n};\n',
        'Giver.cpp': '#include "Widget.h"\nint giver() { return Widget().size; }\n',
        'Taker.cpp': '#include "Kinds.h"\nint taker()\n{\n    Widget* none = nullptr;\n'
                     '    return kind(none);\n}\n',
    }, ('AB',)),
    # A function's name in the object file renamed, the earlier declaration's too.
    'redefine_extname': ({
        'Giver.cpp': 'int giver() { return 0; }\n#pragma redefine_extname hostClock otherClock\n',
        'Taker.cpp': 'extern "C" int hostClock();\nint taker() { return hostClock(); }\n',
    }, BOTH, 'extern "C" int hostClock() { return 1; }\nextern "C" int otherClock() { return 2; }\n'),
    # A diagnostic pragma left on, and an include the neighbour forgot, both hidden by the
    # batch: the neighbour does not compile alone.
    'diagnostic_left_on': ({
        'Giver.cpp': 'int giver() { return 0; }\n#pragma GCC diagnostic ignored "-Wunused-variable"\n',
        'Taker.cpp': 'int taker()\n{\n    int unused = 3;\n    return 1;\n}\n',
    }, ('AB',)),
    'missing_include': ({
        'Giver.cpp': '#include <vector>\n'
                     'int giver() { return static_cast<int>(std::vector<int>(3).size()); }\n',
        'Taker.cpp': 'int taker()\n{\n    std::vector<int> v(4);\n    return static_cast<int>(v.size());\n}\n',
    }, ('AB',)),
    'missing_project_include': ({
        'Tracks.h': '#pragma once\nconstexpr int kTracks = 32;\n',
        'Giver.cpp': '#include "Tracks.h"\nint giver() { return kTracks; }\n',
        'Taker.cpp': 'int taker() { return kTracks / 2; }\n',
    }, ('AB',)),
    # A header of the neighbour's own, read before a header both include: alone it sees only
    # scale(long), after the other source it sees scale(int) as well.
    'shared_header_read_early': ({
        'Scale.h': '#pragma once\ninline int scale(long) { return 1; }\n',
        'Shared.h': '#pragma once\ninline int scale(int) { return 2; }\n',
        'Own.h': '#pragma once\n#include "Scale.h"\ninline int ownScale() { return scale(7); }\n',
        'Giver.cpp': '#include "Shared.h"\nint giver() { return scale(3); }\n',
        'Taker.cpp': '#include "Own.h"\n#include "Shared.h"\nint taker() { return ownScale(); }\n',
    }, ('AB',)),
    # What no batch changes. A diagnostic push and its pop.
    'balanced_diagnostic_pragmas': ({
        'Giver.cpp': '#pragma GCC diagnostic push\n#pragma GCC diagnostic ignored "-Wunused-parameter"\n'
                     'namespace\n{\nint tracks(int unused)\n{\n    return 32;\n}\n}\n'
                     '#pragma GCC diagnostic pop\nint giver() { return tracks(1); }\n',
        'Taker.cpp': 'int taker()\n{\n    const int count = 3;\n    return count;\n}\n',
    }, ()),
    # A function of an anonymous namespace, which argument-dependent lookup does not find for
    # a type outside it.
    'anonymous_helper': ({
        'Rank.h': '#pragma once\nnamespace game\n{\nstruct Score\n{\n    int value;\n};\n'
                  'template <typename T>\nint rank(const T& t)\n{\n    return t.value;\n}\n'
                  'template <typename T>\nint describe(const T& t)\n{\n    return rank(t);\n}\n}\n',
        'Giver.cpp': '#include "Rank.h"\nnamespace game\n{\nnamespace\n{\n'
                     'int rank(const Score& s) { return -s.value; }\n}\n}\n'
                     'int giver() { return game::rank(game::Score{2}); }\n',
        'Taker.cpp': '#include "Rank.h"\nint taker() { return game::describe(game::Score{5}); }\n',
    }, ()),
    # A macro defined after the includes and named nowhere else.
    'macro_after_includes': ({
        'Tracks.h': '#pragma once\nconstexpr int kTracks = 32;\n',
        'Giver.cpp': '#include "Tracks.h"\n#define GIVER_TRACKS (kTracks * 2)\n'
                     'int giver() { return GIVER_TRACKS; }\n',
        'Taker.cpp': '#include "Tracks.h"\nint taker() { return kTracks; }\n',
    }, ()),
    # The definitions of a header's function and member function: redeclarations that add
    # nothing.
    'header_functions_defined': ({
        'Mix.h': '#pragma once\nint mix(int level, int scale);\nstruct Mixer\n{\n'
                 '    int channels(int count) const;\n};\n',
        'Giver.cpp': '#include "Mix.h"\nint mix(int level, int scale) { return level * scale; }\n'
                     'int Mixer::channels(int count) const { return count * 2; }\n'
                     'int giver() { return mix(2, 3); }\n',
        'Taker.cpp': '#include "Mix.h"\nint taker() { return mix(5, 2) + Mixer().channels(1); }\n',
    }, ()),
    # A specialisation and a deduction guide beside their template: every reader of the
    # template reads them.
    'specialisation_beside_template': ({
        'Weights.h': '#pragma once\nstruct Dart\n{\n};\ntemplate <typename T>\nstruct Weight\n{\n'
                     '    static constexpr int value = 1;\n};\ntemplate <>\nstruct Weight<Dart>\n{\n'
                     '    static constexpr int value = 2;\n};\ntemplate <typename T>\n'
                     'int weigh()\n{\n    return Weight<T>::value;\n}\n',
        'Giver.cpp': '#include "Weights.h"\nint giver() { return Weight<Dart>::value; }\n',
        'Taker.cpp': '#include "Weights.h"\nint taker() { return weigh<Dart>(); }\n',
    }, ()),
    'guide_beside_template': ({
        'Box.h': '#pragma once\ntemplate <typename T>\nstruct Box\n{\n    Box(T v) : value(v) {}\n'
                 '    T value;\n};\nBox(double)->Box<int>;\n',
        'Giver.cpp': '#include "Box.h"\nint giver() { return Box(2.5).value; }\n',
        'Taker.cpp': '#include "Box.h"\nint taker() { return static_cast<int>(Box(2.5).value * 2); }\n',
    }, ()),
    # A class of an anonymous namespace and a static assertion.
    'anonymous_class_and_assertion': ({
        'Giver.cpp': 'static_assert(sizeof(int) >= 4);\nnamespace\n{\nstruct Tally\n{\n'
                     '    int count = 4;\n};\n}\nint giver() { return Tally().count; }\n',
        'Taker.cpp': 'int taker() { return 1; }\n',
    }, ()),
    # A type completed with nothing a pointer to it converts to: the same call either way.
    'plain_type_completed': ({
        'Kinds.h': '#pragma once\nstruct Widget;\ninline int kind(const void*) { return 2; }\n',
        'Widget.h': '#pragma once\nstruct Widget\n{\n    int size = 0;\n};\n',
        'Giver.cpp': '#include "Widget.h"\nint giver() { return Widget().size; }\n',
        'Taker.cpp': '#include "Kinds.h"\nint taker()\n{\n    Widget* none = nullptr;\n'
                     '    return kind(none);\n}\n',
    }, ()),
    # A library header only one source includes (the libraries' headers are written to be
    # read together in any order).
    'library_header_of_one': ({
        'Giver.cpp': '#include <numeric>\n#include <vector>\nint giver()\n{\n    std::vector<int> v(4);\n'
                     '    std::iota(v.begin(), v.end(), 1);\n    return v[3];\n}\n',
        'Taker.cpp': '#include <vector>\n'
                     'int taker() { return static_cast<int>(std::vector<int>(3).size()); }\n',
    }, ()),
}


def form_files(folder, files):
    """A form's files as the tree holds them: each source includes the folder's Entry.h
    first."""
    found = {folder + '/Entry.h': entry('int giver();', 'int taker();')}
    for name, text in files.items():
        found[folder + '/' + name] = ('#include "Entry.h"\n' + text) if name.endswith('.cpp') \
            else text
    return found


def run_script(*arguments, cache=None):
    environment = dict(os.environ)
    if cache:
        environment['ZEZOV_UNITY_CACHE'] = cache
    return subprocess.run([sys.executable, SCRIPT] + list(arguments), capture_output=True,
                          text=True, env=environment)


def write_tree(root, files):
    """Writes {path: text} under root, and compile_commands.json for every source in it."""
    for path, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
        with open(os.path.join(root, path), 'w') as f:
            f.write(text)
    commands = [{'directory': root, 'file': path,
                 'arguments': ['c++', '-I' + root] + FLAGS + ['-o', path + '.o', '-c', path]}
                for path in sorted(files) if path.endswith('.cpp')]
    with open(os.path.join(root, 'compile_commands.json'), 'w') as f:
        json.dump(commands, f)


def placements(groups_file):
    """{folder key: {source: "alone" or the number of its set}} of every source the file
    lists."""
    found = {}
    with open(groups_file) as f:
        text = f.read()
    for kind, key, names in re.findall(r'^set\(ZEZOV_UNITY_(ALONE|SET\d+)_(\w+)((?:\s+[\w.]+)+)\)',
                                       text, re.M):
        for name in names.split():
            found.setdefault(key, {})[name] = 'alone' if kind == 'ALONE' else int(kind[3:])
    return found


def kept_apart(placed, first, second):
    where = placed.get(first, 0), placed.get(second, 0)
    return 'alone' in where or where[0] != where[1]


def build(root, folder, order, scratch, main=''):
    """Builds and runs a form's program, its sources apart or as one unit in the given order:
    "compile fails", or the exit status and what it printed."""
    program = os.path.join(scratch, folder + '-' + order)
    main_source = program + '-main.cpp'
    with open(main_source, 'w') as f:
        f.write(main + '#include <cstdio>\nint giver();\nint taker();\n'
                'int main() { std::printf("%d %d\\n", giver(), taker()); }\n')
    sources = [os.path.join(root, folder, name) for name in ('Giver.cpp', 'Taker.cpp')]
    if order != 'apart':
        unit = program + '-unit.cpp'
        with open(unit, 'w') as f:
            for path in sources if order == 'AB' else reversed(sources):
                f.write('#include "%s"\n' % path)
        sources = [unit]
    compiled = subprocess.run(['c++'] + FLAGS + sources + [main_source, '-o', program],
                              capture_output=True, text=True)
    if compiled.returncode != 0:
        return 'compile fails'
    ran = subprocess.run([program], capture_output=True, text=True, timeout=60)
    return 'exit %d: %s' % (ran.returncode, ran.stdout.strip())


class UnityGroupsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix='zezov-unity-groups-')
        cls.root = os.path.join(cls.folder.name, 'tree')
        cls.cache = os.path.join(cls.folder.name, 'cache')
        files = dict(ENGINE)
        for folder, (sources, _) in CASES.items():
            files.update({folder + '/' + name: text for name, text in sources.items()})
        for folder, (sources, *_) in FORMS.items():
            if folder not in REFUSED:
                files.update(form_files(folder, sources))
        write_tree(cls.root, files)
        # The forms the script refuses stand in a tree of their own each.
        cls.roots = {folder: os.path.join(cls.folder.name, 'refused-' + folder)
                     if folder in REFUSED else cls.root for folder in FORMS}
        for folder in REFUSED:
            write_tree(cls.roots[folder], form_files(folder, FORMS[folder][0]))
        cls.commands = os.path.join(cls.root, 'compile_commands.json')
        cls.output = os.path.join(cls.folder.name, 'groups.cmake')
        result = cls.run_on_tree('--output', cls.output)
        assert result.returncode == 0, result.stdout + result.stderr
        cls.placed = placements(cls.output)

    @classmethod
    def run_on_tree(cls, *arguments):
        return run_script('--root', cls.root, '--compile-commands', cls.commands, *arguments,
                          cache=cls.cache)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_sources_kept_apart_or_batched_together(self):
        with open(self.output) as f:
            written = f.read()
        for folder, (_, apart) in CASES.items():
            with self.subTest(folder=folder):
                placed = self.placed.get(folder, {})
                if apart is None:
                    self.assertEqual(placed, {}, written)
                else:
                    self.assertTrue(kept_apart(placed, *apart), written)

    def test_forms_are_kept_apart_exactly_when_a_batch_changes_them(self):
        scratch = os.path.join(self.folder.name, 'programs')
        os.makedirs(scratch)
        builds = [(folder, order) for folder in FORMS for order in ('apart',) + BOTH]
        with concurrent.futures.ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
            outcomes = dict(zip(builds, pool.map(
                lambda b: build(self.roots[b[0]], b[0], b[1], scratch, *FORMS[b[0]][2:]),
                builds)))
        for folder, (_, changed, *_) in FORMS.items():
            with self.subTest(folder=folder):
                seen = {order: outcomes[folder, order] for order in ('apart',) + BOTH}
                # The form does what the table says it does, with this compiler and flags.
                self.assertEqual(tuple(o for o in BOTH if seen[o] != seen['apart']), changed,
                                 seen)
                if folder in REFUSED:
                    self.assertTrue(changed)
                    self.assert_refused(folder)
                    continue
                placed = self.placed.get(folder, {})
                self.assertEqual(kept_apart(placed, 'Giver.cpp', 'Taker.cpp'), bool(changed),
                                 placed)

    def assert_refused(self, folder):
        """The script fails on the form's tree, naming the source that does not compile
        alone, and writes nothing; so does the check the test run makes."""
        root = self.roots[folder]
        output = os.path.join(self.folder.name, folder + '.cmake')
        for check in ([], ['--check']):
            result = run_script('--root', root, '--compile-commands',
                                os.path.join(root, 'compile_commands.json'), '--output', output,
                                *check, cache=self.cache)
            self.assertNotEqual(result.returncode, 0, result.stdout)
            self.assertIn(folder + '/Taker.cpp', result.stderr)
            self.assertIn('do not compile on their own', result.stderr)
            self.assertFalse(os.path.exists(output))

    def test_check_fails_with_a_line_to_run_the_script_when_the_file_differs(self):
        result = self.run_on_tree('--output', self.output, '--check')
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        # Every source's facts came from the cache this time.
        self.assertIn(' 0 parsed', result.stdout)
        stale = os.path.join(self.folder.name, 'stale.cmake')
        with open(self.output) as f:
            text = f.read()
        for content in [text + 'set(ZEZOV_UNITY_SETS_capture 1 2)\n', None]:
            with self.subTest(missing=content is None):
                if content is None:
                    os.remove(stale)
                else:
                    with open(stale, 'w') as f:
                        f.write(content)
                result = self.run_on_tree('--output', stale, '--check')
                self.assertEqual(result.returncode, 1)
                self.assertIn('run "python3 scripts/unity-groups.py"', result.stdout)
        self.assertFalse(os.path.exists(stale))


class UnityGroupsCacheTest(unittest.TestCase):
    """The cache serves a source's facts only while no file its compile reads has changed."""

    def test_a_changed_header_is_read_again(self):
        with tempfile.TemporaryDirectory(prefix='zezov-unity-groups-') as folder:
            root, cache = os.path.join(folder, 'tree'), os.path.join(folder, 'cache')
            files = dict(ENGINE)
            files.update({'mix/Local.cpp': '#include "mix/Clamp.h"\n#include "Entry.h"\n'
                                           'int local() { return 1; }\n',
                          'mix/Clamp.h': '#pragma once\n',
                          'mix/Caller.cpp': CALLER,
                          'mix/Entry.h': entry('#include <cstdint>', 'int local();',
                                               'int64_t track();')})
            write_tree(root, files)
            arguments = ['--root', root, '--compile-commands',
                         os.path.join(root, 'compile_commands.json'),
                         '--output', os.path.join(folder, 'groups.cmake')]
            headers = ['#pragma once\n',
                       '#pragma once\n' + local('static inline int32_t clampToRange(int32_t '
                                                'value, int32_t low, int32_t high)'),
                       '#pragma once\n' + local('static inline int32_t clampToRange(int32_t '
                                                'value, int32_t low, int32_t high)')]
            # The first run parses both sources, the second only the one whose header changed,
            # the third none.
            for header, parsed, apart in zip(headers, [2, 1, 0], [False, True, True]):
                with self.subTest(parsed=parsed):
                    with open(os.path.join(root, 'mix', 'Clamp.h'), 'w') as f:
                        f.write(header)
                    result = run_script(*arguments, cache=cache)
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                    self.assertIn(' %d parsed' % parsed, result.stdout)
                    placed = placements(os.path.join(folder, 'groups.cmake')).get('mix', {})
                    self.assertEqual(kept_apart(placed, 'Local.cpp', 'Caller.cpp'), apart)


class UnityGroupsFailureTest(unittest.TestCase):
    """A source the compiler cannot read with the build's flags, or one the build does not
    compile, fails the run with a line that names it: no groups are written from a guess."""

    def test_fails_naming_the_source(self):
        cases = {
            'broken': {'mix/Broken.cpp': 'int broken( { return 1; }\n',
                       'mix/Fine.cpp': 'int fine() { return 1; }\n'},
            'no_command': {'mix/Fine.cpp': 'int fine() { return 1; }\n'},
        }
        for name, files in cases.items():
            with self.subTest(case=name), \
                    tempfile.TemporaryDirectory(prefix='zezov-unity-groups-') as folder:
                root = os.path.join(folder, 'tree')
                write_tree(root, files)
                if name == 'no_command':
                    with open(os.path.join(root, 'mix', 'Uncompiled.cpp'), 'w') as f:
                        f.write('int uncompiled() { return 1; }\n')
                output = os.path.join(folder, 'groups.cmake')
                result = run_script('--root', root, '--compile-commands',
                                    os.path.join(root, 'compile_commands.json'),
                                    '--output', output, cache=os.path.join(folder, 'cache'))
                self.assertNotEqual(result.returncode, 0)
                self.assertIn('Broken.cpp' if name == 'broken' else 'Uncompiled.cpp',
                              result.stderr)
                self.assertFalse(os.path.exists(output))


if __name__ == '__main__':
    SCRIPT = os.path.abspath(sys.argv.pop(1))
    # The shared runner is imported once no bytecode is written, so that nothing lands in the
    # tree.
    sys.dont_write_bytecode = True
    import script_test_main
    script_test_main.run(sys.modules[__name__])
