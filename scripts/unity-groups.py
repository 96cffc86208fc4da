#!/usr/bin/env python3
"""Writes cmake/ZezovUnityGroups.cmake: which sources of each folder a unity build keeps alone or
apart, so that no batch changes what a source means or lets one compile that does not alone.

A unity build compiles several sources of a folder as one translation unit. Each source's code
then also reads whatever the sources before it declared, defined and set (macros, pragmas), a
header both include is read once, where the first source includes it, and the templates are
instantiated at the end of the unit, where every source's declarations are seen. The build with
ZEZOV_UNITY_BUILD off compiles each source alone and must work too.

So the script asks the compiler what each source reads and declares: it parses every source
alone with libclang (Debian's python3-clang-14), with the flags of a configuration of this
project that compiles each source alone (it configures one in a temporary folder, or reads the
compile_commands.json given with --compile-commands), function bodies and all, and a source
that does not compile so fails the run. The rule is turned round: a source joins a batch only
when everything it brings, at namespace scope and in the preprocessor, is of a kind the script
proves harmless to the others.

A source is kept alone (compiled on its own) when the project's files its compile reads hold
  - an #undef, a pragma other than "once" and diagnostic pragmas between a push and its pop, a
    _Pragma operator, or an #include inside braces;
  - an explicit specialisation or instantiation, or a deduction guide, in another file than its
    template's (beside the template every reader of the template reads it);
  - a default argument or an attribute that a redeclaration adds;
  - in the source itself, a redeclaration that defines nothing, or a function (or a
    using-declaration of one) outside an anonymous namespace that no header declares:
    argument-dependent lookup may find it from any template a batch instantiates;
  - a declaration of a kind the script does not know (a file-scope asm, say).
What else a source brings is a declaration, a macro or a using-directive; two sources A and B
of a folder are kept apart when A, read first, could change what B means:
  - B's code may look up a name that A's files bring. B's code is B's source and the project's
    headers B reads and A does not, each with the files it sees when B compiles alone (a
    header of B's read before a header both include sees that header only in a batch); what
    A's files bring is every declaration at namespace scope in the project's files that code
    does not see (of any kind and linkage), every name declarable in what their preprocessor
    skipped (another configuration may compile it), every name of a namespace their
    using-directive names (all names, for a library's namespace), and the macros they leave
    defined.
  - A's files declare a function of the project that B's compile does not, which
    argument-dependent lookup may find from a template B instantiates, the libraries' too: an
    operator, or a function whose name a call in any file of B's compile writes unqualified
    (one of an anonymous namespace only where B has types of an anonymous namespace, the only
    ones whose lookup looks there).
  - A's files complete a class B only declares, with a base class that a function of B's
    compile overloaded with one that takes anything (a void pointer, bool, a template's
    parameter; an operator), or a C-style cast of B's, takes; with a friend B may call; or
    with a conversion function. (What needs a class complete otherwise does not compile while
    it is not.)
  - A's files leave a macro defined that a file of B's compile names: a project's macro in
    any file (it configures the headers B reads after it), a library's (one A's compile
    defines) in the project's files.
  - B's code uses a name that no file of B's compile declares and a library header only A
    reads does (by the text: an include B forgot; the parse alone proves it).
B's code is read as tokens (so that what B's preprocessor skips counts too). A name counts
where it stands alone, unless right after a type's name (a name being declared), and, for a
name of a named namespace, only where the file stands in that namespace (opens it, qualifies a
name with it) or a using-directive names it, or the name is a function's (found through its
arguments' types). After "." or "->" a name is a member and does not count; after "X::" it
counts where X may be a namespace that holds it. An operator counts where the code writes its
symbol. The relation is symmetric. Only the project's declarations are followed so; the
libraries' headers are trusted to be read together in any order (the C++ standard asks it of
its own headers; the X11 watch, whose Xlib does not, is compiled alone), and bring their
macros and the names they declare.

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
takes the flags from an existing configuration (the script's own test), --explain says why
each source is kept alone and each pair apart.
"""
import argparse
import collections
import ctypes
import glob
import hashlib
import itertools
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
        for name in ('clang_Cursor_isInlineNamespace', 'clang_Cursor_isAnonymousRecordDecl',
                     'clang_getNumOverloadedDecls'):
            getattr(lib, name).argtypes = [cindex.Cursor]
            getattr(lib, name).restype = ctypes.c_uint
        lib.clang_getOverloadedDecl.argtypes = [cindex.Cursor, ctypes.c_uint]
        lib.clang_getOverloadedDecl.restype = cindex.Cursor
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


def read_order(names, path, inclusions):
    """The files of a compile in the order it first reads them, the source first, each with the
    index of the last file read before the compile leaves it (so the files from the source up
    to that index are those that file's code may see alone)."""
    order, ends, first = [path], [0], {path: 0}
    open_files = [(0, 0)]  # (inclusion depth, index in order; None for a file read again)
    for inclusion in inclusions:
        name = names(inclusion.include.name)
        while open_files and open_files[-1][0] >= inclusion.depth:
            open_files.pop()
        index = None
        if name not in first:
            index = first[name] = len(order)
            order.append(name)
            ends.append(index)
            for _, parent in open_files:
                if parent is not None:
                    ends[parent] = index
        open_files.append((inclusion.depth, index))
    return [[name, end] for name, end in zip(order, ends)]


def writes_default(cursor):
    """Whether a declaration writes a default argument, of a function or of a template."""
    parameters = ('PARM_DECL', 'TEMPLATE_TYPE_PARAMETER', 'TEMPLATE_NON_TYPE_PARAMETER',
                  'TEMPLATE_TEMPLATE_PARAMETER')
    return any(child.kind.name in parameters and
               any(token.spelling == '=' for token in child.get_tokens())
               for child in cursor.get_children())


