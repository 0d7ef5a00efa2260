#!/usr/bin/env python3
"""Synthesises the game's sound clips as small 22050 Hz mono 16-bit WAV files.

Only the standard library. The number call-outs are spoken by espeak-ng when it is on the PATH,
else they are beep patterns. Usage: make-sounds.py [OUT_DIR] (default data/sounds).
"""
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
TAU = 2 * math.pi
rng = random.Random(20240601)  # the same files on every run


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix_into(dst, src, at=0.0, gain=1.0):
    start = int(at * RATE)
    if len(dst) < start + len(src):
        dst.extend([0.0] * (start + len(src) - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def env_exp(n, tau):
    return [math.exp(-i / (tau * RATE)) for i in range(n)]


def attack_release(n, attack, release):
    a, r = max(1, int(attack * RATE)), max(1, int(release * RATE))
    out = []
    for i in range(n):
        g = min(1.0, i / a) * min(1.0, (n - i) / r)
        out.append(g)
    return out


def noise(seconds):
    return [rng.uniform(-1, 1) for _ in range(int(seconds * RATE))]


def lowpass(x, cutoff):
    k = 1 - math.exp(-TAU * cutoff / RATE)
    y, s = [], 0.0
    for v in x:
        s += k * (v - s)
        y.append(s)
    return y


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def resonator(x, freq, q):
    """Two-pole band-pass: a formant or the body of a clap."""
    w = TAU * freq / RATE
    alpha = math.sin(w) / (2 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
    y, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for v in x:
        o = (b0 * v + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, v, y1, o
        y.append(o)
    return y


def tone(freq, seconds, shape="sine", glide_to=None, vibrato=0.0):
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        f = freq if glide_to is None else freq + (glide_to - freq) * i / n
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * 5.5 * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif shape == "saw":
            v = 2 * p - 1
        else:  # triangle
            v = 4 * abs(p - 0.5) - 1
        out.append(v)
    return out


def times(a, b):
    return [x * y for x, y in zip(a, b)]


def normalise(x, peak=0.9):
    m = max((abs(v) for v in x), default=0.0)
    return x if m == 0 else [v * peak / m for v in x]


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, v)) * 32767)) for v in samples))


# --- effects ---------------------------------------------------------------------------------

def gun_shot():
    n = int(0.45 * RATE)
    crack = times(lowpass(noise(0.45), 5000), env_exp(n, 0.045))
    body = times(lowpass(noise(0.45), 900), env_exp(n, 0.12))
    thump = times(tone(75, 0.45, glide_to=45), env_exp(n, 0.07))
    return normalise([a + 0.8 * b + 0.9 * c for a, b, c in zip(crack, body, thump)])


def empty_click():
    out = silence(0.08)
    for at, gain in ((0.0, 1.0), (0.022, 0.6)):
        tick = times(tone(3200, 0.02), env_exp(int(0.02 * RATE), 0.003))
        mix_into(out, tick, at, gain)
        mix_into(out, times(noise(0.004), env_exp(int(0.004 * RATE), 0.001)), at, 0.5 * gain)
    return normalise(out, 0.7)


def crowd(seconds, voices, swell):
    n = int(seconds * RATE)
    out = [0.0] * n
    base = resonator(noise(seconds), 900, 0.7)
    for i in range(n):
        out[i] = base[i] * 0.5
    for _ in range(voices):
        f = rng.uniform(180, 420)
        start = rng.uniform(0, seconds * 0.3)
        length = rng.uniform(seconds * 0.4, seconds - start)
        v = tone(f, length, "saw", glide_to=f * rng.uniform(1.1, 1.5), vibrato=0.02)
        v = resonator(v, rng.choice((650, 800, 1100)), 3.0)
        v = times(v, attack_release(len(v), 0.15, 0.3))
        mix_into(out, v, start, rng.uniform(0.3, 0.6))
    shape = [math.sin(math.pi * min(1.0, i / n)) ** swell for i in range(n)]
    return normalise(times(out[:n], shape), 0.8)


def applause(seconds=1.8, claps=320):
    out = silence(seconds)
    clap = lambda: times(resonator(noise(0.012), rng.uniform(1200, 2500), 1.2), env_exp(int(0.012 * RATE), 0.003))
    for _ in range(claps):
        at = rng.uniform(0, seconds - 0.02)
        fade = 1.0 if at < seconds * 0.6 else (seconds - at) / (seconds * 0.4)
        mix_into(out, clap(), at, rng.uniform(0.3, 1.0) * fade)
    return normalise(out[: int(seconds * RATE)], 0.8)


