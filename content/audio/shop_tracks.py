"""Writes the shop's radio tracks sold in the upgrades shop: music_polka.wav (a brisk morning
polka in G) and music_nocturne.wav (a slow evening nocturne in A minor), 16 kHz mono loops."""
from music_box import write_loop

POLKA_BEAT = 0.18
POLKA = [
    (67, 1), (71, 1), (74, 1), (71, 1), (72, 1), (76, 1), (74, 2),
    (71, 1), (74, 1), (79, 2), (78, 1), (76, 1), (74, 2),
    (72, 1), (71, 1), (69, 1), (71, 1), (72, 1), (74, 1), (76, 2),
    (74, 1), (72, 1), (71, 1), (69, 1), (67, 2), (None, 2),
    (79, 1), (78, 1), (76, 1), (74, 1), (72, 2), (76, 2),
    (74, 1), (72, 1), (71, 1), (69, 1), (71, 2), (67, 2),
]
POLKA_BASS = [43, 50, 43, 50, 48, 50, 43, 55, 48, 43, 50, 43]

NOCTURNE_BEAT = 0.42
NOCTURNE = [
    (69, 2), (72, 1), (76, 3), (74, 1), (72, 1),
    (71, 2), (72, 1), (74, 3), (None, 2),
    (72, 2), (76, 1), (81, 3), (79, 1), (77, 1),
    (76, 2), (74, 1), (72, 3), (71, 2),
    (69, 4), (None, 4),
]
NOCTURNE_BASS = [45, 41, 43, 40, 45, 41, 40, 45]

if __name__ == "__main__":
    write_loop("music_polka.wav", POLKA_BEAT, POLKA, POLKA_BASS)
    write_loop("music_nocturne.wav", NOCTURNE_BEAT, NOCTURNE, NOCTURNE_BASS)
