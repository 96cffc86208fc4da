#!/usr/bin/env python3
"""Writes cmake/ZezovUnityGroups.cmake: which sources of each folder a unity build keeps apart.

A unity build compiles several sources of a folder as one translation unit, so each source's
code also reads whatever the sources batched with it declared and defined. That must never
change what a source means: a call to the engine's function must not reach a neighbour's
helper that matches its arguments better, a neighbour's #define must not override a default
that an #ifndef sets, a neighbour's using-directive must not bring in a better match, and the
batch must still compile.

So the script asks the compiler what each source reads and declares: it parses every source
with libclang (Debian's python3-clang-14), with the flags of a configuration of this project
that compiles each source alone (it configures one in a temporary folder, or reads the
compile_commands.json given with --compile-commands). For two sources A and B of a folder, the
files A's compile reads and B's does not (A itself, and the headers, the project's and the
libraries', only A includes) are what a batch adds to B's view. They bring:
  - every declaration at namespace scope in the project's files among them, of any kind and
    linkage (functions, operators, variables, constants, types, enumerations and their
    enumerators, aliases, templates, namespaces, using-declarations), unless B's compile
    declares that entity itself (a shared header, or B's own declaration of A's function);
  - every name declarable at namespace scope in a part of those files that the preprocessor
    skipped (another configuration of the build may compile it);
  - every macro they define and do not #undef again, the libraries' as well;
  - for a using-directive in them, every name the named namespace declares in the project;
    for a library's namespace, every name (the source is then kept apart from all).
A and B are kept apart when B declares one of those names itself in the same namespace, or B's
code may look one up: B's own text and the project's headers only B includes, and the bodies
of the macros that code expands, read as tokens (so that what B's preprocessor skips counts
too). A name counts where it stands alone, unless right after a type's name (a name being
declared: a parameter, a variable), and, for a name of a named namespace, only where B's code
stands in that namespace (opens it, qualifies a name with it, or names it in a
using-directive), or the name is a function's (found through its arguments' types). After
"." or "->" a name is a member and does not count; after "X::" it counts where X may be a
namespace that holds it. An operator counts where B's code writes its symbol. A macro counts
wherever its name stands in B's own text and headers, and, for a macro of the project, in any
file B's compile reads (the libraries' headers are written to be read together in any order).
The relation is symmetric. Headers that both sources include are read once, before either
source's own code. Only the project's declarations are followed this way; the libraries'
headers bring their macros only.

The sources that must be kept apart are coloured: sources of one colour are never so related,
colour 0 is batched with the rest of the folder, and each further colour is a set of its own.

Parsing is the slow part, so the facts of each source and of each file are kept in a cache
outside the tree (in $ZEZOV_UNITY_CACHE, else in zezov-unity-groups in the compiler cache's
folder: $CCACHE_DIR, by default ccache in $XDG_CACHE_HOME or ~/.cache), keyed by
the source, every file its compile reads, its flags and the part of this script that reads
them: a run parses only the sources whose key changed, on every processor it may use (--jobs).
The file written depends on the sources alone.

Run it from anywhere after adding or changing a source:
    python3 scripts/unity-groups.py
The test run checks that the committed file is what the script writes:
    python3 scripts/unity-groups.py --check
--root <folder> scans another tree, --output <file> writes elsewhere, --compile-commands <file>
takes the flags from an existing configuration (the script's own test).
"""
import argparse
import collections
import ctypes
import glob
import hashlib
import json
import multiprocessing
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_NAME = os.path.join('cmake', 'ZezovUnityGroups.cmake')

# The configuration whose flags the parse takes: every source compiled alone, the tests
# included (the benchmarks are not batched).
CONFIGURATION = ['-DZEZOV_UNITY_BUILD=OFF', '-DZEZOV_TESTS=ON', '-DZEZOV_BENCH=OFF',
                 '-DCMAKE_BUILD_TYPE=Debug']

# A name that stands for every name: a using-directive of a library's namespace brings it.
EVERYTHING = '*'


def load_clang():
    """libclang's Python binding; Debian installs it for the system's Python, which another
    Python (a virtual environment, pyenv) does not search."""
    try:
        import clang.cindex
    except ImportError:
        sys.path.append('/usr/lib/python3/dist-packages')
        try:
            import clang.cindex
        except ImportError:
            sys.exit('scripts/unity-groups.py needs libclang\'s Python binding: '
                     'apt-get install python3-clang-14')
    return clang.cindex


# =============================================================================================
# Code as tokens. Every key of the cache holds this part of the script and the part that reads
# what it keeps (up to the next two such lines), so that a change to how facts are read reads
# them again.

# Comments, string and character literals (blanked out, line breaks kept) and numbers (kept).
NOT_CODE = re.compile(r"""(?P<number>\b\d[\w'.]*)
                          | //[^\n]*
                          | /\*.*?(?:\*/|\Z)
                          | (?<![\w])(?:u8|[uUL])?R"(?P<delimiter>[^()\\\s"]{0,16})\(.*?(?:\)(?P=delimiter)"|\Z)
                          | (?<![\w'])(?:u8|[uUL])?"(?:\\.|[^"\\\n])*"?
                          | (?<![\w'])(?:u8|[uUL])?'(?:\\.|[^'\\\n])*'?""", re.S | re.X)
