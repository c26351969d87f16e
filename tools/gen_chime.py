#!/usr/bin/python3
"""Generate src/ui/kit/resources/chime.wav, the built-in reminder chime.

The program plays it when the home folder has no Music/1.mp3 of its own. It is synthesized
here from sine waves, so it is free of anyone else's rights: two bell strokes a fourth apart
(G5, then D5), each a fundamental with two softer, slightly inharmonic partials and an
exponential decay, after a few milliseconds of attack to avoid a click. 16-bit mono PCM at
22,050 Hz, 1.3 seconds. The output is the same on every run.

Usage (from the repository root, standard library only):
    python3 tools/gen_chime.py [--out FILE]
"""

import argparse
import math
import os
import struct
import wave

RATE = 22050
LENGTH = 1.3                       # seconds
PEAK = 0.6                         # of full scale
STROKES = ((0.0, 783.99), (0.35, 587.33))   # (start in seconds, fundamental in Hz)
PARTIALS = ((1.0, 1.0), (2.76, 0.35), (5.40, 0.12))   # (frequency ratio, amplitude)
DECAY = 3.2                        # per second
ATTACK = 0.004                     # seconds


def sample(t):
    value = 0.0
    for start, freq in STROKES:
        s = t - start
        if s < 0:
            continue
        envelope = math.exp(-DECAY * s) * min(1.0, s / ATTACK)
        for ratio, amp in PARTIALS:
            # Higher partials die away faster, as on a bell.
            value += amp * envelope * math.exp(-ratio * s) * math.sin(2 * math.pi * freq * ratio * s)
    return value


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(root, "src/ui/kit/resources/chime.wav"))
    args = ap.parse_args()

    raw = [sample(i / RATE) for i in range(int(RATE * LENGTH))]
    scale = PEAK / max(abs(v) for v in raw)
    # Fade the last 50 ms to silence, so that the end does not click.
    fade = int(RATE * 0.05)
    frames = bytearray()
    for i, v in enumerate(raw):
        gain = min(1.0, (len(raw) - i) / fade)
        frames += struct.pack("<h", int(round(v * scale * gain * 32767)))
    with wave.open(args.out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    print("%s: %d frames, %.2f s" % (args.out, len(raw), len(raw) / RATE))


if __name__ == "__main__":
    main()