def written_attributes(cursor):
    """The attributes a redeclaration writes itself: those not where the first declaration has
    its own (a later declaration also shows the attributes it inherits)."""
    inherited = {(a.location.file.name, a.location.offset)
                 for a in cursor.canonical.get_children()
                 if a.kind.is_attribute() and a.location.file is not None}
    return sorted({a.kind.name.lower() for a in cursor.get_children()
                   if a.kind.is_attribute() and a.location.file is not None and
                   (a.location.file.name, a.location.offset) not in inherited})


def parse_source(task):
    """The facts of one source:
      - files: every file its compile reads; order: those files in the order it first reads
        them (see read_order);
      - declarations: its declarations at namespace scope in the project's files (entity, name,
        the namespaces around it as lookup sees them, file, kind, whether an anonymous
        namespace holds it), and directives: its using-directives there;
      - hazards: what in the project's files it reads no batch may share (file, line, what):
        an explicit specialisation or instantiation, or a deduction guide, away from its
        template; a default argument or an attribute that a redeclaration adds; in the source
        itself, a redeclaration that defines nothing, and a function outside an anonymous
        namespace that no header declares (argument-dependent lookup finds it from any
        template); a declaration of a kind the script does not know;
      - defined: the classes the project's files define at namespace scope or out of their
        class with a base class, a friend or a conversion function (entity, name, file, the
        bases' entities and names, the friends' names, whether it converts itself; see
        hooks), incomplete: the types they declare and the compile defines nowhere,
        taking: the names of the functions that take each class, and catch_all: those of the
        functions that take anything (see catches_all);
      - defined_macros: the macros this compile defines;
      - skipped: the names in what its preprocessor skipped in the project's files;
      - library_namespaces: the namespaces the libraries' headers open."""
    root, path, arguments = task
    cindex = load_clang()
    lib = clang_functions(cindex)
    kinds = cindex.CursorKind
    names = FileNames(root)
    index = cindex.Index.create()
    # The whole source is parsed, function bodies too: what it names there must be declared
    # by what it includes, not by a source batched before it (an include it forgot). The
    # preprocessing record keeps the stretches the preprocessor skipped.
    options = cindex.TranslationUnit.PARSE_DETAILED_PROCESSING_RECORD
    try:
        tu = index.parse(os.path.join(root, path), args=arguments, options=options)
    except cindex.TranslationUnitLoadError as error:
        return {'errors': ['%s: %s' % (path, error)]}
    errors = ['%s: %s:%s: %s' % (path, names(d.location.file.name) if d.location.file else path,
                                 d.location.line, d.spelling)
              for d in tu.diagnostics if d.severity >= cindex.Diagnostic.Error]
    if errors:
        return {'errors': errors[:5]}
    order = read_order(names, path, tu.get_includes())
    files = {name for name, _ in order}
    texts = {}

    def text_of(where):
        if where not in texts:
            with open(os.path.join(root, where), 'rb') as f:
                texts[where] = f.read()
        return texts[where]

    declarations, directives, library_namespaces = [], [], set()
    hazards, defined, incomplete = [], [], set()
    taking, catch_all = collections.defaultdict(set), set()
    types_of = cindex.TypeKind
    # The files that declare each function, friends among them.
    function_files = collections.defaultdict(set)
    scopes = (kinds.TRANSLATION_UNIT, kinds.NAMESPACE)
    preprocessing = (kinds.MACRO_DEFINITION, kinds.MACRO_INSTANTIATION, kinds.INCLUSION_DIRECTIVE)
    functions = (kinds.FUNCTION_DECL, kinds.FUNCTION_TEMPLATE, kinds.USING_DECLARATION)
    callables = (kinds.FUNCTION_DECL, kinds.FUNCTION_TEMPLATE, kinds.CXX_METHOD,
                 kinds.CONSTRUCTOR, kinds.DESTRUCTOR, kinds.CONVERSION_FUNCTION)
    namespaces = (kinds.NAMESPACE, kinds.NAMESPACE_ALIAS)
    records = (kinds.STRUCT_DECL, kinds.UNION_DECL, kinds.CLASS_DECL, kinds.ENUM_DECL,
               kinds.CLASS_TEMPLATE)
    types = records + (kinds.TYPEDEF_DECL, kinds.TYPE_ALIAS_DECL,
                       kinds.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION,
                       kinds.TYPE_ALIAS_TEMPLATE_DECL)

    def hazard(cursor, where, what):
        hazards.append([where, cursor.location.line, what])

    def using_functions(cursor):
        """Whether a using-declaration names a function."""
        for reference in cursor.get_children():
            if reference.kind == kinds.OVERLOADED_DECL_REF:
                return any(lib.clang_getOverloadedDecl(reference, i).kind in callables
                           for i in range(lib.clang_getNumOverloadedDecls(reference)))
        return True

    def add(cursor, name, chain, where, anonymous):
        if name and not name.startswith('('):
            function = cursor.kind in functions and \
                (cursor.kind != kinds.USING_DECLARATION or using_functions(cursor))
            tag = 'function' if function else \
                'namespace' if cursor.kind in namespaces else \
                'type' if cursor.kind in types else 'other'
            declarations.append([cursor.get_usr(), name, chain, where, tag, anonymous])
            if function:
                function_files[cursor.get_usr()].add(where)

    def record_type(ctype):
        """The class a type names through pointers, references and arrays (None: none)."""
        ctype = ctype.get_canonical()
        for _ in range(8):
            if ctype.kind in (types_of.POINTER, types_of.LVALUEREFERENCE,
                              types_of.RVALUEREFERENCE):
                ctype = ctype.get_pointee().get_canonical()
            elif ctype.kind in (types_of.CONSTANTARRAY, types_of.INCOMPLETEARRAY):
                ctype = ctype.element_type.get_canonical()
            else:
                break
        declaration = ctype.get_declaration()
        return declaration.get_usr() if declaration.kind in records else None

    def catches_all(ctype):
        """Whether a parameter's type accepts a pointer to a class that is not complete as well
        as one to its base: a void pointer, bool, a template's parameter."""
        ctype = ctype.get_canonical()
        if ctype.kind in (types_of.POINTER, types_of.LVALUEREFERENCE,
                          types_of.RVALUEREFERENCE):
            ctype = ctype.get_pointee().get_canonical()
            return ctype.kind in (types_of.VOID, types_of.UNEXPOSED)
        return ctype.kind in (types_of.BOOL, types_of.UNEXPOSED)

    def parameters(cursor, owner):
        """Notes the functions that take each class (a class's own constructors and
        assignments aside: a class complete in one source only is copied in none), and those
        that take anything (see catches_all; variadic ones too)."""
        special = owner is not None and (cursor.kind == kinds.CONSTRUCTOR or
                                         cursor.spelling == 'operator=')
        name = cursor.spelling
        if cursor.type.kind == types_of.FUNCTIONPROTO and cursor.type.is_function_variadic():
            catch_all.add(name)
        arguments = list(cursor.get_arguments()) if cursor.kind != kinds.FUNCTION_TEMPLATE \
            else [c for c in cursor.get_children() if c.kind == kinds.PARM_DECL]
        for parameter in arguments:
            usr = record_type(parameter.type)
            if usr and not (special and usr == owner):
                taking[usr].add(name)
            if catches_all(parameter.type):
                catch_all.add(name)

    def hooks(cursor, seen):
        """What a class's definition brings to code that knew it incomplete: its base classes
        (all of them: entities and names; a pointer to it then converts to them), the names
        of its and its bases' friend functions (argument-dependent lookup then finds them),
        whether it or a base has a conversion function."""
        bases, names_of_bases, friends, converts = set(), set(), set(), False
        for member in cursor.get_children():
            if member.kind == kinds.CXX_BASE_SPECIFIER:
                base = member.type.get_canonical().get_declaration()
                base = base.get_definition() or base
                usr = base.get_usr()
                if not usr or usr in seen:
                    continue
                seen.add(usr)
                bases.add(usr)
                names_of_bases.add(base.spelling)
                more = hooks(base, seen)
                bases |= more[0]
                names_of_bases |= more[1]
                friends |= more[2]
                converts = converts or more[3]
            elif member.kind == kinds.FRIEND_DECL:
                friends.update(f.spelling for f in member.get_children() if f.kind in callables)
            elif member.kind == kinds.CONVERSION_FUNCTION:
                converts = True
        return bases, names_of_bases, friends, converts

    def record(cursor, where, nested):
        """Notes a type's definition or a declaration the compile never completes, the
        classes its member functions take, and the friend functions and member types its
        definition declares. A definition at namespace scope or out of its class is noted
        with what it brings to code that knew the type incomplete (see hooks)."""
        if not cursor.is_definition():
            if cursor.get_definition() is None:
                incomplete.add(cursor.get_usr())
            return
        if not nested:
            bases, names_of_bases, friends, converts = hooks(cursor, set())
            if bases or friends or converts:
                defined.append([cursor.get_usr(), cursor.spelling, where, sorted(bases),
                                sorted(names_of_bases), sorted(friends), converts])
        for member in cursor.get_children():
            if member.kind in records:
                record(member, where, True)
            elif member.kind in callables:
                parameters(member, cursor.get_usr())
            elif member.kind == kinds.FRIEND_DECL:
                for friend in member.get_children():
                    if friend.kind in callables:
                        function_files[friend.get_usr()].add(where)
                        parameters(friend, None)

    def template_file(cursor):
        location = cursor.location.file
        return names(location.name) if location is not None else None

    def unexposed(cursor, chain, where, anonymous):
        """The declarations libclang shows as unexposed: deduction guides, variable templates
        and their specialisations, concepts, file-scope asm."""
        spelling = cursor.spelling
        if spelling.startswith('<deduction guide'):
            template = next((c.referenced for c in cursor.get_children()
                             if c.kind == kinds.TEMPLATE_REF and c.referenced), None)
            if template is None or template_file(template) != where:
                hazard(cursor, where, 'a deduction guide for a template of another file')
            return
        tokens = [t.spelling for t in cursor.get_tokens()]
        if tokens[:1] == ['template'] and tokens[1:3] != ['<', '>'] and spelling in tokens:
            at = tokens.index(spelling)
            if 'concept' in tokens[:at] or tokens[at + 1:at + 2] != ['<']:
                add(cursor, spelling, chain, where, anonymous)
                return
        hazard(cursor, where, 'a declaration of a kind the script does not prove harmless '
               '(%s)' % ' '.join(tokens[:6]))

    def declaration(cursor, chain, where, anonymous):
        kind = cursor.kind
        if kind == kinds.UNEXPOSED_DECL:
            unexposed(cursor, chain, where, anonymous)
            return
        spelling = cursor.spelling
        template = lib.clang_getSpecializedCursorTemplate(cursor)
        if template is not None and template_file(template) != where:
            hazard(cursor, where, 'an explicit specialisation or instantiation of %s, a '
                   'template of another file' % spelling)
        canonical = cursor.canonical
        first = canonical.location.file is not None and \
            names(canonical.location.file.name) == where and \
            canonical.location.offset == cursor.location.offset
        parent = cursor.semantic_parent
        member = parent is not None and parent.kind not in scopes
        if not first:
            if kind in callables + records and writes_default(cursor):
                hazard(cursor, where, 'a default argument added to %s by a redeclaration'
                       % spelling)
            attributes = written_attributes(cursor)
            if attributes:
                hazard(cursor, where, 'an attribute (%s) added to %s by a redeclaration'
                       % (', '.join(attributes), spelling))
            if where == path and not member and not cursor.is_definition():
                hazard(cursor, where, 'a redeclaration of %s' % spelling)
        if kind in records:
            record(cursor, where, False)
        if member:
            return
        if kind in callables:
            parameters(cursor, None)
        add(cursor, spelling, chain, where, anonymous)
        if kind == kinds.ENUM_DECL and not cursor.is_scoped_enum():
            for constant in cursor.get_children():
                if constant.kind == kinds.ENUM_CONSTANT_DECL:
                    add(constant, constant.spelling, chain, where, anonymous)
        elif kind in (kinds.STRUCT_DECL, kinds.UNION_DECL, kinds.CLASS_DECL) \
                and lib.clang_Cursor_isAnonymousRecordDecl(cursor):
            # An anonymous union's members are names of the namespace.
            for field in cursor.get_children():
                if field.kind == kinds.FIELD_DECL:
                    add(field, field.spelling, chain, where, anonymous)

    def linkage_block(cursor):
        """Whether a cursor is an extern "C" block or declaration, which libclang 14 shows
        as unexposed."""
        if cursor.kind != kinds.UNEXPOSED_DECL:
            return False
        first = [t.spelling for t in itertools.islice(cursor.get_tokens(), 2)]
        return len(first) == 2 and first[0] == 'extern' and first[1].startswith('"')

    def walk(cursor, chain, anonymous):
        for child in cursor.get_children():
            if child.kind in preprocessing:
                # The macros this compile defines (the libraries' headers define more in their
                # text, in branches this compile skips).
                if child.kind == kinds.MACRO_DEFINITION:
                    defined_macros.add(child.spelling)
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
                add(child, child.spelling, chain, where, anonymous)
                # Lookup finds the names of an anonymous or inline namespace as names of the
                # namespace around it.
                inner = chain if not child.spelling or lib.clang_Cursor_isInlineNamespace(child) \
                    else chain + [child.spelling]
                walk(child, inner, anonymous or not child.spelling)
            elif kind == kinds.LINKAGE_SPEC or linkage_block(child):
                walk(child, chain, anonymous)
            elif kind == kinds.USING_DIRECTIVE:
                target = next((c.referenced for c in child.get_children()
                               if c.kind == kinds.NAMESPACE_REF and c.referenced), None)
                if target is None:
                    directives.append([[], where, True, chain])
                    continue
                target_file = target.location.file
                library = target_file is None or not project_file(names(target_file.name))
                directives.append([namespace_chain(target), where, library, chain])
            elif kind == kinds.STATIC_ASSERT:
                continue
            elif kind.is_declaration() and kind != kinds.FRIEND_DECL:
                declaration(child, chain, where, anonymous)
            else:
                hazard(child, where, 'a %s at namespace scope, of a kind the script does not '
                       'prove harmless' % kind.name.lower().replace('_', ' '))
    defined_macros = set()
    walk(tu.cursor, [], False)
    # A function of the source's own that no header declares, outside an anonymous namespace:
    # argument-dependent lookup finds it from any template that a batch instantiates, the
    # libraries' among them, whatever the other sources' code names.
    for usr, name, chain, where, tag, anonymous in declarations:
        if where == path and tag == 'function' and not anonymous and name != 'main' \
                and function_files[usr] == {path}:
            hazards.append([path, 0, 'the function %s%s, outside an anonymous namespace, '
                            'which no header declares' % ('::'.join(chain + ['']), name)])
    skipped = collections.defaultdict(set)
    for name, start, end in skipped_ranges(cindex, tu):
        where = names(name)
        if not project_file(where):
            continue
        part = code_only(text_of(where)[start:end].decode('utf-8', 'replace'))
        # The directives (the one that opens the stretch among them) are no declarations:
        # the macros the stretch defines count as every file's do.
        code = '\n'.join(line for line in part.split('\n') if not DIRECTIVE.match(line))
        skipped[where].update(declarable_names(code))
    return {'files': sorted(files), 'order': order, 'declarations': declarations,
            'directives': directives, 'hazards': hazards, 'defined': defined,
            'incomplete': sorted(incomplete),
            'taking': {usr: sorted(n) for usr, n in sorted(taking.items())},
            'catch_all': sorted(catch_all),
            'defined_macros': sorted(defined_macros),
            'skipped': {f: sorted(n) for f, n in sorted(skipped.items())},
            'library_namespaces': sorted(library_namespaces)}


