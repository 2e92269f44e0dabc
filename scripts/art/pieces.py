"""Star pieces: seven colour types drawn in five theme styles, plus their selected (glowing) look."""
import math

from .svg import Svg, star_path, star_points, shade, mix, sparkle, poly, fmt
from .symbols import SYMBOLS, EVENODD, LEAF_VEIN, DIAMOND_CUT

# base hue of each colour type: the same family in every theme
BASE = {
    1: "#f23a4e",  # red, heart
    2: "#ff8c1a",  # orange, flame
    3: "#ffd21a",  # yellow, moon
    4: "#4ccc34",  # green, leaf
    5: "#22d0dc",  # aqua, ring
    6: "#3566ee",  # blue, drop
    7: "#a64ae6",  # purple, diamond
}

CX, CY, R, RI = 128.0, 138.0, 110.0, 60.0


def tone(theme, t):
    b = BASE[t]
    if theme == 1:   # night: a touch cooler and more luminous
        b = shade(b, 0.06, 0.05)
    elif theme == 4:  # sunset: warmer, richer
        b = mix(b, "#ff7a2a", 0.08) if t not in (5, 6, 7) else shade(b, -0.04, 0.05)
    return {
        "base": b,
        "light": shade(b, 0.55, 0.1),
        "pale": shade(b, 0.8),
        "dark": shade(b, -0.42, 0.05),
        "deep": shade(b, -0.65),
    }


def _star(s=1.0, dx=0.0, dy=0.0, tip=16, valley=12, r_ratio=RI / R):
    return star_path(CX + dx, CY + dy, R * s, R * s * r_ratio, tip=tip * s, valley=valley * s)


def _symbol(g, t, c, scale=34.0, style="white", dy=4.0):
    d = SYMBOLS[t]
    fr = "evenodd" if t in EVENODD else None
    x, y = CX, CY + dy
    tf = f"translate({fmt(x)},{fmt(y)}) scale({fmt(scale)})"
    # embossed shadow under the symbol
    g.path(d, transform=f"translate({fmt(x + 1.5)},{fmt(y + 4)}) scale({fmt(scale)})",
           fill=c["deep"], fill_opacity=0.45, fill_rule=fr)
    if style == "gold":
        fill = g.lin([(0, "#fffbe6"), (0.55, "#ffe27a"), (1, "#f0a830")])
        rim = "#9a5a10"
    else:
        fill = g.lin([(0, "#ffffff"), (1, c["pale"])])
        rim = c["dark"]
    g.path(d, transform=tf, fill=fill, stroke=rim, stroke_width=0.07, stroke_linejoin="round", fill_rule=fr)
    if t == 4:
        g.path(LEAF_VEIN, transform=tf, fill="none", stroke=c["base"], stroke_width=0.13, stroke_linecap="round")
    if t == 7:
        g.path(DIAMOND_CUT, transform=tf, fill="none", stroke=c["light"], stroke_width=0.07,
               stroke_linejoin="round", stroke_linecap="round")
    # tiny gloss on the symbol
    g.ellipse(x - scale * 0.38, y - scale * 0.42, scale * 0.2, scale * 0.11, fill="#ffffff", fill_opacity=0.85,
              transform=f"rotate(-35 {fmt(x - scale * 0.38)} {fmt(y - scale * 0.42)})")


def _shadow(g, col="#1a0d2e", op=0.26):
    g.path(_star(dx=5, dy=8), fill=col, fill_opacity=op)
    g.path(_star(1.02, dx=3, dy=5), fill=col, fill_opacity=op * 0.5)


def _gloss(g, op=0.9, big=True):
    # soft white gloss on the upper-left arms
    gl = g.lin([(0, "#ffffff", op), (0.55, "#ffffff", op * 0.45), (1, "#ffffff", 0)], 0, 0, 0.2, 1)
    g.ellipse(CX - 20, CY - 50, 44 if big else 30, 24 if big else 16, fill=gl,
              transform=f"rotate(-28 {fmt(CX - 22)} {fmt(CY - 52)})")
    g.path(sparkle(CX - 58, CY - 26, 11), fill="#ffffff", fill_opacity=0.9)


