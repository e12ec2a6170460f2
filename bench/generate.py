#!/usr/bin/env python3
"""Writes the two benchmark inputs into a directory.

PROGRAM.BAS  8000 lines: the statements of examples/DEMO.BAS (and a few more of the same kinds)
             repeated block after block with new line numbers; every reference names a line of
             the program.
CORPUS.BAS   8000 lines of whole real programs (the corpus beside the project), taken one after
             the other and again from the first, renumbered so that every line number is unique;
             every reference, as the converter's reference rule finds it, names the same line of
             its own copy as before (a copy cut short at the end refers into the first copy).
EMPTY.BAS    no bytes at all: what a run costs before any line.
HOSTILE.BAS  50 lines of about 30 000 bytes: nested IFs, long ON..GOTO lists, runs of colons,
             many literals and many ELSE. Every reference is defined, and every line is kept so
             short that its converted code stays under the 32767-byte text limit, so the run
             must finish with status 0.

Both are CR LF text. The output is the same on every run.
"""

import random
import re
import sys
from pathlib import Path

# The demo program's lines with every reference written as {n}, the demo line it names, and a
# few more lines of the same kinds: a GOSUB list, an IF inside an IF, literals with colons,
# quotes and keywords in them.
BLOCK = [
    (10, "REM Tolvane demo: guess a number"),
    (20, "DIM S(3): RESTORE {900}"),
    (30, "FOR I=1 TO 3: READ S(I): NEXT I"),
    (40, 'PRINT "Rules: guess 1-9; type 0 to stop: good luck": N=5'),
    (50, 'INPUT "Your guess";G: IF G=0 THEN {200}'),
    (60, 'IF G<N THEN PRINT "Higher" ELSE IF G>N THEN PRINT "Lower" ELSE {100}'),
    (70, "GOTO {50}"),
    (100, 'PRINT "Right!": GOSUB {300}'),
    (110, "ON S(1) GOTO {50}, {200} ,{300}"),
    (120, 'ON G GOSUB {300},{300}, {300}: PRINT "said ""x: y"" twice";"goto 1": Q$="a:b"'),
    (130, 'IF G THEN IF N THEN {70} ELSE PRINT "no: else" ELSE {110}'),
    (200, "FOR I=1 TO 3: FOR J=1 TO I: PRINT S(J);: NEXT J,I"),
    (210, "END"),
    (300, "PRINT \"Score\": RETURN ' back to caller"),
    (900, "DATA 1,2,3"),
]

PROGRAM_LINES = 8000
HOSTILE_LINES = 50
HOSTILE_LENGTH = 30000
TEXT_LIMIT = 32767
REFERENCE = re.compile(r"\{(\d+)\}")


CAPITALS = b"ABCDEFGHIJKLMNOPQRSTUVWXYZ\x9A\x90\x8E\x8F\x80\x92\x99\xA5"
SMALLS = b"abcdefghijklmnopqrstuvwxyz\x81\x82\x84\x86\x87\x91\x94\xA4"
FOLD = bytes.maketrans(CAPITALS, SMALLS)
KEYWORDS = [b"goto", b"gosub", b"restore", b"resume", b"return", b"then", b"else"]


def check_text(raw):
    """The line as the reference check reads it, and for each of its bytes the raw position it
    came from (a literal, become "<>", maps to its opening quote)."""
    text, where = bytearray(), []
    i = 0
    while i < len(raw):
        if raw[i] == ord('"'):
            close = raw.find(b'"', i + 1)
            text += b"<>"
            where += [i, i]
            if close < 0:
                break
            i = close + 1
            continue
        text.append(ord(" ") if raw[i] == 9 else raw[i])
        where.append(i)
        i += 1
    text = bytes(text).translate(FOLD)
    data = text.find(b"data")
    if data >= 0:
        text, where = text[:data + 4], where[:data + 4]
    return text, where


def references(raw):
    """(start, length) in raw of every digit run the reference rule hands on."""
    text, where = check_text(raw)
    at = lambda p: text[p] if p < len(text) else 0
    found = []
    for k in KEYWORDS:
        p = text.find(k)
        while p >= 0:
            p += len(k)
            while at(p) == 32:
                p += 1
            while True:
                s = p
                while 48 <= at(p) <= 57:
                    p += 1
                if p > s and text[s:p] != b"0":
                    found.append((where[s], p - s))
                while at(p) == 32:
                    p += 1
                if at(p) != ord(","):
                    break
                p += 1
                while at(p) == 32:
                    p += 1
            p = text.find(k, p)
    return found


