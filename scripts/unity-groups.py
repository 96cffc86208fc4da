#!/usr/bin/env python3
"""Writes cmake/ZezovUnityGroups.cmake: which sources of each folder a unity build keeps apart.

A unity build compiles several sources of a folder as one translation unit, so two sources
of one batch must not define the same name with internal linkage (in an anonymous namespace,
static, or a file-level constant). This scans every folder's sources for such names, at the
start of a line (the project's style puts them there), and colours the sources that share
one: sources of one colour share none, colour 0 is batched with the rest of the folder, and
each further colour is a set of its own. A name on two sources keeps them apart even where
the compiler would take both (two overloads, say), so that no batch can resolve a call to
another source's function.

Run it from anywhere after adding a source that breaks a batch with a "redefinition" error:
    python3 scripts/unity-groups.py
"""
import collections
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, 'cmake', 'ZezovUnityGroups.cmake')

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


def internal_names(path):
    names = set()
    in_anonymous = False
    with open(path, errors='replace') as source:
        for line in source:
            line = line.rstrip()
            if re.match(r'^namespace\s*(\{.*)?$', line):
                in_anonymous = True
            if not line or line[0].isspace() or re.match(r'^using\s+namespace\b', line):
                continue
            for pattern in DEFINITIONS + (ANONYMOUS_ONLY if in_anonymous else []):
                match = pattern.match(line)
                if match:
                    if match.group(1) not in ('main', 'operator'):
                        names.add(match.group(1))
                    break
    return names


def folders():
    found = collections.defaultdict(list)
    for folder, subfolders, files in os.walk(ROOT):
        subfolders[:] = [s for s in subfolders if not s.startswith(('build', '.'))]
        relative = os.path.relpath(folder, ROOT)
        if relative.startswith(NOT_BATCHED):
            continue
        found[relative] = sorted(f for f in files if f.endswith('.cpp'))
    return found


def sets_of(folder, files):
    owners = collections.defaultdict(set)
    for name in files:
        for defined in internal_names(os.path.join(ROOT, folder, name)):
            owners[defined].add(name)
    clashes = collections.defaultdict(set)
    for sources in owners.values():
        for a in sources:
            clashes[a] |= sources - {a}
    alone = set(ALONE.get(folder, []))
    colour = {}
    for name in sorted((f for f in clashes if clashes[f] and f not in alone),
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
# Written by scripts/unity-groups.py: run it again after adding a source that breaks a batch.
#
# Names with internal linkage (anonymous namespaces, static functions, file-level constants)
# must differ between the sources of one batch. Where two sources of a folder define the same
# such name, one of them goes into a set apart: ZEZOV_UNITY_SET<k>_<folder> lists sources that
# are batched only with the other sources of their set, and no two sources of one set share
# an internal name. Sources on no list are batched together. ZEZOV_UNITY_SETS_<folder> names
# the folder's sets.
#
# ZEZOV_UNITY_ALONE_<folder> lists sources that are compiled on their own. sys/gpu keeps its
# span kernels alone: they are the slowest files of the project to compile, and alone they
# compile side by side with the rest. The party tests' sweep thrower and table check stay
# alone too: the content tests compile them as well, and a source in a batch is not compiled
# on its own in any program of its folder. The X11 watch of the window and its test include
# Xlib, whose macros must reach no other source.
'''


def main():
    parts = [HEADER]
    for folder, files in sorted(folders().items()):
        if not files:
            continue
        alone, sets = sets_of(folder, files)
        key = folder.replace('/', '_')
        if alone:
            parts.append(cmake_list('set(ZEZOV_UNITY_ALONE_' + key, alone))
        if sets:
            parts.append('set(ZEZOV_UNITY_SETS_%s %s)' %
                         (key, ' '.join(str(k) for k in range(1, len(sets) + 1))))
            for k, names in enumerate(sets, 1):
                parts.append(cmake_list('set(ZEZOV_UNITY_SET%d_%s' % (k, key), names))
    with open(OUT, 'w') as out:
        out.write('\n'.join(parts) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
