#!/usr/bin/env python3
"""Checks the house's mechanical rules (HACKING.md) over the source tree.

    python3 scripts/check-rules.py              the tree this script lies in
    python3 scripts/check-rules.py --root DIR   another tree
    python3 scripts/check-rules.py --self-test  each rule on a small planted tree

Prints one line per finding, "path:line: rule: the line's text", and exits with
status 1 when there is any; 0 when there is none. Needs no build: it reads the
sources (and, for the names of Qt's widget headers, the Qt headers that
scripts/install-deps.sh installs).

Comments never trigger a rule, and string literals trigger only the rule about
SQL text, which reads them. Every entry of the lists below must still match
what it excuses: one that matches nothing is a finding itself ("stale
exception"), so that the lists stay true.
"""

import argparse
import bisect
import os
import re
import sys
import tempfile
import textwrap
from dataclasses import dataclass, field

# ---------------------------------------------------------------- the layers

# Bottom to top. A file is in the layer of the first row one of whose
# prefixes its path starts with (a prefix ending in "/" is a folder, any other
# one file): the programs' files are named before the folders they lie in.
LAYERS = [
    (4, 'programs', ['src/UI/main.cpp', 'src/UI/forms/bake/', 'src/CompactDBKOVA/', 'src/PackageReader/',
                     'database/CreateDatabaseKOVA.cpp']),
    (3, 'windows', ['src/UI/']),
    (2, 'core', ['src/core/']),
    (1, 'libraries', ['src/IdCheck/', 'src/FormShaper/', 'src/CLibKOVAQEL/', 'src/CReportKOVAQEL/', 'database/']),
    (0, 'Platform', ['src/Platform/']),
]
WINDOWS = 3

# The files of the PlatformGui target (src/Platform/CMakeLists.txt): below the
# windows only they include Qt's Widgets, Gui and PrintSupport headers.
PLATFORM_GUI = ['src/Platform/GuiMessageService.', 'src/Platform/HelpWindow.', 'src/Platform/Fonts.',
                'src/Platform/report/']
# Below the windows, PlatformGui's headers are included only by PlatformGui
# and by the report server, which prints and previews through the report engine.
REPORT_SERVER = ['src/CReportKOVAQEL/']
QT_WIDGET_MODULES = ['QtWidgets', 'QtGui', 'QtPrintSupport']

# Where a quoted include is looked for, after the including file's own folder.
INCLUDE_ROOTS = ['src/', 'database/']

# The statement layer of the core, the one place that runs statements.
CORE_STATEMENTS = ['src/core/Statements.']
DURABLE_FILE = ['src/Platform/DurableFile.']

# ---------------------------------------------------------------- the lists


@dataclass
class Exception_:
    path: str     # the file
    name: str     # what in it is excused: a call, a function or a struct; '' for the whole file
    reason: str
    used: bool = field(default=False, compare=False)


# Calls of the core that show a box or run a statement, and may.
CORE_EXCEPTIONS = [
    Exception_('src/core/Rules.cpp', 'NPCD', 'IsValidNPWP checks the base of a 15-digit number: NPCD of eight digits shows no box'),
]

# Month and year as two loose numbers in a header of the core or Platform.
LOOSE_PERIOD_EXCEPTIONS = [
    Exception_('src/Platform/Period.h', 'MonthOfYear', 'the value that gathers a month and its year'),
    Exception_('src/Platform/Period.h', 'Period', 'the value that gathers a month, its year and the correction'),
    Exception_('src/core/lists/InvoiceList.h', 'InvoiceRow', 'the list row as read: one member per column of DAT_FAKTUR, MsPjk and ThPjk among them'),
]

# Files that open a file for writing other than through Platform::DurableFile.
WRITE_EXCEPTIONS = [
    Exception_('database/DatabaseSetup.cpp', '', 'the new database file, made empty under a name of its own for the engine to fill, moved into place without replacing anything'),
    Exception_('src/CompactDBKOVA/CompactDatabase.cpp', '', 'the working file the engine writes the compacted database into, put in place by DurableFile::commitFile'),
    Exception_('src/Platform/Installation.cpp', '', 'the settings file made empty and owner-only before QSettings writes into it'),
    Exception_('src/UI/forms/bake/PictureBake.cpp', '', 'the build\'s baked pictures, written into the build folder'),
]

