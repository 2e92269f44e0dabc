"""Theme backgrounds (1080x1920 portrait), board frames (1000x1000) and the title background."""
import math
import random

from .svg import Svg, rrect, star_path, sparkle, poly, capsule, fmt, shade, mix

W, H = 1080, 1920


def _sky(g, stops):
    g.rect(0, 0, W, H, fill=g.lin(stops))


def _hills(g, base_y, amp, col_top, col_bot, phase=0.0, waves=2.0, rim=None, rim_op=0.8):
    pts = []
    for i in range(0, 41):
        x = W * i / 40
        y = base_y + amp * math.sin(phase + waves * math.pi * i / 40) + amp * 0.35 * math.sin(phase * 2 + 5 * i / 40)
        pts.append((x, y))
    d = f"M0,{H} L" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in pts) + f" L{W},{H} Z"
    g.path(d, fill=g.lin([(0, col_top), (1, col_bot)], 0, base_y - amp, 0, H, user=True))
    if rim:
        g.path("M" + " L".join(f"{fmt(x)},{fmt(y + 4)}" for x, y in pts), fill="none", stroke=rim,
               stroke_width=10, stroke_opacity=rim_op, stroke_linejoin="round", stroke_linecap="round")


def _rays(g, cx, cy, n, length, col, op, spread=1.0, start=0.0):
    for k in range(n):
        a = math.radians(start + k * 360 / n)
        w = math.radians(360 / n * 0.28 * spread)
        g.path(poly([(cx, cy), (cx + length * math.cos(a - w), cy + length * math.sin(a - w)),
                     (cx + length * math.cos(a + w), cy + length * math.sin(a + w))]),
               fill=g.lin([(0, col, op), (1, col, 0)], cx, cy, cx + length * math.cos(a), cy + length * math.sin(a),
                          user=True))


def _glow(g, cx, cy, r, col, op):
    g.circle(cx, cy, r, fill=g.rad([(0, col, op), (1, col, 0)]))


def _bokeh(g, rnd, n, col, ymin, ymax, rmin, rmax, op):
    for _ in range(n):
        x, y, r = rnd.uniform(0, W), rnd.uniform(ymin, ymax), rnd.uniform(rmin, rmax)
        g.circle(x, y, r, fill=col, fill_opacity=op * rnd.uniform(0.5, 1))


def bg_candy(title=False):
    g = Svg(W, H)
    rnd = random.Random(10)
    _sky(g, [(0, "#ffe2ef"), (0.45, "#ffbfdc"), (1, "#c994f0")])
    _rays(g, 540, 520 if title else -200, 16, 2000, "#ffffff", 0.22 if title else 0.14)
    _glow(g, 540, 520 if title else 300, 560, "#ffffff", 0.5)
    _bokeh(g, rnd, 18, "#ffffff", 200, 1500, 20, 90, 0.22)
    _hills(g, 1560, 60, "#ff9ccc", "#e066a6", 0.6, 2.4, rim="#fff0f8")
    _hills(g, 1700, 50, "#d98cf0", "#9a4ad0", 2.2, 3.0, rim="#f6e0ff")
    _hills(g, 1820, 40, "#ff7ab8", "#c83a8a", 4.1, 2.0, rim="#ffe6f2")
    # candy dots sprinkled on the hills
    for _ in range(26):
        x, y = rnd.uniform(20, W - 20), rnd.uniform(1640, 1900)
        col = rnd.choice(["#ffffff", "#fff06a", "#7ae0ff", "#a8f07a"])
        g.rect(x, y, 26, 10, rx=5, fill=col, fill_opacity=0.85, transform=f"rotate({rnd.randint(0, 180)} {fmt(x)} {fmt(y)})")
    for _ in range(14 if not title else 26):
        x, y = rnd.uniform(40, W - 40), rnd.uniform(150, 1500)
        g.path(sparkle(x, y, rnd.uniform(10, 26)), fill="#ffffff", fill_opacity=0.8)
    if title:
        for x, y, r, col in ((170, 1240, 46, "#ff4a5a"), (910, 1180, 38, "#22d0dc"), (140, 560, 30, "#ffd21a"),
                             (940, 640, 34, "#4cc22a"), (820, 1420, 28, "#a64ae6"), (260, 1420, 24, "#3566ee")):
            s = star_path(x, y, r, r * 0.5, tip=r * 0.15, valley=r * 0.1)
            g.path(s, transform="translate(5,8)", fill="#5a1a5a", fill_opacity=0.2)
            g.path(s, fill=g.rad([(0, shade(col, 0.6)), (0.6, col), (1, shade(col, -0.35))], 0.4, 0.3, 0.75),
                   stroke=shade(col, -0.45), stroke_width=4, stroke_linejoin="round")
            g.ellipse(x - r * 0.2, y - r * 0.32, r * 0.25, r * 0.12, fill="#ffffff", fill_opacity=0.8)
    return g


