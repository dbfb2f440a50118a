"""Writes shop_music.wav: the shop day's music-box polka, a 16-second seamless loop (16 kHz mono)."""
from music_box import write_loop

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


if __name__ == "__main__":
    write_loop("shop_music.wav", BEAT, MELODY, BASS)
