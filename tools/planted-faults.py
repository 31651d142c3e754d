#!/usr/bin/env python3
"""The text work of tools/planted-faults, which runs it:

  plant FILE FIND REPLACE     replaces the one occurrence of FIND in FILE
  plant-line FILE LINE ORIGINAL PLANTED
                              replaces line LINE of FILE, which must read
                              ORIGINAL, by PLANTED
  count                       reads records LINE NUL FILE NUL FIND NUL from
                              standard input and prints each whose FIND does
                              not occur exactly once in FILE
  draw RANGE PATH SAMPLE [SEED [PART]]
                              draws faults from the lines that git RANGE
                              added or changed under PATH, and prints them
                              as records FILE NUL LINE NUL KIND NUL ORIGINAL
                              NUL PLANTED NUL: a sample of SAMPLE first,
                              then the others in the order drawn, to take
                              the place of those the compiler refuses; PART
                              K/N keeps every Nth fault of the draw from the
                              Kth on, so that N runs with one seed plant no
                              fault twice
  conversions COMMANDS FILE LINE
                              compiles FILE alone as the compile commands
                              COMMANDS (a build's compile_commands.json)
                              say, with the warnings of conversions on, and
                              prints how many of them line LINE has; exits
                              with status 3 where the compiler refuses the
                              file, 4 where COMMANDS do not name it

FIND and REPLACE take the escapes of the table: \\t, \\n and \\\\. plant and
plant-line exit with status 3, the reason on standard output, when the text
is not there as asked; the file is then left as it was.
"""

import os
import random
import re
import subprocess
import sys


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            following = text[i + 1 : i + 2]
            if following not in ("t", "n", "\\"):
                raise ValueError("unknown escape \\" + following)
            out.append({"t": "\t", "n": "\n", "\\": "\\"}[following])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read(path):
    with open(path, encoding="utf-8", newline="") as f:
        return f.read()


def write(path, content):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(content)


def occurrences(path, find):
    """How often the escaped text find occurs in the file, or the reason
    it cannot be looked for."""
    try:
        text = unescape(find)
    except ValueError as e:
        return str(e)
    if not text:
        return "the text to find is empty"
    return read(path).count(text)


def plant(path, find, replace):
    count = occurrences(path, find)
    if isinstance(count, str):
        print(count)
        return 3
    if count != 1:
        print("the text occurs %d times" % count)
        return 3
    write(path, read(path).replace(unescape(find), unescape(replace)))
    return 0


def plant_line(path, number, original, planted):
    lines = read(path).split("\n")
    index = int(number) - 1
    if not 0 <= index < len(lines) or lines[index] != original:
        print("line %s no longer reads as drawn" % number)
        return 3
    lines[index] = planted
    write(path, "\n".join(lines))
    return 0


def count():
    """Prints each row whose text is not found exactly once."""
    fields = sys.stdin.buffer.read().decode("utf-8").split("\0")
    for at in range(0, len(fields) - 2, 3):
        where, path, find = fields[at : at + 3]
        try:
            found = occurrences(path, find)
        except FileNotFoundError:
            found = "no such file"
        if found == 1:
            continue
        if not isinstance(found, str):
            found = "the text occurs %d times" % found
        shown = find if len(find) <= 60 else find[:57] + "..."
        print("%-9s %s  %s: %s" % ("refused", where, found, shown))
    return 0


# Drawing. Each line is looked at as code alone: its comments and the
# contents of its string and character literals are blanked first, over the
# whole file, so that a comment that spans lines is seen as one.


def raw_string_at(content, i):
    if not content.startswith('R"', i):
        return False
    return re.search(r"\w*$", content[max(0, i - 40) : i]).group(0) in ("", "u8", "u", "U", "L")