# =============================================================================================
# What a file's text names, read without the compiler, so that the parts a preprocessor skips
# count as well.

# The tokens after which a name followed by "(" is a call (a declaration's name follows its
# type instead): argument-dependent lookup may find its function.
CALL_CONTEXT = {None, '(', ')', '[', '{', '}', ';', ',', '=', '!', '?', ':', '<', '&&', '||',
                '+', '-', '/', '%', '<<', '>>', '==', '!=', '<=', '>=', '<=>', '|', '^', '~',
                '+=', '-=', '*=', '/=', '%=', '&=', '|=', '^=', '<<=', '>>=', 'return', 'throw',
                'case', 'else', 'do', 'co_await', 'co_return', 'co_yield', 'noexcept',
                'decltype', 'sizeof', 'requires'}


class Names:
    """The names a stretch of code may look up: as they stand (or after a bare ::), after a
    qualifier (by qualifier; ">" for a template's), after "." or "->" (members), and the
    operator symbols it writes. A name right after a type's name is one being declared (a
    parameter, a variable, a function), not looked up. calls: the names it calls as they
    stand (see CALL_CONTEXT; after * or & too, where not a declaration's)."""

    def __init__(self):
        self.plain = set()
        self.qualified = collections.defaultdict(set)
        self.members = set()
        self.declared = set()
        self.symbols = set()
        self.calls = set()

    def read(self, tokens):
        count = len(tokens)
        for i, (kind, text) in enumerate(tokens):
            last_kind, last = tokens[i - 1] if i > 0 else (None, None)
            first = tokens[i - 2][1] if i > 1 else None
            following = tokens[i + 1][1] if i + 1 < count else None
            if kind == 'id':
                if last in ('.', '->', '.*', '->*') or (last == 'template' and
                                                        first in ('.', '->')):
                    self.members.add(text)
                elif last == '::' and first is not None and \
                        (first == '>' or re.match(r'[A-Za-z_]', first)):
                    self.qualified[first].add(text)
                elif last_kind == 'id' and (last not in KEYWORDS or last in TYPE_KEYWORDS) \
                        and last not in CALL_CONTEXT:
                    self.declared.add(text)
                elif (last in ('class', 'struct', 'union', 'enum') and
                      following in ('{', ':', ';', 'final')) or \
                        (last in ('namespace', 'using') and following == '='):
                    # A class, an enumeration, an alias being declared (not an elaborated
                    # type's name, which is looked up).
                    self.declared.add(text)
                else:
                    self.plain.add(text)
                    if following == '(' and (last in CALL_CONTEXT or (
                            last in ('*', '&', '&&') and not self.declares(tokens, i))):
                        self.calls.add(text)
            elif kind == 'number':
                suffix = re.search(r'_\w*$', text)
                if suffix:
                    self.plain.add(suffix.group(0))
            else:
                self.symbols.add(text)
        return self

    @staticmethod
    def declares(tokens, i):
        """Whether the name at i, after * or &, is one being declared (a pointer, a reference,
        a function returning one) rather than called after a product or an address."""
        following = tokens[i + 1][1] if i + 1 < len(tokens) else None
        j = i - 1
        while j >= 0 and tokens[j][1] in ('*', '&', '&&', 'const'):
            j -= 1
        if j < 0 or not (tokens[j][1] == '>' or (
                tokens[j][0] == 'id' and (tokens[j][1] not in KEYWORDS or
                                          tokens[j][1] in TYPE_KEYWORDS))):
            return False
        # A function returning a pointer or a reference: its type starts a declaration.
        start = tokens[j - 1][1] if j > 0 else None
        return following in (',', ')', '=', ';', '[', '{', ':') or (
            following == '(' and (start in (None, ';', '{', '}', ':', '>', '::') or
                                  (start in KEYWORDS and start not in CALL_CONTEXT)))

    def update(self, other):
        self.plain |= other.plain
        self.members |= other.members
        self.declared |= other.declared
        self.symbols |= other.symbols
        self.calls |= other.calls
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
                'symbols': sorted(self.symbols), 'calls': sorted(self.calls)}

    @staticmethod
    def from_json(facts):
        names = Names()
        names.plain = set(facts['plain'])
        names.members = set(facts['members'])
        names.declared = set(facts['declared'])
        names.symbols = set(facts['symbols'])
        names.calls = set(facts['calls'])
        for qualifier, found in facts['qualified'].items():
            names.qualified[qualifier] = set(found)
        return names


