"""Board effects: ice, selection glow, power markers, bursts, link line, score and bonus popups."""
import math

from .svg import Svg, rrect, star_path, sparkle, poly, capsule, circle_path, fmt, shade, mix

ICE_LIGHT, ICE, ICE_DARK = "#e9fbff", "#9fe2fa", "#3a9ccc"


def _ice_block(g, glow=False):
    x, y, w, r = 16, 20, 224, 46
    # drop shadow
    g.path(rrect(x + 4, y + 8, w, w - 4, r), fill="#0a2a4a", fill_opacity=0.22)
    if glow:
        for sw, op in ((26, 0.14), (16, 0.25), (8, 0.45)):
            g.path(rrect(x, y, w, w - 4, r), fill="none", stroke="#c6f6ff", stroke_width=sw, stroke_opacity=op)
    # translucent body, clearer in the middle so the piece reads
    g.path(rrect(x, y, w, w - 4, r),
           fill=g.rad([(0, "#dff7ff", 0.18), (0.65, ICE, 0.38), (1, ICE_DARK, 0.62)], 0.45, 0.42, 0.72),
           stroke="#ffffff" if glow else "#d8f6ff", stroke_width=6 if glow else 4, stroke_opacity=0.95)
    # bevel: lit top-left rim, shaded bottom-right rim
    g.path(f"M{x + 12},{y + w - 60} L{x + 12},{y + r} Q{x + 12},{y + 12} {x + r},{y + 12} L{x + w - 60},{y + 12}",
           fill="none", stroke="#ffffff", stroke_width=9, stroke_opacity=0.7, stroke_linecap="round")
    g.path(f"M{x + w - 12},{y + 70} L{x + w - 12},{y + w - 4 - r} Q{x + w - 12},{y + w - 16} {x + w - r},{y + w - 16} "
           f"L{x + 70},{y + w - 16}", fill="none", stroke=ICE_DARK, stroke_width=7, stroke_opacity=0.45,
           stroke_linecap="round")
    # cracks
    g.path(f"M{x + w - 40},{y + 26} L{x + w - 62},{y + 58} L{x + w - 52},{y + 72} L{x + w - 76},{y + 104}",
           fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.8, stroke_linejoin="round",
           stroke_linecap="round")
    g.path(f"M{x + w - 62},{y + 58} L{x + w - 36},{y + 66}", fill="none", stroke="#ffffff", stroke_width=2.5,
           stroke_opacity=0.7, stroke_linecap="round")
    g.path(f"M{x + 30},{y + w - 40} L{x + 56},{y + w - 62} L{x + 70},{y + w - 56}", fill="none", stroke="#ffffff",
           stroke_width=2.5, stroke_opacity=0.6, stroke_linecap="round", stroke_linejoin="round")
    # frost in the corners
    for cx, cy, s in ((x + 26, y + 26, 1.0), (x + w - 28, y + w - 32, 0.7)):
        g.circle(cx, cy, 14 * s, fill="#ffffff", fill_opacity=0.35)
    g.path(sparkle(x + 40, y + 40, 16), fill="#ffffff")
    g.path(sparkle(x + w - 44, y + w - 54, 9), fill="#ffffff", fill_opacity=0.85)


def frozen():
    g = Svg(256, 256)
    _ice_block(g)
    return g


def frozen_selected():
    g = Svg(256, 256)
    _ice_block(g, glow=True)
    return g


def frozen_shine():
    g = Svg(256, 256)
    band = g.lin([(0, "#ffffff", 0), (0.5, "#ffffff", 0.85), (1, "#ffffff", 0)], 0, 0, 1, 0)
    g.path(poly([(84, 20), (132, 20), (60, 236), (12, 236)]), fill=band)
    g.path(poly([(150, 20), (170, 20), (98, 236), (78, 236)]), fill=band, fill_opacity=0.7)
    g.path(sparkle(150, 52, 18), fill="#ffffff")
    return g


def select_glow():
    g = Svg(256, 256)
    g.circle(128, 132, 124, fill=g.rad([(0, "#fff6b0", 0.9), (0.55, "#ffd23a", 0.6), (0.85, "#ffb020", 0.25),
                                      (1, "#ff9a1a", 0)]))
    g.circle(128, 132, 110, fill="none", stroke="#fff3a0", stroke_width=4, stroke_opacity=0.9)
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        g.path(sparkle(128 + 112 * math.cos(a), 132 + 112 * math.sin(a), 10 if i % 2 else 7), fill="#ffffff")
    return g