# theme 0: classic candy gloss -------------------------------------------
def style_candy(g, t, c):
    _shadow(g)
    g.path(_star(), fill=g.rad([(0, c["light"]), (0.55, c["base"]), (1, c["dark"])], 0.38, 0.3, 0.75),
           stroke=c["dark"], stroke_width=5, stroke_linejoin="round")
    # inner bevel: lighter inner star
    g.path(_star(0.78, dy=2), fill=g.lin([(0, c["light"], 0.9), (0.6, c["base"], 0.6), (1, c["base"], 0.0)]))
    _gloss(g)
    _symbol(g, t, c)


# theme 1: frosty night crystal ------------------------------------------
def style_crystal(g, t, c):
    _shadow(g, "#050a24", 0.45)
    pts = star_points(CX, CY, R, RI)
    g.path(_star(), fill=c["dark"])
    light = (-0.7, -0.7)
    for i in range(len(pts)):
        a, b = pts[i], pts[(i + 1) % len(pts)]
        mx, my = (a[0] + b[0]) / 2 - CX, (a[1] + b[1]) / 2 - CY
        L = math.hypot(mx, my)
        k = (mx * light[0] + my * light[1]) / L  # -1..1, lit facing top-left
        k = (k + 1) / 2
        col = mix(c["dark"], c["light"], 0.15 + 0.8 * k) if i % 2 == 0 else mix(c["dark"], c["base"], 0.35 + 0.65 * k)
        # shrink facets a little toward the centre so the rounded outline stays clean
        ia = (CX + (a[0] - CX) * 0.9, CY + (a[1] - CY) * 0.9)
        ib = (CX + (b[0] - CX) * 0.9, CY + (b[1] - CY) * 0.9)
        g.path(poly([(CX, CY), ia, ib]), fill=col)
    g.path(_star(), fill="none", stroke="#eaf6ff", stroke_width=4, stroke_opacity=0.85, stroke_linejoin="round")
    g.path(_star(0.9), fill="none", stroke="#ffffff", stroke_width=1.5, stroke_opacity=0.35, stroke_linejoin="round")
    # table facet in the middle carries the symbol
    g.circle(CX, CY + 4, 46, fill=g.rad([(0, c["light"]), (0.7, c["base"]), (1, c["dark"])], 0.4, 0.35, 0.7),
             stroke="#eaf6ff", stroke_width=2.5, stroke_opacity=0.7)
    _symbol(g, t, c, scale=31)
    g.path(sparkle(CX - 40, CY - 70, 16), fill="#ffffff")
    g.path(sparkle(CX + 64, CY - 14, 8), fill="#ffffff", fill_opacity=0.8)
    g.circle(CX - 70, CY - 12, 3, fill="#ffffff", fill_opacity=0.8)


# theme 2: jungle, cartoon matte with leaves -------------------------------
def style_jungle(g, t, c):
    _shadow(g, "#10240a", 0.35)
    g.path(_star(), fill=g.lin([(0, c["light"]), (0.45, c["base"]), (1, c["dark"])]),
           stroke="#2e3a10", stroke_width=9, stroke_linejoin="round")
    g.path(_star(0.8, dx=-3, dy=-2), fill="none", stroke="#ffffff", stroke_width=5, stroke_opacity=0.35,
           stroke_linejoin="round")
    # painted highlight stroke along the upper-left edge
    g.path(f"M{CX - 70},{CY - 30} Q{CX - 40},{CY - 34} {CX - 24},{CY - 62}", fill="none", stroke="#ffffff",
           stroke_width=9, stroke_opacity=0.6, stroke_linecap="round")
    g.circle(CX - 8, CY - 82, 5, fill="#ffffff", fill_opacity=0.6)
    # two small leaves tucked at the lower right valley
    lx, ly = CX + 50, CY + 40
    for ang, sc in ((20, 1.0), (80, 0.8)):
        leaf = "M0,0 C6,-10 22,-12 30,-4 C22,6 8,8 0,0 Z"
        g.path(leaf, transform=f"translate({fmt(lx)},{fmt(ly)}) rotate({ang}) scale({sc})",
               fill=g.lin([(0, "#9fe05a"), (1, "#3c8c1e")]), stroke="#2e3a10", stroke_width=2.5,
               stroke_linejoin="round")
    _symbol(g, t, c)


