"""Main-menu art: the level map's scenery with its trail, the map sky, grid tiles, theme previews and
the theme list's rows, and the gift icon.

The map is one long picture cut into segments of 1600 x 1920 (8 x 9.6 world units at 200 px a unit, wide
enough for tablets),
segment k covering map y 4.8 - 9.6k down to -4.8 - 9.6k. The trail runs through the level buttons,
whose places follow the game's layout: rows of four from (-1.875, 2.5), 1.25 apart, rows 1.2 lower each
(scenes/WelcomeScene.h). Keep the two in step.
"""
import math
import random
import re

from .svg import Svg, rrect, star_path, sparkle, poly, capsule, fmt, shade, mix
from . import pieces, scenery, ui

SEG_W, SEG_H, PPU = 1600, 1920, 200
SEGMENTS = 11
START_X, START_Y, PAD_X, PAD_Y, PER_ROW, LEVELS = -1.875, 2.5, 1.25, -1.2, 4, 300


def node_xy(i):
    """World place of level i + 1."""
    return START_X + PAD_X * (i % PER_ROW), START_Y + PAD_Y * (i // PER_ROW)


def to_px(x, y, k):
    return (x + SEG_W / PPU / 2) * PPU, (4.8 - 9.6 * k - y) * PPU


# The journey: five lands, one per board theme, from the top of the map down.
LANDS = [
    # (map y where it is fully in, sky top, sky bottom, ground, accent)
    (4.8, "#ffe6f2", "#ffc4e0", "#ff9ccc", "#ffffff"),     # candy meadow
    (-18, "#dcecff", "#a8c4f4", "#eaf4ff", "#ffffff"),     # frosty hills
    (-38, "#e4ffc0", "#9ee070", "#3a9a30", "#fffbd0"),     # jungle
    (-58, "#aef4fa", "#3ab8e4", "#f4d89a", "#ffffff"),     # ocean shore
    (-78, "#ffd6a8", "#ff9a7a", "#b0507a", "#fff2b0"),     # sunset dunes
    (-101, "#ffc890", "#e86a7a", "#8a3a6a", "#fff2b0"),
]


def land_at(y):
    for a, b in zip(LANDS, LANDS[1:]):
        if y >= b[0]:
            t = (a[0] - y) / (a[0] - b[0])
            t = max(0.0, min(1.0, (t - 0.6) / 0.4))  # each land holds, then blends into the next
            return tuple(mix(p, q, t) for p, q in zip(a[1:], b[1:]))
    return LANDS[-1][1:]


def land_index(y):
    for n in range(len(LANDS) - 1, -1, -1):
        if y <= LANDS[n][0] - 4:
            return min(n, 4)
    return 0


def _route():
    """The trail as a list of world points, through every button in level order."""
    pts = []
    for i in range(LEVELS - 1):
        x0, y0 = node_xy(i)
        x1, y1 = node_xy(i + 1)
        if (i + 1) % PER_ROW:
            # within a row: a gentle wave
            for s in range(12):
                t = s / 12
                pts.append((x0 + (x1 - x0) * t, y0 + 0.12 * math.sin(t * math.pi) * (1 if i % 2 else -1)))
        else:
            # a switchback: out to the right, down and back across under the row
            c1, c2 = (x0 + 1.1, y0 - 0.25), (x1 - 1.1, y1 + 0.25)
            for s in range(30):
                t = s / 30
                u = 1 - t
                pts.append((u ** 3 * x0 + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t ** 3 * x1,
                            u ** 3 * y0 + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t ** 3 * y1))
    pts.append(node_xy(LEVELS - 1))
    return pts


ROUTE = None


def _hills(g, k, rnd, y_px, amp, col, op, phase):
    pts = []
    for i in range(0, 33):
        x = SEG_W * i / 32
        pts.append((x, y_px + amp * math.sin(phase + 2.3 * math.pi * i / 32)))
    # a band that fades out below, so no hill runs into the next segment
    bottom = y_px + 300
    d = f"M0,{bottom} L" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in pts) + f" L{SEG_W},{bottom} Z"
    g.path(d, fill=g.lin([(0, col, op), (0.55, col, op * 0.7), (1, col, 0)], 0, y_px - amp, 0, bottom, user=True))