# ---------------------------------------------------------------- the rules' texts

R_UPWARD = 'include of a higher layer'
R_WIDGETS = 'Qt Widgets/Gui/PrintSupport header below the windows outside PlatformGui'
R_GUI = 'PlatformGui header below the windows outside PlatformGui and the report server'
R_THROW = 'throw in the core'
R_BOX = 'message box in the core'
R_STATEMENT = 'statement in the core outside Core::Statements'
R_SQL = 'SQL text in the windows'
R_USING = 'using namespace in a header'
R_PERIOD = 'loose month and year in a header'
R_WRITE = 'file opened for writing outside Platform::DurableFile'
R_STALE = 'stale exception'
SCRIPT = 'scripts/check-rules.py'

# ---------------------------------------------------------------- reading a source file

SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.c')
HEADER_SUFFIXES = ('.h', '.hpp')
RAW_STRING = re.compile(r'(?:u8|[uUL])?R"([^ ()\\\t\n]{0,16})\(')


class Source:
    """A file as the rules read it.

    `code` is the text with comments and the insides of string and character
    literals blanked (newlines kept), so offsets and lines stay those of the
    text; `uncommented` the text with only the comments blanked; `literals`
    the string literals, (offset, contents), adjacent ones joined.
    """

    def __init__(self, rel, text):
        self.rel = rel
        self.text = text
        self.lines = text.split('\n')
        self._starts = [0] + [m.end() for m in re.finditer('\n', text)]
        self.code, self.uncommented, self.literals = self._scan(text)

    def line_of(self, offset):
        return bisect.bisect_right(self._starts, offset)

    def line_text(self, line):
        return self.lines[line - 1].strip()

    @staticmethod
    def _scan(text):
        code, uncommented = [], []  # pieces of the two views
        literals = []  # [offset, contents, end]
        n, done, i = len(text), 0, 0

        def keep(upto):
            code.append(text[done:upto])
            uncommented.append(text[done:upto])

        def blanked(a, b):
            return re.sub(r'[^\n]', ' ', text[a:b])

        while True:
            m = NEXT_TOKEN.search(text, i)
            if not m:
                break
            i, token = m.start(), m.group(0)
            if token == "'" and _digit_separator(text, i):
                i += 1
                continue
            if token[-1] == '"' and len(token) > 1 and _ident_before(text, i):
                i = m.end() - 1  # an identifier ending in R: an ordinary string follows
                continue
            keep(i)
            if token in ('//', '/*'):
                j = text.find('\n' if token == '//' else '*/', i + 2)
                j = n if j < 0 else j + (0 if token == '//' else 2)
                code.append(blanked(i, j))
                uncommented.append(blanked(i, j))
            elif token in ('"', "'"):
                j = i + 1
                while j < n and text[j] != token and text[j] != '\n':
                    j += 2 if text[j] == '\\' else 1
                code.append(token + blanked(i + 1, j) + text[j:j + 1])
                uncommented.append(text[i:j + 1])
                if token == '"':
                    Source._literal(literals, text, i, text[i + 1:j], j + 1)
                j += 1
            else:
                raw = RAW_STRING.match(text, i)
                if not raw:  # no raw string after all: an ordinary one follows
                    done, i = i, m.end() - 1
                    continue
                close = ')' + raw.group(1) + '"'
                body = raw.end()
                j = text.find(close, body)
                j = n if j < 0 else j
                code.append(text[i:body] + blanked(body, j) + text[j:j + len(close)])
                uncommented.append(text[i:j + len(close)])
                Source._literal(literals, text, i, text[body:j], j + len(close))
                j += len(close)
            done = i = min(j, n)
        keep(n)
        return ''.join(code), ''.join(uncommented), [(a, s) for a, s, _ in literals]

    @staticmethod
    def _literal(literals, text, start, contents, end):
        # Joined with the one before when only blanks and comments lie between.
        if literals:
            between = re.sub(r'//[^\n]*|/\*.*?\*/', '', text[literals[-1][2]:start], flags=re.S)
            if not between.strip():
                literals[-1][1] += contents
                literals[-1][2] = end
                return
        literals.append([start, contents, end])