# The pragmas a source may bring to a batch: "once", and diagnostic pragmas between a push and
# its pop, which leave the diagnostics as they found them.
DIAGNOSTIC = re.compile(r'GCC\s+diagnostic\s+(\w+)')


def directive_hazards(code):
    """(line, what) of each directive of a file's code whose effect may outlast the file or
    reach another source's: an #undef (of a macro another file defined, which a batch may
    have read before, or of the file's own, which a header read again misses), a pragma other
    than "once" and a balanced diagnostic push and pop, a _Pragma operator (written or in a
    macro's body), an #include inside braces (the header then lands in a namespace or a
    block, and a guarded header is read there only once)."""
    hazards, braces, pushed = [], 0, []
    for number, line in enumerate(code.split('\n'), 1):
        directive = DIRECTIVE.match(line)
        if '_Pragma' in re.findall(r'\w+', line):
            hazards.append([number, 'a _Pragma operator'])
        if not directive:
            braces += line.count('{') - line.count('}')
            continue
        word, rest = directive.groups()
        if word == 'undef':
            hazards.append([number, '#undef ' + ' '.join(rest.split()[:1])])
        elif word == 'include' and braces > 0:
            hazards.append([number, '#include inside braces'])
        elif word == 'pragma':
            diagnostic = DIAGNOSTIC.match(rest.strip())
            what = diagnostic.group(1) if diagnostic else None
            if rest.split() == ['once']:
                continue
            if what == 'push':
                pushed.append(number)
            elif what == 'pop' and pushed:
                pushed.pop()
            elif what not in ('ignored', 'warning', 'error') or not pushed:
                hazards.append([number, '#pragma ' + ' '.join(rest.split())])
    hazards.extend([number, 'a diagnostic push without its pop'] for number in pushed)
    return hazards