def _decor(g, land, rnd, x, y, s):
    """One small decoration of a land at (x, y) pixels, s = scale."""
    if land == 0:   # lollipop
        g.path(f"M{fmt(x)},{fmt(y)} L{fmt(x)},{fmt(y + 120 * s)}", stroke="#ffffff", stroke_width=10 * s,
               stroke_linecap="round")
        g.circle(x, y, 44 * s, fill=g.rad([(0, "#ffe0f0"), (0.6, "#ff6aaa"), (1, "#c8287a")], 0.4, 0.35, 0.7),
                 stroke="#8a1a5a", stroke_width=4 * s)
        g.path(f"M{fmt(x - 26 * s)},{fmt(y)} Q{fmt(x)},{fmt(y - 34 * s)} {fmt(x + 26 * s)},{fmt(y)} "
               f"Q{fmt(x)},{fmt(y + 26 * s)} {fmt(x - 12 * s)},{fmt(y - 6 * s)}", fill="none", stroke="#ffffff",
               stroke_width=7 * s, stroke_opacity=0.8, stroke_linecap="round")
    elif land == 1:  # snowy pine
        for lv, (w, h) in enumerate(((70, 80), (56, 70), (40, 60))):
            yy = y - lv * 48 * s
            g.path(poly([(x, yy - h * s), (x + w * s, yy + 20 * s), (x - w * s, yy + 20 * s)]), fill="#2a4a8a")
            g.path(poly([(x, yy - h * s), (x + w * 0.5 * s, yy - h * 0.35 * s), (x - w * 0.5 * s, yy - h * 0.35 * s)]),
                   fill="#ffffff", fill_opacity=0.9)
        g.rect(x - 10 * s, y + 20 * s, 20 * s, 28 * s, fill="#5a3a2a")
    elif land == 2:  # fern
        for a in (-60, -30, 0, 30, 60):
            scenery._leaf(g, x, y + 40 * s, 110 * s, -90 + a, rnd.choice(["#2e8a2a", "#3ca034", "#4cb23c"]),
                          "#d8f8b0")
    elif land == 3:  # seaweed and a shell
        for dx, h in ((-24, 150), (0, 200), (26, 130)):
            xx = x + dx * s
            d = f"M{fmt(xx)},{fmt(y + 60 * s)} C{fmt(xx - 30 * s)},{fmt(y)} {fmt(xx + 30 * s)},{fmt(y - h * 0.4 * s)} " \
                f"{fmt(xx)},{fmt(y - h * 0.7 * s)}"
            g.path(d, fill="none", stroke="#2aa86a", stroke_width=16 * s, stroke_linecap="round")
        g.ellipse(x + 60 * s, y + 60 * s, 30 * s, 20 * s, fill="#ffe6f0", stroke="#d89ab4", stroke_width=4 * s)
    else:            # cactus on a dune
        g.rect(x - 18 * s, y - 90 * s, 36 * s, 150 * s, rx=18 * s, fill="#3a8a4a", stroke="#1a4a2a",
               stroke_width=4 * s)
        g.path(f"M{fmt(x - 18 * s)},{fmt(y - 10 * s)} L{fmt(x - 50 * s)},{fmt(y - 10 * s)} "
               f"L{fmt(x - 50 * s)},{fmt(y - 60 * s)}", fill="none", stroke="#3a8a4a", stroke_width=22 * s,
               stroke_linecap="round", stroke_linejoin="round")
        g.path(f"M{fmt(x + 18 * s)},{fmt(y - 30 * s)} L{fmt(x + 48 * s)},{fmt(y - 30 * s)} "
               f"L{fmt(x + 48 * s)},{fmt(y - 80 * s)}", fill="none", stroke="#3a8a4a", stroke_width=20 * s,
               stroke_linecap="round", stroke_linejoin="round")


