#!/usr/bin/env python3
"""Writes the editor's SVG artwork into assets/.

The pictures are drawn at the pixel size of the buttons that show them, on the
pixel grid, with letters as filled outlines (fonts differ between machines).
Only what JUCE's SVG reader understands is used: paths, rects and circles with
inline attributes. Run it after changing a drawing and commit the SVG files.
"""
import math
import os
import re
import sys

WHITE = "#ffffff"
GREY = "#808080"
GREEN = "#00ff00"
BODY = "#40403f"
BODY_OVER = "#494a4a"
OUTLINE = "#262626"
ACCENTS = {"": WHITE, "_red": "#f37b8a", "_green": "#5cc0b1", "_magenta": "#d3b8d9"}


def num(v):
    s = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pt(x, y):
    return f"{num(x)} {num(y)}"


# ---- outline primitives; every one runs clockwise on screen, so overlapping
# pieces of one path join under the non-zero rule without seams.

def rect(x, y, w, h):
    return f"M{pt(x, y)}H{num(x + w)}V{num(y + h)}H{num(x)}Z"


def polygon(points):
    area = sum(points[i][0] * points[(i + 1) % len(points)][1] - points[(i + 1) % len(points)][0] * points[i][1]
               for i in range(len(points)))
    if area < 0:
        points = list(reversed(points))
    return "M" + "L".join(pt(x, y) for x, y in points) + "Z"


def arc_segment(cx, cy, r, a0, a1):
    """Cubic for a quarter (or less) of a circle, a0 -> a1 in degrees, y down."""
    t0, t1 = math.radians(a0), math.radians(a1)
    k = 4.0 / 3.0 * math.tan((t1 - t0) / 4.0) * r
    p0 = (cx + r * math.cos(t0), cy + r * math.sin(t0))
    p3 = (cx + r * math.cos(t1), cy + r * math.sin(t1))
    p1 = (p0[0] - k * math.sin(t0), p0[1] + k * math.cos(t0))
    p2 = (p3[0] + k * math.sin(t1), p3[1] - k * math.cos(t1))
    return p0, f"C{pt(*p1)} {pt(*p2)} {pt(*p3)}"


QUADRANT_START = {"br": 0, "bl": 90, "tl": 180, "tr": 270}


def quarter(cx, cy, r_out, thickness, quadrant):
    """A quarter ring around (cx, cy): the rounded corner of a letter."""
    a0 = QUADRANT_START[quadrant]
    a1 = a0 + 90
    r_in = r_out - thickness
    start, outer = arc_segment(cx, cy, r_out, a0, a1)
    d = f"M{pt(*start)}{outer}"
    if r_in > 0:
        inner_start, inner = arc_segment(cx, cy, r_in, a1, a0)
        d += f"L{pt(*inner_start)}{inner}Z"
    else:
        d += f"L{pt(cx, cy)}Z"
    return d


def slanted(x_bottom, x_top, y_top, y_bottom, thickness):
    """A diagonal stroke cut level at both ends, centre line given by its ends."""
    dx = x_top - x_bottom
    dy = y_bottom - y_top
    w = thickness * math.hypot(dx, dy) / dy
    return polygon([(x_bottom - w / 2, y_bottom), (x_top - w / 2, y_top),
                    (x_top + w / 2, y_top), (x_bottom + w / 2, y_bottom)])


# ---- a small squared sans: caps, digits and the few lower-case letters of the
# logo. Each glyph is a function of the metrics returning (pieces, advance).

class Metrics:
    def __init__(self, cap, stem, radius, x_height=None):
        self.H = cap
        self.t = stem
        self.R = radius
        self.X = x_height or cap
        self.mid = math.floor((cap - stem) / 2)