TOKEN = re.compile(r"""(?P<id>[A-Za-z_]\w*)
                     | (?P<number>\.?\d(?:[eEpP][+-]|[\w.'])*)
                     | (?P<punct>->\*?|::|\.\.\.|<=>|<<=|>>=|[-+*/%^&|<>!=]=|&&|\|\||<<|>>|\+\+|--
                                 |[-+*/%^&|~!=<>?:;,.()\[\]{}\#])""", re.X)
DIRECTIVE = re.compile(r'^\s*#\s*(\w+)\s*(.*)$')
DEFINE = re.compile(r'([A-Za-z_]\w*)(\([^)]*\))?\s*(.*)$', re.S)
KEYWORDS = set("""alignas alignof asm auto bool break case catch char char8_t char16_t char32_t
    class concept const consteval constexpr constinit const_cast continue co_await co_return
    co_yield decltype default delete do double dynamic_cast else enum explicit export extern
    false float for friend goto if inline int long mutable namespace new noexcept nullptr
    operator private protected public register reinterpret_cast requires return short signed
    sizeof static static_assert static_cast struct switch template this thread_local throw
    true try typedef typeid typename union unsigned using virtual void volatile wchar_t
    while""".split())
# Keywords that name a type: a name right after one is a name being declared.
TYPE_KEYWORDS = set("""auto bool char char8_t char16_t char32_t double float int long short
    signed unsigned void wchar_t""".split())
CONDITIONAL = {'if', 'ifdef', 'ifndef', 'elif', 'elifdef', 'elifndef', 'else', 'endif'}


def code_only(text):
    """The text with its continued lines joined (line count kept) and comments, string and
    character literals blanked out; a literal's suffix stays, as a name."""
    joined, pending = [], ''
    for line in text.split('\n'):
        if line.endswith('\\'):
            pending += line[:-1]
            joined.append('')
            continue
        joined.append(pending + line)
        pending = ''
    if pending:
        joined.append(pending)

    def blank(match):
        if match.group('number'):
            return match.group(0)
        return re.sub(r'[^\n]', ' ', match.group(0))
    return NOT_CODE.sub(blank, '\n'.join(joined))


def tokens_of(text):
    """(kind, text) of each token: kind 'id', 'number' or 'punct'."""
    return [(match.lastgroup, match.group(0)) for match in TOKEN.finditer(text)]


def declarable_names(code):
    """The names in code (directives left out) that may be declared at namespace scope: those
    outside parentheses and outside braces other than a namespace's, an extern block's, an
    unscoped enumeration's or an anonymous union's."""
    found = set()
    braces = []  # for each open brace: whether the names inside count
    parentheses = 0
    statement = []  # the names since the last ; { or }
    for kind, text in tokens_of(code):
        counts = all(braces)
        if text == '{':
            transparent = (bool(statement) and statement[0] in ('namespace', 'inline')
                           and 'namespace' in statement) \
                or statement[:1] == ['extern'] \
                or ('enum' in statement and not {'class', 'struct'} & set(statement)) \
                or statement in (['union'], ['static', 'union'])
            braces.append(counts and transparent)
            statement = []
        elif text == '}':
            if braces:
                braces.pop()
            statement = []
        elif text == ';':
            statement = []
        elif text == '(':
            parentheses += 1
        elif text == ')':
            parentheses = max(parentheses - 1, 0)
        elif kind == 'id':
            statement.append(text)
            if counts and parentheses == 0 and text not in KEYWORDS:
                found.add(text)
    return found


# =============================================================================================
# What the compiler sees of each source.

class SkippedRangeList(ctypes.Structure):
    pass


def clang_functions(cindex):
    """libclang's functions that its Python binding does not offer."""
    lib = cindex.conf.lib
    if not hasattr(lib, '_zezov_ready'):
        SkippedRangeList._fields_ = [('count', ctypes.c_uint),
                                     ('ranges', ctypes.POINTER(cindex.SourceRange))]
        lib.clang_getAllSkippedRanges.argtypes = [cindex.c_object_p]
        lib.clang_getAllSkippedRanges.restype = ctypes.POINTER(SkippedRangeList)
        lib.clang_disposeSourceRangeList.argtypes = [ctypes.POINTER(SkippedRangeList)]
        for name in ('clang_Cursor_isInlineNamespace', 'clang_Cursor_isAnonymousRecordDecl'):
            getattr(lib, name).argtypes = [cindex.Cursor]
            getattr(lib, name).restype = ctypes.c_uint
        lib._zezov_ready = True
    return lib


def skipped_ranges(cindex, tu):
    """(file, start offset, end offset) of each stretch the preprocessor skipped."""
    lib = clang_functions(cindex)
    ranges = lib.clang_getAllSkippedRanges(tu)
    found = []
    try:
        for i in range(ranges.contents.count):
            extent = ranges.contents.ranges[i]
            if extent.start.file is not None:
                found.append((extent.start.file.name, extent.start.offset, extent.end.offset))
    finally:
        lib.clang_disposeSourceRangeList(ranges)
    return found


class FileNames:
    """Turns a file name of the compiler into the name the facts keep: relative to the root for
    the project's files, absolute for the others."""

    def __init__(self, root):
        self.root = root
        self.memo = {}

    def __call__(self, name):
        found = self.memo.get(name)
        if found is None:
            # Real paths: libclang may name a library's header through a symbolic link and
            # "..", which only the file system resolves.
            path = os.path.realpath(os.path.join(self.root, name))
            relative = os.path.relpath(path, self.root)
            if relative.startswith('..') or relative.split(os.sep)[0].startswith('build'):
                found = path
            else:
                found = relative.replace(os.sep, '/')
            self.memo[name] = found
        return found