def code_of(content):
    """The content with comments, and the insides of literals, as spaces;
    every other character where it was."""
    out = list(content)
    i, n = 0, len(content)

    def blank(start, end):
        for k in range(start, end):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = content[i]
        if content.startswith("//", i):
            end = content.find("\n", i)
            end = n if end < 0 else end
            blank(i, end)
            i = end
        elif content.startswith("/*", i):
            end = content.find("*/", i + 2)
            end = n if end < 0 else end + 2
            blank(i, end)
            i = end
        elif raw_string_at(content, i):
            match = re.match(r'R"([^()\\\s]{0,16})\(', content[i:])
            if not match:
                i += 1
                continue
            close = ")" + match.group(1) + '"'
            start = i + match.end()
            end = content.find(close, start)
            end = n if end < 0 else end
            blank(start, end)
            i = end + len(close)
        elif c in "\"'":
            if c == "'" and i > 0 and re.match(r"[0-9A-Fa-f]", content[i - 1]) and re.search(r"\b[0-9][\w']*$", content[max(0, i - 40) : i]):
                i += 1  # a digit separator
                continue
            k = i + 1
            while k < n and content[k] != c and content[k] != "\n":
                k += 2 if content[k] == "\\" else 1
            blank(i + 1, min(k, n))
            i = k + 1
        else:
            i += 1
    return "".join(out)


KEYWORDS = {
    "if", "for", "while", "switch", "return", "sizeof", "catch", "alignof", "decltype", "static_assert",
    "noexcept", "typeid", "co_return", "co_await", "co_yield", "throw", "new", "delete", "operator",
    "static_cast", "const_cast", "reinterpret_cast", "dynamic_cast", "defined", "alignas", "requires",
}


def matching(code, start, opening, closing):
    """The index of the bracket closing the one at start, or -1."""
    depth = 0
    for k in range(start, len(code)):
        if code[k] == opening:
            depth += 1
        elif code[k] == closing:
            depth -= 1
            if depth == 0:
                return k
    return -1


def balanced(code):
    depth = 0
    for c in code:
        depth += c in "([{"
        depth -= c in ")]}"
        if depth < 0:
            return False
    return depth == 0


def top_level_splits(code, start, end, separators):
    """The positions in code[start:end] of each separator at the level of
    start, as (position, separator)."""
    found, depth, k = [], 0, start
    while k < end:
        c = code[k]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif depth == 0:
            for s in separators:
                if code.startswith(s, k):
                    found.append((k, s))
                    k += len(s) - 1
                    break
        k += 1
    return found


def comparisons(line, code):
    flips = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}
    for match in re.finditer(r"(?<=\s)(<=|>=|==|!=|<|>)(?=\s)", code):
        op = match.group(1)
        yield "comparison", line[: match.start()] + flips[op] + line[match.end() :]


def constants(line, code):
    for match in re.finditer(r"(?<![\w.'])(0[xX][0-9A-Fa-f']+|[0-9][0-9']*)([uUlL]*)(?![\w.'])", code):
        digits = match.group(1).replace("'", "")
        value = int(digits, 16) if digits[:2] in ("0x", "0X") else int(digits, 10)
        hexadecimal = digits[:2] in ("0x", "0X")
        moved = {value + 1, value - 1, 0} - {value, -1}
        for other in sorted(moved):
            text = ("0x%X" % other if hexadecimal else str(other)) + match.group(2)
            yield "constant", line[: match.start()] + text + line[match.end() :]


STATEMENT = re.compile(r"^(\s*)(.*;)\s*$")
CALL = re.compile(r"^[\w:.>\-\[\]*()]*\w\s*(<[\w:, ]*>)?\(.*\)$")
DECLARATION = re.compile(r"^[\w:<>]+\s+[\w:]+\s*\(")
ASSIGNMENT = re.compile(r"^[\w.>\-\[\]*:()]+\s*([-+*/%|&^]|<<|>>)?=[^=].*$|^(\+\+|--)[\w.>\-]+$|^[\w.>\-]+(\+\+|--)$")
GUARD = re.compile(r"^\s*(\}\s*)?(else\s+)?(if|while|for)\s*\(")
NOT_DROPPED = {"break", "continue", "goto", "case", "default", "using", "typedef"}