def box_ring(m, x0, y0, x1, y1, corners, sides):
    """Pieces of a ring round (x0, y0)-(x1, y1): rounded corners from 'corners'
    (tl, tr, bl, br) and straight sides from 'sides' (t, b, l, r)."""
    t, R = m.t, m.R
    pieces = []
    inset = {c: (R if c in corners else 0) for c in ("tl", "tr", "bl", "br")}
    if "t" in sides:
        pieces.append(rect(x0 + inset["tl"], y0, x1 - x0 - inset["tl"] - inset["tr"], t))
    if "b" in sides:
        pieces.append(rect(x0 + inset["bl"], y1 - t, x1 - x0 - inset["bl"] - inset["br"], t))
    if "l" in sides:
        pieces.append(rect(x0, y0 + inset["tl"], t, y1 - y0 - inset["tl"] - inset["bl"]))
    if "r" in sides:
        pieces.append(rect(x1 - t, y0 + inset["tr"], t, y1 - y0 - inset["tr"] - inset["br"]))
    centres = {"tl": (x0 + R, y0 + R), "tr": (x1 - R, y0 + R), "bl": (x0 + R, y1 - R), "br": (x1 - R, y1 - R)}
    for c in corners:
        pieces.append(quarter(*centres[c], R, t, c))
    return pieces


def g_A(m):
    W = round(m.H * 0.85)
    top_w = m.t * 1.2
    p = [slanted(m.t * 0.55, W / 2, 0, m.H, m.t), slanted(W - m.t * 0.55, W / 2, 0, m.H, m.t)]
    p.append(polygon([(W / 2 - top_w / 2, 0), (W / 2 + top_w / 2, 0), (W / 2 + top_w / 2, m.t * 0.8), (W / 2 - top_w / 2, m.t * 0.8)]))
    y = m.H - m.t - math.floor(m.H * 0.22)
    p.append(rect(m.t * 0.9, y, W - 1.8 * m.t, m.t))
    return p, W


def g_C(m):
    W = round(m.H * 0.75)
    return box_ring(m, 0, 0, W, m.H, ("tl", "bl"), "tbl"), W


def g_D(m):
    W = round(m.H * 0.8)
    return box_ring(m, 0, 0, W, m.H, ("tr", "br"), "tblr"), W


def g_E(m):
    W = round(m.H * 0.7)
    return [rect(0, 0, m.t, m.H), rect(0, 0, W, m.t), rect(0, m.mid, W - m.t / 2, m.t), rect(0, m.H - m.t, W, m.t)], W


def g_F(m):
    W = round(m.H * 0.68)
    return [rect(0, 0, m.t, m.H), rect(0, 0, W, m.t), rect(0, m.mid, W - m.t / 2, m.t)], W


def g_H(m):
    W = round(m.H * 0.8)
    return [rect(0, 0, m.t, m.H), rect(W - m.t, 0, m.t, m.H), rect(0, m.mid, W, m.t)], W


def g_I(m):
    return [rect(0, 0, m.t, m.H)], m.t


def g_K(m):
    W = round(m.H * 0.75)
    p = [rect(0, 0, m.t, m.H)]
    p.append(slanted(m.t * 0.8, W - m.t * 0.6, 0, m.H * 0.68, m.t))
    p.append(slanted(W - m.t * 0.6, m.t * 1.9, m.H * 0.38, m.H, m.t))
    return p, W


def g_L(m):
    W = round(m.H * 0.65)
    return [rect(0, 0, m.t, m.H), rect(0, m.H - m.t, W, m.t)], W


def g_M(m):
    W = round(m.H * 1.0)
    p = [rect(0, 0, m.t, m.H), rect(W - m.t, 0, m.t, m.H)]
    v = m.H * 0.72
    p.append(polygon([(0, 0), (m.t * 1.1, 0), (W / 2 + m.t * 0.55, v - m.t * 0.2), (W / 2, v + m.t * 0.6), (W / 2 - m.t * 0.55, v - m.t * 0.2)]))
    p.append(polygon([(W, 0), (W - m.t * 1.1, 0), (W / 2 - m.t * 0.55, v - m.t * 0.2), (W / 2, v + m.t * 0.6), (W / 2 + m.t * 0.55, v - m.t * 0.2)]))
    return p, W