def project_file(name):
    return not name.startswith('/')


def namespace_chain(cursor):
    chain = []
    while cursor is not None and cursor.kind.name != 'TRANSLATION_UNIT':
        if cursor.kind.name == 'NAMESPACE':
            chain.append(cursor.spelling)
        cursor = cursor.semantic_parent
    return list(reversed(chain))


def parse_source(task):
    """The facts of one source: the files its compile reads, its declarations at namespace
    scope in the project's files (entity, name, the namespaces around it as lookup sees them,
    file, kind), its using-directives there, the names in what its preprocessor skipped in the
    project's files, and the namespaces the libraries' headers open."""
    root, path, arguments = task
    cindex = load_clang()
    lib = clang_functions(cindex)
    kinds = cindex.CursorKind
    names = FileNames(root)
    index = cindex.Index.create()
    # The bodies of functions declare nothing another source can name; the preprocessing
    # record keeps the stretches the preprocessor skipped.
    options = cindex.TranslationUnit.PARSE_SKIP_FUNCTION_BODIES | \
        cindex.TranslationUnit.PARSE_DETAILED_PROCESSING_RECORD
    try:
        tu = index.parse(os.path.join(root, path), args=arguments, options=options)
    except cindex.TranslationUnitLoadError as error:
        return {'errors': ['%s: %s' % (path, error)]}
    errors = ['%s: %s:%s: %s' % (path, names(d.location.file.name) if d.location.file else path,
                                 d.location.line, d.spelling)
              for d in tu.diagnostics if d.severity >= cindex.Diagnostic.Error]
    if errors:
        return {'errors': errors[:5]}
    files = {names(i.include.name) for i in tu.get_includes()}
    files.add(path)
    declarations, directives, library_namespaces = [], [], set()
    scopes = (kinds.TRANSLATION_UNIT, kinds.NAMESPACE)
    preprocessing = (kinds.MACRO_DEFINITION, kinds.MACRO_INSTANTIATION, kinds.INCLUSION_DIRECTIVE)
    functions = (kinds.FUNCTION_DECL, kinds.FUNCTION_TEMPLATE, kinds.USING_DECLARATION)
    namespaces = (kinds.NAMESPACE, kinds.NAMESPACE_ALIAS)
    types = (kinds.STRUCT_DECL, kinds.UNION_DECL, kinds.CLASS_DECL, kinds.ENUM_DECL,
             kinds.TYPEDEF_DECL, kinds.TYPE_ALIAS_DECL, kinds.CLASS_TEMPLATE,
             kinds.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION, kinds.TYPE_ALIAS_TEMPLATE_DECL)

    def add(cursor, name, chain, where):
        if name and not name.startswith('('):
            tag = 'function' if cursor.kind in functions else \
                'namespace' if cursor.kind in namespaces else \
                'type' if cursor.kind in types else 'other'
            declarations.append([cursor.get_usr(), name, chain, where, tag])

    def walk(cursor, chain):
        for child in cursor.get_children():
            if child.kind in preprocessing:
                continue
            location = child.location.file
            if location is None:
                continue
            where = names(location.name)
            if not project_file(where):
                if not chain and child.kind == kinds.NAMESPACE:
                    library_namespaces.add(child.spelling)
                continue
            kind = child.kind
            if kind == kinds.NAMESPACE:
                add(child, child.spelling, chain, where)
                # Lookup finds the names of an anonymous or inline namespace as names of the
                # namespace around it.
                inner = chain if not child.spelling or lib.clang_Cursor_isInlineNamespace(child) \
                    else chain + [child.spelling]
                walk(child, inner)
            elif kind == kinds.LINKAGE_SPEC:
                walk(child, chain)
            elif kind == kinds.USING_DIRECTIVE:
                target = next((c.referenced for c in child.get_children()
                               if c.kind == kinds.NAMESPACE_REF and c.referenced), None)
                if target is None:
                    directives.append([[], where, True, chain])
                    continue
                target_file = target.location.file
                library = target_file is None or not project_file(names(target_file.name))
                directives.append([namespace_chain(target), where, library, chain])
            elif kind.is_declaration() and kind != kinds.FRIEND_DECL:
                parent = child.semantic_parent
                if parent is None or parent.kind not in scopes:
                    continue
                add(child, child.spelling, chain, where)
                if kind == kinds.ENUM_DECL and not child.is_scoped_enum():
                    for constant in child.get_children():
                        if constant.kind == kinds.ENUM_CONSTANT_DECL:
                            add(constant, constant.spelling, chain, where)
                elif kind in (kinds.STRUCT_DECL, kinds.UNION_DECL, kinds.CLASS_DECL) \
                        and lib.clang_Cursor_isAnonymousRecordDecl(child):
                    # An anonymous union's members are names of the namespace.
                    for field in child.get_children():
                        if field.kind == kinds.FIELD_DECL:
                            add(field, field.spelling, chain, where)
    walk(tu.cursor, [])
    skipped = collections.defaultdict(set)
    texts = {}
    for name, start, end in skipped_ranges(cindex, tu):
        where = names(name)
        if not project_file(where):
            continue
        if where not in texts:
            with open(os.path.join(root, where), 'rb') as f:
                texts[where] = f.read()
        part = code_only(texts[where][start:end].decode('utf-8', 'replace'))
        # The directives (the one that opens the stretch among them) are no declarations:
        # the macros the stretch defines count as every file's do.
        code = '\n'.join(line for line in part.split('\n') if not DIRECTIVE.match(line))
        skipped[where].update(declarable_names(code))
    return {'files': sorted(files), 'declarations': declarations, 'directives': directives,
            'skipped': {f: sorted(n) for f, n in sorted(skipped.items())},
            'library_namespaces': sorted(library_namespaces)}


