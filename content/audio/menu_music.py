"""Writes menu_music.wav: the menu's music-box waltz, a 12-second seamless loop (16 kHz mono)."""
from music_box import write_loop

BEAT = 0.375  # seconds
# (midi note or None, beats): melody, then the bass on each bar's first beat.
MELODY = [
    (76, 1), (79, 1), (84, 1), (79, 1), (81, 1), (79, 1), (76, 2),
    (77, 1), (81, 1), (86, 1), (81, 1), (79, 4),
    (76, 1), (79, 1), (84, 1), (79, 1), (81, 1), (79, 1), (76, 1), (72, 1),
    (74, 1), (77, 1), (83, 1), (79, 1), (84, 3), (None, 1),
]
BASS = [48, 53, 55, 48, 53, 55, 55, 48]  # one per four beats


if __name__ == "__main__":
    write_loop("menu_music.wav", BEAT, MELODY, BASS)