def g_N(m):
    W = round(m.H * 0.8)
    p = [rect(0, 0, m.t, m.H), rect(W - m.t, 0, m.t, m.H)]
    p.append(polygon([(0, 0), (m.t * 1.15, 0), (W, m.H), (W - m.t * 1.15, m.H)]))
    return p, W


def g_O(m):
    W = round(m.H * 0.8)
    return box_ring(m, 0, 0, W, m.H, ("tl", "tr", "bl", "br"), "tblr"), W


def g_R(m):
    W = round(m.H * 0.78)
    bowl = m.mid + m.t
    p = [rect(0, 0, m.t, m.H)]
    p += box_ring(m, 0, 0, W, bowl, ("tr", "br"), "tbr")
    p.append(slanted(W - m.t * 0.6, W * 0.45, bowl - m.t * 0.5, m.H, m.t))
    return p, W


def g_S(m):
    W = round(m.H * 0.72)
    t, R = m.t, m.R
    top = m.mid + t
    p = box_ring(m, 0, 0, W, top, ("tl", "bl"), "tl")
    p.append(rect(R, m.mid, W - 2 * R, t))
    p += box_ring(m, 0, m.mid, W, m.H, ("tr", "br"), "rb")
    return p, W


def g_T(m):
    W = round(m.H * 0.8) // 2 * 2 + (m.t % 2)
    return [rect(0, 0, W, m.t), rect((W - m.t) / 2, 0, m.t, m.H)], W


def g_1(m):
    W = round(m.H * 0.5)
    x = W - m.t
    return [rect(x, 0, m.t, m.H), polygon([(x + m.t * 0.2, 0), (x + m.t, 0), (x + m.t, m.t * 0.9), (0, m.H * 0.38), (0, m.H * 0.38 - m.t * 1.05)])], W


def g_2(m):
    W = round(m.H * 0.72)
    t, R = m.t, m.R
    p = box_ring(m, 0, 0, W, m.mid + t, ("tr", "br"), "tr")
    p.append(rect(R, m.mid, W - 2 * R, t))
    p += box_ring(m, 0, m.mid, W, m.H, ("tl",), "l")
    p.append(rect(0, m.H - t, W, t))
    return p, W


def g_4(m):
    W = round(m.H * 0.8)
    t = m.t
    bar = round(m.H * 0.66)
    stem_x = W - t * 1.6
    return [slanted(t * 0.55, stem_x + t * 0.5, 0, bar + t, t), rect(0, bar, W, t), rect(stem_x, 0, t, m.H),
            rect(stem_x - t * 0.4, 0, t * 1.4, t * 0.8)], W


def g_space(m):
    return [], round(m.H * 0.45)


# lower case, on the x-height, baseline at the cap height
def g_o(m):
    W = round(m.X * 0.95)
    y = m.H - m.X
    return box_ring(m, 0, y, W, m.H, ("tl", "tr", "bl", "br"), "tblr"), W


def g_a(m):
    W = round(m.X * 0.95)
    y = m.H - m.X
    return box_ring(m, 0, y, W, m.H, ("tl", "bl"), "tblr"), W


def g_n(m):
    W = round(m.X * 0.92)
    y = m.H - m.X
    return box_ring(m, 0, y, W, m.H, ("tr",), "tlr"), W


def g_e(m):
    W = round(m.X * 0.95)
    y = m.H - m.X
    t, R = m.t, m.R
    mid = y + math.floor((m.X - t) / 2)
    p = box_ring(m, 0, y, W, mid + t, ("tl", "tr"), "tlr")
    p.append(rect(0, mid, W, t))
    p += box_ring(m, 0, mid, W, m.H, ("bl",), "lb")
    return p, W


def g_l(m):
    return [rect(0, 0, m.t, m.H)], m.t