# =============================================================================================
# What a file's text names, read without the compiler, so that the parts a preprocessor skips
# count as well.

class Names:
    """The names a stretch of code may look up: as they stand (or after a bare ::), after a
    qualifier (by qualifier; ">" for a template's), after "." or "->" (members), and the
    operator symbols it writes. A name right after a type's name is one being declared (a
    parameter, a variable, a function), not looked up."""

    def __init__(self):
        self.plain = set()
        self.qualified = collections.defaultdict(set)
        self.members = set()
        self.declared = set()
        self.symbols = set()

    def read(self, tokens):
        before = [(None, None), (None, None)]  # the two tokens before
        for kind, text in tokens:
            if kind == 'id':
                (_, first), (last_kind, last) = before
                if last in ('.', '->', '.*', '->*') or (last == 'template' and
                                                        first in ('.', '->')):
                    self.members.add(text)
                elif last == '::' and first is not None and \
                        (first == '>' or re.match(r'[A-Za-z_]', first)):
                    self.qualified[first].add(text)
                elif last_kind == 'id' and (last not in KEYWORDS or last in TYPE_KEYWORDS):
                    self.declared.add(text)
                else:
                    self.plain.add(text)
            elif kind == 'number':
                suffix = re.search(r'_\w*$', text)
                if suffix:
                    self.plain.add(suffix.group(0))
            else:
                self.symbols.add(text)
            before = [before[1], (kind, text)]
        return self

    def update(self, other):
        self.plain |= other.plain
        self.members |= other.members
        self.declared |= other.declared
        self.symbols |= other.symbols
        for qualifier, names in other.qualified.items():
            self.qualified[qualifier] |= names
        return self

    def everything(self):
        found = self.plain | self.members | self.declared
        for names in self.qualified.values():
            found |= names
        return found

    def as_json(self):
        return {'plain': sorted(self.plain),
                'qualified': {q: sorted(n) for q, n in sorted(self.qualified.items())},
                'members': sorted(self.members), 'declared': sorted(self.declared),
                'symbols': sorted(self.symbols)}

    @staticmethod
    def from_json(facts):
        names = Names()
        names.plain = set(facts['plain'])
        names.members = set(facts['members'])
        names.declared = set(facts['declared'])
        names.symbols = set(facts['symbols'])
        for qualifier, found in facts['qualified'].items():
            names.qualified[qualifier] = set(found)
        return names


def lex_file(text):
    """What one file names (Names of its code, the names its directives test among them), the
    macros it defines and does not #undef again afterwards, the names in each macro's body, the
    namespaces it opens (or defines a member of) and those its using-directives name."""
    code = code_only(text)
    names = Names()
    left, bodies = {}, {}
    plain_lines = []
    for line in code.split('\n'):
        directive = DIRECTIVE.match(line)
        if not directive:
            plain_lines.append(line)
            continue
        plain_lines.append('')
        word, rest = directive.groups()
        if word == 'define':
            definition = DEFINE.match(rest)
            if definition:
                name = definition.group(1)
                left[name] = True
                parameters = set(re.findall(r'[A-Za-z_]\w*', definition.group(2) or ''))
                body = Names().read(tokens_of(definition.group(3)))
                body.plain -= parameters | {'__VA_ARGS__', '__VA_OPT__'}
                if body.everything() or body.symbols:
                    bodies[name] = body.as_json()
        elif word == 'undef':
            name = rest.split()[0] if rest.split() else ''
            # An #undef counts only when no conditional stands between it and the #define
            # (left[name] is then still True).
            if left.get(name):
                left[name] = False
        elif word in CONDITIONAL:
            names.plain.update(re.findall(r'[A-Za-z_]\w*', rest))
            for name in left:
                if left[name]:
                    left[name] = None
        elif word != 'include':
            names.plain.update(re.findall(r'[A-Za-z_]\w*', rest))
    tokens = tokens_of('\n'.join(plain_lines))
    names.read(tokens)
    opened, directed = set(), set()
    for i, (kind, text) in enumerate(tokens):
        if text != 'namespace':
            continue
        directive = i > 0 and tokens[i - 1][1] == 'using'
        for _, name in tokens[i + 1:]:
            if name in ('{', ';', '='):
                break
            if name != '::' and name not in KEYWORDS:
                (directed if directive else opened).add(name)
    # Qualifiers name namespaces too, as in the definition of a namespace's function.
    opened.update(names.qualified)
    return {'names': names.as_json(),
            'macros': sorted(n for n, state in left.items() if state is not False),
            'bodies': bodies, 'opened': sorted(opened), 'directed': sorted(directed)}


# =============================================================================================

