#!/usr/bin/env python3
"""Tests what every script of the project does with its options, from a table.

Each script answers --help and -h with what it does (the text starts "Usage: ") and the
variables it reads, and refuses a word it does not take in one line (exit code 2); either way
it changes nothing: no package is installed, nothing is built or run, no file is written. The
scripts run in a copy of their folders, with stand-ins for every tool they could start (each
leaves a mark when called). The table must name every script of the tree, so that a new one
cannot be left out.

Usage: script_options_test.py <source folder> [<program>...]
The programs (the tools that write into a folder they are given: zezov_content,
zezov_crafted_levels) are checked the same way: a mistyped option must not become a folder.
"""
import glob
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

SOURCE = None
PROGRAMS = []

# Tools a script could start: each stand-in leaves a mark, so that a script that went past its
# options is caught before it does anything.
STAND_INS = ['apt-get', 'sudo', 'dpkg-query', 'cmake', 'ninja', 'ctest', 'ccache', 'git', 'c++',
             'g++', 'clang', 'clang++', 'taskset', 'mold', 'python3', 'nproc', 'make']

# Every script: how it is started, the variables its help names and words it does not take.
SCRIPTS = [
    {'path': 'scripts/test.sh', 'run': ['bash'],
     'variables': ['ZEZOV_JOBS', 'ZEZOV_FUZZ_SECONDS', 'TMPDIR', 'CCACHE_DIR',
                   'ZEZOV_UNITY_CACHE'],
     'unknown': ['--bogus', 'now']},
    {'path': 'scripts/install-packages.sh', 'run': ['bash'], 'variables': ['Variables: none'],
     'unknown': ['--bogus', '-y']},
    {'path': 'scripts/update-screen-frames.sh', 'run': ['bash'],
     'variables': ['ZEZOV_JOBS', 'CCACHE_DIR'], 'unknown': ['--bogus', 'all']},
    {'path': 'scripts/compiler-cache.sh', 'run': ['bash'],
     'variables': ['CCACHE_DIR', 'CCACHE_MAXSIZE'], 'unknown': ['--bogus']},
    {'path': 'scripts/play.sh', 'run': ['bash'],
     'variables': ['ZEZOV_DOCUMENTS_DIR', 'ZEZOV_AUDIO', 'ZEZOV_JOBS', 'ZEZOV_VIDEO'],
     'unknown': ['--headles', '-x']},
    {'path': 'scripts/unity-groups.py', 'run': [sys.executable],
     'variables': ['ZEZOV_UNITY_CACHE', 'CCACHE_DIR', 'XDG_CACHE_HOME'],
     'unknown': ['--bogus', 'now', '--chec']},
    {'path': 'bench/compare-anchor.sh', 'run': ['bash'],
     'variables': ['RUNS', 'SECONDS_PER_CASE', 'JOBS', 'BENCH', 'CXX'],
     'unknown': ['--bogus', 'fast']},
    {'path': '.ci/run', 'run': ['bash'], 'variables': ['ZEZOV_JOBS'],
     'unknown': ['--bogus', 'again']},
]


def scripts_in_tree(root):
    """The scripts of the tree, relative to it."""
    found = set()
    for pattern in ['scripts/*.sh', 'scripts/*.py', 'bench/*.sh', 'tools/**/*.sh',
                    'tools/**/*.py', '.ci/*']:
        for path in glob.glob(os.path.join(root, pattern), recursive=True):
            found.add(os.path.relpath(path, root))
    return found


def tree_state(folder):
    """Every file and folder below `folder` with its size and time of change."""
    state = {}
    for where, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(where, name)
            info = os.lstat(path)
            state[os.path.relpath(path, folder)] = (info.st_size, info.st_mtime_ns)
    return state


class ScriptOptionsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix='zezov-script-options-')
        self.addCleanup(self.folder.cleanup)
        base = self.folder.name
        self.clone = os.path.join(base, 'clone')
        self.tools = os.path.join(base, 'tools')
        self.marks = os.path.join(base, 'marks')
        self.tmp = os.path.join(base, 'tmp')
        self.start = os.path.join(base, 'start')
        for folder in (self.tools, self.marks, self.tmp, self.start):
            os.makedirs(folder)
        for script in SCRIPTS:
            target = os.path.join(self.clone, script['path'])
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy2(os.path.join(SOURCE, script['path']), target)
        for tool in STAND_INS:
            path = os.path.join(self.tools, tool)
            with open(path, 'w') as f:
                f.write('#!/bin/sh\ntouch "%s/%s"\n' % (self.marks, tool))
            os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)

    def run_script(self, command, word):
        env = {k: v for k, v in os.environ.items() if not k.startswith(('ZEZOV_', 'CCACHE_'))}
        env['PATH'] = self.tools + os.pathsep + env.get('PATH', '')
        env['TMPDIR'] = self.tmp
        env['HOME'] = self.tmp
        return subprocess.run(command + [word], capture_output=True, text=True, env=env,
                              cwd=self.start, timeout=60)

    def assert_nothing_changed(self, before, result):
        marks, tmp, start = (sorted(os.listdir(folder))
                             for folder in (self.marks, self.tmp, self.start))
        after = tree_state(self.clone)
        # The next run starts clean, whatever this one left.
        for folder in (self.marks, self.tmp, self.start):
            shutil.rmtree(folder)
            os.makedirs(folder)
        self.assertEqual(marks, [], result.stdout + result.stderr)
        self.assertEqual(tmp, [])
        self.assertEqual(start, [])
        self.assertEqual(after, before)

    def check(self, name, command, variables, unknown):
        for option in ['--help', '-h']:
            with self.subTest(script=name, word=option):
                before = tree_state(self.clone)
                result = self.run_script(command, option)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(result.stdout.lower().startswith('usage: '), result.stdout[:200])
                for variable in variables:
                    self.assertIn(variable, result.stdout)
                self.assertEqual(result.stderr, '')
                self.assert_nothing_changed(before, result)
        for word in unknown:
            with self.subTest(script=name, word=word):
                before = tree_state(self.clone)
                result = self.run_script(command, word)
                self.assertEqual(result.returncode, 2, result.stdout + result.stderr)
                self.assertEqual(result.stdout, '')
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn(word, lines[0])
                self.assert_nothing_changed(before, result)

    def test_the_table_names_every_script_of_the_tree(self):
        self.assertEqual(scripts_in_tree(SOURCE), {script['path'] for script in SCRIPTS})

    def test_every_script_answers_help_and_refuses_a_word_it_does_not_take(self):
        for script in SCRIPTS:
            path = os.path.join(self.clone, script['path'])
            self.check(script['path'], script['run'] + [path], script['variables'],
                       script['unknown'])

    def test_a_refused_word_among_good_ones_still_changes_nothing(self):
        # A package list with an option among it, and play.sh's own option before a mistyped
        # one: refused before anything is looked up or built.
        for path, words in [('scripts/install-packages.sh', ['cmake', '--bogus']),
                            ('scripts/play.sh', ['--headless', 'level', '--headles'])]:
            with self.subTest(script=path):
                before = tree_state(self.clone)
                result = self.run_script(['bash', os.path.join(self.clone, path)] + words[:-1],
                                         words[-1])
                self.assertEqual(result.returncode, 2, result.stdout + result.stderr)
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertIn(words[-1], result.stderr)
                self.assert_nothing_changed(before, result)

    def test_the_folder_writers_answer_help_and_write_no_folder_for_an_option(self):
        if not PROGRAMS:
            self.skipTest('no program given')
        for program in PROGRAMS:
            self.check(os.path.basename(program), [program], [], ['--bogus', '-o'])


if __name__ == '__main__':
    SOURCE = os.path.abspath(sys.argv.pop(1))
    while len(sys.argv) > 1 and not sys.argv[1].startswith('-'):
        PROGRAMS.append(os.path.abspath(sys.argv.pop(1)))
    # The shared runner is imported once no bytecode is written, so that nothing lands in the
    # tree.
    sys.dont_write_bytecode = True
    import script_test_main
    script_test_main.run(sys.modules[__name__])