NEXT_TOKEN = re.compile(r'//|/\*|"|\'|(?:u8|[uUL])?R"')


def _ident_before(text, i):
    return i > 0 and (text[i - 1].isalnum() or text[i - 1] == '_')


def _digit_separator(text, i):
    # 1'000'000: the quote inside a number.
    j = i
    while j > 0 and (text[j - 1].isalnum() or text[j - 1] in '_.'):
        j -= 1
    return j < i and text[j].isdigit()


def matching(code, open_at, opening='(', closing=')'):
    """The offset of the bracket that closes the one at `open_at`, or len(code)."""
    depth = 0
    for k in range(open_at, len(code)):
        if code[k] == opening:
            depth += 1
        elif code[k] == closing:
            depth -= 1
            if depth == 0:
                return k
    return len(code)


def split_top(text, sep=','):
    """`text` split at `sep` outside brackets (and angle brackets)."""
    parts, depth, start = [], 0, 0
    for k, c in enumerate(text):
        if c in '([{<':
            depth += 1
        elif c in ')]}>':
            depth = max(0, depth - 1)
        elif c == sep and depth == 0:
            parts.append((start, text[start:k]))
            start = k + 1
    parts.append((start, text[start:]))
    return parts


def under(rel, prefixes):
    return any(rel.startswith(p) for p in prefixes)


def layer_of(rel):
    for rank, _, prefixes in LAYERS:
        if under(rel, prefixes):
            return rank
    return None


# ---------------------------------------------------------------- the checks

@dataclass
class Finding:
    path: str
    line: int
    rule: str
    text: str

    def __str__(self):
        return f'{self.path}:{self.line}: {self.rule}: {self.text}'


@dataclass
class Config:
    core_exceptions: list
    period_exceptions: list
    write_exceptions: list
    qt_widget_headers: set


class Tree:
    def __init__(self, root):
        self.root = root
        self.sources = {}
        for top in ('src', 'database', 'tests', 'bench', 'fuzz'):
            for folder, dirs, files in os.walk(os.path.join(root, top)):
                dirs.sort()
                for name in sorted(files):
                    if name.endswith(SOURCE_SUFFIXES):
                        path = os.path.join(folder, name)
                        rel = os.path.relpath(path, root).replace(os.sep, '/')
                        with open(path, encoding='utf-8', errors='replace') as f:
                            self.sources[rel] = Source(rel, f.read())

    def files(self, prefixes, suffixes=SOURCE_SUFFIXES):
        return [s for rel, s in self.sources.items() if under(rel, prefixes) and rel.endswith(suffixes)]

    def exists(self, rel):
        return os.path.isfile(os.path.join(self.root, rel))


def excused(exceptions, path, name):
    for e in exceptions:
        if e.path == path and (e.name == '' or e.name == name):
            e.used = True
            return True
    return False


INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"\n]+)[>"]', re.M)


def includes(src):
    """(offset, kind, name) of each include: kind '<' or '"'."""
    for m in INCLUDE.finditer(src.uncommented):
        # The directive itself must be code: not inside a raw string.
        if src.code[m.start():m.start(2) - 1].strip().startswith('#'):
            yield m.start(), m.group(1), m.group(2).strip()


def resolve(tree, src, name):
    folder = os.path.dirname(src.rel)
    for base in [folder] + [r.rstrip('/') for r in INCLUDE_ROOTS]:
        rel = os.path.normpath(os.path.join(base, name)).replace(os.sep, '/')
        if tree.exists(rel):
            return rel
    return None