def lex_file(text):
    """What one file names (Names of its code, the names its directives test among them), the
    macros it defines and does not #undef again afterwards, the names in each macro's body, the
    namespaces it opens (or defines a member of) and those its using-directives name, and the
    directives no batch may share (directive_hazards)."""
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
    # The classes a C-style cast converts a pointer or a reference to: "(const Name*)" where
    # an expression may stand, followed by one (not a function's parameter list).
    casts = set()
    texts = [text for _, text in tokens]
    for i, text in enumerate(texts):
        if text != '(' or (texts[i - 1] if i else None) not in CALL_CONTEXT:
            continue
        j = i + 1
        while j < len(texts) and texts[j] in ('const', 'volatile'):
            j += 1
        name = None
        while j + 1 < len(texts) and re.match(r'[A-Za-z_]', texts[j]):
            name = texts[j]
            j += 1
            if texts[j] != '::':
                break
            j += 1
        k = j
        while k < len(texts) and texts[k] in ('*', '&', '&&', 'const'):
            k += 1
        if name and k > j and k + 1 < len(texts) and texts[k] == ')' and \
                re.match(r'[\w(*&!~+-]', texts[k + 1]):
            casts.add(name)
    return {'names': names.as_json(),
            'macros': sorted(n for n, state in left.items() if state is not False),
            'bodies': bodies, 'opened': sorted(opened), 'directed': sorted(directed),
            'casts': sorted(casts), 'hazards': directive_hazards(code)}


# =============================================================================================

