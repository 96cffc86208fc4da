#!/usr/bin/env python3
"""Tests scripts/unity-groups.py on small trees of sources that it writes itself.

A unity build batches a folder's sources into one translation unit; the script decides which
sources must never share a batch. Each case below is a folder of the tree; the test reads
back which set the script put each source in (0: batched with the rest of the folder). The
script parses the sources with libclang, with the flags of a compile_commands.json the test
writes, and keeps what it learns in a cache folder the test gives it.

Usage: unity_groups_test.py <path of unity-groups.py>
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = None

ANONYMOUS_HELPERS = textwrap.dedent('''\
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
CALLER = '#include "base/BcRange.h"\nint64_t track() { return clampToRange(-1, 0, 31); }\n'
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
        'Local.cpp': FILE_LOCAL_RANDOM,
        'Caller.cpp': '#include "base/BcRandom.h"\nint roll() { return randomIntRange(1, 6); }\n',
    }, ('Local.cpp', 'Caller.cpp')),
    # The call stands in a header that only the caller includes, through another: the batch
    # reads that header after the file-local definition too.
    'header': ({
        'Local.cpp': FILE_LOCAL_RANDOM,
        'Caller.cpp': '#include "header/Rolls.h"\nint useRolls() { return inlineRoll(); }\n',
        'Rolls.h': '#pragma once\n#include "Indirect.h"\n',
        'Indirect.h': '#include "base/BcRandom.h"\n'
                      'inline int inlineRoll() { return randomIntRange(1, 6); }\n',
    }, ('Local.cpp', 'Caller.cpp')),
    # A header that the defining source includes as well is read before its definition,
    # whichever source comes first in the batch.
    'shared_header': ({
        'Local.cpp': '#include "shared_header/Shared.h"\n' + FILE_LOCAL_RANDOM,
        'Sharer.cpp': '#include "shared_header/Shared.h"\nint useShared() { return sharedRoll(); }\n',
        'Shared.h': '#pragma once\n#include "base/BcRandom.h"\n'
                    'inline int sharedRoll() { return randomIntRange(2, 6); }\n',
    }, None),
    # Every function of an anonymous namespace is file-local, the last as well as the first.
    'anonymous_whole': ({
        'Helpers.cpp': ANONYMOUS_HELPERS,
        'Second.cpp': 'int secondHelper(long);\nint useSecond() { return secondHelper(2L); }\n',
    }, ('Helpers.cpp', 'Second.cpp')),
    # What follows the namespace is the engine's to call: a source declaring that same function
    # itself sees nothing new in a batch.
    'anonymous_end': ({
        'Helpers.cpp': ANONYMOUS_HELPERS,
        'Exporter.cpp': 'int exportedHelper();\nint useExported() { return exportedHelper(); }\n',
    }, None),
    # Names that cannot reach a file-local name: members, another class's names, comments and
    # text. (The classes' own declarations stand in a header the defining source reads first.)
    'context': ({
        'Local.cpp': '#include "context/Dice.h"\n' + FILE_LOCAL_RANDOM,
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
            // randomIntRange is not called here
            int viaMember(const Dice& dice, const Dice* other)
            {
                const char* text = "randomIntRange(1, 2)";
                return dice.randomIntRange(1, 2) + other->randomIntRange(3, 4) + (text ? 1 : 0);
            }
            '''),
        'Qualified.cpp': '#include "context/Dice.h"\nint viaClass() { return Dice::randomIntRange(1); }\n',
    }, None),
    # A name qualified by a namespace the defining source opens does reach its file-local one.
    'namespaced': ({
        'Local.cpp': '#include <cstdint>\nnamespace sys\n{\n' + FILE_LOCAL_RANDOM
                     + '} // namespace sys\n',
        'Caller.cpp': textwrap.dedent('''\
            namespace sys
            {
            int randomIntRange(int low, int high);
            }
            int roll() { return sys::randomIntRange(1, 6); }
            '''),
    }, ('Local.cpp', 'Caller.cpp')),
    # Two sources that define the same file-local constant.
    'definitions': ({
        'First.cpp': 'constexpr int kLimit = 4;\nint first() { return kLimit; }\n',
        'Second.cpp': 'static const int kLimit = 5;\nint second() { return kLimit; }\n',
    }, ('First.cpp', 'Second.cpp')),
    # The forms a file-local clampToRange(int32_t, int32_t, int32_t) may take; each would take
    # the engine's clampToRange call of Caller.cpp in a batch.
    'attribute': ({
        'Local.cpp': local('[[nodiscard]] static int32_t clampToRange(int32_t value, int32_t low, '
                           'int32_t high)'),
        'Caller.cpp': CALLER,
    }, ('Local.cpp', 'Caller.cpp')),
    'return_type_line': ({
        'Local.cpp': local('static int32_t\nclampToRange(int32_t value, int32_t low, '
                           'int32_t high)'),
        'Caller.cpp': CALLER,
    }, ('Local.cpp', 'Caller.cpp')),
    'across_lines': ({
        'Local.cpp': local('static\n    int32_t\n        clampToRange(\n int32_t value,\n'
                           ' int32_t low,\n int32_t high)'),
        'Caller.cpp': CALLER,
    }, ('Local.cpp', 'Caller.cpp')),
    'template': ({
        'Local.cpp': local('namespace {\ntemplate <typename T>\nT clampToRange(T value, T low, '
                           'T high)') + '}\n',
        'Caller.cpp': CALLER,
    }, ('Local.cpp', 'Caller.cpp')),
    # External linkage, but declared in no header: the caller's compile never sees it.
    'unheaded_overload': ({
        'Local.cpp': local('int32_t clampToRange(int32_t value, int32_t low, int32_t high)'),
        'Caller.cpp': CALLER,
    }, ('Local.cpp', 'Caller.cpp')),
    'using_declaration': ({
        'Local.cpp': '#include "base/BcRange.h"\nusing util::clampToRange;\n',
        'Caller.cpp': CALLER,
    }, ('Local.cpp', 'Caller.cpp')),
    # The helper stands in a header that only the first source includes.
    'static_inline_header': ({
        'Local.cpp': '#include "static_inline_header/Clamp.h"\n'
                     'int32_t local(int32_t v) { return clampToRange(v, 0, 7); }\n',
        'Clamp.h': '#pragma once\n' + local('static inline int32_t clampToRange(int32_t value, '
                                            'int32_t low, int32_t high)'),
        'Caller.cpp': CALLER,
    }, ('Local.cpp', 'Caller.cpp')),
    # A helper only another configuration compiles counts as well.
    'other_configuration': ({
        'Local.cpp': '#ifdef NDEBUG\n' + local('static int32_t clampToRange(int32_t value, '
                                               'int32_t low, int32_t high)') + '#endif\n',
        'Caller.cpp': CALLER,
    }, ('Local.cpp', 'Caller.cpp')),
    # Names of other kinds: a variable, a constant, a type, an enumerator, an alias, a class of
    # an anonymous namespace, an operator.
    'variable': ({
        'Local.cpp': 'static int trackCount = 0;\nint next() { return ++trackCount; }\n',
        'Caller.cpp': 'namespace mix { int trackCount(); }\nusing mix::trackCount;\n'
                      'int count() { return trackCount(); }\n',
    }, ('Local.cpp', 'Caller.cpp')),
    'constant': ({
        'Local.cpp': 'const long kTracks = 32;\nlong tracks() { return kTracks; }\n',
        'Caller.cpp': 'namespace mix { const int kTracks = 31; }\nusing namespace mix;\n'
                      'int last() { return kTracks; }\n',
    }, ('Local.cpp', 'Caller.cpp')),
    'type': ({
        'Local.cpp': 'namespace\n{\nstruct Track\n{\n    long number;\n};\n}\n'
                     'long first(Track t) { return t.number; }\n',
        'Caller.cpp': '#include "base/BcRange.h"\n'
                      'int number(const Track& t) { return t.number; }\n',
    }, ('Local.cpp', 'Caller.cpp')),
    'enumerator': ({
        'Local.cpp': 'namespace\n{\nenum Channel\n{\n    Left,\n    Right\n};\n}\n'
                     'int right() { return Right; }\n',
        'Caller.cpp': 'namespace side { const int Right = 1; }\nusing namespace side;\n'
                      'int which() { return Right; }\n',
    }, ('Local.cpp', 'Caller.cpp')),
    'alias': ({
        'Local.cpp': '#include <cstdint>\nusing Sample = int16_t;\nSample quiet() { return 0; }\n',
        'Caller.cpp': 'namespace audio { using Sample = float; }\nusing namespace audio;\n'
                      'Sample loud() { return 1.5f; }\n',
    }, ('Local.cpp', 'Caller.cpp')),
    'anonymous_class': ({
        'Local.cpp': 'namespace\n{\nclass Mixer\n{\npublic:\n'
                     '    int channels() const { return 2; }\n};\n}\n'
                     'int channels() { return Mixer().channels(); }\n',
        'Caller.cpp': '#include "base/BcRange.h"\nMixer* none() { return nullptr; }\n',
    }, ('Local.cpp', 'Caller.cpp')),
    'operator': ({
        'Local.cpp': '#include "base/BcRange.h"\nnamespace\n{\n'
                     'bool operator==(const Track&, const Track&) { return true; }\n}\n',
        'Caller.cpp': '#include "base/BcRange.h"\n'
                      'bool same(const Track& a, const Track& b) { return &a == &b; }\n',
    }, ('Local.cpp', 'Caller.cpp')),
    # A using-directive brings every name of its namespace: here the header's
    # util::clampToRange, a better match for the caller's arguments than the engine's.
    'using_directive': ({
        'Local.cpp': '#include "base/BcRange.h"\nusing namespace util;\n',
        'Caller.cpp': CALLER,
    }, ('Local.cpp', 'Caller.cpp')),
    # A source that names the namespace in a using-directive of its own sees those names in
    # its own code anyway, but not in the header it reads before its directive.
    'same_directive': ({
        'Local.cpp': '#include "base/BcRange.h"\nusing namespace util;\n',
        'Caller.cpp': '#include "base/BcRange.h"\nusing namespace util;\n'
                      'int32_t track() { return clampToRange(-1, 0, 31); }\n',
    }, None),
    'same_directive_header': ({
        'Local.cpp': '#include "base/BcRange.h"\nusing namespace util;\n',
        'Track.h': '#pragma once\n' + CALLER.replace('track()', 'headerTrack()'),
        'Caller.cpp': '#include "same_directive_header/Track.h"\nusing namespace util;\n',
    }, ('Local.cpp', 'Caller.cpp')),
    # A library's namespace brings names no one lists: such a source is kept apart from all.
    'library_directive': ({
        'Local.cpp': '#include <string>\nusing namespace std;\n',
        'Other.cpp': 'int other() { return 1; }\n',
    }, ('Local.cpp', 'Other.cpp')),
    # A macro left defined overrides the default a neighbour's #ifndef sets; one that the
    # source #undefs again does not.
    'macro': ({
        'Definer.cpp': 'int limit() { return 16; }\n#define TRACK_LIMIT 16\n',
        'Neighbour.cpp': '#ifndef TRACK_LIMIT\n#define TRACK_LIMIT 32\n#endif\n'
                         'int tracks() { return TRACK_LIMIT; }\n',
    }, ('Definer.cpp', 'Neighbour.cpp')),
    'macro_in_header': ({
        'Definer.cpp': '#include "macro_in_header/Limits.h"\nint limit() { return 16; }\n',
        'Limits.h': '#pragma once\n#define TRACK_LIMIT 16\n',
        'Neighbour.cpp': '#ifndef TRACK_LIMIT\n#define TRACK_LIMIT 32\n#endif\n'
                         'int tracks() { return TRACK_LIMIT; }\n',
    }, ('Definer.cpp', 'Neighbour.cpp')),
    'macro_undefined': ({
        'Definer.cpp': '#define TRACK_LIMIT 16\nint limit() { return TRACK_LIMIT; }\n'
                       '#undef TRACK_LIMIT\n',
        'Neighbour.cpp': '#ifdef TRACK_LIMIT\nint tracks() { return TRACK_LIMIT; }\n#else\n'
                         'int tracks() { return 32; }\n#endif\n',
    }, None),
}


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
                 'arguments': ['c++', '-I' + root, '-std=c++20', '-Werror', '-o',
                               path + '.o', '-c', path]}
                for path in sorted(files) if path.endswith('.cpp')]
    with open(os.path.join(root, 'compile_commands.json'), 'w') as f:
        json.dump(commands, f)


def sets_in(groups_file):
    """{folder key: {source: set number}} of every source the file lists in a set."""
    sets = {}
    with open(groups_file) as f:
        text = f.read()
    for number, key, names in re.findall(r'^set\(ZEZOV_UNITY_SET(\d+)_(\w+)((?:\s+[\w.]+)+)\)',
                                         text, re.M):
        for name in names.split():
            sets.setdefault(key, {})[name] = int(number)
    return sets


class UnityGroupsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix='zezov-unity-groups-')
        cls.root = os.path.join(cls.folder.name, 'tree')
        cls.cache = os.path.join(cls.folder.name, 'cache')
        files = dict(ENGINE)
        for folder, (sources, _) in CASES.items():
            files.update({folder + '/' + name: text for name, text in sources.items()})
        write_tree(cls.root, files)
        cls.commands = os.path.join(cls.root, 'compile_commands.json')
        cls.output = os.path.join(cls.folder.name, 'groups.cmake')
        result = cls.run_on_tree('--output', cls.output)
        assert result.returncode == 0, result.stdout + result.stderr
        cls.sets = sets_in(cls.output)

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
                sets = self.sets.get(folder, {})
                if apart is None:
                    self.assertEqual(sets, {}, written)
                else:
                    self.assertNotEqual(sets.get(apart[0], 0), sets.get(apart[1], 0), written)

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
            files.update({'mix/Local.cpp': '#include "mix/Clamp.h"\nint local() { return 1; }\n',
                          'mix/Clamp.h': '#pragma once\n',
                          'mix/Caller.cpp': CALLER})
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
                    sets = sets_in(os.path.join(folder, 'groups.cmake')).get('mix', {})
                    self.assertEqual(sets.get('Local.cpp', 0) != sets.get('Caller.cpp', 0),
                                     apart)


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