def check_layers(tree, cfg):
    """a. An include of a higher layer; a widget header below the windows."""
    found = []
    for src in tree.files(['src/', 'database/']):
        rank = layer_of(src.rel)
        if rank is None:
            continue
        for at, kind, name in includes(src):
            line = src.line_of(at)
            target = resolve(tree, src, name) if kind == '"' else None
            if target is not None and (layer_of(target) or 0) > rank:
                found.append(Finding(src.rel, line, R_UPWARD, src.line_text(line)))
            if rank >= WINDOWS or under(src.rel, PLATFORM_GUI):
                continue
            if kind == '<' and is_widget_header(name, cfg):
                found.append(Finding(src.rel, line, R_WIDGETS, src.line_text(line)))
            if target is not None and under(target, PLATFORM_GUI) and not under(src.rel, REPORT_SERVER):
                found.append(Finding(src.rel, line, R_GUI, src.line_text(line)))
    return found


def is_widget_header(name, cfg):
    module = name.split('/')[0]
    return module in QT_WIDGET_MODULES or ('/' not in name and name in cfg.qt_widget_headers)


def qt_widget_headers():
    """The names of the headers of Qt's Widgets, Gui and PrintSupport modules, as installed."""
    names = set()
    bases = ['/usr/include/qt6'] + [os.path.join('/usr/include', d, 'qt6') for d in sorted(os.listdir('/usr/include'))
                                    if os.path.isdir(os.path.join('/usr/include', d, 'qt6'))]
    for base in bases:
        for module in QT_WIDGET_MODULES:
            folder = os.path.join(base, module)
            if os.path.isdir(folder):
                names.update(n for n in os.listdir(folder) if n.startswith('Q') and '.' not in n)
    return names


CORE_CHECKS = [
    (R_THROW, re.compile(r'\bthrow\b')),
    (R_BOX, re.compile(r'\b(MsgBox|MessageService|QMessageBox|showInTurn|showPlain|getRecordset|exeQuery|pUpdate'
                       r'|getDataForm|pGetMaxCorr|pGetMaxCorrFaktur|CopySPTForCorr|CopyFakturForCor|ImporDataFaktur'
                       r'|ImporDataPartner|pCekFaktur|pCekPartner|NPCD)\b|(?:\.|->)\s*(show|CD)\s*\(')),
    (R_STATEMENT, re.compile(r'(?:\.|->)\s*(Execute|Open|openQuery)\s*\(|\b(OpenRecordset)\b'
                             r'|\b(?:lib|lib_|gLib)\s*(?:\.|->)\s*(execute)\s*\(|\b(sqlite3_\w+)')),
]


def check_core(tree, cfg):
    """b. In the core: a throw, a message box, a statement run past Core::Statements."""
    found = []
    for src in tree.files(['src/core/']):
        if under(src.rel, CORE_STATEMENTS):
            continue
        for rule, pattern in CORE_CHECKS:
            for m in pattern.finditer(src.code):
                name = next((g for g in m.groups() if g), m.group(0)) if m.groups() else m.group(0)
                if rule != R_THROW and excused(cfg.core_exceptions, src.rel, name):
                    continue
                line = src.line_of(m.start())
                found.append(Finding(src.rel, line, rule, src.line_text(line)))
    return found


# A select list is names joined by commas (an English sentence has words
# with blanks between them): "SELECT a, b FROM t", "SELECT count(*)", and a
# list the literal ends in ("SELECT a, b" + ...). "Select All" is a caption.
SQL_ITEM = r'[\w."\[\]]+(?:\([^()]*\))?(?:\s+AS\s+\w+)?'
SQL = re.compile(rf'''
      \bSELECT\s+(?:DISTINCT\s+)?(?:\*|%\d|[\w.]+\()
    | \bSELECT\s+(?:DISTINCT\s+)?{SQL_ITEM}(?:\s*,\s*{SQL_ITEM})*\s+FROM\s+[\w"\[%]
    | \bSELECT\s+(?:DISTINCT\s+)?{SQL_ITEM}(?:\s*,\s*{SQL_ITEM})+\s*,?\s*$
    | \bINSERT\s+(?:OR\s+\w+\s+)?INTO\s+[\w"\[]
    | \bUPDATE\s+[\w"\[\]]+\s+SET\b
    | \bDELETE\s+FROM\s+[\w"\[]
    | \b(?:CREATE|DROP)\s+(?:UNIQUE\s+|TEMP\s+|TEMPORARY\s+)?(?:TABLE|INDEX|VIEW|TRIGGER)\b
    | \bPRAGMA\s+\w+
''', re.I | re.X)