def parse_arguments(root, entry):
    """The compile command's flags for libclang: the output and the source left out, warnings
    not made errors (the parse skips function bodies, which makes some helpers look unused)."""
    if 'arguments' in entry:
        words = list(entry['arguments'])
    else:
        words = shlex.split(entry['command'])
    directory = entry.get('directory', root)
    source = os.path.normpath(os.path.join(directory, entry['file']))
    kept, skip = [], False
    for word in words[1:]:
        if skip:
            skip = False
            continue
        if word in ('-o', '-MF', '-MT', '-MQ'):
            skip = True
            continue
        if word in ('-c', '-MD', '-MMD') or word.startswith(('-Werror', '-o')) \
                or os.path.normpath(os.path.join(directory, word)) == source:
            continue
        if word.startswith('-I') and len(word) > 2 and not os.path.isabs(word[2:]):
            word = '-I' + os.path.normpath(os.path.join(directory, word[2:]))
        kept.append(word)
    return kept


def compile_commands(root, given):
    """{source relative to the root: its compile flags}, from the given compile_commands.json
    or from a configuration of the project in a temporary folder."""
    if given:
        with open(given) as f:
            entries = json.load(f)
    else:
        with tempfile.TemporaryDirectory(prefix='zezov-unity-groups-') as scratch:
            result = subprocess.run(['cmake', '-S', root, '-B', scratch, '-G', 'Ninja']
                                    + CONFIGURATION, capture_output=True, text=True)
            if result.returncode != 0:
                sys.exit('configuring the project to learn its compile flags failed:\n'
                         + result.stdout[-3000:] + result.stderr[-3000:])
            # The temporary folder's name stands for the build folder: the same in every run.
            with open(os.path.join(scratch, 'compile_commands.json')) as f:
                entries = json.loads(f.read().replace(scratch, '/build'))
    commands = {}
    for entry in entries:
        path = os.path.normpath(os.path.join(entry.get('directory', root), entry['file']))
        relative = os.path.relpath(path, root).replace(os.sep, '/')
        commands.setdefault(relative, parse_arguments(root, entry))
    return commands


# ---------------------------------------------------------------------------------------------
# The cache of facts, outside the tree.

def cache_folder():
    """$ZEZOV_UNITY_CACHE, else zezov-unity-groups in the compiler cache's folder (ccache's
    $CCACHE_DIR, by default ccache in $XDG_CACHE_HOME or ~/.cache)."""
    if os.environ.get('ZEZOV_UNITY_CACHE'):
        return os.environ['ZEZOV_UNITY_CACHE']
    compiler_cache = os.environ.get('CCACHE_DIR') or os.path.join(
        os.environ.get('XDG_CACHE_HOME') or os.path.join(os.path.expanduser('~'), '.cache'),
        'ccache')
    return os.path.join(compiler_cache, 'zezov-unity-groups')


# Entries unused for this long are removed.
CACHE_DAYS = 30


class Cache:
    """Facts by key, as JSON files. The part of this script that reads a kind of facts is part
    of its keys."""

    def __init__(self, folder, root):
        self.folder = folder
        self.root = root
        self.hashes = {}
        with open(os.path.abspath(__file__), 'rb') as f:
            parts = f.read().split(('# ' + '=' * 93 + '\n').encode())
        # A source's facts also follow the compiler that read it: a new libclang, or a new GCC
        # whose headers libclang now reads while the old ones stay (and keep their hashes).
        toolchain = toolchain_identity().encode()
        self.versions = {'sources': hashlib.sha256(parts[1] + parts[2] + toolchain).hexdigest(),
                         'files': hashlib.sha256(parts[1] + parts[3]).hexdigest()}

    def file_hash(self, name):
        """The hash of a file's content (None when it cannot be read)."""
        if name not in self.hashes:
            try:
                with open(os.path.join(self.root, name), 'rb') as f:
                    self.hashes[name] = hashlib.sha256(f.read()).hexdigest()
            except OSError:
                self.hashes[name] = None
        return self.hashes[name]

    def key(self, kind, *parts):
        return hashlib.sha256(json.dumps([self.versions[kind]] + list(parts)).encode()).hexdigest()

    def path(self, kind, key):
        return os.path.join(self.folder, kind, key[:2], key + '.json')

    def load(self, kind, key):
        path = self.path(kind, key)
        try:
            with open(path) as f:
                value = json.load(f)
            os.utime(path)
            return value
        except (OSError, ValueError):
            return None

    def store(self, kind, key, value):
        path = self.path(kind, key)
        temporary = None
        try:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with tempfile.NamedTemporaryFile('w', dir=os.path.dirname(path), delete=False,
                                             suffix='.tmp') as f:
                temporary = f.name
                json.dump(value, f)
            os.replace(temporary, path)
        except OSError:
            # A cache that cannot be written only costs the next run a parse; no half-written
            # file stays behind.
            if temporary:
                try:
                    os.remove(temporary)
                except OSError:
                    pass

    def prune(self):
        limit = time.time() - CACHE_DAYS * 86400
        for folder, _, files in os.walk(self.folder):
            for name in files:
                path = os.path.join(folder, name)
                try:
                    if os.path.getmtime(path) < limit:
                        os.remove(path)
                except OSError:
                    pass


def toolchain_identity():
    """libclang's version and the GCC installations whose headers it may read."""
    cindex = load_clang()
    version = cindex.conf.lib.clang_getClangVersion
    version.restype = cindex._CXString
    version.errcheck = cindex._CXString.from_result
    installations = sorted(glob.glob('/usr/lib/gcc/*/*') + glob.glob('/usr/include/c++/*'))
    return '\n'.join([version()] + installations)


