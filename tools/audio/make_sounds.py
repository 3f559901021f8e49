#!/usr/bin/env python3
"""Synthesises every sound of the game and writes it to content/audio/ as a WAV file.

    python3 tools/audio/make_sounds.py           # writes content/audio/*.wav, prints their sizes
    python3 tools/audio/make_sounds.py --sizes   # writes nothing, prints the sizes it would have

Nothing is recorded: every clip is made here from tones, clicks and noise, with only the standard
library, and the same script always writes the same bytes (the noise comes from a seeded source).
Every clip is mono at 22,050 Hz. Clicks shorter than 0.1 s are 16-bit PCM; everything longer,
the music loop included, is IMA ADPCM (4 bits a sample, the WAV format 0x11 every player reads),
a quarter of the PCM size. The music loop's last sample runs straight into its first, so it loops
without a seam.

docs/audio.md lists what plays when; the scene names these files in its GameSounds component.
"""

import gzip
import io
import math
import os
import random
import struct
import sys
import wave

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "content", "audio")
RATE = 22050
TAU = 2.0 * math.pi


# ---- building blocks -----------------------------------------------------------------------------

def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(dest, src, start=0, gain=1.0, wrap=False):
    """Adds `src` to `dest` from sample `start`; with `wrap`, what runs past the end starts again
    at the beginning (the music loop)."""
    n = len(dest)
    for i, s in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dest[j] += s * gain


def mix(a, b, gain_b=1.0, offset=0):
    """`a` with `b` added from sample `offset`, long enough for both."""
    out = list(a) + [0.0] * max(0, offset + len(b) - len(a))
    mix_into(out, b, offset, gain_b)
    return out