def corpus_program(corpus):
    """PROGRAM_LINES lines of the corpus programs, one after the other, renumbered."""
    programs = []
    for path in sorted(Path(corpus).glob("*.BAS")):
        body = path.read_bytes().split(b"\x1a")[0]
        lines = body.split(b"\r\n")
        if lines and lines[-1] == b"":
            lines.pop()
        programs.append(lines)
    if not programs:
        sys.exit(f"no programs in {corpus}")
    number_run = re.compile(rb" *(\d+)")
    # The copies in order: (program, first output index of the copy).
    out, copies = [], []
    while len(out) < PROGRAM_LINES:
        for lines in programs:
            if len(out) >= PROGRAM_LINES:
                break
            copies.append((lines, len(out)))
            out += [None] * min(len(lines), PROGRAM_LINES - len(out))
    first_copy = {}
    numbers = [0] * PROGRAM_LINES  # the new number of each output line, 0 without one
    for lines, base in copies:
        for k, raw in enumerate(lines[:PROGRAM_LINES - base]):
            if number_run.match(raw):
                numbers[base + k] = 8 * (base + k + 1)
        first_copy.setdefault(id(lines), base)
    for lines, base in copies:
        length = min(len(lines), PROGRAM_LINES - base)
        # A reference names the first line carrying its number (the value modulo 65536).
        first_line = {}
        for k, raw in enumerate(lines):
            m = number_run.match(raw)
            first_line.setdefault(int(m.group(1)) % 65536 if m else 0, k)
        for k, raw in enumerate(lines[:length]):
            line = bytearray(raw)
            for start, count in sorted(references(raw), reverse=True):
                value = int(raw[start:start + count]) % 65536
                if value not in first_line:
                    sys.exit(f"undefined reference {value} in the corpus")
                target = first_line[value]
                new = base + target if target < length else first_copy[id(lines)] + target
                if numbers[new] == 0:
                    sys.exit("a reference names a line without a number")
                line[start:start + count] = str(numbers[new]).encode()
            m = number_run.match(raw)
            if m:
                line[m.start(1):m.end(1)] = str(numbers[base + k]).encode()
            out[base + k] = bytes(line)
    return out


def write_lines(path, lines):
    path.write_bytes("".join(line + "\r\n" for line in lines).encode("cp437"))


def program():
    """PROGRAM_LINES lines; line i has the number 8 * (i + 1)."""
    slot = {demo: k for k, (demo, _) in enumerate(BLOCK)}
    lines = []
    for i in range(PROGRAM_LINES):
        block, k = divmod(i, len(BLOCK))

        def target(match):
            j = block * len(BLOCK) + slot[int(match.group(1))]
            if j >= PROGRAM_LINES:  # the last block is cut short: refer back to the first
                j = slot[int(match.group(1))]
            return str(8 * (j + 1))

        lines.append(f"{8 * (i + 1)} " + REFERENCE.sub(target, BLOCK[k][1]))
    return lines


class HostileLine:
    """One long line, and a bound on the length of its code once converted."""

    def __init__(self, number, numbers):
        self.raw = f"{number} "
        self.numbers = numbers  # every line number of the file
        self.growth = 0  # bytes the conversion may add at most
        self.open_ifs = 0

    def converted_bound(self):
        # Every IF still open at the end gets an END IF.
        return len(self.raw) + self.growth + 9 * self.open_ifs

    def ref(self, behind_then_or_else=False):
        n = str(random.choice(self.numbers))
        # A label has 3 bytes ("L" and two digits); behind THEN and ELSE "goto " comes in front.
        self.growth += max(0, 3 - len(n)) + (5 if behind_then_or_else else 0)
        return n

    def nested_if(self):
        b, c = self.ref(True), self.ref(True)
        self.open_ifs += 2
        self.growth += 2 * 2 + 2 * 4  # " :" behind each THEN, ": else :" for each ELSE
        return f"IF A>{random.randint(1, 99)} THEN IF B THEN {b} ELSE PRINT \"then:else\" ELSE {c}:"

    def else_chain(self):
        parts = []
        for _ in range(6):
            parts.append(f"IF X={random.randint(1, 99)} THEN PRINT \"else\"")
            self.open_ifs += 1
            self.growth += 2 + 4
        return " ELSE ".join(parts) + f" ELSE {self.ref(True)}:"

    def on_goto(self):
        return "ON K GOTO " + ",".join(self.ref() for _ in range(random.randint(200, 400))) + ":"

    def on_gosub(self):
        return "ON K GOSUB " + ", ".join(self.ref() for _ in range(random.randint(50, 100))) + ":"

    def colons(self):
        return ":" * random.randint(20, 200)

    def literals(self):
        words = ['"a:b"', '"goto 5: else"', '""', '"x"', '"rem: data"', "\"'\""]
        return "PRINT " + ";".join(random.choice(words) for _ in range(random.randint(50, 150))) + ":"

    def statements(self):
        return ": ".join(random.choice(["A=A+1", "PRINT A", "B$=C$", "GOSUB " + self.ref()])
                         for _ in range(random.randint(20, 60))) + ":"


def hostile():
    random.seed(7)
    numbers = [10000 + 10 * i for i in range(HOSTILE_LINES)]
    lines = []
    for number in numbers:
        line = HostileLine(number, numbers)
        makers = [line.on_goto, line.on_gosub, line.colons, line.literals, line.statements,
                  line.nested_if, line.else_chain]
        weights = [2, 2, 3, 3, 3, 2, 1]
        while len(line.raw) < HOSTILE_LENGTH:
            before = (line.raw, line.growth, line.open_ifs)
            line.raw += random.choices(makers, weights)[0]()
            if len(line.raw) > HOSTILE_LENGTH + 500 or line.converted_bound() >= TEXT_LIMIT:
                line.raw, line.growth, line.open_ifs = before
                break
        assert line.converted_bound() < TEXT_LIMIT and len(line.raw) < TEXT_LIMIT
        lines.append(line.raw)
    return lines


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: generate.py DIRECTORY CORPUS_DIRECTORY")
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    write_lines(out / "PROGRAM.BAS", program())
    (out / "CORPUS.BAS").write_bytes(b"".join(line + b"\r\n" for line in corpus_program(sys.argv[2])))
    write_lines(out / "HOSTILE.BAS", hostile())
    (out / "EMPTY.BAS").write_bytes(b"")


if __name__ == "__main__":
    main()