def level_fail():
    out = []
    notes = ((392, 0.3), (370, 0.3), (349, 0.3), (330, 0.8))
    at = 0.0
    for i, (f, d) in enumerate(notes):
        v = tone(f, d, "saw", vibrato=0.012 if i == len(notes) - 1 else 0.0)
        v = lowpass(v, 1400)
        v = times(v, attack_release(len(v), 0.02, 0.12 if i < 3 else 0.5))
        mix_into(out, v, at)
        at += d
    return normalise(out, 0.7)


def footstep(seconds, cutoff, tau):
    n = int(seconds * RATE)
    thud = times(lowpass(noise(seconds), cutoff), env_exp(n, tau))
    low = times(tone(90, seconds, glide_to=60), env_exp(n, tau * 0.7))
    return normalise([a + 0.6 * b for a, b in zip(thud, low)], 0.6)


def jump():
    n = int(0.3 * RATE)
    whoosh = times(resonator(noise(0.3), 700, 0.8), attack_release(n, 0.05, 0.2))
    grunt = times(resonator(tone(150, 0.3, "saw", glide_to=190), 800, 4), attack_release(n, 0.02, 0.15))
    return normalise([a + 0.5 * b for a, b in zip(whoosh, grunt)], 0.6)


def land():
    n = int(0.3 * RATE)
    thud = times(lowpass(noise(0.3), 350), env_exp(n, 0.05))
    grit = times(highpass(noise(0.3), 3000), env_exp(n, 0.03))
    low = times(tone(70, 0.3, glide_to=40), env_exp(n, 0.06))
    return normalise([a + 0.3 * b + 0.8 * c for a, b, c in zip(thud, grit, low)], 0.75)


def explode(seconds, cutoff, f0):
    n = int(seconds * RATE)
    blast = times(lowpass(noise(seconds), cutoff), env_exp(n, seconds * 0.25))
    rumble = times(lowpass(noise(seconds), 180), env_exp(n, seconds * 0.45))
    boom = times(tone(f0, seconds, glide_to=f0 * 0.5), env_exp(n, seconds * 0.2))
    debris = times(highpass(noise(seconds), 2500), env_exp(n, seconds * 0.12))
    return normalise([a + 1.2 * b + c + 0.25 * d for a, b, c, d in zip(blast, rumble, boom, debris)], 0.85)
def panel_slide():
    """A soft swish: band-passed noise whose centre glides up, faded in and out."""
    seconds = 0.35
    n = int(seconds * RATE)
    src = noise(seconds)
    low, high = resonator(src, 700, 0.8), resonator(src, 1600, 0.8)
    swish = [a * (1 - i / n) + b * (i / n) for i, (a, b) in enumerate(zip(low, high))]
    return normalise(times(swish, attack_release(n, 0.12, 0.18)), 0.35)


def hurt(f0, f1, formant):
    n = int(0.4 * RATE)
    v = tone(f0, 0.4, "saw", glide_to=f1, vibrato=0.03)
    a = resonator(v, formant, 5)
    b = resonator(v, formant * 1.8, 6)
    return normalise(times([x + 0.5 * y for x, y in zip(a, b)], attack_release(n, 0.02, 0.2)), 0.7)


# --- music: 8-second loops at 120 beats a minute -----------------------------------------------

def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def music(chords, bass_shape, drums, seed_gain):
    seconds, beat = 8.0, 0.5
    out = silence(seconds)
    for bar, chord in enumerate(chords):  # one chord per two seconds
        t0 = bar * 2.0
        pad = [0.0] * int(2.0 * RATE)
        for note in chord:
            pad = [p + v for p, v in zip(pad, tone(midi(note), 2.0, "triangle"))]
        mix_into(out, times(pad, attack_release(len(pad), 0.2, 0.4)), t0, 0.12)
        for b in range(4):
            bass = tone(midi(chord[0] - 12), beat * 0.9, bass_shape)
            bass = times(lowpass(bass, 600), env_exp(len(bass), 0.18))
            mix_into(out, bass, t0 + b * beat, 0.45)
        for e in range(8):  # arpeggio on the eighths
            note = chord[(e * 2 + bar) % len(chord)] + 12
            pluck = times(tone(midi(note), 0.22, "square"), env_exp(int(0.22 * RATE), 0.05))
            mix_into(out, lowpass(pluck, 2500), t0 + e * beat / 2, 0.1 * seed_gain)
    for b in range(16):
        t = b * beat
        if drums == "march" or b % 2 == 0:
            kick = times(tone(110, 0.15, glide_to=40), env_exp(int(0.15 * RATE), 0.04))
            mix_into(out, kick, t, 0.6)
        hat = times(highpass(noise(0.04), 6000), env_exp(int(0.04 * RATE), 0.008))
        mix_into(out, hat, t + beat / 2, 0.25)
        if drums == "march" and b % 2 == 1:
            snare = times(resonator(noise(0.15), 1800, 0.8), env_exp(int(0.15 * RATE), 0.04))
            mix_into(out, snare, t, 0.5)
    return normalise(out[: int(seconds * RATE)], 0.7)