def bg_night():
    g = Svg(W, H)
    rnd = random.Random(21)
    _sky(g, [(0, "#0a1238"), (0.5, "#24206a"), (1, "#4c3a9e")])
    for _ in range(120):
        x, y = rnd.uniform(0, W), rnd.uniform(0, 1500)
        g.circle(x, y, rnd.uniform(1.5, 4), fill="#ffffff", fill_opacity=rnd.uniform(0.3, 0.9))
    for _ in range(10):
        x, y = rnd.uniform(40, W - 40), rnd.uniform(200, 1400)
        g.path(sparkle(x, y, rnd.uniform(8, 18)), fill="#ffffff", fill_opacity=0.85)
    _glow(g, 860, 470, 300, "#bcd8ff", 0.35)
    g.circle(860, 470, 96, fill=g.rad([(0, "#ffffff"), (0.7, "#eaf2ff"), (1, "#b8ccf4")], 0.4, 0.35, 0.7))
    for x, y, r in ((830, 440, 16), (890, 500, 10), (870, 430, 7)):
        g.circle(x, y, r, fill="#b8ccf4", fill_opacity=0.6)
    _glow(g, 200, 1500, 500, "#7a6aff", 0.25)
    _hills(g, 1580, 70, "#6a74c8", "#3a3a8a", 1.0, 2.0)
    _hills(g, 1690, 60, "#dceaff", "#9ab4ea", 2.6, 2.6, rim="#ffffff", rim_op=0.9)
    _hills(g, 1820, 40, "#f4f8ff", "#c4d4f4", 4.0, 1.6, rim="#ffffff", rim_op=0.9)
    # little frosted pines
    for x, y, s in ((110, 1660, 1.0), (200, 1690, 0.7), (960, 1650, 1.1), (880, 1700, 0.75)):
        g.path(poly([(x, y - 150 * s), (x + 60 * s, y), (x - 60 * s, y)]), fill="#2a3a7a")
        g.path(poly([(x, y - 150 * s), (x + 30 * s, y - 75 * s), (x - 30 * s, y - 75 * s)]), fill="#eaf4ff",
               fill_opacity=0.9)
    for _ in range(30):
        x, y = rnd.uniform(0, W), rnd.uniform(300, 1800)
        g.circle(x, y, rnd.uniform(3, 7), fill="#ffffff", fill_opacity=rnd.uniform(0.4, 0.8))
    return g


def _leaf(g, x, y, L, ang, col, vein):
    d = f"M0,0 C{L * 0.3},{-L * 0.28} {L * 0.75},{-L * 0.3} {L},0 C{L * 0.75},{L * 0.3} {L * 0.3},{L * 0.28} 0,0 Z"
    tf = f"translate({fmt(x)},{fmt(y)}) rotate({fmt(ang)})"
    g.path(d, transform=tf, fill=col)
    g.path(f"M{L * 0.04},0 L{L * 0.92},0", transform=tf, fill="none", stroke=vein, stroke_width=L * 0.025,
           stroke_opacity=0.6, stroke_linecap="round")


