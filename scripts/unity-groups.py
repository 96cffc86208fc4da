#!/usr/bin/env python3
"""Writes cmake/ZezovUnityGroups.cmake: which sources of each folder a unity build keeps apart.

A unity build compiles several sources of a folder as one translation unit. Two sources of one
batch must then not define the same name with internal linkage (in an anonymous namespace,
static, or a file-level constant), and no source may name what another defines that way: a
call that should reach the engine's function could reach the file-local one instead when it
matches the arguments better (an overload), without a warning. So this scans every folder's
sources for such names, at the start of a line (the project's style puts them there), and
keeps two sources apart when one names what the other defines: in its own text, or in a
project header it includes that the defining source does not (a header both include is read
before the defining source's own code, whichever comes first in the batch). It colours the
sources that must be kept apart: sources of one colour are never so related, colour 0 is
batched with the rest of the folder, and each further colour is a set of its own. A name on
two sources keeps them apart even where the compiler would take both (two overloads, say).

Run it from anywhere after adding or changing a source:
    python3 scripts/unity-groups.py
The test run checks that the committed file is what the script writes:
    python3 scripts/unity-groups.py --check
--root <folder> scans another tree, --output <file> writes elsewhere (the script's own test).
"""
import argparse
import collections
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_NAME = os.path.join('cmake', 'ZezovUnityGroups.cmake')

# Folders whose sources are not batched: the benchmarks and the fuzz targets are one program
# each source.
NOT_BATCHED = ('bench', 'tests/fuzz')

# Sources compiled on their own whatever their names.
ALONE = {
    # The span kernels are the slowest files to compile; alone they compile side by side.
    'sys/gpu': ['GpuSpanKernelsModulated.cpp', 'GpuSpanKernelsModulatedTwice.cpp',
                'GpuSpanKernelsSecondTexture.cpp', 'GpuSpanKernelsTextured.cpp',
                'GpuSpanKernelsTexturedTwice.cpp', 'GpuSpanKernelsUntextured.cpp'],
    # The content tests compile these too, and a batched source is not compiled on its own in
    # any program of its folder.
    'tests/game/party': ['SweepThrower.cpp', 'TableStateCheck.cpp'],
    # Xlib's header defines macros (None, Bool, Status, ...) that must reach no other source.
    'sys/window': ['SdlX11Watch.cpp'],
    'tests/sys/window': ['SdlX11WatchTest.cpp'],
}

DEFINITIONS = [
    re.compile(r'^(?:static\s+)?(?:inline\s+)?constexpr\s+[\w:<>,\s\*&]+?\s+(\w+)\s*(?:\[[^\]]*\])?\s*[=\{]'),
    re.compile(r'^(?:static\s+)?const\s+[\w:<>,\s\*&]+?\s+(\w+)\s*(?:\[[^\]]*\])?\s*[=\{]'),
    re.compile(r'^static\s+[\w:<>,\s\*&]+?\s+(\w+)\s*\('),
]
# Functions and types count inside an anonymous namespace only; elsewhere they have external
# linkage and a second definition fails to link in any build.
ANONYMOUS_ONLY = [
    re.compile(r'^(?:template\s*<[^>]*>\s*)?(?:inline\s+)?[\w:<>,\*&]+(?:\s+[\w:<>,\*&]+)*\s+[\*&]?(\w+)\s*\([^;]*$'),
    re.compile(r'^(?:struct|class|enum(?:\s+class)?|using)\s+(\w+)\b(?!\s*::)'),
]
ANONYMOUS_NAMESPACE = re.compile(r'^namespace\s*(\{.*)?$')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
NAMED_NAMESPACE = re.compile(r'^namespace\s+(\w+)\s*(?:\{.*)?$', re.M)
# What code_only blanks out (comments, raw and plain string literals, character literals) and
# what it keeps as it is (numbers, whose digits a quote may separate: 1'000).
NOT_CODE = re.compile(r'''(?P<number>\b\d[\w'.]*)
                          | //[^\n]*
                          | /\*.*?(?:\*/|\Z)
                          | (?<!\w)R"(?P<delimiter>[^()\\\s"]{0,16})\(.*?(?:\)(?P=delimiter)"|\Z)
                          | "(?:\\.|[^"\\\n])*"?
                          | '(?:\\.|[^'\\\n])*'?''', re.S | re.X)
