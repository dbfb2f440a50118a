"""A music-box loop: a melody of plucked notes over a bass note on each four-beat bar (16 kHz mono)."""
import math
import struct
import wave

RATE = 16000


def note(freq, seconds, volume):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-t * 5.0) * min(1.0, t / 0.004)
        tail = min(1.0, (n - i) / (0.02 * RATE))
        s = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)
        out.append(s * env * tail * volume)
    return out


def write_loop(path, beat, melody, bass):
    """melody: (midi note or None, beats) pairs; bass: one midi note per four beats."""
    total = int(sum(b for _, b in melody) * beat * RATE)
    mix = [0.0] * total
    pos = 0
    for midi, beats in melody:
        if midi is not None:
            freq = 440 * 2 ** ((midi - 69) / 12)
            length = min(beats * beat + 0.3, (total - pos) / RATE)
            for i, s in enumerate(note(freq, length, 0.28)):
                mix[pos + i] += s
        pos += int(beats * beat * RATE)
    for bar, midi in enumerate(bass):
        start = int(bar * 4 * beat * RATE)
        freq = 440 * 2 ** ((midi - 69) / 12)
        for i, s in enumerate(note(freq, 4 * beat, 0.22)):
            if start + i < total:
                mix[start + i] += s
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 30000)) for s in mix))