def bg_jungle():
    g = Svg(W, H)
    rnd = random.Random(32)
    _sky(g, [(0, "#e6ffb0"), (0.35, "#9ee070"), (1, "#1e6a34")])
    _rays(g, 160, -80, 14, 2100, "#fffbd0", 0.25, start=10)
    _glow(g, 160, 60, 520, "#fffbd0", 0.6)
    # distant canopy
    for i in range(7):
        x = i * 180 + rnd.uniform(-30, 30)
        g.circle(x, 1520 + rnd.uniform(-30, 30), rnd.uniform(160, 220), fill="#4a9a3a", fill_opacity=0.55)
    _hills(g, 1640, 50, "#3a8a2e", "#1a5220", 1.5, 2.2)
    _hills(g, 1790, 40, "#2a6e24", "#0e3a14", 3.3, 2.8)
    # leaves reaching in from the sides
    for side in (0, 1):
        for k in range(7):
            y = 1100 + k * 120 + rnd.uniform(-30, 30)
            L = rnd.uniform(280, 420)
            ang = rnd.uniform(-40, 10)
            col = rnd.choice(["#2e8a2a", "#3ca034", "#22702a", "#4cb23c"])
            if side == 0:
                _leaf(g, -40, y, L, ang, col, "#c8f0a0")
            else:
                _leaf(g, W + 40, y, L, 180 - ang, col, "#c8f0a0")
    # top corner fronds, kept small so the HUD stays clear
    for ang in (20, 45, 70):
        _leaf(g, -20, -20, 300, ang, "#3a9a30", "#d8f8b0")
        _leaf(g, W + 20, -20, 300, 180 - ang, "#2e8a2a", "#d8f8b0")
    # hanging vine
    g.path("M980,0 C940,260 1010,420 960,700", fill="none", stroke="#2a6e24", stroke_width=10, stroke_linecap="round")
    for k in range(6):
        t = k / 5
        _leaf(g, 980 - 30 * math.sin(t * 3), 80 + t * 580, 60, 140 if k % 2 else 40, "#4cb23c", "#d8f8b0")
    for _ in range(16):
        x, y = rnd.uniform(40, W - 40), rnd.uniform(300, 1500)
        g.circle(x, y, rnd.uniform(4, 9), fill="#fffbd0", fill_opacity=0.6)
    return g


def bg_ocean():
    g = Svg(W, H)
    rnd = random.Random(43)
    _sky(g, [(0, "#8ef0f8"), (0.4, "#22aee0"), (1, "#0a3486")])
    for k in range(7):
        x = 80 + k * 160 + rnd.uniform(-40, 40)
        w = rnd.uniform(50, 110)
        g.path(poly([(x, 0), (x + w, 0), (x + w * 2.4 - 300, 1700), (x - 300, 1700)]),
               fill=g.lin([(0, "#ffffff", 0.28), (1, "#ffffff", 0)]))
    g.path("M0,40 Q135,0 270,40 T540,40 T810,40 T1080,40 L1080,0 L0,0 Z", fill="#ffffff", fill_opacity=0.35)
    for _ in range(36):
        x, y, r = rnd.uniform(20, W - 20), rnd.uniform(300, 1750), rnd.uniform(6, 30)
        g.circle(x, y, r, fill="#ffffff", fill_opacity=0.12, stroke="#ffffff", stroke_width=2.5, stroke_opacity=0.5)
        g.circle(x - r * 0.35, y - r * 0.35, r * 0.25, fill="#ffffff", fill_opacity=0.8)
    _hills(g, 1720, 36, "#f4d89a", "#c8965a", 1.0, 2.2, rim="#fff2c8", rim_op=0.7)
    # seaweed
    for x, h, col in ((90, 420, "#2aa86a"), (150, 300, "#1a8a5a"), (950, 460, "#2aa86a"), (1010, 320, "#168a4a"),
                      (850, 240, "#3ac07a")):
        d = f"M{x},1800 C{x - 50},{1800 - h * 0.3} {x + 50},{1800 - h * 0.6} {x},{1800 - h}"
        g.path(d, fill="none", stroke=col, stroke_width=26, stroke_linecap="round")
        g.path(d, fill="none", stroke="#ffffff", stroke_width=5, stroke_opacity=0.25, stroke_linecap="round",
               transform="translate(-6,0)")
    # shells and a starfish on the sand
    g.path(star_path(760, 1800, 44, 20, tip=8, valley=5), fill="#ff8a6a", stroke="#b8442a", stroke_width=4,
           stroke_linejoin="round", transform="rotate(-12 760 1800)")
    g.ellipse(330, 1830, 40, 26, fill="#ffe6f0", stroke="#d89ab4", stroke_width=4)
    g.ellipse(420, 1860, 26, 18, fill="#fff4e0", stroke="#d8b48a", stroke_width=3)
    return g


