#!/usr/bin/env python3
"""Draws the product logo (four coloured petals on a white rounded square with a soft
shadow) as a 256x256 RGBA PNG. Run once by hand; the PNG is committed and the build
scales it down to the 32x32 default window icon. Standard library only."""
import math
import struct
import sys
import zlib

SIZE = 256
SS = 4  # supersamples per axis for the petal and square edges

# Square: inset so the shadow fits inside the canvas.
SQ_X0, SQ_Y0, SQ_X1, SQ_Y1 = 16.0, 12.0, 240.0, 236.0
SQ_R = 52.0
SHADOW_DY, SHADOW_SIGMA, SHADOW_ALPHA = 6.0, 7.0, 0.30

CX, CY = (SQ_X0 + SQ_X1) / 2, (SQ_Y0 + SQ_Y1) / 2
# Petals: ellipses pointing out along the diagonals, drawn in this order.
PETALS = [  # angle (degrees, screen coordinates), colour
    (-135, (0x3B, 0x82, 0xF6)),  # blue, upper left
    (-45, (0x22, 0xC5, 0x5E)),   # green, upper right
    (45, (0xF5, 0x9E, 0x0B)),    # amber, lower right
    (135, (0xF4, 0x3F, 0x5E)),   # rose, lower left
]
PETAL_DIST, PETAL_A, PETAL_B = 44.0, 50.0, 27.0
PETAL_ALPHA = 0.92


def rounded_rect_sdf(x, y):
    hx, hy = (SQ_X1 - SQ_X0) / 2 - SQ_R, (SQ_Y1 - SQ_Y0) / 2 - SQ_R
    qx, qy = abs(x - CX) - hx, abs(y - CY) - hy
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - SQ_R


def in_petal(x, y, angle):
    a = math.radians(angle)
    px, py = CX + PETAL_DIST * math.cos(a), CY + PETAL_DIST * math.sin(a)
    dx, dy = x - px, y - py
    u = dx * math.cos(a) + dy * math.sin(a)
    v = -dx * math.sin(a) + dy * math.cos(a)
    return (u / PETAL_A) ** 2 + (v / PETAL_B) ** 2 <= 1.0


def over(dst, rgb, alpha):
    """Source-over compositing in straight alpha; dst is [r, g, b, a] in 0..1."""
    r, g, b, a = dst
    out_a = alpha + a * (1 - alpha)
    if out_a == 0:
        return [0.0, 0.0, 0.0, 0.0]
    mix = lambda s, d: (s * alpha + d * a * (1 - alpha)) / out_a
    return [mix(rgb[0], r), mix(rgb[1], g), mix(rgb[2], b), out_a]


def pixel(x, y):
    # Shadow: analytic blur of the square's edge, shifted down.
    d = rounded_rect_sdf(x + 0.5, y + 0.5 - SHADOW_DY)
    shadow = SHADOW_ALPHA * 0.5 * math.erfc(d / (SHADOW_SIGMA * math.sqrt(2)))
    px = [0.0, 0.0, 0.0, shadow]
    # Coverage of the square and of each petal by supersampling.
    square = 0
    petals = [0] * len(PETALS)
    for sy in range(SS):
        for sx in range(SS):
            fx, fy = x + (sx + 0.5) / SS, y + (sy + 0.5) / SS
            if rounded_rect_sdf(fx, fy) <= 0:
                square += 1
                for i, (angle, _) in enumerate(PETALS):
                    if in_petal(fx, fy, angle):
                        petals[i] += 1
    n = SS * SS
    px = over(px, (1.0, 1.0, 1.0), square / n)
    for (angle, colour), cover in zip(PETALS, petals):
        if cover:
            px = over(px, tuple(c / 255 for c in colour), PETAL_ALPHA * cover / n)
    return bytes(max(0, min(255, round(c * 255))) for c in px)


def png(width, height, rows):
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "logo.png"
    rows = [b"".join(pixel(x, y) for x in range(SIZE)) for y in range(SIZE)]
    with open(out, "wb") as f:
        f.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
