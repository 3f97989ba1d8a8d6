#!/usr/bin/env python3
"""Draws the quick-pick picture: a lottery drum on its stand, balls tumbling
inside, and five white balls rolled out onto a rail, where the program prints
the picked numbers. Writes an uncompressed 256-colour 320 x 200 BMP.

The program draws with fixed palette indexes, which this palette serves:
  0   black     the prompt's text
  133 deep red  the numbers
  149 pale gold the prompt's bar on the bottom text row
  255 white     the balls' faces, which the program also erases with
Each ball face holds the box the program wipes, x + 5 .. x + 19 by
y - 1 .. y + 7 around each number's place.

    tools/make_picture.py files/Korvanda.BMP
"""
import math
import struct
import sys

W, H = 320, 200
PLACES = [(13, 155), (49, 136), (77, 119), (108, 104), (139, 93)]

# Palette entries as 8-bit components that are multiples of 4, so the
# program's 6-bit palette holds them exactly.
palette = [(0, 0, 0)] * 256


def q(v):
    return max(0, min(252, int(round(v / 4.0)) * 4))


def setc(i, r, g, b):
    palette[i] = (q(r), q(g), q(b))


def lerp(a, b, t):
    return a + (b - a) * t


# 1-15: the PC colours, for anything printed in them.
for i, (r, g, b) in enumerate([(0, 0, 168), (0, 168, 0), (0, 168, 168), (168, 0, 0), (168, 0, 168),
                               (168, 84, 0), (168, 168, 168), (84, 84, 84), (84, 84, 252), (84, 252, 84),
                               (84, 252, 252), (252, 84, 84), (252, 84, 252), (252, 252, 84), (252, 252, 252)]):
    setc(i + 1, r, g, b)
SKY = 16          # 16-79: night sky, deep blue at the top to violet at the floor
for i in range(64):
    t = i / 63.0
    setc(SKY + i, lerp(8, 72, t), lerp(12, 24, t), lerp(60, 96, t))
METAL = 80        # 80-111: brass, dark to bright
for i in range(32):
    t = i / 31.0
    setc(METAL + i, lerp(60, 252, t), lerp(40, 220, t), lerp(8, 120, t))
BALLS = 112       # 112-127: coloured balls inside the drum, 2 shades each
for k, (r, g, b) in enumerate([(220, 40, 40), (40, 170, 60), (50, 90, 220), (240, 200, 40),
                               (240, 120, 30), (170, 60, 200), (30, 190, 200), (230, 90, 150)]):
    setc(BALLS + 2 * k, r, g, b)
    setc(BALLS + 2 * k + 1, r * 0.6, g * 0.6, b * 0.6)
GLASS = 128       # 128-132: the drum's inside
for i in range(5):
    setc(GLASS + i, 20 + 6 * i, 28 + 8 * i, 70 + 10 * i)
setc(133, 168, 16, 32)
WOOD = 134        # 134-148: the rail and the floor
for i in range(15):
    t = i / 14.0
    setc(WOOD + i, lerp(70, 190, t), lerp(40, 120, t), lerp(20, 60, t))
setc(149, 240, 220, 140)
STAR = 150        # 150-153: stars
for i in range(4):
    setc(STAR + i, 120 + 40 * i, 120 + 40 * i, 140 + 36 * i)
setc(253, 168, 168, 184)   # ball rims
setc(254, 208, 208, 220)
setc(255, 252, 252, 252)

pix = [[0] * W for _ in range(H)]


def put(x, y, c):
    if 0 <= x < W and 0 <= y < H:
        pix[y][x] = c


def disc(cx, cy, r, colour_at):
    for y in range(int(cy - r) - 1, int(cy + r) + 2):
        for x in range(int(cx - r) - 1, int(cx + r) + 2):
            d = math.hypot(x - cx, y - cy)
            if d <= r:
                put(x, y, colour_at(x, y, d))


def thick_line(x0, y0, x1, y1, width, colour_at):
    n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
    for s in range(n + 1):
        t = s / n
        disc(lerp(x0, x1, t), lerp(y0, y1, t), width / 2.0, colour_at)