def bg_sunset():
    g = Svg(W, H)
    rnd = random.Random(54)
    _sky(g, [(0, "#5a2a96"), (0.35, "#d8508a"), (0.62, "#ff9a5a"), (0.78, "#ffd27a"), (1, "#ffd27a")])
    _glow(g, 540, 1420, 700, "#fff2b0", 0.55)
    _rays(g, 540, 1420, 18, 1500, "#fff6c8", 0.16)
    g.circle(540, 1420, 210, fill=g.lin([(0, "#fffbe0"), (1, "#ffc24a")]))
    for y, op in ((1360, 0.5), (1410, 0.4), (1460, 0.3)):
        g.rect(300, y, 480, 14, rx=7, fill="#ff8a5a", fill_opacity=op)
    # clouds, lit from the top-left
    for cx, cy, s in ((220, 520, 1.0), (820, 760, 0.8), (300, 1040, 0.7), (900, 360, 0.6)):
        parts = [(-90, 10, 60), (-30, -20, 80), (50, -6, 70), (110, 16, 50)]
        for dx, dy, r in parts:
            g.circle(cx + dx * s, cy + dy * s + 10, r * s, fill="#a03a6a", fill_opacity=0.35)
        for dx, dy, r in parts:
            g.circle(cx + dx * s, cy + dy * s, r * s, fill=g.lin([(0, "#fff0c8"), (1, "#ff9a8a")]))
    for _ in range(40):
        x, y = rnd.uniform(0, W), rnd.uniform(0, 500)
        g.circle(x, y, rnd.uniform(1.5, 3.5), fill="#ffffff", fill_opacity=rnd.uniform(0.3, 0.8))
    _hills(g, 1560, 50, "#b0507a", "#6a2a5a", 0.5, 1.6)
    _hills(g, 1690, 60, "#8a3a6a", "#4a1a44", 2.5, 2.4, rim="#ffb07a", rim_op=0.6)
    _hills(g, 1820, 40, "#5a2050", "#2e0c2e", 4.5, 2.0, rim="#ff9a6a", rim_op=0.5)
    # birds
    for x, y, s in ((700, 980, 1.0), (760, 940, 0.7), (640, 1020, 0.6)):
        g.path(f"M{x - 24 * s},{y} Q{x - 12 * s},{y - 14 * s} {x},{y} Q{x + 12 * s},{y - 14 * s} {x + 24 * s},{y}",
               fill="none", stroke="#4a1a44", stroke_width=5 * s, stroke_linecap="round", stroke_linejoin="round")
    return g


# board frames ---------------------------------------------------------------------
BOARDS = {
    0: dict(top="#ffffff", mid="#ffb6d8", bot="#d45a9e", rim="#7a1a5a", inner="#4a0a4a", inner_op=0.24,
            deco="sprinkles"),
    1: dict(top="#cfeeff", mid="#6aaee8", bot="#2a5aa8", rim="#14225e", inner="#060c2e", inner_op=0.42, deco="snow"),
    2: dict(top="#e8b878", mid="#b06c32", bot="#6a3a14", rim="#341a06", inner="#08260e", inner_op=0.34,
            deco="leaves"),
    3: dict(top="#d4fbff", mid="#48c6e4", bot="#1a6cb0", rim="#0a2660", inner="#021c48", inner_op=0.34,
            deco="bubbles"),
    4: dict(top="#fff6c0", mid="#ffc63a", bot="#b0640e", rim="#5e2a00", inner="#34082e", inner_op=0.34,
            deco="gems"),
}