# --- call-outs --------------------------------------------------------------------------------

WORDS = {0: "zero", 1: "one", 2: "two", 3: "three", 4: "four", 5: "five", 6: "six", 7: "seven", 8: "eight",
         9: "nine", 10: "ten", 15: "fifteen"}


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError("not 16-bit")
        channels, rate, raw = w.getnchannels(), w.getframerate(), w.readframes(w.getnframes())
    data = struct.unpack("<%dh" % (len(raw) // 2), raw)
    mono = [sum(data[i:i + channels]) / channels / 32768 for i in range(0, len(data), channels)]
    if rate != RATE:  # linear resampling is plenty for speech call-outs
        step, out, pos = rate / RATE, [], 0.0
        while pos < len(mono) - 1:
            i = int(pos)
            out.append(mono[i] + (mono[i + 1] - mono[i]) * (pos - i))
            pos += step
        mono = out
    return mono


def trim(x, level=0.01):
    idx = [i for i, v in enumerate(x) if abs(v) > level]
    if not idx:
        return x
    pad = int(0.02 * RATE)
    return x[max(0, idx[0] - pad): idx[-1] + pad]


def spoken(word):
    espeak = shutil.which("espeak-ng")
    if not espeak:
        return None
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "word.wav")
        try:
            subprocess.run([espeak, "-v", "en", "-s", "150", "-a", "180", "-w", path, word], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            return normalise(trim(read_wav(path)), 0.85)
        except (OSError, subprocess.CalledProcessError, ValueError, wave.Error):
            return None


def beeps(n):
    """Without a speech engine: one long high beep per fifteen... a beep per point, a low one for zero."""
    out = []
    if n == 0:
        return normalise(times(tone(330, 0.35), attack_release(int(0.35 * RATE), 0.01, 0.05)), 0.6)
    at = 0.0
    if n >= 15:
        mix_into(out, times(tone(1320, 0.3), attack_release(int(0.3 * RATE), 0.01, 0.05)), at)
        at, n = 0.4, n - 10
    for _ in range(n):
        mix_into(out, times(tone(880, 0.07), attack_release(int(0.07 * RATE), 0.005, 0.02)), at)
        at += 0.11
    return normalise(out, 0.6)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    clips = {
        "gun_shot": gun_shot,
        "empty_click": empty_click,
        "cheer": lambda: crowd(1.5, 10, 0.6),
        "applause": applause,
        "level_fail": level_fail,
        "crowd_cheer": lambda: crowd(3.0, 18, 1.2),
        "music_range": lambda: music([[60, 64, 67], [57, 60, 64], [53, 57, 60], [55, 59, 62]], "triangle", "light", 1.0),
        "music_tournament": lambda: music([[62, 65, 69], [58, 62, 65], [60, 64, 67], [57, 61, 64]], "saw", "march", 1.3),
        "footstep_walk": lambda: footstep(0.5, 400, 0.04),
        "footstep_run": lambda: footstep(0.35, 700, 0.03),
        "jump": jump,
        "land": land,
        "hurt_1": lambda: hurt(150, 110, 700),
        "hurt_2": lambda: hurt(130, 95, 600),
        "hurt_3": lambda: hurt(175, 120, 800),
        "explode_1": lambda: explode(1.2, 1200, 60),
        "explode_2": lambda: explode(1.4, 900, 50),
        "explode_3": lambda: explode(1.1, 1600, 70),
        # After the others, so that the seeded noise of the clips above stays as it was.
        "panel_slide": panel_slide,
        "music_menu": lambda: music([[65, 69, 72], [62, 65, 69], [58, 62, 65], [60, 64, 67]], "triangle", "light", 0.8),
    }
    for name, make in clips.items():
        write(os.path.join(out_dir, name + ".wav"), make())
    voice = 0
    for n, word in WORDS.items():
        samples = spoken(word)
        if samples:
            voice += 1
        write(os.path.join(out_dir, "callout_%d.wav" % n), samples or beeps(n))
    print("wrote %d clips to %s (%s)" % (len(clips) + len(WORDS), out_dir,
                                           "call-outs spoken by espeak-ng" if voice == len(WORDS) else
                                           "call-outs as beeps: espeak-ng missing" if voice == 0 else
                                           "some call-outs as beeps"))


if __name__ == "__main__":
    main()