def portable(arguments, root):
    """The flags with the root's path replaced, so that every clone shares the cache."""
    return [a.replace(root, '@') for a in arguments]


def gather_facts(root, sources, commands, cache, jobs):
    """{source: facts} and {file: what its text names} for the given sources."""
    facts, tasks, keys = {}, [], {}
    for path in sources:
        if path not in commands:
            sys.exit('%s has no compile command in the configuration: is it in a target of its '
                     'folder (an SDL backend needs SDL2 installed)?' % path)
        key = cache.key('sources', path, portable(commands[path], root), cache.file_hash(path))
        keys[path] = key
        entry = cache.load('sources', key)
        if entry and all(cache.file_hash(name) == digest
                         for name, digest in entry['hashes'].items()):
            facts[path] = entry['facts']
        else:
            tasks.append((root, path, commands[path]))
    if tasks:
        errors = []
        pool = multiprocessing.Pool(min(jobs, len(tasks))) if jobs > 1 and len(tasks) > 1 \
            else None
        try:
            parsed = pool.imap(parse_source, tasks) if pool else map(parse_source, tasks)
            # Each source's facts are kept as they come, so that a run cut short keeps them.
            for (_, path, _), result in zip(tasks, parsed):
                if 'errors' in result:
                    errors.extend(result['errors'])
                    continue
                facts[path] = result
                hashes = {name: cache.file_hash(name) for name in result['files']
                          if name != path}
                cache.store('sources', keys[path], {'hashes': hashes, 'facts': result})
        finally:
            if pool:
                pool.close()
                pool.join()
        if errors:
            sys.exit('libclang could not parse every source with the build\'s flags:\n  '
                     + '\n  '.join(errors))
    texts = {}
    for path in sources:
        for name in facts[path]['files']:
            if name not in texts:
                digest = cache.file_hash(name)
                key = cache.key('files', digest)
                lexed = cache.load('files', key)
                if lexed is None:
                    with open(os.path.join(root, name), 'rb') as f:
                        lexed = lex_file(f.read().decode('utf-8', 'replace'))
                    cache.store('files', key, lexed)
                texts[name] = lexed
    return facts, texts, len(tasks)


# ---------------------------------------------------------------------------------------------
# Which sources must not share a batch.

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


# The symbols by which code calls an operator (C++20 rewrites != from ==, and the relations
# from <=>); the members-only operators have none.
OPERATOR_SYMBOLS = {'==': {'==', '!='}, '<=>': {'<', '>', '<=', '>=', '<=>'},
                    '()': set(), '[]': set(), '->': set(), '=': set()}


class Facts:
    """Everything the relation needs of one source."""

    def __init__(self, path, facts, texts):
        self.path = path
        self.files = frozenset(facts['files'])
        self.declarations = facts['declarations']
        self.usrs = {d[0] for d in facts['declarations']}
        self.by_file = collections.defaultdict(list)
        for usr, name, chain, where, tag in self.declarations:
            self.by_file[where].append((usr, name, tuple(chain), tag))
        self.directives = facts['directives']
        self.skipped = facts['skipped']
        self.library_namespaces = facts['library_namespaces']
        project = [n for n in self.files if project_file(n)]
        self.project_files = frozenset(project)
        self.sorted_files = sorted(self.files)
        self.macros = {name: texts[name]['macros'] for name in self.files
                       if texts[name]['macros']}
        # Every name any file of the compile names (read on demand).
        self.texts = texts
        self._everywhere = None
        # The namespaces whose names the code may look up without a qualifier: those named by
        # a using-directive anywhere in the project's code it reads (the rest is added for the
        # code of its own that each pair leaves).
        self.directed = set()
        for name in project:
            self.directed.update(texts[name]['directed'])
        # The names in the bodies of the macros the code expands: those its project files
        # name, and those named in the bodies of these, and so on.
        definitions = {}
        for name in self.files:
            for macro, body in texts[name]['bodies'].items():
                definitions.setdefault(macro, []).append((project_file(name), body))
        self.bodies, self.project_bodies = Names(), Names()
        pending = set()
        for name in project:
            pending |= Names.from_json(texts[name]['names']).everything()
        seen = set()
        while pending:
            macro = pending.pop()
            if macro in seen or macro not in definitions:
                continue
            seen.add(macro)
            for of_project, body in definitions[macro]:
                body = Names.from_json(body)
                self.bodies.update(body)
                if of_project:
                    self.project_bodies.update(body)
                pending |= body.everything() - seen
        self.bodies.all = self.bodies.everything()
        self.project_bodies.all = self.project_bodies.everything()