def parse_arguments(root, entry):
    """The compile command's flags for libclang: the output and the source left out, warnings
    not made errors (libclang warns where GCC does not; a diagnostic pragma that could hide a
    neighbour's warning keeps its source alone)."""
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
            sys.exit('These sources do not compile on their own with the build\'s flags (a '
                     'batch would hide it; the build with ZEZOV_UNITY_BUILD=OFF fails on '
                     'them):\n  ' + '\n  '.join(errors))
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
        for usr, name, chain, where, tag, anonymous in self.declarations:
            self.by_file[where].append((usr, name, tuple(chain), tag, anonymous))
        self.directives = facts['directives']
        self.skipped = facts['skipped']
        # The same by name: what the relation looks up.
        self.by_name = collections.defaultdict(list)
        self.declared_in = collections.defaultdict(set)
        for usr, name, chain, where, tag, _ in self.declarations:
            self.by_name[name].append((usr, tuple(chain), tag, where))
            self.declared_in[where].add(name)
        self.operator_names = {n for n in self.by_name if n.startswith('operator')}
        self.declared_names = frozenset(self.by_name)
        self.skipped_by_name = collections.defaultdict(set)
        for where, found in self.skipped.items():
            for name in found:
                self.skipped_by_name[name].add(where)
        self.skipped_names = frozenset(self.skipped_by_name)
        self.library_namespaces = facts['library_namespaces']
        self.hazards = facts['hazards']
        self.defined = facts['defined']
        self.incomplete = frozenset(facts['incomplete'])
        self.taking = facts['taking']
        self.catch_all = frozenset(facts['catch_all'])
        self.casts = set()
        for name in self.files:
            if project_file(name):
                self.casts.update(texts[name]['casts'])
        self.anonymous_types = any(tag == 'type' and anonymous
                                   for _, _, _, _, tag, anonymous in self.declarations)
        # The files in the order the compile first reads them, and for each the last one read
        # before the compile leaves it.
        self.order = [name for name, _ in facts['order']]
        self.ends = {name: end for name, end in facts['order']}
        self._visible, self._visible_usrs = {}, {}
        project = [n for n in self.files if project_file(n)]
        self.project_files = frozenset(project)
        self.sorted_files = sorted(self.files)
        # The macros each file leaves defined: all of a project's file's (another configuration
        # may define them), those a library's header defines in this compile.
        active = frozenset(facts['defined_macros'])
        self.macro_sets = {}
        for name in self.files:
            macros = texts[name].get('macro_set')
            if macros is None:
                macros = texts[name]['macro_set'] = frozenset(texts[name]['macros'])
            if not project_file(name):
                macros = macros & active
            if macros:
                self.macro_sets[name] = macros
        self.macro_files = collections.defaultdict(set)
        for name, macros in self.macro_sets.items():
            for macro in macros:
                self.macro_files[macro].add(name)
        self.macro_names = frozenset(self.macro_files)
        # Every name any file of the compile names (read on demand).
        self.texts = texts
        self._everywhere = self._called = self._macros_named = None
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
            found = texts[name].get('everything')
            if found is None:
                found = texts[name]['everything'] = \
                    frozenset(Names.from_json(texts[name]['names']).everything())
            pending |= found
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

    def visible(self, name):
        """The files whose code the code of file `name` sees when the source compiles alone:
        those read before it and those it includes. All of them for the source itself."""
        found = self._visible.get(name)
        if found is None:
            found = self.files if name == self.path else \
                frozenset(self.order[:self.ends[name] + 1])
            self._visible[name] = found
        return found

    def visible_usrs(self, name):
        """The entities the files visible to file `name` declare."""
        found = self._visible_usrs.get(name)
        if found is None:
            if name == self.path:
                found = self.usrs
            else:
                found = {d[0] for where in self.visible(name) for d in self.by_file.get(where, ())}
            self._visible_usrs[name] = found
        return found


def operator_name(name):
    return name.startswith('operator') and not re.match(r'operator\w', name)