# power markers -------------------------------------------------------------
GOLD = [(0, "#fffbe0"), (0.5, "#ffe066"), (1, "#ff9d1a")]


def _arrow_up(tip_y, base_y, cx=128, shaft=24, head=62, headlen=40):
    return poly([(cx, tip_y), (cx + head / 2, tip_y + headlen), (cx + shaft / 2, tip_y + headlen),
                 (cx + shaft / 2, base_y), (cx - shaft / 2, base_y), (cx - shaft / 2, tip_y + headlen),
                 (cx - head / 2, tip_y + headlen)])


def _draw_arrows(g, angles, tip=6, base=86):
    fill = g.lin(GOLD, user=True, x1=0, y1=tip, x2=0, y2=base)
    for ang in angles:
        tf = f"rotate({ang} 128 128)"
        d = _arrow_up(tip, base)
        g.path(d, transform=tf, fill="none", stroke="#fff6c0", stroke_width=18, stroke_opacity=0.3,
               stroke_linejoin="round")
        g.path(d, transform=f"translate(3,5) {tf}", fill="#5a2200", fill_opacity=0.35)
        g.path(d, transform=tf, fill=fill, stroke="#8a3a00", stroke_width=5, stroke_linejoin="round")
        g.path(f"M{128 - 4},{base - 8} L{128 - 4},{tip + 44}", transform=tf, fill="none", stroke="#ffffff",
               stroke_width=5, stroke_opacity=0.85, stroke_linecap="round")


def power_line():
    """Vertical double arrow; the board turns it 90 degrees for rows."""
    g = Svg(256, 256)
    beam = g.lin([(0, "#ffffff", 0), (0.5, "#fff6c0", 0.55), (1, "#ffffff", 0)], 0, 0, 1, 0)
    g.rect(106, 8, 44, 240, rx=22, fill=beam)
    _draw_arrows(g, (0, 180))
    return g


def power_cross():
    g = Svg(256, 256)
    beam = g.rad([(0, "#fff6c0", 0.6), (1, "#ffffff", 0)])
    g.circle(128, 128, 120, fill=beam)
    _draw_arrows(g, (0, 90, 180, 270), tip=4, base=80)
    return g


def power_area():
    g = Svg(256, 256)
    g.circle(128, 130, 124, fill=g.rad([(0, "#ffffff", 0), (0.62, "#ffd84a", 0), (0.82, "#ffb020", 0.45),
                                      (1, "#ff7a00", 0)]))
    # jagged burst ring
    burst = star_path(128, 130, 118, 100, tip=3, valley=3, n=16, rot=-90)
    g.path(burst, fill="none", stroke="#fff3a0", stroke_width=14, stroke_opacity=0.35, stroke_linejoin="round")
    g.path(burst, fill="none", stroke="#ff9d1a", stroke_width=5, stroke_linejoin="round")
    g.path(burst, fill="none", stroke="#fff6c0", stroke_width=2, stroke_linejoin="round")
    # bomb badge at the upper right
    bx, by, br = 194, 74, 27
    g.circle(bx + 4, by + 6, br, fill="#1a0a00", fill_opacity=0.35)
    g.circle(bx, by, br, fill=g.rad([(0, "#7a7f9a"), (0.5, "#3a3d52"), (1, "#14151f")], 0.35, 0.3, 0.75),
             stroke="#0c0c14", stroke_width=3)
    g.rect(bx - 10, by - br - 8, 20, 14, rx=3, fill="#5a5d70", stroke="#0c0c14", stroke_width=3)
    g.path(f"M{bx},{by - br - 8} Q{bx + 6},{by - br - 20} {bx + 18},{by - br - 18}", fill="none", stroke="#c49a5a",
           stroke_width=4, stroke_linecap="round")
    g.path(sparkle(bx + 20, by - br - 18, 13, 5), fill="#ffe066", stroke="#ff7a00", stroke_width=1.5)
    g.ellipse(bx - 10, by - 10, 9, 6, fill="#ffffff", fill_opacity=0.6, transform=f"rotate(-35 {bx - 10} {by - 10})")
    return g