class Relation:
    """Whether two sources of a folder may share a batch."""

    def __init__(self, facts, texts):
        self.facts = facts
        self.texts = texts
        self.names = {}
        # Every namespace the project's files declare names in, with the names: what a
        # using-directive of it brings.
        self.members = collections.defaultdict(set)
        namespaces, types = set(), set()
        for source in facts.values():
            for _, name, chain, _, tag in source.declarations:
                for depth in range(1, len(chain) + 1):
                    self.members[tuple(chain[:depth])].add(name)
                if tag == 'namespace':
                    namespaces.add(name)
                elif tag == 'type':
                    types.add(name)
        # Qualifiers that name no namespace (the project's types whose names no namespace has,
        # and a template's ">"), and the namespaces of the project and the libraries: a name
        # qualified by one of them is looked up there only.
        self.not_namespaces = (types - namespaces) | {'>'}
        self.namespaces = namespaces | {c[-1] for c in self.members if c}
        self.operators = {name for source in facts.values()
                          for _, name, _, _, _ in source.declarations
                          if name.startswith('operator')}
        for source in facts.values():
            self.namespaces.update(source.library_namespaces)

    def names_of(self, name):
        names = self.names.get(name)
        if names is None:
            names = Names.from_json(self.texts[name]['names'])
            names.all = names.everything()
            self.names[name] = names
        return names

    def brought(self, giver, taker):
        """What the batch adds to taker's view from giver: declarations as (name, namespaces
        around it or None for any, kind), those that count in the headers taker includes only
        (the names of a namespace that taker's own using-directive names too), the project's
        macros and the libraries' macros."""
        private = giver.files - taker.files
        declared, in_headers = set(), set()
        for where, declarations in giver.by_file.items():
            if where in private:
                declared.update((name, chain, tag) for usr, name, chain, tag in declarations
                                if usr not in taker.usrs)
        for where, names in giver.skipped.items():
            if where in private:
                declared.update((name, None, 'other') for name in names)
        own_directives = {(tuple(target), tuple(scope))
                          for target, _, _, scope in taker.directives}
        for target, where, library, scope in giver.directives:
            if where not in private:
                continue
            names = {(EVERYTHING, None, 'other')} if library else \
                {(name, None, 'other') for name in self.members[tuple(target)]}
            # Taker's own using-directive brings the names to its code as well, but not to the
            # headers it reads before it.
            if (tuple(target), tuple(scope)) in own_directives:
                in_headers |= names
            else:
                declared |= names
        project_macros, library_macros = set(), set()
        for where, macros in giver.macros.items():
            if where in private:
                (project_macros if project_file(where) else library_macros).update(macros)
        return declared, in_headers, project_macros, library_macros

    def looked_up(self, declared, names, opened):
        """Which declared name the code (Names) may look up (None: none). declared: {name:
        [(namespaces around it or None, kind)]}; opened: the namespaces the code stands in or
        names in a using-directive."""
        if EVERYTHING in declared:
            return 'every name of a library\'s namespace'
        if not hasattr(names, 'all'):
            names.all = names.everything()
        candidates = (declared.keys() & names.all) | (declared.keys() & self.operators)
        for name in sorted(candidates):
            for chain, tag in sorted(declared[name], key=lambda d: (d[0] or (), d[1])):
                if self.looks_up(name, chain, tag, names, opened):
                    return name
        return None

    def looks_up(self, name, chain, tag, names, opened):
        if name.startswith('operator') and not re.match(r'operator\w', name):
            symbol = name[len('operator'):].strip()
            if symbol.startswith('""'):
                return symbol[2:].strip() in names.plain
            return bool(OPERATOR_SYMBOLS.get(symbol, {symbol}) & names.symbols)
        if name.startswith('operator '):
            name = name[len('operator '):].strip()
        # Without a qualifier, code finds a name of a namespace it stands in (or one of its
        # using-directives names), and a function also by its arguments' types.
        if name in names.plain and (not chain or tag == 'function' or chain[-1] in opened):
            return True
        # A name only another configuration may declare counts where it is declared too.
        if chain is None and name in names.declared:
            return True
        for qualifier, qualified in names.qualified.items():
            if name in qualified and qualifier not in self.not_namespaces and \
                    (chain is None or qualifier in chain or qualifier not in self.namespaces):
                return True
        return False

    def everywhere(self, source):
        """Every name any file of the source's compile names."""
        if source._everywhere is None:
            source._everywhere = set()
            for name in source.files:
                source._everywhere |= self.names_of(name).all
        return source._everywhere

    def reason(self, a, b):
        """Why sources a and b must not share a batch (None: they may)."""
        for giver, taker in ((a, b), (b, a)):
            brought, in_headers, project_macros, library_macros = self.brought(giver, taker)
            if not (brought or in_headers or project_macros or library_macros):
                continue
            declared, in_all = collections.defaultdict(list), collections.defaultdict(list)
            for name, chain, tag in brought:
                declared[name].append((chain, tag))
                in_all[name].append((chain, tag))
            for name, chain, tag in in_headers:
                in_all[name].append((chain, tag))
            own = [taker.path] + sorted(taker.project_files - giver.files - {taker.path})
            opened = set(taker.directed)
            for where in own:
                opened.update(self.texts[where]['opened'])
            # A name taker declares itself where giver declares it: two declarations in one
            # scope (an overload, or a build that fails).
            for where in own:
                for _, name, chain, _ in taker.by_file.get(where, ()):
                    if any(c == chain for c, _ in declared.get(name, ())):
                        return '%s and %s both declare %s' % (giver.path, taker.path, name)
            for where in own:
                found = self.looked_up(declared if where == taker.path else in_all,
                                       self.names_of(where), opened)
                if found:
                    return '%s brings %s, which %s names' % (giver.path, found, where)
            found = self.looked_up(in_all, taker.bodies, opened)
            if found:
                return '%s brings %s, which a macro %s expands names' % (giver.path, found,
                                                                        taker.path)
            # The project's macros count wherever taker's compile reads them; the libraries'
            # in the project's code taker alone reads (libraries' headers are written to be
            # read together in any order).
            readers = [(n, project_macros | library_macros) for n in own]
            if project_macros & self.everywhere(taker):
                readers += [(n, project_macros) for n in taker.sorted_files if n not in own]
            for where, macros in readers:
                hit = macros & self.names_of(where).all if macros else None
                if hit:
                    return '%s leaves macro %s defined, which %s names' % (
                        giver.path, sorted(hit)[0], where)
            hit = (project_macros & taker.bodies.all) | \
                (library_macros & taker.project_bodies.all)
            if hit:
                return '%s leaves macro %s defined, which a macro %s expands names' % (
                    giver.path, sorted(hit)[0], taker.path)
        return None