def check_sql(tree, cfg):
    """c. A string literal of the windows that holds SQL."""
    found = []
    for src in tree.files(['src/UI/']):
        for at, contents in src.literals:
            if SQL.search(contents):
                line = src.line_of(at)
                found.append(Finding(src.rel, line, R_SQL, src.line_text(line)))
    return found


USING = re.compile(r'\busing\s+namespace\b')


def check_using(tree, cfg):
    """d. `using namespace` in a header."""
    found = []
    for src in tree.files(['src/', 'tests/', 'bench/', 'fuzz/'], HEADER_SUFFIXES):
        for m in USING.finditer(src.code):
            line = src.line_of(m.start())
            found.append(Finding(src.rel, line, R_USING, src.line_text(line)))
    return found


INT_TYPE = r'(?:(?:unsigned|signed)\s+)?(?:int|short|long|q(?:u)?int(?:8|16|32|64)|u?int(?:8|16|32|64)_t)'
INT_PARAM = re.compile(r'^(?:const\s+)?' + INT_TYPE + r'(?:\s+int)?\s*(?:const\s*)?&?\s*(\w+)\s*(?:=.*)?$', re.S)
INT_MEMBER = re.compile(r'^(?:(?:static|inline|constexpr|mutable|const)\s+)*' + INT_TYPE + r'(?:\s+int)?\s+(.+)$', re.S)
MONTH_WORDS = {'month', 'months', 'bulan', 'masa'}
YEAR_WORDS = {'year', 'years', 'tahun'}
TAX_WORDS = {'pajak', 'pjk'}
NOT_FUNCTIONS = {'if', 'for', 'while', 'switch', 'return', 'sizeof', 'decltype', 'catch', 'static_assert', 'alignof'}


def words(name):
    """The words of an identifier: camelCase and snake_case split, lower case."""
    return [w.lower() for w in re.findall(r'[A-Z]+(?![a-z])|[A-Z]?[a-z]+|\d+', name)]


def is_month(name):
    w = words(name)
    return bool(MONTH_WORDS & set(w)) or any(a == 'ms' and b in TAX_WORDS for a, b in zip(w, w[1:]))


def is_year(name):
    w = words(name)
    return bool(YEAR_WORDS & set(w)) or any(a == 'th' and b in TAX_WORDS for a, b in zip(w, w[1:]))


def loose_pair(names):
    """The offset of the month of a month and a year among (offset, name), or None."""
    months = [at for at, n in names if is_month(n) and not is_year(n)]
    years = [at for at, n in names if is_year(n) and not is_month(n)]
    return months[0] if months and years else None


def int_parameters(code, open_at, close_at):
    """The whole-number parameters (offset, name) of the list code[open_at..close_at]."""
    names = []
    for at, part in split_top(code[open_at + 1:close_at]):
        lead = len(part) - len(part.lstrip())
        m = INT_PARAM.match(part.strip())
        if m:
            names.append((open_at + 1 + at + lead + m.start(1), m.group(1)))
    return names


def int_members(code, open_at, close_at):
    """The whole-number data members (offset, name) declared directly in the class body code[open_at..close_at]."""
    names = []
    depth, start = 0, open_at + 1
    for k in range(open_at + 1, close_at):
        c = code[k]
        if c in '({[':
            depth += 1
        elif c in ')}]':
            depth -= 1
            if depth == 0 and c == '}':
                start = k + 1  # a member function's body, or a nested type, ends a statement
        elif c == ':' and depth == 0 and re.search(r'\b(public|private|protected)\s*$', code[start:k]):
            start = k + 1
        elif c == ';' and depth == 0:
            at = start + len(code[start:k]) - len(code[start:k].lstrip())
            m = INT_MEMBER.match(code[at:k])
            if m and '(' not in m.group(1):
                for offset, declarator in split_top(m.group(1)):
                    name = re.match(r'\s*(\w+)', declarator)
                    if name:
                        names.append((at + m.start(1) + offset + name.start(1), name.group(1)))
            start = k + 1
    return names