# bursts ----------------------------------------------------------------------
def thaw_burst():
    g = Svg(256, 256)
    g.circle(128, 128, 120, fill=g.rad([(0, "#ffffff", 0.7), (0.5, "#c6f2ff", 0.3), (1, "#9fe2fa", 0)]))
    g.circle(128, 128, 92, fill="none", stroke="#e9fbff", stroke_width=4, stroke_opacity=0.6)
    shard = g.lin([(0, "#ffffff"), (0.5, "#bff0ff"), (1, "#5ab8e6")], 0, 0, 1, 1)
    for i in range(9):
        a = i * 40 + 10
        L = 44 if i % 2 else 56
        w = 12 if i % 2 else 16
        r0 = 70 if i % 2 else 60
        d = poly([(0, -r0), (w, -r0 - L * 0.45), (0, -r0 - L), (-w * 0.7, -r0 - L * 0.5)])
        tf = f"translate(128,128) rotate({a})"
        g.path(d, transform=f"translate(3,4) {tf}", fill="#0a3a5a", fill_opacity=0.25)
        g.path(d, transform=tf, fill=shard, stroke="#ffffff", stroke_width=2, stroke_linejoin="round")
    for i in range(6):
        a = math.radians(i * 60 + 35)
        g.circle(128 + 48 * math.cos(a), 128 + 48 * math.sin(a), 5, fill="#ffffff", fill_opacity=0.9)
    g.path(sparkle(128, 128, 30), fill="#ffffff")
    return g


def star_burst():
    g = Svg(256, 256)
    g.circle(128, 128, 118, fill=g.rad([(0, "#fffbe0", 0.85), (0.4, "#ffe066", 0.35), (1, "#ffb020", 0)]))
    for i in range(8):
        a = math.radians(i * 45 - 90)
        g.path(poly([(128 + 26 * math.cos(a - 0.12), 128 + 26 * math.sin(a - 0.12)),
                     (128 + 112 * math.cos(a), 128 + 112 * math.sin(a)),
                     (128 + 26 * math.cos(a + 0.12), 128 + 26 * math.sin(a + 0.12))]),
               fill="#fff6c0", fill_opacity=0.55)
    pts = [(0, 88, 22), (60, 74, 14), (120, 92, 18), (180, 80, 12), (240, 90, 20), (300, 70, 12),
           (30, 50, 9), (150, 48, 8), (270, 52, 9)]
    for ang, rr, sz in pts:
        a = math.radians(ang - 90)
        x, y = 128 + rr * math.cos(a), 128 + rr * math.sin(a)
        g.path(sparkle(x + 2, y + 3, sz), fill="#a05a00", fill_opacity=0.3)
        g.path(sparkle(x, y, sz), fill="#ffffff" if sz < 15 else "#fff3a0", stroke="#ffb020", stroke_width=1.2)
    g.path(sparkle(128, 128, 34), fill="#ffffff")
    return g


def link():
    """Glowing capsule, 256x64; stretch along x (3-slice: first and last 32 px are the caps)."""
    g = Svg(256, 64)
    g.path(capsule(0, 0, 256, 64), fill="#ffffff", fill_opacity=0.18)
    g.path(capsule(6, 8, 244, 48), fill="#ffffff", fill_opacity=0.3)
    g.path(capsule(14, 16, 228, 32), fill=g.lin([(0, "#ffffff"), (0.6, "#f4f6ff"), (1, "#c9d0e6")]),
           stroke="#ffffff", stroke_width=2)
    g.path(capsule(26, 20, 204, 8), fill="#ffffff", fill_opacity=0.9)
    return g