def folders_of(root):
    found = collections.defaultdict(list)
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(s for s in subfolders if not s.startswith(('build', '.')))
        relative = os.path.relpath(folder, root).replace(os.sep, '/')
        if relative.startswith(NOT_BATCHED):
            continue
        found[relative] = sorted(f for f in files if f.endswith('.cpp'))
    return found


def colour(clashes):
    colours = {}
    for name in sorted(clashes,
                       key=lambda f: (-len(clashes[f]), f)):
        taken = {colours[other] for other in clashes[name] if other in colours}
        colours[name] = min(c for c in range(len(taken) + 1) if c not in taken)
    by_colour = collections.defaultdict(list)
    for name, c in colours.items():
        if c > 0:
            by_colour[c].append(name)
    return [sorted(by_colour[c]) for c in sorted(by_colour)]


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
# A source of a batch reads what the sources before it declared and defined. Two sources are
# kept apart when either would bring the other a name its code may look up: a declaration at
# namespace scope (a file-local helper, constant, type, alias...) of the source or of a header
# only it includes, a macro left defined, the names of a namespace a using-directive names.
# ZEZOV_UNITY_SET<k>_<folder> lists sources that are batched only with the other sources of
# their set, and no two sources of one set are so related. Sources on no list are batched
# together. ZEZOV_UNITY_SETS_<folder> names the folder's sets.
#
# ZEZOV_UNITY_ALONE_<folder> lists sources that are compiled on their own. sys/gpu keeps its
# span kernels alone: they are the slowest files of the project to compile, and alone they
# compile side by side with the rest. The party tests' sweep thrower and table check stay
# alone too: the content tests compile them as well, and a source in a batch is not compiled
# on its own in any program of its folder. The X11 watch of the window and its test include
# Xlib, whose macros must reach no other source.
'''


def groups(root, commands, cache, jobs, explain):
    folders = {f: files for f, files in sorted(folders_of(root).items()) if files}
    batched = {}
    for folder, files in folders.items():
        alone = set(ALONE.get(folder, []))
        candidates = [f for f in files if f not in alone]
        if len(candidates) > 1:
            batched[folder] = candidates
    sources = [os.path.normpath(os.path.join(folder, f)).replace(os.sep, '/')
               for folder, files in batched.items() for f in files]
    facts, texts, parsed = gather_facts(root, sources, commands, cache, jobs)
    everything = {path: Facts(path, facts[path], texts) for path in sources}
    relation = Relation(everything, texts)
    parts = [HEADER]
    for folder, files in folders.items():
        key = folder.replace('/', '_')
        alone = sorted(set(ALONE.get(folder, [])) & set(files))
        sets = []
        if folder in batched:
            paths = {name: os.path.normpath(os.path.join(folder, name)).replace(os.sep, '/')
                     for name in batched[folder]}
            clashes = collections.defaultdict(set)
            names = batched[folder]
            for i, first in enumerate(names):
                for second in names[i + 1:]:
                    why = relation.reason(everything[paths[first]], everything[paths[second]])
                    if why:
                        clashes[first].add(second)
                        clashes[second].add(first)
                        if explain:
                            print('%s/{%s, %s}: %s' % (folder, first, second, why))
            sets = colour(clashes)
        if alone:
            parts.append(cmake_list('set(ZEZOV_UNITY_ALONE_' + key, alone))
        if sets:
            parts.append('set(ZEZOV_UNITY_SETS_%s %s)' %
                         (key, ' '.join(str(k) for k in range(1, len(sets) + 1))))
            for k, names in enumerate(sets, 1):
                parts.append(cmake_list('set(ZEZOV_UNITY_SET%d_%s' % (k, key), names))
    return '\n'.join(parts) + '\n', parsed, len(sources)


def main():
    parser = argparse.ArgumentParser(description='Writes ' + OUT_NAME + '.')
    parser.add_argument('--root', default=ROOT, help='the tree to scan (default: this project)')
    parser.add_argument('--output', help='the file to write (default: <root>/' + OUT_NAME + ')')
    parser.add_argument('--check', action='store_true',
                        help='write nothing; fail when the file is not what the script writes')
    parser.add_argument('--compile-commands',
                        help='compile_commands.json of a configuration that compiles every '
                             'source alone (default: configure one in a temporary folder)')
    parser.add_argument('--jobs', type=int, default=len(os.sched_getaffinity(0)),
                        help='sources parsed side by side (default: the usable processors)')
    parser.add_argument('--explain', action='store_true',
                        help='print why each pair of sources is kept apart')
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    output = args.output or os.path.join(root, OUT_NAME)
    started = time.time()
    commands = compile_commands(root, args.compile_commands)
    cache = Cache(cache_folder(), root)
    content, parsed, total = groups(root, commands, cache, max(args.jobs, 1), args.explain)
    cache.prune()
    print('unity groups: %d sources, %d parsed (the rest from the cache in %s), %.1f s'
          % (total, parsed, cache.folder, time.time() - started))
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
