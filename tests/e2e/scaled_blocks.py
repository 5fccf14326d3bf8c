#!/usr/bin/env python3
"""Reads a grab of a screen with the game grown by a whole scale (a binary PPM) and either
writes the game's own 800x600 picture back, one pixel from each block, or checks that every
block is one colour and the rest of the screen black.
Usage: scaled_blocks.py reduce|check FILE.ppm SCALE X Y (the grown picture's top left)."""
import sys

GAME_W, GAME_H = 800, 600


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    if fields[0] != b"P6" or int(fields[3]) != 255:
        sys.exit(f"{path}: not an 8-bit binary PPM")
    return int(fields[1]), int(fields[2]), data[at + 1:]


def main():
    mode, path, scale, left, top = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:6])
    width, height, pixels = read_ppm(path)
    if left + GAME_W * scale > width or top + GAME_H * scale > height:
        sys.exit(f"the picture grown by {scale} at ({left}, {top}) is not inside {width}x{height}")

    def row(y):
        return pixels[3 * width * y:3 * width * (y + 1)]

    if mode == "reduce":
        out = bytearray(f"P6\n{GAME_W} {GAME_H}\n255\n".encode())
        for gy in range(GAME_H):
            line = row(top + gy * scale)
            for gx in range(GAME_W):
                at = 3 * (left + gx * scale)
                out += line[at:at + 3]
        sys.stdout.buffer.write(out)
        return
    faults = []
    right, bottom = left + GAME_W * scale, top + GAME_H * scale
    black = bytes(3)
    for y in range(height):
        line = row(y)
        if y < top or y >= bottom:
            if line != black * width:
                faults.append(f"row {y}, outside the game, is not all black")
        elif line[:3 * left] != black * left or line[3 * right:] != black * (width - right):
            faults.append(f"row {y} is not black beside the game")
        else:
            # Each row of a block repeats the block's first row, each block one colour.
            first = row(top + (y - top) // scale * scale)
            for gx in range(GAME_W):
                at = 3 * (left + gx * scale)
                if line[at:at + 3 * scale] != first[at:at + 3] * scale:
                    faults.append(f"the block of game pixel ({gx}, {(y - top) // scale}) is not one colour")
                    break
        if len(faults) >= 5:
            break
    if faults:
        sys.exit("; ".join(faults))
    print(f"every one of the {GAME_W * GAME_H} blocks of {scale}x{scale} is one colour, the rest black")


main()
