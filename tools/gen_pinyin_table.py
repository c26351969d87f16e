#!/usr/bin/python3
"""Generate src/data/text/pinyin_table.inc, the GBK reading table of the pinyin initials.

For every GBK double-byte code (lead 0x81-0xFE, trail 0x40-0xFE) the table holds the
position (1-based) of the character's Mandarin syllable in a syllable list, 0 when the code
has no character or the character has no reading.

1. Each code is decoded to Unicode with glibc's iconv(3) ("GBK" to "UTF-32LE"), called
   through ctypes, so the table agrees with the converter the program itself uses.
2. The reading is the first value of the character's kMandarin field in Unicode's Unihan
   readings (Debian package unicode-data); characters without kMandarin take the first
   reading of kHanyuPinlu, kXHC1983, kTGHZ2013 or kHanyuPinyin, in that order. A
   compatibility ideograph takes the reading of its canonical equivalent, and a few
   characters Unihan leaves without a reading get one from EXTRA_READINGS.
   GB2312 files its 3,755 level-1 characters by reading, so there a polyphonic character
   takes, among all the readings the fields above give it, the one it is filed under
   (长 at 0xB3A4 among the chang, not the zhang; see level1_readings).
3. Tone marks are dropped and u-umlaut is written "v" (lv, nve); the syllable list is the
   sorted set of syllables that occur.

Usage (from the repository root, with Debian's python3):
    /usr/bin/python3 tools/gen_pinyin_table.py [--unihan FILE] [--out FILE]
The defaults are /usr/share/unicode/Unihan_Readings.txt.bz2 and
src/data/text/pinyin_table.inc. The counts are printed on standard error.
"""

import argparse
import bz2
import ctypes
import ctypes.util
import os
import sys
import unicodedata

LEADS = range(0x81, 0xFF)      # 126 rows
TRAILS = range(0x40, 0xFF)     # 191 entries per row
ROW = len(TRAILS)
# GB2312 level 1, the 3,755 common characters, filed by reading: rows 0xB0-0xD7, the last
# row ending at 0xD7F9.
LEVEL1 = [(lead << 8) | trail for lead in range(0xB0, 0xD8) for trail in range(0xA1, 0xFF)
          if (lead << 8) | trail <= 0xD7F9]

# Fields consulted for a reading, best first.
FIELDS = ("kMandarin", "kHanyuPinlu", "kXHC1983", "kTGHZ2013", "kHanyuPinyin")

# Characters that Unihan gives no reading but that have a common one.
EXTRA_READINGS = {
    0x3007: "ling",   # 〇, the ideographic zero of written dates
}

# Entries are written as two characters of this alphabet, high digit first.
DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz+/"