def g_v(m):
    W = round(m.X * 0.95)
    y = m.H - m.X
    return [slanted(W / 2, m.t * 0.6, y, m.H, m.t), slanted(W / 2, W - m.t * 0.6, y, m.H, m.t),
            rect(W / 2 - m.t * 0.6, m.H - m.t * 0.7, m.t * 1.2, m.t * 0.7)], W


GLYPHS = {"A": g_A, "C": g_C, "D": g_D, "E": g_E, "F": g_F, "H": g_H, "I": g_I, "K": g_K, "L": g_L,
          "M": g_M, "N": g_N, "O": g_O, "R": g_R, "S": g_S, "T": g_T, "1": g_1, "2": g_2, "4": g_4,
          " ": g_space, "o": g_o, "a": g_a, "n": g_n, "e": g_e, "l": g_l, "v": g_v}


def translate_path(d, dx, dy):
    """Moves an outline made by the primitives above (absolute commands only)."""
    out = []
    for c, args in re.findall(r"([MLHVCZ])([^MLHVCZ]*)", d):
        vals = [float(v) for v in args.replace(",", " ").split()]
        if c == "H":
            vals = [v + dx for v in vals]
        elif c == "V":
            vals = [v + dy for v in vals]
        elif c in "MLC":
            vals = [v + (dx if i % 2 == 0 else dy) for i, v in enumerate(vals)]
        out.append(c + " ".join(num(v) for v in vals))
    return "".join(out)


def text_width(text, m, spacing):
    widths = [GLYPHS[c](m)[1] for c in text]
    return sum(widths) + spacing * (len(text) - 1)


def text_path(text, m, x, y, spacing):
    pieces = []
    for c in text:
        glyph, w = GLYPHS[c](m)
        pieces += [translate_path(p, x, y) for p in glyph]
        x += w + spacing
    return "".join(pieces)


# ---- the drawings

def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')


def path(d, fill, extra=""):
    return f'<path fill="{fill}"{extra} d="{d}"/>\n'


def switch(on, accent, body_colour):
    # 50 x 25: a pill body with a dark rim, a white dot left (off) or right (on);
    # the band's accent is a lit slot when on and an unlit outline when off.
    s = f'<rect x="5" y="4" width="40" height="17" rx="8.5" fill="{OUTLINE}"/>\n'
    s += f'<rect x="6" y="5" width="38" height="15" rx="7.5" fill="{body_colour}"/>\n'
    if on:
        s += f'<rect x="10" y="10" width="19" height="5" rx="2.5" fill="{accent}"/>\n'
        s += f'<circle cx="36.5" cy="12.5" r="6.5" fill="{OUTLINE}"/>\n'
        s += f'<circle cx="36.5" cy="12.5" r="5.5" fill="{WHITE}"/>\n'
    else:
        s += f'<rect x="21.5" y="10.5" width="18" height="4" rx="2" fill="none" stroke="{accent}" stroke-width="1"/>\n'
        s += f'<circle cx="13.5" cy="12.5" r="6.5" fill="{OUTLINE}"/>\n'
        s += f'<circle cx="13.5" cy="12.5" r="5.5" fill="{WHITE}"/>\n'
    return svg(50, 25, s)


TITLE_FONT = Metrics(cap=10, stem=2, radius=3)


def title(text, icon=""):
    # 500 x 30: a thin rounded frame, the words centred in spaced capitals.
    spacing = 3
    w = text_width(text, TITLE_FONT, spacing)
    icon_w = 26 if icon else 0
    x = math.floor((500 - w - icon_w) / 2)
    s = f'<rect x="0.5" y="0.5" width="499" height="29" rx="4" fill="none" stroke="{WHITE}" stroke-width="1"/>\n'
    if icon:
        s += icon.format(x=x, y=10)
        x += icon_w
    s += path(text_path(text, TITLE_FONT, x, 10, spacing), WHITE)
    return svg(500, 30, s)