# theme 3: ocean bubble ---------------------------------------------------
def style_bubble(g, t, c):
    _shadow(g, "#04203a", 0.3)
    puffy = dict(tip=30, valley=16, r_ratio=0.6)
    g.path(_star(**puffy), fill=g.rad([(0, c["pale"]), (0.45, c["base"]), (1, c["dark"])], 0.42, 0.36, 0.72),
           stroke=c["dark"], stroke_width=4, stroke_linejoin="round")
    g.path(_star(0.86, dy=1, **puffy), fill="none", stroke="#ffffff", stroke_width=3.5, stroke_opacity=0.45,
           stroke_linejoin="round")
    # reflected light along the bottom
    g.path(f"M{CX - 48},{CY + 58} Q{CX},{CY + 78} {CX + 48},{CY + 58}", fill="none", stroke="#ffffff",
           stroke_width=6, stroke_opacity=0.35, stroke_linecap="round")
    # bubbles
    for bx, by, br in ((CX - 44, CY - 54, 13), (CX - 68, CY - 22, 7), (CX + 62, CY - 22, 6)):
        g.circle(bx, by, br, fill="#ffffff", fill_opacity=0.25, stroke="#ffffff", stroke_width=2, stroke_opacity=0.8)
        g.circle(bx - br * 0.35, by - br * 0.35, br * 0.3, fill="#ffffff", fill_opacity=0.95)
    _symbol(g, t, c)


# theme 4: sunset gold setting ---------------------------------------------
def style_gold(g, t, c):
    _shadow(g, "#3a1400", 0.32)
    gold = g.lin([(0, "#fff4b8"), (0.35, "#ffd45a"), (0.7, "#e89a22"), (1, "#a2560e")], 0, 0, 0.6, 1)
    g.path(_star(), fill=gold, stroke="#7a3e08", stroke_width=4, stroke_linejoin="round")
    g.path(_star(0.81, dy=2), fill=g.rad([(0, c["light"]), (0.5, c["base"]), (1, c["deep"])], 0.38, 0.32, 0.78),
           stroke="#8a4a0a", stroke_width=3, stroke_linejoin="round")
    gl = g.lin([(0, "#ffffff", 0.75), (1, "#ffffff", 0)], 0, 0, 0.3, 1)
    g.ellipse(CX - 16, CY - 34, 26, 13, fill=gl, transform=f"rotate(-28 {CX - 16} {CY - 34})")
    # gold rivets at the inner valleys
    for i, (px, py) in enumerate(star_points(CX, CY + 2, R * 0.81, R * 0.81 * RI / R)):
        if i % 2:
            g.circle(px, py, 4, fill="#fff1a0", stroke="#9a5a10", stroke_width=1.5)
    _symbol(g, t, c, scale=31, dy=6)
    g.path(sparkle(CX - 46, CY - 76, 15), fill="#ffffff")


STYLES = {0: style_candy, 1: style_crystal, 2: style_jungle, 3: style_bubble, 4: style_gold}


def piece(theme, t):
    g = Svg(256, 256)
    STYLES[theme](g, t, tone(theme, t))
    return g


def outline(theme, t):
    """Selected look: the piece, brightened, inside a glow of its own colour."""
    g = Svg(256, 256)
    c = tone(theme, t)
    glow = c["light"]
    for w, op in ((30, 0.12), (20, 0.2), (12, 0.35)):
        g.path(_star(), fill="none", stroke=glow, stroke_width=w, stroke_opacity=op, stroke_linejoin="round")
    STYLES[theme](g, t, c)
    g.path(_star(), fill="#ffffff", fill_opacity=0.05)
    g.path(_star(), fill="none", stroke="#ffffff", stroke_width=6, stroke_linejoin="round")
    g.path(_star(), fill="none", stroke=glow, stroke_width=2, stroke_linejoin="round")
    return g


def outline_shared():
    """One neutral selected glow for a theme with a single outline sprite."""
    g = Svg(256, 256)
    for w, op in ((30, 0.12), (20, 0.22), (12, 0.4)):
        g.path(_star(tip=30, valley=16, r_ratio=0.6), fill="none", stroke="#bff6ff", stroke_width=w,
               stroke_opacity=op, stroke_linejoin="round")
    g.path(_star(tip=30, valley=16, r_ratio=0.6),
           fill=g.rad([(0, "#ffffff", 0.0), (0.6, "#e8fdff", 0.18), (1, "#bff6ff", 0.5)], 0.5, 0.55, 0.6),
           stroke="#ffffff", stroke_width=7, stroke_linejoin="round")
    g.path(sparkle(CX - 48, CY - 60, 16), fill="#ffffff")
    g.path(sparkle(CX + 60, CY + 40, 9), fill="#ffffff", fill_opacity=0.85)
    return g