class GlibcIconv:
    """Decoder from GBK through glibc's iconv(3)."""

    def __init__(self, from_code="GBK", to_code="UTF-32LE"):
        libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self._open = libc.iconv_open
        self._open.restype = ctypes.c_void_p
        self._open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self._iconv = libc.iconv
        self._iconv.restype = ctypes.c_size_t
        self._iconv.argtypes = [ctypes.c_void_p,
                                ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                                ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
        self._close = libc.iconv_close
        self._close.argtypes = [ctypes.c_void_p]
        self._cd = self._open(to_code.encode(), from_code.encode())
        if self._cd in (None, ctypes.c_void_p(-1).value):
            raise OSError("iconv_open(%s, %s) failed" % (to_code, from_code))

    def decode(self, data):
        """The code points of `data`, or None when iconv rejects it."""
        self._iconv(self._cd, None, None, None, None)  # reset the state
        inbuf = ctypes.create_string_buffer(data, len(data))
        outbuf = ctypes.create_string_buffer(16)
        inp = ctypes.c_char_p(ctypes.addressof(inbuf))
        outp = ctypes.c_char_p(ctypes.addressof(outbuf))
        inleft = ctypes.c_size_t(len(data))
        outleft = ctypes.c_size_t(16)
        r = self._iconv(self._cd, ctypes.byref(inp), ctypes.byref(inleft),
                        ctypes.byref(outp), ctypes.byref(outleft))
        if r == ctypes.c_size_t(-1).value or inleft.value != 0:
            return None
        raw = outbuf.raw[:16 - outleft.value]
        return [int.from_bytes(raw[i:i + 4], "little") for i in range(0, len(raw), 4)]


def toneless(reading):
    """'lǜ' -> 'lv', 'zhōng' -> 'zhong', 'ê̄' -> 'e', 'ḿ' -> 'm'."""
    out = []
    for ch in unicodedata.normalize("NFD", reading.strip().lower()):
        if ch == "\u0308":                  # diaeresis: the preceding u is ü
            if out and out[-1] == "u":
                out[-1] = "v"
        elif unicodedata.combining(ch):
            continue
        elif "a" <= ch <= "z":
            out.append(ch)
        else:
            raise ValueError("unexpected letter %r in reading %r" % (ch, reading))
    return "".join(out)


def field_readings(field, value):
    """Every reading of a field's value, in the order the field lists them."""
    tokens = value.split()
    if field == "kMandarin":                  # "zhǎng" or "zhǎng cháng"
        return tokens
    if field == "kHanyuPinlu":                # "zhōng(4875) zhòng(66)"
        return [t.split("(")[0] for t in tokens]
    # kXHC1983, kTGHZ2013 "0121.040:cháng 1456.020:zhǎng", kHanyuPinyin "10028.100:zhōng,zhòng"
    return [r for t in tokens for r in t.split(":", 1)[1].split(",")]


def load_readings(path):
    """Code point -> its toneless readings: first the first reading of the best field
    (FIELDS order), then every other reading any of the fields gives."""
    fields = {}
    opener = bz2.open if path.endswith(".bz2") else open
    with opener(path, "rt", encoding="utf-8") as f:
        for line in f:
            if not line.startswith("U+"):
                continue
            cp, field, value = line.rstrip("\n").split("\t", 2)
            if field in FIELDS:
                fields.setdefault(int(cp[2:], 16), {})[field] = value
    readings = {}
    for cp, fv in fields.items():
        out = []
        for field in FIELDS:
            for r in field_readings(field, fv.get(field, "")):
                syl = toneless(r)
                if syl not in out:
                    out.append(syl)
        readings[cp] = out
    return readings


def gb2312_order(syllable):
    """Where GB2312 puts a syllable among its level-1 characters: alphabetical, with ü read
    as u and placed just after it (nu, nü, nuan, nüe, nuo)."""
    return (syllable.replace("v", "u"), syllable)


def level1_readings(readings):
    """GB2312 sorts its level-1 characters by reading, so a polyphonic character's code tells
    which of its readings it is filed under. `readings` holds the reading lists of the level-1
    characters in code order. Chooses one reading per character so that the choices follow
    GB2312's order, taking a character's first reading wherever the order allows: of all the
    choices, the one with the fewest steps backwards in the order, and then with the fewest
    characters away from their first reading. Returns the chosen syllables in code order."""
    backwards = len(readings) + 1          # one step backwards outweighs every other choice
    # cost[j]: the best cost of the characters so far when the last one takes its reading j;
    # came[i][j]: the reading of character i - 1 that this best cost came from.
    cost = [0 if j == 0 else 1 for j in range(len(readings[0]))]
    came = [[0] * len(readings[0])]
    for prev, cur in zip(readings, readings[1:]):
        step, origin = [], []
        for j, syl in enumerate(cur):
            options = [(cost[p] + (backwards if gb2312_order(syl) < gb2312_order(before) else 0), p)
                       for p, before in enumerate(prev)]
            best = min(options)
            step.append(best[0] + (1 if j else 0))
            origin.append(best[1])
        cost = step
        came.append(origin)
    j = min(range(len(cost)), key=lambda k: (cost[k], k))
    chosen = []
    for i in range(len(readings) - 1, -1, -1):
        chosen.append(readings[i][j])
        j = came[i][j]
    chosen.reverse()
    return chosen


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--unihan", default="/usr/share/unicode/Unihan_Readings.txt.bz2")
    ap.add_argument("--out", default=os.path.join(root, "src/data/text/pinyin_table.inc"))
    args = ap.parse_args()

    readings = load_readings(args.unihan)
    gbk = GlibcIconv()

    syllable_of = {}   # GBK code -> syllable
    readings_of = {}   # GBK code -> every reading of its character
    decoded = 0
    for lead in LEADS:
        for trail in TRAILS:
            cps = gbk.decode(bytes((lead, trail)))
            if not cps or len(cps) != 1:
                continue
            decoded += 1
            cp = cps[0]
            # A compatibility ideograph reads as the unified one it stands for.
            canonical = unicodedata.normalize("NFD", chr(cp))
            if len(canonical) == 1 and ord(canonical) != cp and cp not in readings:
                cp = ord(canonical)
            found = readings.get(cp) or ([EXTRA_READINGS[cp]] if cp in EXTRA_READINGS else [])
            if found:
                syllable_of[(lead << 8) | trail] = found[0]
                readings_of[(lead << 8) | trail] = found

    level1 = [code for code in LEVEL1 if code in readings_of]
    changed = 0
    for code, syl in zip(level1, level1_readings([readings_of[c] for c in level1])):
        if syl != syllable_of[code]:
            changed += 1
            syllable_of[code] = syl

    syllables = sorted(set(syllable_of.values()))
    index = {s: i + 1 for i, s in enumerate(syllables)}
    if len(syllables) + 1 > len(DIGITS) ** 2:
        raise SystemExit("too many syllables for two digits")
    if max(len(s) for s in syllables) > 6:
        raise SystemExit("a syllable is longer than six letters")

    gb2312 = sum(1 for lead in range(0xB0, 0xF8) for trail in range(0xA1, 0xFF)
                 if (lead << 8) | trail in syllable_of)
    gb2312_total = sum(1 for lead in range(0xB0, 0xF8) for trail in range(0xA1, 0xFF)
                       if gbk.decode(bytes((lead, trail))))

    rows = []
    for lead in LEADS:
        cells = []
        for trail in TRAILS:
            n = index.get(syllable_of.get((lead << 8) | trail), 0)
            cells.append(DIGITS[n // 64] + DIGITS[n % 64])
        end = ";" if lead == LEADS[-1] else ""
        rows.append('    "%s"%s  // %02X' % ("".join(cells), end, lead))

    syl_lines = []
    line = "   "
    for s in syllables:
        item = ' "%s",' % s
        if len(line) + len(item) > 96:
            syl_lines.append(line)
            line = "   "
        line += item
    syl_lines.append(line)

    text = """\
// Generated by tools/gen_pinyin_table.py; do not edit. To regenerate, run from the
// repository root (needs Debian's unicode-data package, not needed by the build):
//     /usr/bin/python3 tools/gen_pinyin_table.py
//
// GBK reading table: for each double-byte code, the 1-based position of its Mandarin
// syllable in kPinyinSyllables, 0 for no reading. Codes are decoded with glibc's iconv
// (GBK), readings come from Unihan {unihan} (first kMandarin reading; a GB2312
// level-1 character takes the reading it is filed under there), u-umlaut is written "v".
//
// kPinyinReadings holds 126 rows (lead 0x81-0xFE) of 191 entries (trail 0x40-0xFE); the
// entry of a code is at (lead - 0x81) * 191 + (trail - 0x40) and takes two characters of
// the alphabet kPinyinDigits, high digit first.
//
// {decoded} codes decode to a character; {coded} have a reading, among them {gb2312} of the
// {gb2312_total} GB2312 characters (rows 0xB0-0xF7). {nsyl} syllables.

inline constexpr int kPinyinSyllableCount = {nsyl};

inline constexpr const char* kPinyinSyllables[kPinyinSyllableCount] = {{
{syls}
}};

inline constexpr char kPinyinDigits[] = "{digits}";

inline constexpr char kPinyinReadings[] =
{rows};
""".format(unihan=unihan_version(args.unihan), decoded=decoded, coded=len(syllable_of),
           gb2312=gb2312, gb2312_total=gb2312_total, nsyl=len(syllables),
           syls="\n".join(syl_lines), digits=DIGITS, rows="\n".join(rows))
    with open(args.out, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print("codes decoded: %d, with a reading: %d, GB2312 covered: %d of %d, syllables: %d, "
          "level-1 characters filed under another than their first reading: %d"
          % (decoded, len(syllable_of), gb2312, gb2312_total, len(syllables), changed), file=sys.stderr)


def unihan_version(path):
    opener = bz2.open if path.endswith(".bz2") else open
    with opener(path, "rt", encoding="utf-8") as f:
        for _ in range(20):
            line = f.readline()
            if line.startswith("# Unicode version:"):
                return "of Unicode " + line.split(":", 1)[1].strip()
    return "readings"


if __name__ == "__main__":
    main()