IDENTIFIER = re.compile(r'\b[A-Za-z_]\w*')
# A name after a member access, or after a qualifier that is not a namespace (std::, a class,
# a template's >::), is looked up where the qualifier says, never among a file's own names.
MEMBER = re.compile(r'(?:\.|->)\s*([A-Za-z_]\w*)')
QUALIFIED = re.compile(r'(?:\b([A-Za-z_]\w*)|>)\s*::\s*(?=([A-Za-z_]\w*))')


def code_only(text):
    """The text with comments, string and character literals blanked out (line breaks kept)."""
    def blank(match):
        if match.group('number'):
            return match.group(0)
        return re.sub(r'[^\n]', ' ', match.group(0))
    return NOT_CODE.sub(blank, text)


class Source:
    """What the grouping needs of one source or header: its code (comments and literals blanked
    out), the project headers it includes, the namespaces it opens and, for a source, the names
    it defines with internal linkage."""

    def __init__(self, root, path):
        with open(os.path.join(root, path), errors='replace') as f:
            text = f.read()
        self.includes = []
        for name in INCLUDE.findall(text):
            for candidate in (name, os.path.join(os.path.dirname(path), name)):
                candidate = os.path.normpath(candidate)
                if os.path.isfile(os.path.join(root, candidate)):
                    self.includes.append(candidate)
                    break
        self.code = code_only(text)
        self.namespaces = set(NAMED_NAMESPACE.findall(self.code))
        self._internal = None
        # The names the code names as they stand (or after a bare ::), and those it names
        # after a qualifier that may be a namespace, by qualifier.
        counts = collections.Counter(IDENTIFIER.findall(self.code))
        counts.subtract(MEMBER.findall(self.code))
        self.qualified = collections.defaultdict(set)
        for qualifier, name in QUALIFIED.findall(self.code):
            counts[name] -= 1
            if qualifier:
                self.qualified[qualifier].add(name)
        self.named = {name for name, count in counts.items() if count > 0}

    @property
    def internal(self):
        if self._internal is None:
            self._internal = internal_names(self.code)
        return self._internal


def internal_names(code):
    """Names the code defines with internal linkage. An anonymous namespace counts from its
    opening brace to the brace that closes it."""
    names = set()
    depth = 0
    anonymous = []  # the depths inside each open anonymous namespace
    pending = False  # an anonymous namespace whose brace has not come yet
    for line in code.split('\n'):
        line = line.rstrip()
        starts_anonymous = bool(ANONYMOUS_NAMESPACE.match(line))
        if line and not line[0].isspace() and not starts_anonymous \
                and not re.match(r'^using\s+namespace\b', line):
            for pattern in DEFINITIONS + (ANONYMOUS_ONLY if anonymous else []):
                match = pattern.match(line)
                if match:
                    if match.group(1) not in ('main', 'operator'):
                        names.add(match.group(1))
                    break
        pending = pending or starts_anonymous
        for c in re.findall(r'[{}]', line):
            if c == '{':
                depth += 1
                if pending:
                    anonymous.append(depth)
                    pending = False
            elif c == '}':
                if anonymous and anonymous[-1] == depth:
                    anonymous.pop()
                depth = max(depth - 1, 0)
    return names