def tone(freq, seconds, shape="sine", freq_end=None, harmonics=None):
    """A tone of `seconds`, gliding exponentially to `freq_end` when given. `harmonics` is a list of
    (multiple, level) pairs added to the fundamental."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    phase = 0.0
    parts = harmonics or [(1, 1.0)]
    for i in range(n):
        t = i / max(n - 1, 1)
        f = freq if freq_end is None else freq * (freq_end / freq) ** t
        phase += f / RATE
        p = phase - math.floor(phase)
        if shape == "sine":
            out[i] = sum(level * math.sin(TAU * p * m) for m, level in parts)
        elif shape == "triangle":
            out[i] = 4.0 * abs(p - 0.5) - 1.0
        elif shape == "soft-square":
            # Odd harmonics up to the 7th: a square with its edges rounded off.
            out[i] = sum(math.sin(TAU * p * k) / k for k in (1, 3, 5, 7)) * 0.9
        elif shape == "saw":
            out[i] = sum(math.sin(TAU * p * k) / k for k in range(1, 9)) * 0.6
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(round(seconds * RATE)))]


def lowpass(samples, cutoff, cutoff_end=None):
    """One-pole low-pass, its cutoff (Hz) gliding to `cutoff_end` when given."""
    out = []
    y = 0.0
    n = len(samples)
    for i, x in enumerate(samples):
        c = cutoff if cutoff_end is None else cutoff + (cutoff_end - cutoff) * i / max(n - 1, 1)
        a = 1.0 - math.exp(-TAU * c / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, low)]


def envelope(samples, attack=0.005, decay=None, release=0.01, hold=None):
    """Attack, then either an exponential decay (time constant `decay`) or a flat hold, and a
    release to zero at the very end so no clip ends on a click."""
    n = len(samples)
    a = max(int(attack * RATE), 1)
    r = max(int(release * RATE), 1)
    out = []
    for i, s in enumerate(samples):
        g = min(i / a, 1.0)
        if decay is not None and i >= a:
            g *= math.exp(-(i - a) / (decay * RATE))
        if i >= n - r:
            g *= (n - i) / r
        out.append(s * g)
    return out


def scale(samples, peak):
    top = max((abs(s) for s in samples), default=0.0)
    if top <= 0.0:
        return samples
    return [s * peak / top for s in samples]


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def note(name):
    """The frequency of a note written like "A4" or "F#3"."""
    names = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}
    key, octave = name[:-1], int(name[-1])
    semitone = names[key] + 12 * (octave + 1)
    return 440.0 * 2.0 ** ((semitone - 69) / 12.0)


def bell(freq, seconds, decay):
    """A bright bell: a fundamental with inharmonic partials that die away faster."""
    n = int(round(seconds * RATE))
    partials = [(1.0, 1.0, 1.0), (2.0, 0.5, 0.6), (3.01, 0.25, 0.4), (4.17, 0.12, 0.3)]
    out = [0.0] * n
    for ratio, level, life in partials:
        k = TAU * freq * ratio / RATE
        d = decay * life * RATE
        for i in range(n):
            out[i] += level * math.sin(k * i) * math.exp(-i / d)
    return envelope(out, attack=0.002, release=0.02)


# ---- the effects ---------------------------------------------------------------------------------

def plug_pickup(rng):
    # A soft upward blip: the plug leaves the ground.
    body = envelope(tone(520, 0.09, freq_end=880), attack=0.004, decay=0.03)
    tick = envelope(lowpass(noise(0.02, rng), 5000), attack=0.001, decay=0.004)
    return scale(mix(body, tick, 0.4), 0.6)


def plug_seat(rng):
    # A firm click: a sharp noise snap over a short low thump.
    snap = envelope(highpass(noise(0.03, rng), 1800), attack=0.0005, decay=0.006)
    thump = envelope(tone(140, 0.08, freq_end=90), attack=0.001, decay=0.02)
    return scale(mix(thump, snap, 0.9), 0.8)


def plug_release(rng):
    # Let go: a soft falling swish as the plug slides home.
    swish = envelope(lowpass(noise(0.28, rng), 2500, 600), attack=0.03, decay=0.09)
    glide = envelope(tone(660, 0.22, freq_end=330), attack=0.01, decay=0.07)
    return scale(mix(swish, glide, 0.35), 0.45)


def plug_drag(rng):
    # A cable dragged over the ground: a soft rustle, looped while a plug is held (the game sets
    # its volume from the drag's speed). The last 60 ms fade into the first, so the loop has no seam.
    seconds, fade = 0.6, 0.06
    body = lowpass(highpass(noise(seconds + fade, rng), 300), 1400)
    n, f = int(seconds * RATE), int(fade * RATE)
    out = body[:n]
    for i in range(f):
        t = i / f
        out[i] = body[i] * t + body[n + i] * (1.0 - t)
    return scale(out, 0.5)


def box_on(rng):
    # A box powering up: a short electric rise with a buzz on top.
    rise = tone(110, 0.35, shape="saw", freq_end=220)
    hum = lowpass(rise, 1800)
    spark = envelope(highpass(noise(0.05, rng), 3000), attack=0.001, decay=0.01)
    ding = envelope(tone(880, 0.25, harmonics=[(1, 1.0), (2, 0.3)]), attack=0.005, decay=0.08)
    body = envelope(hum, attack=0.02, decay=0.15)
    return scale(mix(mix(body, spark, 0.5), ding, 0.5, int(0.12 * RATE)), 0.6)


def car_arrive(rng):
    # A small electric car rolling in: a low whirr that swells and fades, with tyre hiss.
    n = 1.1
    whirr = tone(180, n, shape="triangle", freq_end=260)
    whirr = lowpass(whirr, 900)
    hiss = lowpass(noise(n, rng), 1200)
    body = mix(whirr, hiss, 0.5)
    out = []
    count = len(body)
    for i, s in enumerate(body):
        t = i / count
        out.append(s * math.sin(math.pi * t) ** 1.5)
    return scale(out, 0.35)


def car_back_in(rng):
    # Two reversing beeps.
    beep = envelope(tone(1200, 0.12, harmonics=[(1, 1.0), (3, 0.15)]), attack=0.004, release=0.02)
    return scale(concat(beep, silence(0.13), beep), 0.3)


def charge_loop(rng):
    # The charging hum, looped while a car charges (the game raises its pitch with the charge).
    # Whole cycles of every partial in 0.5 s, so the loop has no seam.
    seconds = 0.5
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        s = 0.6 * math.sin(TAU * 220 * t) + 0.25 * math.sin(TAU * 440 * t) + 0.12 * math.sin(TAU * 662 * t)
        wobble = 0.75 + 0.25 * math.sin(TAU * 8 * t)
        out.append(s * wobble)
    return scale(out, 0.3)


def car_charged(rng):
    # A bright chime: two bells a fifth apart.
    first = bell(note("E6"), 0.9, 0.25)
    second = bell(note("B6"), 0.9, 0.3)
    return scale(mix(first, second, 0.8, int(0.09 * RATE)), 0.6)


def car_uncharged(rng):
    # A car leaving without its charge: a low, falling tone.
    body = envelope(tone(220, 0.6, shape="soft-square", freq_end=140), attack=0.01, decay=0.25)
    return scale(lowpass(body, 900), 0.45)


def countdown_tick(rng):
    # The last seconds of a countdown: a dry wooden tick.
    click = envelope(tone(1900, 0.05, harmonics=[(1, 1.0), (2.7, 0.4)]), attack=0.0005, decay=0.008)
    return scale(click, 0.45)


def overvolt_warning(rng):
    # Too much voltage: an alarm for the 2 s before the car blows (four rising pulses).
    out = []
    for k in range(4):
        pulse = envelope(tone(620 + 60 * k, 0.32, shape="soft-square", freq_end=900 + 60 * k),
                         attack=0.01, release=0.05)
        out.extend(lowpass(pulse, 3000))
        out.extend(silence(0.18))
    return scale(out[: int(2.0 * RATE)], 0.4)


def explosion(rng):
    # A bang: a noise burst with a deep falling rumble under it.
    burst = envelope(lowpass(noise(1.2, rng), 4000, 300), attack=0.002, decay=0.25)
    rumble = envelope(tone(70, 1.2, freq_end=35), attack=0.005, decay=0.35)
    crack = envelope(highpass(noise(0.05, rng), 2000), attack=0.0005, decay=0.01)
    return scale(mix(mix(burst, rumble, 0.8), crack, 0.6), 0.85)


def curtain(rng):
    # The transition curtain: a soft whoosh that swells and falls away.
    n = 0.55
    air = lowpass(noise(n, rng), 400, 2400)
    out = []
    count = len(air)
    for i, s in enumerate(air):
        t = i / count
        out.append(s * math.sin(math.pi * t) ** 2)
    return scale(out, 0.35)


def button(rng):
    # A UI button: a short round click.
    click = envelope(tone(900, 0.06, harmonics=[(1, 1.0), (2, 0.25)], freq_end=700), attack=0.001, decay=0.012)
    return scale(click, 0.5)


def coin(rng):
    # A coin landing in the counter: a small bright ding (the game raises its pitch coin by coin).
    ding = mix(bell(note("B5"), 0.25, 0.06), bell(note("E6"), 0.2, 0.05), 0.7, int(0.03 * RATE))
    return scale(ding, 0.45)


def success(rng):
    # The level is won: a rising arpeggio and a held chord.
    out = silence(1.7)
    steps = ["C5", "E5", "G5", "C6"]
    for k, name in enumerate(steps):
        mix_into(out, bell(note(name), 0.7, 0.22), int(k * 0.12 * RATE), 0.7)
    for name in ("C5", "E5", "G5", "C6"):
        chord = envelope(tone(note(name), 1.1, harmonics=[(1, 1.0), (2, 0.2)]), attack=0.02, decay=0.45)
        mix_into(out, chord, int(0.5 * RATE), 0.25)
    return scale(envelope(out, attack=0.001, release=0.1), 0.65)


def failure(rng):
    # The level is lost: three falling notes, the last one long and sagging.
    out = silence(1.4)
    for k, (name, length) in enumerate((("G4", 0.25), ("D#4", 0.25), ("C4", 0.8))):
        f = note(name)
        body = envelope(tone(f, length, shape="soft-square", freq_end=f * (0.94 if k == 2 else 1.0)),
                        attack=0.01, decay=0.3 if k == 2 else 0.12)
        mix_into(out, lowpass(body, 1400), int(k * 0.22 * RATE))
    return scale(out, 0.55)


# ---- the music loop ------------------------------------------------------------------------------

def music(rng):
    """A calm loop of eight bars at 120 bpm: C, Am, F, G twice; a soft pad, a plucked arpeggio and a
    round bass. Every note that rings past the end continues at the start, so it loops seamlessly."""
    beat = 0.5
    bars = 8
    total = bars * 4 * beat
    out = [0.0] * int(round(total * RATE))
    chords = [("C3", ["C4", "E4", "G4"]), ("A2", ["A3", "C4", "E4"]),
              ("F2", ["F3", "A3", "C4"]), ("G2", ["G3", "B3", "D4"])]
    arp_order = [0, 1, 2, 1, 0, 2, 1, 2]
    melody = [("E5", 0), ("G5", 3), ("A5", 8), ("G5", 11), ("F5", 16), ("E5", 19), ("D5", 24), ("G4", 28)]
    for bar in range(bars):
        root, triad = chords[bar % 4]
        start = int(bar * 4 * beat * RATE)
        for name in triad:
            pad = envelope(tone(note(name), 4 * beat + 0.6, harmonics=[(1, 1.0), (2, 0.12)]),
                           attack=0.35, decay=1.6, release=0.5)
            mix_into(out, pad, start, 0.07, wrap=True)
        bass = envelope(tone(note(root), 2 * beat, harmonics=[(1, 1.0), (2, 0.3)]), attack=0.01, decay=0.5)
        mix_into(out, bass, start, 0.22, wrap=True)
        mix_into(out, bass, start + int(2 * beat * RATE), 0.16, wrap=True)
        for step, k in enumerate(arp_order):
            f = note(triad[k]) * 2.0
            pluck = bell(f, 0.45, 0.12)
            mix_into(out, pluck, start + int(step * beat / 2 * RATE), 0.06, wrap=True)
    for half in range(2):
        for name, eighth in melody:
            # Eighth notes from the start of each four-bar half.
            at = int((half * 4 * 4 * beat + eighth * beat / 2) * RATE)
            lead = bell(note(name), 1.2, 0.35)
            mix_into(out, lead, at, 0.12 if half == 0 else 0.09, wrap=True)
    return scale(out, 0.5)


# ---- writing -------------------------------------------------------------------------------------

def to_int16(samples):
    return [max(-32767, min(32767, int(round(s * 32767.0)))) for s in samples]


def pcm_wav(samples):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(samples), *to_int16(samples)))
    return buf.getvalue()


IMA_STEPS = [
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88, 97,
    107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724,
    796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026,
    4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500,
    20350, 22385, 24623, 27086, 29794, 32767]
IMA_INDEX = [-1, -1, -1, -1, 2, 4, 6, 8]
EFFECTS_GAIN = 1.4
PCM_BELOW = 0.1  # seconds: shorter clips are written as PCM
BLOCK_ALIGN = 512  # bytes per ADPCM block: a 4-byte header and 1,016 coded samples
SAMPLES_PER_BLOCK = (BLOCK_ALIGN - 4) * 2 + 1


def ima_encode(samples):
    """Mono IMA ADPCM blocks as Microsoft's WAV format 0x11 lays them out: each block starts with
    the exact sample and step index, then two samples a byte, low nibble first. The encoder runs
    the decoder beside itself so the two never drift apart. The last block is padded with the
    loop's first samples, which the reader cuts off by the sample count in the fact chunk."""
    pcm = to_int16(samples)
    count = len(pcm)
    blocks = (count + SAMPLES_PER_BLOCK - 1) // SAMPLES_PER_BLOCK
    padded = pcm + pcm[: blocks * SAMPLES_PER_BLOCK - count]
    data = bytearray()
    index = 0
    for b in range(blocks):
        block = padded[b * SAMPLES_PER_BLOCK:(b + 1) * SAMPLES_PER_BLOCK]
        predictor = block[0]
        data += struct.pack("<hBB", predictor, index, 0)
        nibbles = []
        for s in block[1:]:
            step = IMA_STEPS[index]
            diff = s - predictor
            code = 0
            if diff < 0:
                code = 8
                diff = -diff
            delta = step >> 3
            if diff >= step:
                code |= 4
                diff -= step
                delta += step
            if diff >= step >> 1:
                code |= 2
                diff -= step >> 1
                delta += step >> 1
            if diff >= step >> 2:
                code |= 1
                delta += step >> 2
            predictor = predictor - delta if code & 8 else predictor + delta
            predictor = max(-32768, min(32767, predictor))
            index = max(0, min(88, index + IMA_INDEX[code & 7]))
            nibbles.append(code)
        for k in range(0, len(nibbles), 2):
            data.append(nibbles[k] | (nibbles[k + 1] << 4))
    fmt = struct.pack("<HHIIHHHH", 0x11, 1, RATE, RATE * BLOCK_ALIGN // SAMPLES_PER_BLOCK, BLOCK_ALIGN, 4, 2,
                      SAMPLES_PER_BLOCK)
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt
    chunks += b"fact" + struct.pack("<II", 4, count)
    chunks += b"data" + struct.pack("<I", len(data)) + bytes(data)
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