class Relation:
    """Whether a source may share a batch at all, and whether two sources of a folder may share
    one."""

    def __init__(self, facts, texts):
        self.facts = facts
        self.texts = texts
        self.names = {}
        # Every namespace the project's files declare names in, with the names: what a
        # using-directive of it brings.
        self.members = collections.defaultdict(set)
        namespaces, types = set(), set()
        for source in facts.values():
            for _, name, chain, _, tag, _ in source.declarations:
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
                          for _, name, _, _, _, _ in source.declarations
                          if name.startswith('operator')}
        for source in facts.values():
            self.namespaces.update(source.library_namespaces)
        self.macro_names = frozenset().union(*(f.macro_names for f in facts.values()))


    def names_of(self, name):
        names = self.names.get(name)
        if names is None:
            names = Names.from_json(self.texts[name]['names'])
            names.all = names.everything()
            # Those some source's files define as macros.
            names.macros = names.all & self.macro_names
            self.names[name] = names
        return names

    def alone(self, source):
        """Why a source may share no batch (None: it may): what it brings is of a kind the
        script does not prove harmless to every other source."""
        for where, line, what in source.hazards:
            return '%s:%d: %s' % (where, line, what) if line else '%s: %s' % (where, what)
        for where in source.sorted_files:
            if project_file(where):
                for line, what in self.texts[where]['hazards']:
                    return '%s:%d: %s' % (where, line, what)
        return None

    def brought(self, giver, taker, seen, usrs, own_code, wanted):
        """What giver's files bring to a file of taker that sees the files `seen` and the
        entities `usrs` alone, of the names `wanted`: {name: [(namespaces around it or None
        for any, kind)]}. own_code: the file is taker's source, whose own using-directives
        bring their namespaces' names anyway."""
        declared = collections.defaultdict(list)
        for name in wanted & giver.declared_names:
            for usr, chain, tag, where in giver.by_name[name]:
                if where not in seen and usr not in usrs:
                    declared[name].append((chain, tag))
        for name in wanted & giver.skipped_names:
            if not giver.skipped_by_name[name] <= seen:
                declared[name].append((None, 'other'))
        own_directives = {(tuple(target), tuple(scope))
                          for target, _, _, scope in taker.directives} if own_code else set()
        for target, where, library, scope in giver.directives:
            if where in seen or (tuple(target), tuple(scope)) in own_directives:
                continue
            if library:
                declared[EVERYTHING].append((None, 'other'))
            else:
                for name in self.members[tuple(target)] & wanted:
                    declared[name].append((None, 'other'))
        return declared

    def macros_of(self, giver, seen, names):
        """Which of names giver's files that a file seeing the files `seen` alone does not see
        leave defined as macros: the project's macros and the libraries'."""
        project_macros, library_macros = set(), set()
        for name in names & giver.macro_names:
            for where in giver.macro_files[name] - seen:
                (project_macros if project_file(where) else library_macros).add(name)
        return project_macros, library_macros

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
        if operator_name(name):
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

    def everywhere(self, source, project_only=False):
        """Every name any file of the source's compile names, the libraries' headers too
        unless project_only."""
        if source._everywhere is None:
            source._everywhere, source._project_everywhere = set(), set()
            for name in source.files:
                found = self.names_of(name).all
                source._everywhere |= found
                if project_file(name):
                    source._project_everywhere |= found
        return source._project_everywhere if project_only else source._everywhere

    def called(self, source):
        """Every name any file of the source's compile, the libraries' headers too, calls
        unqualified: what a template may call through argument-dependent lookup."""
        if source._called is None:
            source._called = set()
            for name in source.files:
                source._called |= self.names_of(name).calls
        return source._called

    def reader(self, source, names):
        """A file of the source's compile that names one of names, and the name."""
        for where in sorted(source.sorted_files, key=lambda n: not project_file(n)):
            hit = names & self.names_of(where).all
            if hit:
                return where, sorted(hit)[0]
        return source.path, sorted(names)[0]

    def reason(self, a, b):
        """Why sources a and b must not share a batch (None: they may)."""
        return self.one_way(a, b) or self.one_way(b, a)

    def one_way(self, giver, taker):
        """Why giver, read first, would change what taker means (None: it would not)."""
        private = giver.files - taker.files
        own = [taker.path] + sorted(taker.project_files - giver.files - {taker.path})
        # A type that taker only declares, completed: what needs it complete (a member, its
        # size, a deletion, a conversion) does not compile while it is not, but where another
        # overload takes the incomplete type too, taker's code means something else once it
        # is complete: an overloaded function (an operator: the libraries' take anything) or
        # a C-style cast that takes one of its bases, a friend that argument-dependent lookup
        # now finds, a conversion function.
        for usr, name, where, bases, base_names, friends, converts in giver.defined:
            if usr not in taker.incomplete or where not in private:
                continue
            overloads = {f for base in bases for f in taker.taking.get(base, ())
                         if operator_name(f) or f in taker.catch_all}
            why = 'a conversion function' if converts else \
                'a base class that %s, which takes anything too, takes' % sorted(overloads)[0] \
                if overloads else \
                'a base class that %s casts to' % taker.path \
                if taker.casts.intersection(base_names) else \
                'a friend %s may call' % taker.path \
                if any(operator_name(f) or f in self.called(taker) for f in friends) else None
            if why:
                return '%s completes %s, which %s only declares, with %s' % (
                    where, name, taker.path, why)
        # A function that argument-dependent lookup finds from a template taker instantiates
        # (a library's or the project's, whose text names the function or the operator), at
        # the end of the batch whatever the order. One of an anonymous namespace is found so
        # for taker's own anonymous types only.
        called = None
        for where in sorted(private & giver.by_file.keys()):
            for usr, name, _, tag, anonymous in giver.by_file[where]:
                if tag != 'function' or usr in taker.usrs or \
                        (anonymous and not taker.anonymous_types):
                    continue
                if called is None:
                    called = self.called(taker)
                if operator_name(name) or name in called:
                    return '%s brings %s, which argument-dependent lookup may find from a ' \
                           'template %s instantiates' % (where, name, taker.path)
        opened = set(taker.directed)
        for where in own:
            opened.update(self.texts[where]['opened'])
        # Each file of taker's own code (its source, and the project's headers only it
        # includes) reads, in a batch, every file of giver that it does not see when taker
        # compiles alone: the shared headers read after it as well.
        for where in own:
            seen = taker.visible(where)
            names = self.names_of(where)
            wanted = names.all | giver.operator_names | taker.declared_in[where]
            declared = self.brought(giver, taker, seen, taker.visible_usrs(where),
                                    where == taker.path, wanted)
            # A name taker declares itself where giver declares it: two declarations in one
            # scope (an overload, or a build that fails).
            for _, name, chain, _, _ in taker.by_file.get(where, ()):
                if any(c == chain for c, _ in declared.get(name, ())):
                    return '%s and %s both declare %s' % (giver.path, taker.path, name)
            # The file's names are looked up in the namespaces it stands in, and in those a
            # using-directive names.
            found = self.looked_up(declared, names,
                                   taker.directed | set(self.texts[where]['opened']))
            if found:
                return '%s brings %s, which %s names' % (giver.path, found, where)
            hit = set.union(*self.macros_of(giver, seen, names.macros))
            if hit:
                return '%s leaves macro %s defined, which %s names' % (
                    giver.path, sorted(hit)[0], where)
        if not private:
            return None
        declared = self.brought(giver, taker, taker.files, taker.usrs, False,
                                taker.bodies.all | giver.operator_names)
        found = self.looked_up(declared, taker.bodies, opened)
        if found:
            return '%s brings %s, which a macro %s expands names' % (giver.path, found,
                                                                    taker.path)
        # A macro left defined reaches every file taker's compile reads after it: a header it
        # configures, the libraries' headers too. The libraries' own macros are looked for in
        # the project's files only: the libraries' headers are written to be read together in
        # any order (the X11 watch, whose Xlib is not, is compiled alone).
        if taker._macros_named is None:
            taker._macros_named = (self.everywhere(taker) | taker.bodies.all) & self.macro_names
        project_macros, library_macros = set(), set()
        for where in giver.macro_sets.keys() - taker.files:
            (project_macros if project_file(where) else library_macros).update(
                giver.macro_sets[where] & taker._macros_named)
        hit = project_macros & self.everywhere(taker)
        if hit:
            where, name = self.reader(taker, hit)
            return '%s leaves macro %s defined, which %s names' % (giver.path, name, where)
        hit = library_macros & self.everywhere(taker, project_only=True)
        if hit:
            where, name = self.reader(taker, hit)
            return '%s leaves macro %s defined, which %s names' % (giver.path, name, where)
        hit = (project_macros & taker.bodies.all) | (library_macros & taker.project_bodies.all)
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
# A source of a batch reads what the sources before it declared, defined and set, and the
# batch instantiates its templates at its end. A source joins a batch only when all it brings
# at namespace scope and in the preprocessor is of a kind the script proves harmless to the
# others; two sources are kept apart when either could change what the other means (a name its
# code may look up, a function argument-dependent lookup may find, a class it only declares
# completed, a macro left defined). The script's opening comment has the rule; every source is
# also parsed on its own, so that none compiles only in its batch.
# ZEZOV_UNITY_SET<k>_<folder> lists sources that are batched only with the other sources of
# their set, and no two sources of one set are so related. Sources on no list are batched
# together. ZEZOV_UNITY_SETS_<folder> names the folder's sets.
#
# ZEZOV_UNITY_ALONE_<folder> lists sources that are compiled on their own: those the rule keeps
# alone (--explain says why), and a few whatever they hold. sys/gpu keeps its span kernels
# alone: they are the slowest files of the project to compile, and alone they compile side by
# side with the rest. The party tests' sweep thrower and table check stay alone too: the
# content tests compile them as well, and a source in a batch is not compiled on its own in
# any program of its folder. The X11 watch of the window and its test include Xlib, whose
# macros must reach no other source.
'''


# What the processes that weigh the pairs share (set before they start, inherited).
_RELATION = None


def weigh_pairs(task):
    """The reasons that the pairs of one source and each source after it in its folder may
    not share a batch: [(first, second, reason)]."""
    relation, everything = _RELATION
    first, seconds = task
    found = []
    for second in seconds:
        why = relation.reason(everything[first], everything[second])
        if why:
            found.append((first, second, why))
    return found


def groups(root, commands, cache, jobs, explain):
    global _RELATION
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
    # The sources that may share no batch, and the pairs, weighed on every processor.
    alone, tasks = collections.defaultdict(set), []
    for folder, names in batched.items():
        paths = [os.path.normpath(os.path.join(folder, name)).replace(os.sep, '/')
                 for name in names]
        kept = []
        for path in paths:
            why = relation.alone(everything[path])
            if why:
                alone[folder].add(os.path.basename(path))
                if explain:
                    print('%s alone: %s' % (path, why))
            else:
                kept.append(path)
        tasks.extend((first, kept[i + 1:]) for i, first in enumerate(kept) if kept[i + 1:])
    _RELATION = (relation, everything)
    pool = multiprocessing.get_context('fork').Pool(jobs) if jobs > 1 and len(tasks) > 1 \
        else None
    try:
        weighed = pool.map(weigh_pairs, tasks, chunksize=8) if pool \
            else map(weigh_pairs, tasks)
        clashes = collections.defaultdict(lambda: collections.defaultdict(set))
        for found in weighed:
            for first, second, why in found:
                folder = os.path.dirname(first)
                clashes[folder][os.path.basename(first)].add(os.path.basename(second))
                clashes[folder][os.path.basename(second)].add(os.path.basename(first))
                if explain:
                    print('%s/{%s, %s}: %s' % (folder, os.path.basename(first),
                                               os.path.basename(second), why))
    finally:
        if pool:
            pool.close()
            pool.join()
        _RELATION = None
    parts = [HEADER]
    for folder, files in folders.items():
        key = folder.replace('/', '_')
        alone_here = (set(ALONE.get(folder, [])) & set(files)) | alone.get(folder, set())
        sets = colour(clashes[folder]) if folder in clashes else []
        if alone_here:
            parts.append(cmake_list('set(ZEZOV_UNITY_ALONE_' + key, sorted(alone_here)))
        if sets:
            parts.append('set(ZEZOV_UNITY_SETS_%s %s)' %
                         (key, ' '.join(str(k) for k in range(1, len(sets) + 1))))
            for k, names in enumerate(sets, 1):
                parts.append(cmake_list('set(ZEZOV_UNITY_SET%d_%s' % (k, key), names))
    return '\n'.join(parts) + '\n', parsed, len(sources)


class Options(argparse.ArgumentParser):
    """The options: --help and -h print what the script does, its options and the variables it
    reads; a word it does not take is refused in one line (exit code 2) before anything is
    parsed, configured or written."""

    def format_help(self):
        return 'Usage: ' + super().format_help()[len('usage: '):]

    def error(self, message):
        self.exit(2, '%s: %s (python3 %s --help says what it takes)\n'
                  % (self.prog, message, self.prog))


VARIABLES = '''variables:
  ZEZOV_UNITY_CACHE  the folder of the cache of facts (default: zezov-unity-groups in
                     $CCACHE_DIR, else in ccache in $XDG_CACHE_HOME or ~/.cache)
  CCACHE_DIR, XDG_CACHE_HOME  see ZEZOV_UNITY_CACHE
'''


def main():
    parser = Options(prog='scripts/unity-groups.py', allow_abbrev=False, epilog=VARIABLES,
                     formatter_class=argparse.RawDescriptionHelpFormatter,
                     description=__doc__.split('\nRun it from anywhere')[0])
    parser.add_argument('--root', default=ROOT, metavar='FOLDER', help='the tree to scan (default: this project)')
    parser.add_argument('--output', metavar='FILE', help='the file to write (default: <root>/' + OUT_NAME + ')')
    parser.add_argument('--check', action='store_true',
                        help='write nothing; fail when the file is not what the script writes')
    parser.add_argument('--compile-commands', metavar='FILE',
                        help='compile_commands.json of a configuration that compiles every '
                             'source alone (default: configure one in a temporary folder)')
    parser.add_argument('--jobs', type=int, metavar='N', default=len(os.sched_getaffinity(0)),
                        help='sources parsed side by side (default: the usable processors)')
    parser.add_argument('--explain', action='store_true',
                        help='print why each source is kept alone and each pair apart')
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