class Tree:
    """The sources of a tree, read once each, and the project headers each one reads."""

    def __init__(self, root):
        self.root = root
        self.sources = {}
        self.closures = {}

    def source(self, path):
        if path not in self.sources:
            self.sources[path] = Source(self.root, path)
        return self.sources[path]

    def headers(self, path):
        """Every project header the source includes, directly or through other headers."""
        if path not in self.closures:
            found, pending = set(), list(self.source(path).includes)
            while pending:
                header = pending.pop()
                if header not in found:
                    found.add(header)
                    pending.extend(self.source(header).includes)
            self.closures[path] = frozenset(found)
        return self.closures[path]

    def folders(self):
        found = collections.defaultdict(list)
        for folder, subfolders, files in os.walk(self.root):
            subfolders[:] = sorted(s for s in subfolders if not s.startswith(('build', '.')))
            relative = os.path.relpath(folder, self.root).replace(os.sep, '/')
            if relative.startswith(NOT_BATCHED):
                continue
            found[relative] = sorted(f for f in files if f.endswith('.cpp'))
        return found

    def named_after(self, user, definer):
        """Which internal names of source definer the code of source user may look up among
        definer's own when a batch has it after definer: in its own text, and in the headers it
        includes that definer does not. A name counts as it stands, or qualified by a namespace
        that definer opens."""
        names = self.source(definer).internal
        namespaces = self.source(definer).namespaces
        found = set()
        for path in [user] + sorted(self.headers(user) - self.headers(definer)):
            source = self.source(path)
            found |= names & source.named
            for qualifier in namespaces & source.qualified.keys():
                found |= names & source.qualified[qualifier]
        return found

    def sets_of(self, folder, files):
        paths = {name: os.path.normpath(os.path.join(folder, name)) for name in files}
        clashes = collections.defaultdict(set)
        for definer in files:
            if not self.source(paths[definer]).internal:
                continue
            for user in files:
                if user != definer and self.named_after(paths[user], paths[definer]):
                    clashes[definer].add(user)
                    clashes[user].add(definer)
        alone = set(ALONE.get(folder, []))
        colour = {}
        for name in sorted((f for f in clashes if f not in alone),
                           key=lambda f: (-len(clashes[f]), f)):
            taken = {colour[other] for other in clashes[name] if other in colour}
            colour[name] = min(c for c in range(len(taken) + 1) if c not in taken)
        by_colour = collections.defaultdict(list)
        for name, c in colour.items():
            if c > 0:
                by_colour[c].append(name)
        return sorted(alone), [sorted(by_colour[c]) for c in sorted(by_colour)]


def cmake_list(head, names):
    lines, line = [], head
    for name in names:
        if len(line) + 1 + len(name) > 100:
            lines.append(line)
            line = '    ' + name
        else:
            line += ' ' + name
    lines.append(line + ')')
    return '\n'.join(lines)


HEADER = '''# How a unity build batches each folder's sources (see zezov_unity_sources).
# Written by scripts/unity-groups.py: run it again after adding or changing a source (the test
# run fails while this file is not what the script writes).
#
# Names with internal linkage (anonymous namespaces, static functions, file-level constants)
# must differ between the sources of one batch, and no source of a batch may name what another
# defines that way: a call to the engine's function could otherwise reach the file-local one.
# Two sources so related go into different sets: ZEZOV_UNITY_SET<k>_<folder> lists sources
# that are batched only with the other sources of their set, and no two sources of one set are
# so related. Sources on no list are batched together. ZEZOV_UNITY_SETS_<folder> names the
# folder's sets.
#
# ZEZOV_UNITY_ALONE_<folder> lists sources that are compiled on their own. sys/gpu keeps its
# span kernels alone: they are the slowest files of the project to compile, and alone they
# compile side by side with the rest. The party tests' sweep thrower and table check stay
# alone too: the content tests compile them as well, and a source in a batch is not compiled
# on its own in any program of its folder. The X11 watch of the window and its test include
# Xlib, whose macros must reach no other source.
'''


def groups_file(root):
    tree = Tree(root)
    parts = [HEADER]
    for folder, files in sorted(tree.folders().items()):
        if not files:
            continue
        alone, sets = tree.sets_of(folder, files)
        key = folder.replace('/', '_')
        if alone:
            parts.append(cmake_list('set(ZEZOV_UNITY_ALONE_' + key, alone))
        if sets:
            parts.append('set(ZEZOV_UNITY_SETS_%s %s)' %
                         (key, ' '.join(str(k) for k in range(1, len(sets) + 1))))
            for k, names in enumerate(sets, 1):
                parts.append(cmake_list('set(ZEZOV_UNITY_SET%d_%s' % (k, key), names))
    return '\n'.join(parts) + '\n'


def main():
    parser = argparse.ArgumentParser(description='Writes ' + OUT_NAME + '.')
    parser.add_argument('--root', default=ROOT, help='the tree to scan (default: this project)')
    parser.add_argument('--output', help='the file to write (default: <root>/' + OUT_NAME + ')')
    parser.add_argument('--check', action='store_true',
                        help='write nothing; fail when the file is not what the script writes')
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    output = args.output or os.path.join(root, OUT_NAME)
    content = groups_file(root)
    if args.check:
        try:
            with open(output) as committed:
                current = committed.read() == content
        except OSError:
            current = False
        if not current:
            print('%s is not what scripts/unity-groups.py writes: run '
                  '"python3 scripts/unity-groups.py" and commit the file.'
                  % os.path.relpath(output, root))
            return 1
        return 0
    with open(output, 'w') as out:
        out.write(content)
    return 0


if __name__ == '__main__':
    sys.exit(main())