# Sky and floor.
FLOOR = 178
for y in range(H):
    for x in range(W):
        if y < FLOOR:
            pix[y][x] = SKY + min(63, y * 64 // FLOOR)
        else:
            pix[y][x] = WOOD + 2 + ((x // 16 + y // 5) % 3)
# Stars, placed by a fixed little generator so the picture never changes.
seed = 12345
for _ in range(70):
    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
    x = seed % W
    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
    y = seed % 80
    if not (150 < x < 310 and y > 5):
        put(x, y, STAR + seed % 4)

# The drum: a brass ring on a stand, balls tumbling in its lower half.
DX, DY, DR = 238, 72, 56
thick_line(DX - 30, DY + 40, DX - 48, FLOOR + 6, 6, lambda x, y, d: METAL + 10)
thick_line(DX + 30, DY + 40, DX + 48, FLOOR + 6, 6, lambda x, y, d: METAL + 10)
thick_line(DX, DY, DX, FLOOR + 4, 5, lambda x, y, d: METAL + 14)
disc(DX, DY, DR, lambda x, y, d: GLASS + min(4, int((y - (DY - DR)) / (2 * DR) * 5)))
balls = [(-30, 30), (-14, 38), (4, 40), (22, 36), (38, 24), (-40, 14), (-22, 18), (-4, 24), (14, 22),
         (30, 10), (-30, -2), (-10, 6), (8, 4), (22, -8), (-18, -14), (0, -20), (34, -26), (-36, -30)]
for k, (bx, by) in enumerate(balls):
    shade = BALLS + 2 * (k % 8)
    cx, cy = DX + bx, DY + by
    disc(cx, cy, 7.5, lambda x, y, d, s=shade, cx=cx, cy=cy:
         255 if math.hypot(x - cx + 3, y - cy + 3) < 1.8 else (s + 1 if d > 5.5 else s))
for a in range(0, 360, 45):  # spokes of the wire cage
    r = math.radians(a)
    thick_line(DX, DY, DX + math.cos(r) * (DR - 2), DY + math.sin(r) * (DR - 2), 1.5,
               lambda x, y, d: METAL + 20)
for y in range(DY - DR - 6, DY + DR + 6):  # the brass ring
    for x in range(DX - DR - 6, DX + DR + 6):
        d = math.hypot(x - DX, y - DY)
        if DR - 2 <= d <= DR + 4:
            light = (DX - x + DY - y) / (2.0 * DR)
            put(x, y, METAL + max(0, min(31, int(18 + light * 12))))
disc(DX, DY, 6, lambda x, y, d: METAL + 28 if d < 3 else METAL + 16)

# The rail the picked balls rest on, curving up to the drum's mouth along
# the balls' bottoms.
centres = [(x + 12, y + 3) for x, y in PLACES]
rail_start, rail_end = -4, 196
knots = [(cx, cy + 11.5) for cx, cy in centres]


def rail_y(x):
    pts = knots
    if x <= pts[0][0]:
        (ax, ay), (bx, by) = pts[0], pts[1]
    elif x >= pts[-1][0]:
        (ax, ay), (bx, by) = pts[-2], pts[-1]
    else:
        k = max(i for i in range(len(pts) - 1) if pts[i][0] <= x)
        (ax, ay), (bx, by) = pts[k], pts[k + 1]
    return ay + (by - ay) * (x - ax) / float(bx - ax)


for x in range(rail_start, rail_end):
    ry = int(round(rail_y(x)))
    for t in range(4):
        put(x, ry + t, WOOD + 12 - 3 * t)
for px in range(rail_start + 8, rail_end, 40):  # posts under the rail
    thick_line(px, int(round(rail_y(px))) + 4, px, FLOOR + 2, 3, lambda x, y, d: WOOD + 5)
thick_line(rail_end - 4, rail_y(rail_end - 4), DX - DR + 8, DY + 30, 4,
           lambda x, y, d: WOOD + 9)  # chute from the drum

# The five white balls; their faces stay plain white where numbers go.
for cx, cy in centres:
    disc(cx, cy, 11.5, lambda x, y, d: 255 if d <= 9.5 else (254 if d <= 10.7 else 253))
    for dx, dy in ((-6, -8), (-7, -7), (-8, -6)):  # a glint on the rim
        put(cx + dx, cy + dy, 254)

for (x, y) in PLACES:
    for yy in range(y - 1, y + 8):
        for xx in range(x + 5, x + 20):
            assert pix[yy][xx] == 255, "a number's place must lie on a ball's face"

rows = b"".join(bytes(pix[y]) for y in range(H - 1, -1, -1))
pal = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
offset = 14 + 40 + len(pal)
header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
with open(sys.argv[1] if len(sys.argv) > 1 else "Korvanda.BMP", "wb") as out:
    out.write(header + info + pal + rows)