CLIPS = [
    ("plug-pickup", plug_pickup),
    ("plug-seat", plug_seat),
    ("plug-release", plug_release),
    ("box-on", box_on),
    ("car-arrive", car_arrive),
    ("car-back-in", car_back_in),
    ("charge-loop", charge_loop),
    ("car-charged", car_charged),
    ("car-uncharged", car_uncharged),
    ("countdown-tick", countdown_tick),
    ("overvolt-warning", overvolt_warning),
    ("explosion", explosion),
    ("curtain", curtain),
    ("button", button),
    ("coin", coin),
    ("success", success),
    ("failure", failure),
    ("plug-drag", plug_drag),  # last: every clip before it keeps its noise seed
]


def main(argv):
    write = "--sizes" not in argv
    if write:
        os.makedirs(OUT, exist_ok=True)
    files = []
    for index, (name, make) in enumerate(CLIPS):
        samples = make(random.Random(1000 + index))
        # The levels above set the balance between the effects; this lifts them all together,
        # short of full scale (OpenAL spreads a mono voice over two speakers at about -3 dB).
        top = max(abs(x) for x in samples)
        samples = [x * min(EFFECTS_GAIN, 0.95 / top) for x in samples]
        # Clicks stay PCM: ADPCM starts each block with a small step and would blunt their attack.
        data = pcm_wav(samples) if len(samples) < PCM_BELOW * RATE else ima_encode(samples)
        files.append((name + ".wav", data))
    files.append(("music.wav", ima_encode(music(random.Random(999)))))
    total_raw = total_gz = 0
    for name, data in files:
        gz = len(gzip.compress(data, 9, mtime=0))
        total_raw += len(data)
        total_gz += gz
        print("%-22s %8d bytes  %8d gzip" % (name, len(data), gz))
        if write:
            with open(os.path.join(OUT, name), "wb") as f:
                f.write(data)
    print("%-22s %8d bytes  %8d gzip" % ("total", total_raw, total_gz))


if __name__ == "__main__":
    main(sys.argv[1:])
