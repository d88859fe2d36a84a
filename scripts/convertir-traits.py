#!/usr/bin/env python3
"""Converts the World Data Bank II lines that Debian's marble-qt-data ships (coastlines, islands,
lakes, country borders) into data/traits-wdb2, the compact file the globe reads.

Input: .PNT files, a sequence of little-endian 16-bit triples (code, latitude, longitude), the
angles in arc minutes (north and east positive); a code above 5 starts a new line, codes 1 to 5
are the detail levels of the points that follow it.

Output: the 8 bytes "KVTRAIT1", then one record per line: its kind (one byte: 0 coastline,
1 lake, 2 border), its number of points (unsigned LEB128), then the points as zigzag LEB128
differences of (latitude, longitude) in arc minutes from the previous point of the line (the
first from (0, 0)). Lines of fewer than two points are left out.

Usage: scripts/convertir-traits.py [/usr/share/marble/data/mwdbii] [data/traits-wdb2]
"""
import os
import struct
import sys

SOURCES = [  # file, kind
    ("PCOAST.PNT", 0),
    ("PISLAND.PNT", 0),
    ("PLAKE.PNT", 1),
    ("PLAKEISLAND.PNT", 1),
    ("PDIFFBORDER.PNT", 2),
]


def lignes(chemin):
    with open(chemin, "rb") as f:
        octets = f.read()
    courante = []
    for i in range(len(octets) // 6):
        code, lat, lon = struct.unpack_from("<hhh", octets, 6 * i)
        if code > 5 and courante:
            yield courante
            courante = []
        if not (-5400 <= lat <= 5400 and -10800 <= lon <= 10800):
            continue
        if courante and courante[-1] == (lat, lon):
            continue
        courante.append((lat, lon))
    if courante:
        yield courante


def leb(n):
    sortie = bytearray()
    while True:
        octet = n & 0x7F
        n >>= 7
        if n:
            sortie.append(octet | 0x80)
        else:
            sortie.append(octet)
            return bytes(sortie)


def zigzag(n):
    return (n << 1) if n >= 0 else ((-n << 1) - 1)


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/marble/data/mwdbii"
    cible = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "traits-wdb2")
    sortie = bytearray(b"KVTRAIT1")
    total = {0: [0, 0], 1: [0, 0], 2: [0, 0]}
    for nom, genre in SOURCES:
        for ligne in lignes(os.path.join(source, nom)):
            if len(ligne) < 2:
                continue
            sortie.append(genre)
            sortie += leb(len(ligne))
            plat, plon = 0, 0
            for lat, lon in ligne:
                sortie += leb(zigzag(lat - plat)) + leb(zigzag(lon - plon))
                plat, plon = lat, lon
            total[genre][0] += 1
            total[genre][1] += len(ligne)
    with open(cible, "wb") as f:
        f.write(sortie)
    for genre, (n, p) in total.items():
        print(f"genre {genre}: {n} lignes, {p} points")
    print(f"{cible}: {len(sortie)} octets")


if __name__ == "__main__":
    main()
