#!/usr/bin/env python3
"""Tests scripts/play.sh in a copy of its folder where the build tools are stand-ins.

--help must print how to run the script and exit 0 before anything is installed or built. A
relative folder or file in a ZEZOV_* variable must mean one below the folder play.sh was
started in, although the game itself runs in data/. A generated file that is missing brings
the content back.

Usage: play_script_test.py <path of play.sh>
"""
import os
import stat
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None


def write(path, text, executable=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)
    if executable:
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


class PlayScriptTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix='zezov-play-script-')
        self.addCleanup(self.folder.cleanup)
        self.root = os.path.join(self.folder.name, 'clone')
        self.tools = os.path.join(self.folder.name, 'tools')
        self.marks = os.path.join(self.folder.name, 'marks')
        os.makedirs(self.marks)
        for name in ('play.sh', 'compiler-cache.sh'):
            with open(os.path.join(os.path.dirname(SCRIPT), name)) as f:
                write(os.path.join(self.root, 'scripts', name), f.read())
        # Stand-ins that leave a mark when called: the package installer and cmake.
        write(os.path.join(self.root, 'scripts', 'install-packages.sh'),
              'touch "%s/installed"\n' % self.marks)
        write(os.path.join(self.tools, 'cmake'), '#!/bin/sh\ntouch "%s/cmake"\n' % self.marks,
              executable=True)
        # What the build would have made: the content generator and the game, which reports
        # where it runs and what it was given.
        write(os.path.join(self.root, 'build-play', 'tools', 'content', 'zezov_content'),
              '#!/bin/sh\nmkdir -p "$1" && echo "Width 640" > "$1/Game.ini"\n', executable=True)
        write(os.path.join(self.root, 'build-play', 'platform', 'zezov'),
              '#!/bin/sh\necho "folder=$(pwd)"\nenv | grep "^ZEZOV_" | sort\necho "args=$*"\n',
              executable=True)

    def run_play(self, arguments, environment=None, folder=None):
        env = {k: v for k, v in os.environ.items() if not k.startswith('ZEZOV_')}
        env['PATH'] = self.tools + os.pathsep + env.get('PATH', '')
        env.update(environment or {})
        return subprocess.run(['bash', os.path.join(self.root, 'scripts', 'play.sh')] + arguments,
                              capture_output=True, text=True, env=env,
                              cwd=folder or self.folder.name)

    def test_help_says_how_to_run_it_and_installs_and_builds_nothing(self):
        for option in ['--help', '-h']:
            with self.subTest(option=option):
                result = self.run_play([option])
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(result.stdout.startswith(
                    'Usage: bash scripts/play.sh [--headless] [words for the game]\n'),
                    result.stdout)
                self.assertIn('--headless', result.stdout)
                self.assertIn('docs/headless.md', result.stdout)
                self.assertEqual(result.stderr, '')
                self.assertEqual(os.listdir(self.marks), [])
                self.assertFalse(os.path.exists(os.path.join(self.root, 'data')))

    def test_relative_paths_in_the_variables_are_taken_from_the_starting_folder(self):
        start = os.path.join(self.folder.name, 'start')
        os.makedirs(start)
        start = os.path.realpath(start)
        result = self.run_play(['--headless', 'one'], {
            'ZEZOV_DOCUMENTS_DIR': 'saves',
            'ZEZOV_LOCK_DIR': './locks',
            'ZEZOV_CAPTURE_DIR': '/absolute/frames',
            'ZEZOV_AUDIO_CAPTURE_FILE': 'mix.wav',
            'ZEZOV_WINDOW_SCRIPT': '120 close',
        }, folder=start)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        lines = result.stdout.splitlines()
        data = os.path.realpath(os.path.join(self.root, 'data'))
        self.assertIn('folder=' + data, lines)
        for expected in ['ZEZOV_DOCUMENTS_DIR=%s/saves' % start,
                         'ZEZOV_LOCK_DIR=%s/./locks' % start,
                         'ZEZOV_CAPTURE_DIR=/absolute/frames',
                         'ZEZOV_AUDIO_CAPTURE_FILE=%s/mix.wav' % start,
                         'ZEZOV_WINDOW_SCRIPT=120 close',
                         'ZEZOV_VIDEO=headless',
                         'args=one']:
            self.assertIn(expected, lines, result.stdout)

    def test_a_missing_generated_file_brings_the_content_back(self):
        data = os.path.join(self.root, 'data')
        ini = os.path.join(data, 'Game.ini')
        # Each run: what was removed or put in the file's place, whether the content is
        # generated, the exit code.
        cases = [('nothing yet', None, True, 0),
                 ('nothing', None, False, 0),
                 ('the file deleted', os.remove, True, 0),
                 ('a folder in its place', lambda path: (os.remove(path), os.makedirs(path)),
                  False, 1)]
        for name, change, generated, code in cases:
            with self.subTest(name):
                if change:
                    change(ini)
                result = self.run_play(['--headless'])
                self.assertEqual(result.returncode, code, result.stdout + result.stderr)
                self.assertEqual('Generating' in result.stdout, generated, result.stdout)
                if code == 0:
                    with open(ini) as f:
                        self.assertEqual(f.read(), 'Width 640\n')
        self.assertTrue(os.path.isdir(ini))
        self.assertIn('data/Game.ini is a folder', result.stderr)
        self.assertNotIn('folder=', result.stdout)


if __name__ == '__main__':
    SCRIPT = os.path.abspath(sys.argv.pop(1))
    # The shared runner is imported once no bytecode is written, so that nothing lands in the
    # tree.
    sys.dont_write_bytecode = True
    import script_test_main
    script_test_main.run(sys.modules[__name__])