def statement_kind(statement):
    """Whether a statement (without its ;) is a return, an assignment or a
    call, or None."""
    statement = statement.strip()
    first = re.match(r"\w+", statement)
    if re.match(r"(return|co_return)\b", statement):
        return "return"
    if first and first.group(0) in KEYWORDS | NOT_DROPPED:
        return None
    if ASSIGNMENT.match(statement):
        return "assignment"
    if CALL.match(statement) and not DECLARATION.match(statement):
        return "call"
    return None


def dropped(line, code):
    """A call, assignment or return that is a whole line, or the statement
    of a one-line if, taken out."""
    guard = GUARD.match(code)
    if guard:
        closing = matching(code, guard.end() - 1, "(", ")")
        rest = code[closing + 1 :].strip() if closing > 0 else ""
        if rest.endswith(";") and rest.count(";") == 1 and balanced(rest) and statement_kind(rest[:-1]):
            at = code.index(rest, closing + 1)
            yield statement_kind(rest[:-1]), line[:at] + "{}"
        return
    whole = STATEMENT.match(code)
    if whole and balanced(whole.group(2)) and whole.group(2).count(";") == 1:
        kind = statement_kind(whole.group(2)[:-1])
        if kind:
            yield kind, whole.group(1)


# Where an operand of && or || ends, at its own level.
ENDS = re.compile(r"&&|\|\||[,;?{}]|(?<![=!<>:])=(?!=)|(?<!:):(?!:)")


def ends_at(code, at):
    end = ENDS.match(code, at)
    return end is not None and end.group(0) not in ("&&", "||") and code[at - 1 : at + 1] not in ("&&", "||")


def operands(line, code):
    """One operand of && or || taken out, with its operator."""
    groups = set()
    for match in re.finditer(r"&&|\|\|", code):
        # The group that holds the operator: from the bracket or the end of
        # an expression before it to the one after it, on the line.
        start, depth = match.start(), 0
        while start > 0:
            c = code[start - 1]
            if c in ")]":
                depth += 1
            elif c in "([":
                if depth == 0:
                    break
                depth -= 1
            elif depth == 0 and ends_at(code, start - 1):
                break
            start -= 1
        end, depth = match.end(), 0
        while end < len(code):
            c = code[end]
            if c in "([":
                depth += 1
            elif c in ")]":
                if depth == 0:
                    break
                depth -= 1
            elif depth == 0 and ends_at(code, end):
                break
            end += 1
        head = re.match(r"\s*(return\b|co_return\b)?", code[start:end])
        groups.add((start + head.end(), end))
    for start, end in sorted(groups):
        splits = top_level_splits(code, start, end, ["&&", "||"])
        bounds = [start] + [p for p, _ in splits] + [end]
        spans = []
        for k in range(len(bounds) - 1):
            a = bounds[k] + (len(splits[k - 1][1]) if k else 0)
            b = bounds[k + 1]
            while a < b and code[a].isspace():
                a += 1
            while b > a and code[b - 1].isspace():
                b -= 1
            spans.append((a, b))
        if any(a == b for a, b in spans[1:-1]) or not all(balanced(code[a:b]) for a, b in spans):
            continue
        for k, (a, b) in enumerate(spans):
            if a == b:
                continue
            if k == 0:
                yield "operand", line[:a] + line[spans[1][0] :]
            else:
                yield "operand", line[: spans[k - 1][1]] + line[b:]


PARAMETER = re.compile(r"^(const\s+)?[\w:<>]+(\s*[*&]+\s*|\s+)\w+(\s*=.*)?$")
# Calls whose two arguments give the same answer either way round: the
# least and the largest, and equality under any name.
COMMUTATIVE = re.compile(r"^(min|max|qMin|qMax|fmin|fmax|Same[A-Z]\w*|(\w*[a-z])?Equals?([A-Z]\w*)?)$")
# Comparisons of two texts or blocks, whose first two arguments swapped give
# the same answer where only its being 0 is asked.
COMPARING = {"strcmp", "strncmp", "strcasecmp", "strncasecmp", "wcscmp", "memcmp"}