def link_icon():
    # two interlocked chain links, 19 x 8, level with the capitals; drawn at {x}
    link = '<rect x="{{x}}.5" y="11.5" width="{w}" height="7" rx="3.5" fill="none" stroke="#ffffff" stroke-width="1.5"{extra}/>\n'
    return (link.format(w=11, extra="") + link.format(w=11, extra=' transform="translate(7 0)"'))


def divider():
    # 500 x 25: a rule across the panel broken by the section's name
    m = Metrics(cap=11, stem=2, radius=3)
    text = "FILTERS"
    spacing = 4
    w = text_width(text, m, spacing)
    x = math.floor((500 - w) / 2)
    gap = 14
    s = path(rect(0, 12, x - gap, 1) + rect(x + w + gap, 12, 500 - (x + w + gap), 1), WHITE)
    s += path(text_path(text, m, x, 7, spacing), WHITE)
    return svg(500, 25, s)


def circle_path(cx, cy, r):
    d = f"M{pt(cx + r, cy)}"
    for a in (0, 90, 180, 270):
        d += arc_segment(cx, cy, r, a, a + 90)[1]
    return d + "Z"


def mode_icon(kind, colour):
    # 40 x 25 with the button's background behind: a 26 x 13 icon in the middle
    stroke = f'fill="none" stroke="{colour}" stroke-width="1.5"'
    if kind == "dual_mono":
        s = f'<circle cx="13.5" cy="12.5" r="5.25" {stroke}/>\n<circle cx="26.5" cy="12.5" r="5.25" {stroke}/>\n'
    elif kind == "stereo":
        # one outline for both rings, so their crossing is not painted twice
        s = f'<path {stroke} d="{circle_path(16.5, 12.5, 5.25)}{circle_path(23.5, 12.5, 5.25)}"/>\n'
    else:
        s = f'<circle cx="20" cy="12.5" r="4" {stroke}/>\n'
        for side in (-1, 1):
            a0, a1 = (130, 230) if side < 0 else (-50, 50)
            r = 10
            p0 = (20 + r * math.cos(math.radians(a0)), 12.5 + r * math.sin(math.radians(a0)))
            p1 = (20 + r * math.cos(math.radians(a1)), 12.5 + r * math.sin(math.radians(a1)))
            s += f'<path {stroke} stroke-linecap="round" d="M{pt(*p0)}A{r} {r} 0 0 1 {pt(*p1)}"/>\n'
    return svg(40, 25, s)


def preset_arrow(direction):
    # 25 x 25 with the button's background behind: a 5 x 9 triangle centred
    if direction == "right":
        pts = [(10, 8), (15, 12.5), (10, 17)]
    else:
        pts = [(15, 8), (10, 12.5), (15, 17)]
    return svg(25, 25, path(polygon(pts), WHITE))


def save_arrow():
    # a tray with an arrow dropping into it, 13 x 13 in the middle of 25 x 25
    tray = rect(6, 14, 2, 5) + rect(17, 14, 2, 5) + rect(6, 17, 13, 2)
    shaft = rect(11.5, 6, 2, 6)
    head = polygon([(8.5, 11), (16.5, 11), (12.5, 15.5)])
    return svg(25, 25, path(tray + shaft + head, WHITE))


def reset_arrow():
    # a circular arrow turning anticlockwise, 13 x 13 in the middle of 25 x 25; drawn
    # as outlines with corners only, so its bounds are exactly what the button centres
    r, w = 5, 2
    a0, a1 = -50, 215  # the ring runs from a0 round the bottom to a1
    angles = sorted({a0, a1, *range(-40, 215, 10), 0, 90, 180})
    angles = [a for a in angles if a0 <= a <= a1]
    at = lambda radius, a: (radius * math.cos(math.radians(a)), radius * math.sin(math.radians(a)))
    ring = [at(r + w / 2, a) for a in angles] + [at(r - w / 2, a) for a in reversed(angles)]
    # the head at the ring's top end, pointing along it (anticlockwise on screen)
    a = math.radians(a0)
    p0 = at(r, a0)
    direction = (math.sin(a), -math.cos(a))
    normal = (-direction[1], direction[0])
    base = (p0[0] - 0.8 * direction[0], p0[1] - 0.8 * direction[1])
    tip = (p0[0] + 3.4 * direction[0], p0[1] + 3.4 * direction[1])
    head = [tip, (base[0] + 3.2 * normal[0], base[1] + 3.2 * normal[1]),
            (base[0] - 3.2 * normal[0], base[1] - 3.2 * normal[1])]
    xs = [x for x, _ in ring + head]
    ys = [y for _, y in ring + head]
    dx = 12.5 - (min(xs) + max(xs)) / 2
    dy = 12.5 - (min(ys) + max(ys)) / 2
    move = lambda pts: [(x + dx, y + dy) for x, y in pts]
    return svg(25, 25, path(polygon(move(ring)) + polygon(move(head)), WHITE))