CLASS_HEAD = re.compile(r'\b(?:struct|class|union)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)[^;{}()]*$')


def check_period(tree, cfg):
    """e. Month and year as two loose whole numbers in a declaration of a header of the core or Platform."""
    found = []
    for src in tree.files(['src/core/', 'src/Platform/'], HEADER_SUFFIXES):
        code = src.code
        for k, c in enumerate(code):
            month_at, subject = None, None
            if c == '(':
                fn = re.search(r'(\w+)\s*$', code[max(0, k - 200):k])
                if not fn or fn.group(1) in NOT_FUNCTIONS:
                    continue
                month_at, subject = loose_pair(int_parameters(code, k, matching(code, k))), fn.group(1)
            elif c == '{':
                head = CLASS_HEAD.search(code[max(0, k - 300):k])
                if not head:
                    continue
                month_at, subject = loose_pair(int_members(code, k, matching(code, k, '{', '}'))), head.group(1)
            if month_at is None or excused(cfg.period_exceptions, src.rel, subject):
                continue
            line = src.line_of(month_at)
            found.append(Finding(src.rel, line, R_PERIOD, src.line_text(line)))
    return found


WRITE_CALLS = re.compile(r'\b(fopen|freopen|creat|mkstemp|mkostemp|mkstemps|open|openat)\s*\(|\b(QSaveFile|ofstream|fstream)\b')
WRITE_FLAGS = re.compile(r'\bO_(WRONLY|RDWR|CREAT|APPEND|TRUNC)\b|\b(WriteOnly|ReadWrite|Append|Truncate)\b')
WRITE_MODE = re.compile(r'"[^"]*[wa+][^"]*"')


def check_writes(tree, cfg):
    """f. A file opened for writing other than through Platform::DurableFile."""
    found = []
    for src in tree.files(['src/', 'database/']):
        if under(src.rel, DURABLE_FILE):
            continue
        for m in WRITE_CALLS.finditer(src.code):
            if src.code[src.code.rfind('\n', 0, m.start()) + 1:m.start()].lstrip().startswith('#'):
                continue  # an include
            call = m.group(1)
            if call:
                args = src.code[m.end() - 1:matching(src.code, m.end() - 1) + 1]
                if call in ('open', 'openat') and not WRITE_FLAGS.search(args):
                    continue
                if call in ('fopen', 'freopen'):
                    quoted = src.uncommented[m.end() - 1:m.end() - 1 + len(args)]
                    if not WRITE_MODE.search(quoted.split(',', 1)[-1]):
                        continue
            if excused(cfg.write_exceptions, src.rel, ''):
                continue
            line = src.line_of(m.start())
            found.append(Finding(src.rel, line, R_WRITE, src.line_text(line)))
    return found


RULES = [check_layers, check_core, check_sql, check_using, check_period, check_writes]


def stale(cfg, script_lines):
    found = []
    for e in cfg.core_exceptions + cfg.period_exceptions + cfg.write_exceptions:
        if not e.used:
            needle = f"Exception_({e.path!r}, {e.name!r}"
            line = next((i + 1 for i, text in enumerate(script_lines) if needle in text), 1)
            found.append(Finding(SCRIPT, line, R_STALE, f'{e.path} {e.name or "(the whole file)"}: {e.reason}'))
    return found


def check(root, cfg, script_lines):
    tree = Tree(root)
    found = []
    for rule in RULES:
        found += rule(tree, cfg)
    # One line per finding: two cases of a rule on one line are one finding.
    unique = {(f.path, f.line, f.rule): f for f in found}
    return [unique[k] for k in sorted(unique)] + stale(cfg, script_lines)