def commutative(code, name, start, closing, count):
    """Whether the call of name, from start to its closing bracket, with
    count arguments, gives the same answer with its first two swapped."""
    if count == 2 and COMMUTATIVE.match(name):
        return True
    if name not in COMPARING or code[start - 1 : start] == ".":
        return False
    return bool(re.match(r"\s*[=!]=\s*0\b", code[closing + 1 :]) or re.search(r"\b0\s*[=!]=\s*(::)?(std::)?$", code[:start]))


def arguments(line, code):
    """Two neighbouring arguments of a call swapped, where that can change
    what the call does."""
    for match in re.finditer(r"(\w+)\s*\(", code):
        if match.group(1) in KEYWORDS or match.group(1)[0].isdigit():
            continue
        opening = match.end() - 1
        closing = matching(code, opening, "(", ")")
        if closing < 0:
            continue
        commas = [p for p, _ in top_level_splits(code, opening + 1, closing, [","])]
        if not commas:
            continue
        bounds = [opening] + commas + [closing]
        spans = []
        for k in range(len(bounds) - 1):
            a, b = bounds[k] + 1, bounds[k + 1]
            while a < b and code[a].isspace():
                a += 1
            while b > a and code[b - 1].isspace():
                b -= 1
            spans.append((a, b))
        texts = [code[a:b] for a, b in spans]
        if any(PARAMETER.match(t) or not balanced(t) or (t.count("<") != t.count(">") and not re.search(r"\s[<>]=?\s", t))
               for t in texts):
            continue
        for k, ((a1, b1), (a2, b2)) in enumerate(zip(spans, spans[1:])):
            if k == 0 and commutative(code, match.group(1), match.start(), closing, len(spans)):
                continue
            if line[a1:b1] != line[a2:b2]:
                yield "arguments", line[:a1] + line[a2:b2] + line[b1:a2] + line[a1:b1] + line[b2:]


DRAWS = (comparisons, constants, dropped, operands, arguments)


# A variable given a value by a line of its own: "name = value;", with or
# without its type before it.
SETTING = re.compile(r"^\s*(?:[\w:<>]+\s+)?(\w+)\s*=\s*[^=\s][^;]*;\s*$")


def set_to_be_written(codes, index):
    """Whether the line at index only sets a variable that the next line to
    name it passes out, by its address, to a call that writes it (a copy
    into it writes it whole only when it copies its size), so that no
    slip of the value can change anything."""
    setting = SETTING.match(codes[index])
    if not setting:
        return False
    name = setting.group(1)
    for code in codes[index + 1 : index + 8]:
        use = re.search(r"\b%s\b" % re.escape(name), code)
        if not use:
            continue
        passed = re.search(r"([\w:]+)\s*\((?:[^()]*,)?\s*&\s*$", code[: use.start()])
        if not passed or passed.group(1) in KEYWORDS:
            return False
        if re.search(r"\bmem(cpy|move)$", passed.group(1)):
            size = r"sizeof\s*\(?\s*%s\s*\)?\s*\)" % re.escape(name)
            return bool(re.match(r"\s*,[^;]*,\s*" + size, code[use.end() :]))
        return True
    return False


def faults_of(path, numbers):
    """Every fault drawn from the given lines of a file of the work tree,
    but for a line whose slips cannot change what the program does."""
    content = read(path)
    lines, codes = content.split("\n"), code_of(content).split("\n")
    continued = False
    for index, code in enumerate(codes):
        preprocessor = continued or code.lstrip().startswith("#")
        continued = preprocessor and code.rstrip().endswith("\\")
        if index + 1 not in numbers or preprocessor or not code.strip() or set_to_be_written(codes, index):
            continue
        line = lines[index]
        for draw in DRAWS:
            for kind, planted in draw(line, code):
                if planted != line:
                    yield index + 1, kind, line, planted