def board(theme):
    """7x7 board panel: solid frame 50 px wide, translucent window 50..950."""
    p = BOARDS[theme]
    g = Svg(1000, 1000)
    rnd = random.Random(theme)
    outer = rrect(12, 12, 976, 970, 76)
    inner = rrect(52, 52, 896, 890, 46)
    g.path(rrect(20, 26, 976, 970, 76), fill="#14081e", fill_opacity=0.3)
    g.path(inner, fill=p["inner"], fill_opacity=p["inner_op"])
    g.path(rrect(52, 52, 896, 70, 46), fill=g.lin([(0, "#000000", 0.22), (1, "#000000", 0)]))  # inner top shadow
    g.path(outer + " " + inner, fill=g.lin([(0, p["top"]), (0.45, p["mid"]), (1, p["bot"])], 0, 0, 0.3, 1),
           stroke=p["rim"], stroke_width=6, fill_rule="evenodd")
    g.path(inner, fill="none", stroke=p["rim"], stroke_width=6)
    g.path(rrect(44, 44, 912, 906, 52), fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.45)
    g.path(f"M80,26 L920,26", fill="none", stroke="#ffffff", stroke_width=8, stroke_opacity=0.55,
           stroke_linecap="round")
    deco = p["deco"]
    if deco == "sprinkles":
        for k in range(40):
            t = k / 40
            x, y = _rim_point(t)
            col = ["#ffffff", "#fff06a", "#7ae0ff", "#a8f07a", "#ff7ab8"][k % 5]
            g.rect(x - 10, y - 4, 20, 8, rx=4, fill=col, transform=f"rotate({(k * 47) % 180} {fmt(x)} {fmt(y)})")
    elif deco == "snow":
        for k in range(9):
            x = 80 + k * 105
            g.ellipse(x, 18, 62, 22, fill="#ffffff")
            g.ellipse(x - 10, 12, 30, 9, fill="#ffffff", fill_opacity=0.9)
        g.path("M40,30 Q500,-6 960,30 L960,40 Q500,10 40,40 Z", fill="#ffffff")
        for k in range(12):
            x, y = _rim_point(rnd.random())
            g.path(sparkle(x, y, 12), fill="#ffffff", fill_opacity=0.9)
    elif deco == "leaves":
        for k in range(14):
            x = 60 + k * 68
            g.path(f"M{x},{34 + (k % 2) * 6} L{x + 50},{34 + (k % 2) * 6}", stroke="#4a2a0c", stroke_width=3,
                   stroke_opacity=0.5, stroke_linecap="round")
            g.path(f"M{x + 20},{968 - (k % 2) * 6} L{x + 66},{968 - (k % 2) * 6}", stroke="#4a2a0c", stroke_width=3,
                   stroke_opacity=0.5, stroke_linecap="round")
        for cx, cy, a in ((40, 40, 0), (960, 40, 90), (40, 960, 270), (960, 960, 180)):
            for k, (ang, col) in enumerate(((a + 12, "#3ca034"), (a + 45, "#2e8a2a"), (a + 78, "#4cb23c"))):
                _leaf(g, cx, cy, 96, ang, col, "#d8f8b0")
    elif deco == "bubbles":
        for k in range(26):
            x, y = _rim_point(rnd.random())
            r = rnd.uniform(6, 14)
            g.circle(x, y, r, fill="#ffffff", fill_opacity=0.25, stroke="#ffffff", stroke_width=2.5)
            g.circle(x - r * 0.3, y - r * 0.3, r * 0.3, fill="#ffffff")
    elif deco == "gems":
        cols = ["#f23a4e", "#22d0dc", "#4ccc34", "#a64ae6"]
        for (x, y), col in zip(((40, 40), (960, 40), (40, 954), (960, 954)), cols):
            g.circle(x, y, 30, fill=g.rad([(0, "#fff6c0"), (1, "#c07a10")], 0.35, 0.3, 0.7), stroke="#5e2a00",
                     stroke_width=4)
            g.path(star_path(x, y + 1, 21, 10.5, tip=3, valley=2), fill=col, stroke=shade(col, -0.5), stroke_width=2)
            g.ellipse(x - 6, y - 8, 6, 3, fill="#ffffff", fill_opacity=0.8)
        for k in range(1, 12):
            g.circle(k * 1000 / 12, 32, 6, fill="#fff6c0", stroke="#8a4a00", stroke_width=2)
            g.circle(k * 1000 / 12, 962, 6, fill="#fff6c0", stroke="#8a4a00", stroke_width=2)
    return g


def _rim_point(t):
    """A point on the middle of the frame band, walked around by t in [0, 1)."""
    t = (t % 1.0) * 4
    side, f = int(t), t - int(t)
    a, b = 120, 880
    m = 32
    if side == 0:
        return a + (b - a) * f, m
    if side == 1:
        return 1000 - m, a + (b - a) * f
    if side == 2:
        return b - (b - a) * f, 1000 - m - 6
    return m, b - (b - a) * f


def build(out):
    bgs = {0: bg_candy, 1: bg_night, 2: bg_jungle, 3: bg_ocean, 4: bg_sunset}
    for th, fn in bgs.items():
        out(f"themes/{th}/background.svg", fn())
        out(f"themes/{th}/board.svg", board(th))
    out("ui/title-background.svg", bg_candy(title=True))