def main_config():
    headers = qt_widget_headers()
    if not headers:
        sys.exit("check-rules: Qt's Widgets headers were not found (scripts/install-deps.sh installs them)")
    return Config(CORE_EXCEPTIONS, LOOSE_PERIOD_EXCEPTIONS, WRITE_EXCEPTIONS, headers)


# ---------------------------------------------------------------- the self-test

# Each planted file: its lines, the one marked "<-- RULE" planted for that
# rule (the mark is taken off before the file is written); the clean files
# hold what looks like each rule's case and is not.
PLANTED = {
    'src/Platform/Low.cpp': f'''
        #include "Platform/Low.h"
        #include "core/Statements.h"          <-- {R_UPWARD}
        // #include "UI/Window.h"
        const char *text = "#include \\"UI/Window.h\\"";
        ''',
    'src/Platform/Low.h': '''
        #pragma once
        ''',
    'src/core/Statements.h': '''
        #pragma once
        ''',
    'src/UI/Window.h': '''
        #pragma once
        #include <QWidget>
        ''',
    'src/IdCheck/Check.cpp': f'''
        #include <QString>
        #include <QPainter>                   <-- {R_WIDGETS}
        /* #include <QWidget> */
        ''',
    'src/FormShaper/Shape.cpp': f'''
        #include "Platform/report/Report.h"   <-- {R_GUI}
        ''',
    'src/Platform/report/Report.h': '''
        #pragma once
        #include <QPrinter>
        ''',
    'src/CReportKOVAQEL/Print.cpp': '''
        #include "Platform/report/Report.h"
        #include "Platform/Low.h"
        ''',
    'src/core/Decide.cpp': f'''
        #include "core/Statements.h"
        Platform::Outcome decide(Core::Statements &db, ClsKOVAQEL &lib)
        {{
            // throw nothing: return an outcome
            const QString why = QStringLiteral("throw");
            if (!db.execute(QStringLiteral("UPDATE t SET a = ?"), {{1}}).ok())
                throw Platform::ComError(1, why);    <-- {R_THROW}
            Platform::MsgBox(why);                   <-- {R_BOX}
            failure.show();                          <-- {R_BOX}
            lib.execute(con, QStringLiteral("DELETE FROM t"));    <-- {R_STATEMENT}
            con->Execute(QStringLiteral("DELETE FROM t"));        <-- {R_STATEMENT}
            return {{}};
        }}
        ''',
    'src/core/Statements.cpp': '''
        Platform::Result<long long> Statements::execute(const QString &sql) const
        {
            return lib_->execute(con_, sql);
        }
        ''',
    'src/core/Tolerated.cpp': '''
        bool valid(cIdCheck &check, const QString &base) { return check.NPCD(base) == base; }
        ''',
    'src/UI/Window.cpp': f'''
        #include "UI/Window.h"
        const QString kCaption = QStringLiteral("&Select All");
        const QString kBuild = QStringLiteral("Update : 08032007");
        const QString kStyle = QStringLiteral("QMenu::item:selected {{ color: red; }}");
        const QString kMessage = QStringLiteral("Pilih data yang akan dihapus dari daftar");
        // SELECT a FROM t
        const QString kQuery = QStringLiteral("SELECT NPWP, Nama "     <-- {R_SQL}
                                              "FROM PROFILE");
        const char *kRaw = R"(DELETE FROM t)";                         <-- {R_SQL}
        ''',
    'src/UI/main.cpp': '''
        #include "UI/Window.h"
        #include <QWidget>
        ''',
    'src/core/Values.h': f'''
        #pragma once
        // using namespace Platform;
        namespace Core {{
        using namespace Platform;               <-- {R_USING}
        using Platform::Period;
        inline const char *kText = "using namespace";
        QDate dueDate(const QString &npwp, int month,     <-- {R_PERIOD}
                      int year);
        QDate dueDate(const Platform::Period &period);
        QString monthName(int month);
        int busy(int timeoutMs, int year);
        struct Loose {{
            int iMasaPjk = 0;                   <-- {R_PERIOD}
            int iTahunPjk = 0;
            QString text() const {{ int month = 1; return {{}}; }}
        }};
        struct Excused {{
            int month = 0, year = 0;
        }};
        }}
        ''',
    'src/core/Clean.cpp': '''
        using namespace Platform;
        QDate dueDate(int month, int year);
        ''',
    'tests/core/Clean.h': '''
        #pragma once
        namespace Test { using Platform::Period; }
        ''',
    'src/CLibKOVAQEL/Files.cpp': f'''
        #include <QFile>
        bool save(QFile &file, const QString &path)
        {{
            QFile read(path);
            read.open(QIODevice::ReadOnly);
            std::FILE *in = std::fopen("a.txt", "rb");
            const int fd = ::open("a", O_RDONLY);
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate);    <-- {R_WRITE}
        }}
        FILE *log = fopen(name, "a");                                       <-- {R_WRITE}
        ''',
    'src/Platform/DurableFile.cpp': '''
        const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0600);
        ''',
    'src/Platform/Settings.cpp': '''
        const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0600);
        ''',
}
PLANTED_STALE = [('src/Platform/Gone.cpp', ''), ('src/core/Values.h', 'Vanished')]


