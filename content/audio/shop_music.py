"""Writes shop_music.wav: the shop day's music-box polka, a 16-second seamless loop (16 kHz mono)."""
import math
import struct
import wave

RATE = 16000
BEAT = 0.25  # seconds
# (midi note or None, beats): melody, then the bass on each bar's first beat.
MELODY = [
    (72, 1), (76, 1), (79, 1), (76, 1), (77, 1), (81, 1), (79, 2),
    (76, 1), (79, 1), (84, 1), (79, 1), (77, 2), (74, 2),
    (71, 1), (74, 1), (77, 1), (74, 1), (76, 1), (79, 1), (77, 2),
    (74, 1), (77, 1), (81, 1), (79, 1), (76, 2), (72, 2),
    (72, 1), (76, 1), (79, 1), (84, 1), (83, 1), (81, 1), (79, 2),
    (77, 1), (76, 1), (74, 1), (76, 1), (77, 2), (79, 2),
    (81, 1), (79, 1), (77, 1), (76, 1), (74, 1), (72, 1), (71, 2),
    (72, 2), (79, 2), (72, 3), (None, 1),
]
BASS = [48, 53, 55, 48, 48, 53, 55, 48, 48, 55, 53, 48, 53, 55, 55, 48]  # one per four beats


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


def main():
    total = int(sum(b for _, b in MELODY) * BEAT * RATE)
    mix = [0.0] * total
    pos = 0
    for midi, beats in MELODY:
        if midi is not None:
            freq = 440 * 2 ** ((midi - 69) / 12)
            length = min(beats * BEAT + 0.3, (total - pos) / RATE)
            for i, s in enumerate(note(freq, length, 0.28)):
                mix[pos + i] += s
        pos += int(beats * BEAT * RATE)
    for bar, midi in enumerate(BASS):
        start = int(bar * 4 * BEAT * RATE)
        freq = 440 * 2 ** ((midi - 69) / 12)
        for i, s in enumerate(note(freq, 4 * BEAT, 0.22)):
            if start + i < total:
                mix[start + i] += s
    with wave.open("shop_music.wav", "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 30000)) for s in mix))


if __name__ == "__main__":
    main()