# popups -----------------------------------------------------------------------
def score_badge(positive):
    g = Svg(240, 140)
    if positive:
        top, mid, bot, rim = "#fff6b0", "#ffcc2a", "#f08a10", "#8a4200"
        shape = star_path(120, 70, 68, 58, tip=4, valley=4, n=14)
        g.path(shape, transform="translate(4,6)", fill="#4a1a00", fill_opacity=0.3)
        g.path(shape, transform="matrix(1.55 0 0 0.95 -66 3.5)", fill=g.lin([(0, top), (0.5, mid), (1, bot)]),
               stroke=rim, stroke_width=3.5, stroke_linejoin="round")
        g.path(rrect(46, 36, 148, 68, 34), fill="none", stroke="#ffffff", stroke_width=4, stroke_opacity=0.55)
        g.ellipse(92, 44, 34, 9, fill="#ffffff", fill_opacity=0.6)
        g.path(sparkle(40, 30, 14), fill="#ffffff")
        g.path(sparkle(206, 112, 10), fill="#ffffff")
    else:
        top, mid, bot, rim = "#ff9aa8", "#e8344e", "#9e1030", "#5a0418"
        d = rrect(24, 26, 192, 88, 44)
        g.path(d, transform="translate(4,7)", fill="#2a0010", fill_opacity=0.3)
        g.path(d, fill=g.lin([(0, top), (0.5, mid), (1, bot)]), stroke=rim, stroke_width=4)
        g.path(rrect(34, 34, 172, 40, 20), fill=g.lin([(0, "#ffffff", 0.55), (1, "#ffffff", 0)]))
        # little down-chevron on the left, to read as a loss without the number
        g.path("M46,64 L58,78 L70,64", fill="none", stroke="#ffffff", stroke_width=6, stroke_opacity=0.8,
               stroke_linecap="round", stroke_linejoin="round")
    return g


def bonus_banner(kind):
    g = Svg(800, 260)
    if kind == "great":
        band, band_l, band_d, tail, rim = "#2aa8f0", "#8ad8ff", "#1460b0", "#1a6ab8", "#0a3a78"
    else:
        band, band_l, band_d, tail, rim = "#e8389a", "#ff9ad2", "#9a0e5e", "#a81a6a", "#5a0636"
    # tails
    for sx in (1, -1):
        tf = "" if sx == 1 else "matrix(-1 0 0 1 800 0)"
        g.path("M180,112 L18,122 L72,172 L22,226 L196,214 Z", transform=tf or None, fill=tail, stroke=rim,
               stroke_width=5, stroke_linejoin="round")
        g.path("M126,176 L196,214 L126,206 Z", transform=tf or None, fill=shade(tail, -0.45))
    # main band, slightly arched
    d = "M120,70 Q400,30 680,70 L680,182 Q400,142 120,182 Z"
    g.path(d, transform="translate(6,10)", fill="#1a0020", fill_opacity=0.28)
    g.path(d, fill=g.lin([(0, band_l), (0.45, band), (1, band_d)]), stroke=rim, stroke_width=6,
           stroke_linejoin="round")
    g.path("M140,86 Q400,48 660,86", fill="none", stroke="#ffffff", stroke_width=7, stroke_opacity=0.55,
           stroke_linecap="round")
    g.path("M140,168 Q400,130 660,168", fill="none", stroke=shade(band_d, -0.3), stroke_width=3,
           stroke_opacity=0.5, stroke_linecap="round")
    # stars
    gold = g.lin([(0, "#fff6b0"), (0.5, "#ffcc2a"), (1, "#f08a10")])
    stars = ((400, 30, 30), (330, 44, 18), (470, 44, 18)) if kind == "awesome" else ((400, 34, 24),)
    for x, y, r in stars:
        sp = star_path(x, y, r, r * 0.5, tip=r * 0.12, valley=r * 0.08)
        g.path(sp, transform="translate(2,4)", fill="#3a1400", fill_opacity=0.3)
        g.path(sp, fill=gold, stroke="#8a4200", stroke_width=3, stroke_linejoin="round")
    for x, y, r in ((96, 60, 16), (716, 64, 14), (740, 206, 10), (70, 214, 11)):
        g.path(sparkle(x, y, r), fill="#ffffff")
    return g


def build(out):
    out("fx/frozen.svg", frozen())
    out("fx/frozen-shine.svg", frozen_shine())
    out("fx/frozen-selected.svg", frozen_selected())
    out("fx/select-glow.svg", select_glow())
    out("fx/power-area.svg", power_area())
    out("fx/power-line.svg", power_line())
    out("fx/power-cross.svg", power_cross())
    out("fx/thaw-burst.svg", thaw_burst())
    out("fx/star-burst.svg", star_burst())
    out("fx/link.svg", link())
    out("fx/score-negative.svg", score_badge(False))
    out("fx/score-positive.svg", score_badge(True))
    out("fx/bonus-great.svg", bonus_banner("great"))
    out("fx/bonus-awesome.svg", bonus_banner("awesome"))