def changed_lines(range_, path):
    """The lines of the work tree's files that range added or changed, as
    {file: set of line numbers}. A line that has moved since the range's end
    is followed to where it now stands when it is there once."""
    diff = subprocess.run(
        ["git", "diff", "--no-color", "--no-ext-diff", "-U0", "--diff-filter=AMR", range_, "--", path],
        check=True, capture_output=True, text=True,
    ).stdout
    found, file, number = {}, None, 0
    for text in diff.split("\n"):
        if text.startswith("+++ "):
            file = text[6:] if text.startswith("+++ b/") else None
            if file and not re.search(r"\.(cpp|cc|cxx|h|hpp)$", file):
                file = None
        elif text.startswith("@@"):
            number = int(re.match(r"@@ -\S+ \+(\d+)", text).group(1))
        elif text.startswith("+") and file:
            found.setdefault(file, {})[number] = text[1:]
            number += 1
    moved = {}
    for file, added in found.items():
        try:
            now = read(file).split("\n")
        except FileNotFoundError:
            continue
        for number, text in added.items():
            if number <= len(now) and now[number - 1] == text:
                moved.setdefault(file, set()).add(number)
            elif now.count(text) == 1:
                moved.setdefault(file, set()).add(now.index(text) + 1)
    return moved


def draw(range_, path, sample, seed=None, part="1/1"):
    seed = random.SystemRandom().randrange(1, 2**31) if seed in (None, "") else int(seed)
    k, n = (int(x) for x in part.split("/"))
    lines = changed_lines(range_, path)
    faults = sorted({(file, number, kind, original, planted)
                     for file, numbers in lines.items()
                     for number, kind, original, planted in faults_of(file, numbers)})
    # Every fault in the order of the draw: the sample first, in the order
    # of the files, then the rest, each to take the place of one of the
    # sample the compiler refuses.
    order = random.Random(seed).sample(faults, len(faults))[k - 1 :: n]
    chosen = sorted(order[: int(sample)])
    print("planted-faults: seed %d, part %d/%d: %d of %d faults drawn from %d lines of %s under %s"
          % (seed, k, n, len(chosen), len(faults), sum(len(numbers) for numbers in lines.values()), range_, path),
          file=sys.stderr)
    out = sys.stdout.buffer
    for file, number, kind, original, planted in chosen + order[int(sample) :]:
        for field in (file, str(number), kind, original, planted):
            out.write(field.encode("utf-8") + b"\0")
    return 0


def conversions(commands, path, number):
    """How many warnings of a value converted to another type the compiler
    gives on line number of the file at path; status 3 where it refuses the
    file, 4 where no command compiles it (a header)."""
    import json
    import shlex

    path = os.path.realpath(path)
    for entry in json.load(open(commands, encoding="utf-8")):
        folder = entry["directory"]
        if os.path.realpath(os.path.join(folder, entry["file"])) != path:
            continue
        words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        # The object file is not written; no dependency file either.
        kept, skip = [], False
        for word in words:
            if skip:
                skip = False
            elif word in ("-o", "-MF", "-MT", "-MQ"):
                skip = True
            elif word not in ("-MD", "-MMD"):
                kept.append(word)
        compiled = subprocess.run(kept + ["-fsyntax-only", "-Wconversion", "-Wsign-conversion", "-fdiagnostics-color=never"],
                                  cwd=folder, capture_output=True, text=True)
        if compiled.returncode != 0:
            return 3
        at = re.compile(r"^(.*?):%d:\d+: warning: .*\[-W(sign-|float-)?conversion\]" % int(number))
        print(sum(1 for text in compiled.stderr.split("\n")
                  if (m := at.match(text)) and os.path.realpath(os.path.join(folder, m.group(1))) == path))
        return 0
    return 4


def main(arguments):
    commands = {"plant": (plant, 3), "plant-line": (plant_line, 4), "count": (count, 0), "draw": (draw, 3),
                "conversions": (conversions, 3)}
    if not arguments or arguments[0] not in commands:
        print(__doc__, file=sys.stderr)
        return 2
    command, needed = commands[arguments[0]]
    given = arguments[1:]
    if not needed <= len(given) <= needed + 2 * (command is draw):
        print(__doc__, file=sys.stderr)
        return 2
    return command(*given)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
