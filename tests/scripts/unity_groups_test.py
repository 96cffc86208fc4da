#!/usr/bin/env python3
"""Tests scripts/unity-groups.py on small trees of sources that it writes itself.

A unity build batches a folder's sources into one translation unit; the script decides which
sources must never share a batch. Each case below is a folder of the tree; the test reads
back which set the script put each source in (0: batched with the rest of the folder).

Usage: unity_groups_test.py <path of unity-groups.py>
"""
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
        'Indirect.h': 'inline int inlineRoll() { return randomIntRange(1, 6); }\n',
    }, ('Local.cpp', 'Caller.cpp')),
    # A header that the defining source includes as well is read before its definition,
    # whichever source comes first in the batch.
    'shared_header': ({
        'Local.cpp': '#include "shared_header/Shared.h"\n' + FILE_LOCAL_RANDOM,
        'Sharer.cpp': '#include "shared_header/Shared.h"\nint useShared() { return sharedRoll(); }\n',
        'Shared.h': '#pragma once\ninline int sharedRoll() { return randomIntRange(2, 6); }\n',
    }, None),
    # Every function of an anonymous namespace is file-local, the last as well as the first.
    'anonymous_whole': ({
        'Helpers.cpp': ANONYMOUS_HELPERS,
        'Second.cpp': 'int secondHelper(long);\nint useSecond() { return secondHelper(2L); }\n',
    }, ('Helpers.cpp', 'Second.cpp')),
    # The namespace ends at its own closing brace: what follows it is the engine's to call.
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
        'Local.cpp': 'namespace sys\n{\n' + FILE_LOCAL_RANDOM + '} // namespace sys\n',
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
}


def run_script(*arguments):
    return subprocess.run([sys.executable, SCRIPT] + list(arguments), capture_output=True,
                          text=True)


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
        cls.root = cls.folder.name
        for folder, (files, _) in CASES.items():
            os.makedirs(os.path.join(cls.root, folder))
            for name, text in files.items():
                with open(os.path.join(cls.root, folder, name), 'w') as f:
                    f.write(text)
        # The project's headers the fixture sources include, so that the includes resolve.
        os.makedirs(os.path.join(cls.root, 'base'))
        with open(os.path.join(cls.root, 'base', 'BcRandom.h'), 'w') as f:
            f.write('#pragma once\n#include <cstdint>\n'
                    'uint32_t randomIntRange(uint32_t low, uint32_t high);\n')
        cls.output = os.path.join(cls.root, 'groups.cmake')
        result = run_script('--root', cls.root, '--output', cls.output)
        assert result.returncode == 0, result.stdout + result.stderr
        cls.sets = sets_in(cls.output)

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
        self.assertEqual(run_script('--root', self.root, '--output', self.output,
                                    '--check').returncode, 0)
        stale = os.path.join(self.root, 'stale.cmake')
        with open(self.output) as f:
            text = f.read()
        for content in [text + 'set(ZEZOV_UNITY_SETS_capture 1 2)\n', None]:
            with self.subTest(missing=content is None):
                if content is None:
                    os.remove(stale)
                else:
                    with open(stale, 'w') as f:
                        f.write(content)
                result = run_script('--root', self.root, '--output', stale, '--check')
                self.assertEqual(result.returncode, 1)
                self.assertIn('run "python3 scripts/unity-groups.py"', result.stdout)
        self.assertEqual(os.listdir(self.root).count('stale.cmake'), 0)


if __name__ == '__main__':
    SCRIPT = os.path.abspath(sys.argv.pop(1))
    # The shared runner is imported once no bytecode is written, so that nothing lands in the
    # tree.
    sys.dont_write_bytecode = True
    import script_test_main
    script_test_main.run(sys.modules[__name__])