def map_segment(k):
    global ROUTE
    if ROUTE is None:
        ROUTE = _route()
    g = Svg(SEG_W, SEG_H)
    rnd = random.Random(100 + k)
    top_y, bot_y = 4.8 - 9.6 * k, -4.8 - 9.6 * k
    # sky: eight bands so the lands blend smoothly from one segment into the next
    stops = []
    for s in range(9):
        y = top_y + (bot_y - top_y) * s / 8
        sky_top, sky_bot, ground, accent = land_at(y)
        stops.append((s / 8, mix(sky_top, sky_bot, 0.5 + 0.5 * math.sin(y * 0.7))))
    g.rect(0, 0, SEG_W, SEG_H, fill=g.lin(stops))
    # soft hills behind the trail, two a segment
    for n, yy in enumerate((620, 1500)):
        y_world = top_y - yy / PPU
        sky_top, sky_bot, ground, accent = land_at(y_world)
        _hills(g, k, rnd, yy, 50, ground, 0.35, k * 1.7 + n)
        _hills(g, k, rnd, yy + 140, 36, shade(ground, -0.15), 0.3, k * 2.3 + n + 1)
    # sparkles and bokeh
    for _ in range(26):
        x, y = rnd.uniform(0, SEG_W), rnd.uniform(0, SEG_H)
        g.path(sparkle(x, y, rnd.uniform(8, 20)), fill="#ffffff", fill_opacity=rnd.uniform(0.4, 0.85))
    for _ in range(10):
        x, y = rnd.uniform(0, SEG_W), rnd.uniform(0, SEG_H)
        g.circle(x, y, rnd.uniform(20, 70), fill="#ffffff", fill_opacity=0.12)
    # decorations at the edges of the trail, kept out of the button rows
    for row in range(-1, 9):
        y = 120 + row * 240 + rnd.uniform(-20, 20)
        land = land_index(top_y - y / PPU)
        c = SEG_W / 2
        for x in (c - rnd.uniform(510, 580), c + rnd.uniform(510, 580)):
            if rnd.random() < 0.75:
                _decor(g, land, rnd, x, y, rnd.uniform(0.55, 0.8))
        for x in (c - rnd.uniform(660, 760), c + rnd.uniform(660, 760)):  # seen on tablets
            if rnd.random() < 0.5:
                _decor(g, land, rnd, x, y + 110, rnd.uniform(0.6, 0.9))
    # the trail: a dark edge, a candy-stripe road, white dots down the middle
    seg = [to_px(x, y, k) for x, y in ROUTE if top_y + 1.5 >= y >= bot_y - 1.5]
    if seg:
        d = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in seg)
        g.path(d, fill="none", stroke="#14081e", stroke_width=64, stroke_opacity=0.18, stroke_linecap="round",
               stroke_linejoin="round", transform="translate(6,10)")
        g.path(d, fill="none", stroke="#8a4a2a", stroke_width=62, stroke_linecap="round", stroke_linejoin="round")
        g.path(d, fill="none", stroke="#ffe2b0", stroke_width=48, stroke_linecap="round", stroke_linejoin="round")
        g.path(d, fill="none", stroke="#ffffff", stroke_width=14, stroke_opacity=0.45, stroke_linecap="round",
               stroke_linejoin="round", transform="translate(-4,-6)")
        step = 0
        for (x0, y0), (x1, y1) in zip(seg, seg[1:]):
            step += math.hypot(x1 - x0, y1 - y0)
            if step >= 46:
                step = 0
                g.circle(x1, y1, 6, fill="#ff7ab8", fill_opacity=0.75)
    # a soft landing pad under each button
    for i in range(LEVELS):
        x, y = node_xy(i)
        if top_y + 1 >= y >= bot_y - 1:
            px, py = to_px(x, y, k)
            g.ellipse(px + 4, py + 70, 86, 26, fill="#14081e", fill_opacity=0.18)
    return g


def map_sky():
    g = Svg(1080, 1920)
    g.rect(0, 0, 1080, 1920, fill=g.lin([(0, "#ffe6f2"), (0.5, "#dcd0ff"), (1, "#b8e4ff")]))
    rnd = random.Random(7)
    for _ in range(30):
        x, y = rnd.uniform(0, 1080), rnd.uniform(0, 1920)
        g.path(sparkle(x, y, rnd.uniform(8, 22)), fill="#ffffff", fill_opacity=0.7)
    for _ in range(12):
        g.circle(rnd.uniform(0, 1080), rnd.uniform(0, 1920), rnd.uniform(30, 90), fill="#ffffff", fill_opacity=0.15)
    return g


def header_shade():
    """A soft band behind a screen's title bar (1080 x 360): the sky, fading out downwards."""
    g = Svg(1080, 360)
    g.rect(0, 0, 1080, 360, fill=g.lin([(0, "#fff0f8", 0.95), (0.55, "#ffe0f0", 0.8), (1, "#ffe0f0", 0)]))
    for k in range(9):
        g.path(sparkle(60 + k * 120, 40 + (k % 3) * 70, 10 + (k % 2) * 6), fill="#ffffff", fill_opacity=0.8)
    return g


def grid_tile(kind):
    """Level grid button (256 x 276): kind 'locked' or the number of stars 0..3. Number goes at y ~ 110."""
    g = Svg(256, 276)
    colour = "grey" if kind == "locked" else ("green" if kind else "blue")
    top, mid, bot, rim = ui.PALETTE[colour]
    g.path(rrect(14, 22, 232, 232, 54), fill="#14081e", fill_opacity=0.25)
    g.path(rrect(10, 20, 232, 232, 54), fill=shade(bot, -0.25), stroke=rim, stroke_width=5)
    g.path(rrect(10, 8, 232, 232, 54), fill=g.lin([(0, top), (0.5, mid), (1, bot)]), stroke=rim, stroke_width=5)
    g.path(capsule(34, 18, 184, 40), fill="#ffffff", fill_opacity=0.4)
    if kind == "locked":
        ui.lock(g, 126, 100, 0.5)
    else:
        for n, (x, y, r) in enumerate(((66, 204, 30), (126, 214, 34), (186, 204, 30))):
            ui.star_shape(g, x, y, r, n < kind, shadow=False)
    return g