def connection_arrows(colour):
    # two opposed arrows filling the 13 x 13 picture area of the connect button
    top = rect(6, 8, 9, 2) + polygon([(14, 6), (19, 9), (14, 12)])
    bottom = rect(10, 15, 9, 2) + polygon([(11, 13), (6, 16), (11, 19)])
    return svg(25, 25, path(top + bottom, colour))


def logo():
    # 80 x 75, scaled to fit 74 x 69 by the button: drawn exactly 74 wide so
    # it lands unscaled and on the pixel grid.
    big = Metrics(cap=27, stem=6, radius=7)
    small = Metrics(cap=16, stem=3, radius=4, x_height=11)
    word, name = "Tolvane", "TK4"
    word_w = text_width(word, small, 0)
    name_w = text_width(name, big, 0)
    word_sp = (74 - (word_w)) / (len(word) - 1)
    name_sp = (74 - name_w) / (len(name) - 1)
    word_sp, name_sp = math.floor(word_sp), math.floor(name_sp)
    word_x = 3 + math.floor((74 - text_width(word, small, word_sp)) / 2)
    name_x = 3 + math.floor((74 - text_width(name, big, name_sp)) / 2)
    total_h = small.H + 6 + 1 + 7 + big.H  # odd, so the centred mark stays on whole pixels
    y0 = 3 + (69 - total_h) // 2
    s = path(text_path(word, small, word_x, y0, word_sp), WHITE)
    s += path(rect(3, y0 + small.H + 6, 74, 1), WHITE)
    s += path(text_path(name, big, name_x, y0 + small.H + 14, name_sp), WHITE)
    return svg(80, 75, s)


def drawings():
    d = {}
    for on in (True, False):
        for suffix, accent in ACCENTS.items():
            base = ("switch_act" if on else "switch_deact") + suffix
            d[base] = switch(on, accent, BODY)
            d[base + "_over"] = switch(on, accent, BODY_OVER)
    d["filter_divider"] = divider()
    d["title_ch1_mono"] = title("CHANNEL 1 MONO")
    d["title_ch2_mono"] = title("CHANNEL 2 MONO")
    d["title_ch1_mid"] = title("CHANNEL 1 MID")
    d["title_ch2_side"] = title("CHANNEL 2 SIDE")
    d["title_stereo_linked"] = title("STEREO LINKED", link_icon())
    for kind, name in (("stereo", "stereo_button"), ("dual_mono", "dual_mono_button"), ("mid", "mid_button")):
        d[name] = mode_icon(kind, WHITE)
        d[name + "_dark"] = mode_icon(kind, GREY)
    d["dropdown_button_right"] = preset_arrow("right")
    d["dropdown_button_left"] = preset_arrow("left")
    d["save_arrow"] = save_arrow()
    d["reset_arrow"] = reset_arrow()
    d["connection_arrows"] = connection_arrows(WHITE)
    d["connection_arrows_green"] = connection_arrows(GREEN)
    d["logo"] = logo()
    return d


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
    os.makedirs(out, exist_ok=True)
    for name, text in drawings().items():
        with open(os.path.join(out, name + ".svg"), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