def self_test(script_lines):
    mark = re.compile(r'\s*<-- (.+)$')
    expected = []
    with tempfile.TemporaryDirectory(prefix='check-rules-') as root:
        for rel, body in PLANTED.items():
            lines = []
            for number, text in enumerate(textwrap.dedent(body).strip('\n').split('\n'), start=1):
                m = mark.search(text)
                if m:
                    expected.append((rel, number, m.group(1), None))
                    text = text[:m.start()]
                lines.append(text)
            os.makedirs(os.path.dirname(os.path.join(root, rel)), exist_ok=True)
            with open(os.path.join(root, rel), 'w', encoding='utf-8') as f:
                f.write('\n'.join(lines) + '\n')
        expected += [(SCRIPT, None, R_STALE, f'{path} {name or "(the whole file)"}') for path, name in PLANTED_STALE]
        cfg = Config(
            [Exception_('src/core/Tolerated.cpp', 'NPCD', 'the planted tolerated call')],
            [Exception_('src/core/Values.h', 'Excused', 'the planted tolerated struct'),
             Exception_('src/core/Values.h', 'Vanished', 'a stale entry')],
            [Exception_('src/Platform/Settings.cpp', '', 'the planted tolerated file'),
             Exception_('src/Platform/Gone.cpp', '', 'a stale entry')],
            qt_widget_headers() or {'QWidget', 'QPainter', 'QPrinter'})
        found = check(root, cfg, script_lines)
    # A stale entry is known by the entry it names, not by its line here.
    got = [(f.path, None, f.rule, f.text.split(':')[0]) if f.rule == R_STALE else (f.path, f.line, f.rule, None)
           for f in found]
    failures = []
    for item in expected:
        if got.count(item) != 1:
            failures.append('found %d times, planted once: %s:%s: %s %s' % ((got.count(item),) + item))
    for f, item in zip(found, got):
        if item not in expected:
            failures.append(f'found and not planted: {f}')
    fired = {rule for _, _, rule, _ in expected}
    every = {R_UPWARD, R_WIDGETS, R_GUI, R_THROW, R_BOX, R_STATEMENT, R_SQL, R_USING, R_PERIOD, R_WRITE, R_STALE}
    failures += [f'no planted line for: {rule}' for rule in sorted(every - fired)]
    if failures:
        print('\n'.join(['check-rules self-test FAILED; it found:'] + [str(f) for f in found] + failures))
        return 1
    print(f'check-rules self-test: each of the {len(every)} rules fired on its {len(expected)} planted lines, '
          f'and only there')
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument('--self-test', action='store_true', help='check each rule on a planted tree')
    args = parser.parse_args()
    with open(os.path.abspath(__file__), encoding='utf-8') as f:
        script_lines = f.read().split('\n')
    if args.self_test:
        return self_test(script_lines)
    found = check(args.root, main_config(), script_lines)
    for f in found:
        print(f)
    if found:
        print(f'check-rules: {len(found)} finding(s); the rules are in HACKING.md', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