def theme_row():
    """A theme list row (960 x 520): a cream card with a violet rim."""
    g = Svg(960, 520)
    g.path(rrect(14, 22, 940, 490, 60), fill="#14081e", fill_opacity=0.25)
    g.path(rrect(6, 8, 944, 496, 64), fill=g.lin([(0, "#9a7cff"), (0.5, "#6a48e0"), (1, "#3e22a0")]),
           stroke="#24106a", stroke_width=6)
    g.path(rrect(30, 30, 896, 452, 46), fill=g.lin([(0, "#fffaf0"), (1, "#ffe8c8")]), stroke="#3e22a0",
           stroke_width=5)
    g.path(rrect(40, 38, 876, 26, 13), fill="#ffffff", fill_opacity=0.5)
    for x, y in ((34, 34), (922, 34), (34, 478), (922, 478)):
        g.circle(x, y, 12, fill=g.rad([(0, "#fff6c0"), (1, "#e0a020")], 0.35, 0.3, 0.7), stroke="#7a4a00",
                 stroke_width=3)
    return g


_EMBED = 0


def embed(dst, src, transform):
    """Draws the picture `src` into `dst` under `transform`, renaming its gradients so they cannot clash."""
    global _EMBED
    _EMBED += 1
    p = f"e{_EMBED}"
    rename = lambda s: re.sub(r'id="([a-z]\d+)"', rf'id="{p}\1"', re.sub(r"url\(#([a-z]\d+)\)", rf"url(#{p}\1)", s))
    dst.defs.extend(rename(d) for d in src.defs)
    dst.open(transform=transform)
    for b in src.body:
        dst.raw(rename(b))
    dst.close()


def theme_preview(th):
    """The picture of board theme `th` on its theme card (520 x 812): its sky, its frame and a few pieces."""
    g = Svg(520, 812)
    bg = {0: scenery.bg_candy, 1: scenery.bg_night, 2: scenery.bg_jungle, 3: scenery.bg_ocean, 4: scenery.bg_sunset}
    embed(g, bg[th](), "translate(-20,-54) scale(0.5)")
    embed(g, scenery.board(th), "translate(40,250) scale(0.44)")
    layout = [(1, 2, 3), (4, 5, 6), (7, 1, 4)]
    for r, row in enumerate(layout):
        for c, t in enumerate(row):
            embed(g, pieces.piece(th, t), f"translate({68 + c * 128},{276 + r * 128}) scale(0.5)")
    return g


def _g_gift(g, c, o):
    dx, dy, op = o
    g.rect(70 + dx, 104 + dy, 116, 84, rx=10, fill=c, fill_opacity=op)
    g.rect(62 + dx, 80 + dy, 132, 30, rx=8, fill=c, fill_opacity=op)
    g.path(f"M{128 + dx},{80 + dy} C{100 + dx},{40 + dy} {70 + dx},{62 + dy} {90 + dx},{80 + dy} Z "
           f"M{128 + dx},{80 + dy} C{156 + dx},{40 + dy} {186 + dx},{62 + dy} {166 + dx},{80 + dy} Z",
           fill="none", stroke=c, stroke_width=12, stroke_opacity=op, stroke_linejoin="round")


def gift_icon():
    g = Svg(256, 256)
    ui.round_base(g, "purple")
    _g_gift(g, ui.PALETTE["purple"][3], (3, 6, 0.55))
    _g_gift(g, "#ffffff", (0, 0, 1.0))
    g.rect(120, 80, 16, 108, fill="#ff4a8a")
    g.rect(70, 132, 116, 14, fill="#ff4a8a")
    return g


def build(out):
    for k in range(SEGMENTS):
        out(f"map/segment-{k}.svg", map_segment(k))
    out("ui/map-sky.svg", map_sky())
    out("ui/grid-locked.svg", grid_tile("locked"))
    for n in range(4):
        out(f"ui/grid-{n}.svg", grid_tile(n))
    out("ui/theme-row.svg", theme_row())
    out("ui/header-shade.svg", header_shade())
    for th in range(5):
        out(f"ui/theme-preview-{th}.svg", theme_preview(th))
    out("ui/icon-gift.svg", gift_icon())
