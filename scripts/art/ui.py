"""UI kit: buttons, icon buttons, panels, ribbons, stars, map nodes, bars, spin wheel and friends."""
import math

from .svg import Svg, rrect, star_path, sparkle, poly, capsule, circle_path, fmt, shade, mix

PALETTE = {
    "green": ("#b4f57a", "#4cc22a", "#2a8a14", "#175208"),
    "blue": ("#9adcff", "#2f8ff0", "#1a56bc", "#0c3478"),
    "orange": ("#ffdc8a", "#ff9a1a", "#e0620a", "#7e3400"),
    "red": ("#ffa4a4", "#f0404a", "#b4182a", "#5e0812"),
    "purple": ("#e0b0ff", "#a050ec", "#6a22b4", "#3a0c6e"),
    "grey": ("#f0f0f6", "#b8bac8", "#8c8e9e", "#55576a"),
}


# wide buttons -----------------------------------------------------------------
def button(colour, pressed=False):
    top, mid, bot, rim = PALETTE[colour]
    g = Svg(480, 160)
    x, y, w, h, r = 10, 8, 460, 128, 62
    dy = 10 if pressed else 0
    g.path(rrect(x + 2, y + 18, w, h, r), fill="#14081e", fill_opacity=0.25)          # soft drop shadow
    g.path(rrect(x, y + 14, w, h, r), fill=shade(bot, -0.25), stroke=rim, stroke_width=5)  # depth
    body = g.lin([(0, shade(mid, -0.1) if pressed else top), (0.5, mid), (1, bot)])
    g.path(rrect(x, y + dy, w, h, r), fill=body, stroke=rim, stroke_width=5)
    g.path(capsule(x + 30, y + dy + 12, w - 60, 42),
           fill=g.lin([(0, "#ffffff", 0.55 if not pressed else 0.3), (1, "#ffffff", 0.05)]))
    g.path(f"M{x + 24},{y + dy + h - 26} Q{x + w / 2},{y + dy + h - 12} {x + w - 24},{y + dy + h - 26}",
           fill="none", stroke=shade(bot, -0.2), stroke_width=4, stroke_opacity=0.35, stroke_linecap="round")
    if colour != "grey":
        g.path(sparkle(x + 46, y + dy + 28, 11), fill="#ffffff", fill_opacity=0.9)
    return g


# round icon buttons -------------------------------------------------------------
W = "#ffffff"


def _g_pause(g, c, o):
    for x in (88, 142):
        g.rect(x + o[0], 74 + o[1], 28, 100, rx=10, fill=c, fill_opacity=o[2])


def _g_play(g, c, o):
    pts = [(100, 70), (184, 124), (100, 178)]
    from .svg import rounded_poly
    g.path(rounded_poly([(x + o[0], y + o[1]) for x, y in pts], 12), fill=c, fill_opacity=o[2])


def _g_next(g, c, o):
    from .svg import rounded_poly
    g.path(rounded_poly([(x + o[0], y + o[1]) for x, y in [(82, 76), (150, 124), (82, 172)]], 10), fill=c,
           fill_opacity=o[2])
    g.rect(156 + o[0], 76 + o[1], 24, 96, rx=9, fill=c, fill_opacity=o[2])


def _g_restart(g, c, o):
    cx, cy, r = 128 + o[0], 126 + o[1], 46
    a0, a1 = math.radians(-20), math.radians(250)
    p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
    p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
    g.path(f"M{fmt(p0[0])},{fmt(p0[1])} A{r},{r} 0 1 1 {fmt(p1[0])},{fmt(p1[1])}", fill="none", stroke=c,
           stroke_width=24, stroke_linecap="round", stroke_opacity=o[2])
    # arrow head at the far end, pointing on clockwise
    tx, ty = -math.sin(a1), math.cos(a1)
    nx, ny = math.cos(a1), math.sin(a1)
    hx, hy = p1
    g.path(poly([(hx + tx * 30, hy + ty * 30), (hx + nx * 30 - tx * 4, hy + ny * 30 - ty * 4),
                 (hx - nx * 30 - tx * 4, hy - ny * 30 - ty * 4)]), fill=c, fill_opacity=o[2], stroke=c,
           stroke_width=6, stroke_linejoin="round", stroke_opacity=o[2])


def _g_home(g, c, o):
    dx, dy = o[0], o[1]
    from .svg import rounded_poly
    g.path(rounded_poly([(128 + dx, 64 + dy), (196 + dx, 124 + dy), (60 + dx, 124 + dy)], 10), fill=c,
           fill_opacity=o[2])
    g.path(rrect(78 + dx, 112 + dy, 100, 72, 10) + " " + rrect(114 + dx, 140 + dy, 28, 44, 6), fill=c,
           fill_opacity=o[2], fill_rule="evenodd")
    g.rect(160 + dx, 70 + dy, 18, 34, rx=4, fill=c, fill_opacity=o[2])


def _speaker(g, c, o):
    dx, dy = o[0], o[1]
    g.path(f"M{62 + dx},{104 + dy} L{90 + dx},{104 + dy} L{126 + dx},{72 + dy} L{126 + dx},{176 + dy} "
           f"L{90 + dx},{144 + dy} L{62 + dx},{144 + dy} Z", fill=c, fill_opacity=o[2], stroke=c,
           stroke_width=10, stroke_linejoin="round", stroke_opacity=o[2])


def _g_sound_on(g, c, o):
    _speaker(g, c, o)
    for r in (26, 50):
        g.path(f"M{140 + o[0]},{124 - r + o[1]} A{r},{r} 0 0 1 {140 + o[0]},{124 + r + o[1]}", fill="none",
               stroke=c, stroke_width=14, stroke_linecap="round", stroke_opacity=o[2],
               transform=f"translate({-r * 0.35:.1f},0)")


def _cross(g, c, o, cx, cy, s, w):
    g.path(f"M{cx - s + o[0]},{cy - s + o[1]} L{cx + s + o[0]},{cy + s + o[1]} M{cx + s + o[0]},{cy - s + o[1]} "
           f"L{cx - s + o[0]},{cy + s + o[1]}", fill="none", stroke=c, stroke_width=w, stroke_linecap="round",
           stroke_opacity=o[2])


def _g_sound_off(g, c, o):
    _speaker(g, c, o)
    _cross(g, c, o, 166, 124, 20, 16)


def _note(g, c, o):
    dx, dy = o[0], o[1]
    g.ellipse(96 + dx, 164 + dy, 26, 20, fill=c, fill_opacity=o[2], transform=f"rotate(-20 {96 + dx} {164 + dy})")
    g.ellipse(164 + dx, 146 + dy, 26, 20, fill=c, fill_opacity=o[2], transform=f"rotate(-20 {164 + dx} {146 + dy})")
    g.path(f"M{110 + dx},{162 + dy} L{110 + dx},{78 + dy} L{178 + dx},{62 + dy} L{178 + dx},{144 + dy}",
           fill="none", stroke=c, stroke_width=14, stroke_linejoin="round", stroke_opacity=o[2])
    g.path(f"M{110 + dx},{86 + dy} L{178 + dx},{70 + dy} L{178 + dx},{92 + dy} L{110 + dx},{108 + dy} Z", fill=c,
           fill_opacity=o[2])


def _g_music_on(g, c, o):
    _note(g, c, o)


def _g_music_off(g, c, o):
    _note(g, c, o)
    g.path(f"M{62 + o[0]},{62 + o[1]} L{194 + o[0]},{190 + o[1]}", fill="none", stroke=c, stroke_width=16,
           stroke_linecap="round", stroke_opacity=o[2])


def _g_share(g, c, o):
    dx, dy = o[0], o[1]
    a, b, d = (170 + dx, 78 + dy), (84 + dx, 124 + dy), (170 + dx, 170 + dy)
    g.path(f"M{a[0]},{a[1]} L{b[0]},{b[1]} L{d[0]},{d[1]}", fill="none", stroke=c, stroke_width=14,
           stroke_opacity=o[2], stroke_linejoin="round")
    for p in (a, b, d):
        g.circle(p[0], p[1], 24, fill=c, fill_opacity=o[2])


def _g_more(g, c, o):
    for x, y in ((72, 68), (134, 68), (72, 130), (134, 130)):
        g.rect(x + o[0], y + o[1], 50, 50, rx=14, fill=c, fill_opacity=o[2])


def _g_rate(g, c, o):
    dx, dy = o[0], o[1]
    g.rect(58 + dx, 112 + dy, 34, 78, rx=8, fill=c, fill_opacity=o[2])
    g.path(f"M{102 + dx},{116 + dy} L{126 + dx},{74 + dy} C{132 + dx},{58 + dy} {156 + dx},{58 + dy} "
           f"{156 + dx},{78 + dy} L{150 + dx},{108 + dy} L{184 + dx},{108 + dy} C{200 + dx},{108 + dy} "
           f"{206 + dx},{122 + dy} {202 + dx},{134 + dy} L{190 + dx},{178 + dy} C{187 + dx},{186 + dy} "
           f"{180 + dx},{190 + dy} {170 + dx},{190 + dy} L{102 + dx},{190 + dy} Z", fill=c, fill_opacity=o[2],
           stroke=c, stroke_width=6, stroke_linejoin="round", stroke_opacity=o[2])


def _g_close(g, c, o):
    _cross(g, c, o, 128, 124, 40, 28)


def _g_back(g, c, o):
    dx, dy = o[0], o[1]
    g.path(f"M{184 + dx},{124 + dy} L{82 + dx},{124 + dy} M{120 + dx},{84 + dy} L{78 + dx},{124 + dy} "
           f"L{120 + dx},{164 + dy}", fill="none", stroke=c, stroke_width=26, stroke_linecap="round",
           stroke_linejoin="round", stroke_opacity=o[2])


def _g_info(g, c, o):
    g.circle(128 + o[0], 74 + o[1], 17, fill=c, fill_opacity=o[2])
    g.path(f"M{108 + o[0]},{106 + o[1]} L{140 + o[0]},{106 + o[1]} L{140 + o[0]},{168 + o[1]} L{152 + o[0]},"
           f"{168 + o[1]} L{152 + o[0]},{182 + o[1]} L{104 + o[0]},{182 + o[1]} L{104 + o[0]},{168 + o[1]} "
           f"L{116 + o[0]},{168 + o[1]} L{116 + o[0]},{120 + o[1]} L{108 + o[0]},{120 + o[1]} Z", fill=c,
           fill_opacity=o[2], stroke=c, stroke_width=4, stroke_linejoin="round", stroke_opacity=o[2])


ICONS = {
    "pause": (_g_pause, "blue"), "play": (_g_play, "green"), "restart": (_g_restart, "orange"),
    "home": (_g_home, "blue"), "next": (_g_next, "green"), "sound-on": (_g_sound_on, "blue"),
    "sound-off": (_g_sound_off, "grey"), "music-on": (_g_music_on, "purple"), "music-off": (_g_music_off, "grey"),
    "share": (_g_share, "orange"), "more": (_g_more, "purple"), "rate": (_g_rate, "green"),
    "close": (_g_close, "red"), "back": (_g_back, "blue"), "info": (_g_info, "blue"),
}


def round_base(g, colour, cx=128, cy=120, r=104):
    top, mid, bot, rim = PALETTE[colour]
    g.circle(cx + 3, cy + 16, r, fill="#14081e", fill_opacity=0.25)
    g.circle(cx, cy + 12, r, fill=shade(bot, -0.25), stroke=rim, stroke_width=5)
    g.circle(cx, cy, r, fill=g.rad([(0, top), (0.55, mid), (1, bot)], 0.4, 0.3, 0.75), stroke=rim, stroke_width=5)
    g.circle(cx, cy, r - 12, fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.3)
    g.ellipse(cx - 20, cy - r * 0.55, r * 0.6, r * 0.28,
              fill=g.lin([(0, "#ffffff", 0.6), (1, "#ffffff", 0.02)]),
              transform=f"rotate(-12 {cx - 20} {fmt(cy - r * 0.55)})")


def icon(name):
    fn, colour = ICONS[name]
    g = Svg(256, 256)
    round_base(g, colour)
    fn(g, PALETTE[colour][3], (3, 6, 0.55))
    fn(g, W, (0, 0, 1.0))
    return g


# panels and banners -----------------------------------------------------------------
def panel():
    g = Svg(900, 1100)
    g.path(rrect(18, 36, 864, 1050, 80), fill="#12061e", fill_opacity=0.3)
    g.path(rrect(10, 20, 880, 1060, 84), fill=g.lin([(0, "#9a7cff"), (0.5, "#6a48e0"), (1, "#3e22a0")]),
           stroke="#24106a", stroke_width=6)
    g.path(rrect(24, 32, 852, 1030, 74), fill="none", stroke="#ffffff", stroke_width=4, stroke_opacity=0.35)
    g.path(rrect(54, 84, 792, 952, 52), fill=g.lin([(0, "#fffaf0"), (1, "#ffe8c8")]), stroke="#3e22a0",
           stroke_width=5)
    g.path(rrect(60, 90, 780, 40, 20), fill="#c79a6a", fill_opacity=0.22)   # inner top shadow
    g.path(rrect(84, 1000, 732, 18, 9), fill="#ffffff", fill_opacity=0.5)
    for x, y, r in ((70, 58, 14), (830, 58, 14), (70, 1052, 12), (830, 1052, 12)):
        g.circle(x, y, r, fill=g.rad([(0, "#fff6c0"), (1, "#e0a020")], 0.35, 0.3, 0.7), stroke="#7a4a00",
                 stroke_width=3)
    return g


def ribbon():
    g = Svg(900, 220)
    band, band_l, band_d, tail, rim = "#ff4a5a", "#ffa0a8", "#b81a30", "#c42238", "#6a0818"
    for tf in (None, "matrix(-1 0 0 1 900 0)"):
        g.path("M190,70 L16,80 L76,132 L20,188 L210,180 Z", transform=tf, fill=tail, stroke=rim, stroke_width=5,
               stroke_linejoin="round")
        g.path("M130,150 L210,180 L130,172 Z", transform=tf, fill=shade(tail, -0.5))
    d = rrect(120, 24, 660, 140, 26)
    g.path(d, transform="translate(6,10)", fill="#1a0010", fill_opacity=0.28)
    g.path(d, fill=g.lin([(0, band_l), (0.45, band), (1, band_d)]), stroke=rim, stroke_width=6)
    g.path(rrect(132, 36, 636, 116, 18), fill="none", stroke="#ffd870", stroke_width=5, stroke_opacity=0.9)
    g.path(capsule(150, 44, 600, 34), fill=g.lin([(0, "#ffffff", 0.5), (1, "#ffffff", 0)]))
    return g


def star_shape(g, cx, cy, R, filled=True, shadow=True):
    d = star_path(cx, cy, R, R * 0.5, tip=R * 0.14, valley=R * 0.08)
    if filled:
        if shadow:
            g.path(d, transform=f"translate({R * 0.05:.1f},{R * 0.08:.1f})", fill="#3a1400", fill_opacity=0.3)
        g.path(d, fill=g.rad([(0, "#fff8c0"), (0.5, "#ffcc22"), (1, "#e07a00")], 0.4, 0.32, 0.75),
               stroke="#8a4200", stroke_width=R * 0.06, stroke_linejoin="round")
        g.path(star_path(cx, cy + R * 0.02, R * 0.62, R * 0.31, tip=R * 0.1, valley=R * 0.05), fill="#ffe680",
               fill_opacity=0.55)
        g.ellipse(cx - R * 0.2, cy - R * 0.36, R * 0.22, R * 0.1, fill="#ffffff", fill_opacity=0.8,
                  transform=f"rotate(-30 {fmt(cx - R * 0.2)} {fmt(cy - R * 0.36)})")
    else:
        g.path(d, fill=g.lin([(0, "#2a1a4a", 0.55), (1, "#4a3a6e", 0.45)]), stroke="#1a0c30", stroke_width=R * 0.05,
               stroke_opacity=0.6, stroke_linejoin="round")
        g.path(d, transform=f"translate(0,{R * 0.04:.1f})", fill="none", stroke="#ffffff", stroke_width=R * 0.03,
               stroke_opacity=0.35, stroke_linejoin="round")


def star(filled):
    g = Svg(256, 256)
    star_shape(g, 128, 136, 118, filled)
    if filled:
        g.path(sparkle(58, 50, 16), fill="#ffffff")
    return g


def star_small():
    g = Svg(128, 128)
    g.circle(64, 66, 60, fill=g.rad([(0, "#fff6b0", 0.8), (1, "#ffd040", 0)]))
    star_shape(g, 64, 68, 52, True)
    return g


def lock(g=None, cx=128, cy=128, s=1.0):
    own = g is None
    g = g or Svg(256, 256)

    def P(x, y):
        return cx + (x - 128) * s, cy + (y - 128) * s
    x0, y0 = P(128, 84)
    g.path(f"M{fmt(P(82, 120)[0])},{fmt(P(82, 120)[1])} L{fmt(P(82, 90)[0])},{fmt(P(82, 90)[1])} "
           f"A{46 * s},{46 * s} 0 0 1 {fmt(P(174, 90)[0])},{fmt(P(174, 90)[1])} L{fmt(P(174, 120)[0])},{fmt(P(174, 120)[1])}",
           fill="none", stroke="#5a5e74", stroke_width=22 * s, stroke_linecap="round")
    g.path(f"M{fmt(P(82, 120)[0])},{fmt(P(82, 120)[1])} L{fmt(P(82, 90)[0])},{fmt(P(82, 90)[1])} "
           f"A{46 * s},{46 * s} 0 0 1 {fmt(P(174, 90)[0])},{fmt(P(174, 90)[1])} L{fmt(P(174, 120)[0])},{fmt(P(174, 120)[1])}",
           fill="none", stroke="#c8ccdc", stroke_width=10 * s, stroke_linecap="round")
    bx, by = P(52, 112)
    g.path(rrect(bx + 5 * s, by + 9 * s, 152 * s, 118 * s, 26 * s), fill="#1a0a00", fill_opacity=0.3)
    g.path(rrect(bx, by, 152 * s, 118 * s, 26 * s), fill=g.lin([(0, "#fff0a0"), (0.5, "#ffc21a"), (1, "#d06a00")]),
           stroke="#7a3a00", stroke_width=5 * s)
    g.path(capsule(bx + 16 * s, by + 10 * s, 120 * s, 22 * s), fill="#ffffff", fill_opacity=0.5)
    kx, ky = P(128, 166)
    g.circle(kx, ky - 6 * s, 15 * s, fill="#6a3000")
    g.path(poly([(kx - 8 * s, ky), (kx + 8 * s, ky), (kx + 5 * s, ky + 30 * s), (kx - 5 * s, ky + 30 * s)]),
           fill="#6a3000")
    return g if own else None


def map_node(kind):
    g = Svg(256, 256)
    colour = {"open": "blue", "done": "green", "locked": "grey", "current": "orange"}[kind]
    if kind == "current":
        g.circle(128, 124, 124, fill=g.rad([(0, "#fff3a0", 0), (0.72, "#fff3a0", 0), (0.8, "#ffe066", 0.7),
                                          (1, "#ffb020", 0)]))
    round_base(g, colour, 128, 118, 92)
    if kind == "done":
        g.circle(128, 118, 92, fill="none", stroke="#ffd23a", stroke_width=8)
        g.circle(128, 118, 96, fill="none", stroke="#8a4200", stroke_width=2.5)
    if kind == "locked":
        g.circle(128, 118, 70, fill="#40425a", fill_opacity=0.25)
        lock(g, 128, 122, 0.62)
    if kind == "current":
        g.circle(128, 118, 92, fill="none", stroke="#ffffff", stroke_width=7)
    return g


def bar_frame(w=900, h=80):
    g = Svg(w, h)
    g.path(capsule(4, 8, w - 8, h - 10), fill="#0a0418", fill_opacity=0.25)
    g.path(capsule(4, 4, w - 8, h - 10), fill=g.lin([(0, "#2a1a4a"), (1, "#4a3a78")]), stroke="#ffffff",
           stroke_width=5, stroke_opacity=0.9)
    g.path(capsule(14, 12, w - 28, (h - 10) * 0.36), fill="#000000", fill_opacity=0.2)
    return g


def bar_fill(w, h, stops, rim):
    """Fill of a bar frame of the same size: it covers the frame's trough (10 px in from each side)."""
    g = Svg(w, h)
    g.path(capsule(12, 12, w - 24, h - 26), fill=g.lin(stops), stroke=rim, stroke_width=3)
    g.path(capsule(24, 16, w - 48, (h - 26) * 0.35), fill="#ffffff", fill_opacity=0.5)
    return g


def slider_track():
    return bar_frame(800, 48)


# spin wheel -------------------------------------------------------------------
WHEEL_COLOURS = ["#ff4a5a", "#ffb21a", "#4cc22a", "#22b8e8", "#a050ec", "#ff7ac0", "#ffd21a", "#3566ee"]


def wheel():
    """Eight slices; slice k is centred k*45 degrees clockwise from the top."""
    g = Svg(800, 800)
    c = 400
    g.circle(c + 8, c + 16, 392, fill="#14081e", fill_opacity=0.3)
    g.circle(c, c, 392, fill=g.lin([(0, "#fff0a0"), (0.5, "#f0a020"), (1, "#a0520a")]), stroke="#6a3000",
             stroke_width=6)
    g.circle(c, c, 352, fill="#6a1a2a", stroke="#6a3000", stroke_width=4)
    R = 340
    for k in range(8):
        a0 = math.radians(k * 45 - 90 - 22.5)
        a1 = math.radians(k * 45 - 90 + 22.5)
        p0 = (c + R * math.cos(a0), c + R * math.sin(a0))
        p1 = (c + R * math.cos(a1), c + R * math.sin(a1))
        col = WHEEL_COLOURS[k]
        d = f"M{c},{c} L{fmt(p0[0])},{fmt(p0[1])} A{R},{R} 0 0 1 {fmt(p1[0])},{fmt(p1[1])} Z"
        g.path(d, fill=g.rad([(0, shade(col, 0.55)), (0.55, col), (1, shade(col, -0.3))], c, c, R, user=True))
    # shading: light from top-left over the whole face
    g.circle(c, c, R, fill=g.lin([(0, "#ffffff", 0.22), (0.5, "#ffffff", 0), (1, "#000000", 0.18)], 0, 0, 1, 1))
    for k in range(8):
        a = math.radians(k * 45 - 90 - 22.5)
        g.path(f"M{c},{c} L{fmt(c + R * math.cos(a))},{fmt(c + R * math.sin(a))}", stroke="#fff6d8",
               stroke_width=8, stroke_linecap="round")
    g.circle(c, c, R, fill="none", stroke="#fff6d8", stroke_width=8)
    # bulbs on the rim
    for k in range(16):
        a = math.radians(k * 22.5 - 90)
        x, y = c + 372 * math.cos(a), c + 372 * math.sin(a)
        on = k % 2 == 0
        g.circle(x, y, 13, fill=g.rad([(0, "#ffffff"), (0.5, "#fff6a0" if on else "#ffd0a0"),
                                      (1, "#ffb020" if on else "#e06a2a")], 0.4, 0.35, 0.6),
                 stroke="#6a3000", stroke_width=2.5)
    return g


def wheel_pointer():
    """Points down; pivot at the centre of its round head (80, 60 in a 160x200 box)."""
    g = Svg(160, 200)
    d = "M80,188 L34,84 A52,52 0 1 1 126,84 Z"
    g.path(d, transform="translate(5,7)", fill="#14081e", fill_opacity=0.3)
    g.path(d, fill=g.lin([(0, "#ff9aa0"), (0.5, "#f03848"), (1, "#a01020")], 0, 0, 1, 1), stroke="#5a0410",
           stroke_width=5, stroke_linejoin="round")
    g.circle(80, 62, 22, fill=g.rad([(0, "#fff8c0"), (1, "#e09a10")], 0.35, 0.3, 0.7), stroke="#7a4200",
             stroke_width=3)
    g.ellipse(60, 36, 16, 8, fill="#ffffff", fill_opacity=0.6, transform="rotate(-30 60 36)")
    return g


def wheel_hub():
    g = Svg(256, 256)
    g.circle(132, 138, 110, fill="#14081e", fill_opacity=0.3)
    g.circle(128, 128, 110, fill=g.rad([(0, "#fff4b0"), (0.6, "#f0b020"), (1, "#a0520a")], 0.38, 0.32, 0.75),
             stroke="#6a3000", stroke_width=5)
    g.circle(128, 128, 84, fill=g.rad([(0, "#ff8a96"), (0.7, "#e0283a"), (1, "#90101e")], 0.4, 0.35, 0.75),
             stroke="#6a3000", stroke_width=4)
    star_shape(g, 128, 132, 56, True, shadow=False)
    return g


# assorted -----------------------------------------------------------------------
def _window_frame(g, w, h, inset, r, top, mid, bot, rim):
    outer = rrect(8, 8, w - 16, h - 24, r)
    inner = rrect(inset, inset, w - 2 * inset, h - 2 * inset - 8, r * 0.6)
    g.path(rrect(14, 20, w - 16, h - 24, r) + " " + inner, fill="#14081e", fill_opacity=0.28, fill_rule="evenodd")
    g.path(outer + " " + inner, fill=g.lin([(0, top), (0.5, mid), (1, bot)], 0, 0, 0.4, 1), stroke=rim,
           stroke_width=6, fill_rule="evenodd")
    g.path(inner, fill="none", stroke=rim, stroke_width=6)
    g.path(rrect(inset - 6, inset - 6, w - 2 * inset + 12, h - 2 * inset + 4, r * 0.7), fill="none",
           stroke="#ffffff", stroke_width=4, stroke_opacity=0.55)


def theme_card():
    """Portrait frame with a clear window for the theme picture (window 40..560 x 40..852)."""
    g = Svg(600, 900)
    _window_frame(g, 600, 900, 40, 56, "#fff6d0", "#ffc63a", "#d07a0a", "#7a3e00")
    for x, y in ((40, 40), (560, 40), (40, 852), (560, 852)):
        g.path(sparkle(x, y, 18), fill="#ffffff")
    return g


def ad_frame():
    """House-ad frame: the ad picture shows through the window (44..956 x 120..1316)."""
    g = Svg(1000, 1400)
    outer = rrect(8, 8, 984, 1376, 60)
    inner = rrect(44, 120, 912, 1196, 30)
    g.path(rrect(16, 22, 984, 1376, 60) + " " + inner, fill="#0a0418", fill_opacity=0.3, fill_rule="evenodd")
    g.path(outer + " " + inner, fill=g.lin([(0, "#5a6cff"), (0.5, "#3446d8"), (1, "#1c2490")]), stroke="#0e1450",
           stroke_width=6, fill_rule="evenodd")
    g.path(capsule(60, 26, 700, 70), fill="#ffffff", fill_opacity=0.14)
    g.path(inner, fill="none", stroke="#ffffff", stroke_width=5, stroke_opacity=0.7)
    g.path(capsule(40, 1336, 920, 20), fill="#ffffff", fill_opacity=0.12)
    return g


def toast():
    g = Svg(800, 140)
    g.path(capsule(10, 18, 780, 112), fill="#000000", fill_opacity=0.22)
    g.path(capsule(6, 8, 788, 112), fill=g.lin([(0, "#3a2c5a", 0.94), (1, "#1e1434", 0.94)]), stroke="#ffffff",
           stroke_width=3, stroke_opacity=0.5)
    g.path(capsule(30, 16, 740, 30), fill="#ffffff", fill_opacity=0.1)
    return g


def spinner():
    g = Svg(256, 256)
    for k in range(10):
        a = math.radians(k * 36 - 90)
        t = k / 9
        x, y = 128 + 92 * math.cos(a), 128 + 92 * math.sin(a)
        r = 10 + 12 * t
        g.circle(x + 2, y + 3, r, fill="#14081e", fill_opacity=0.2 * t)
        g.circle(x, y, r, fill=mix("#ffe066", "#ff7a1a", 1 - t), fill_opacity=0.25 + 0.75 * t)
        g.circle(x - r * 0.3, y - r * 0.3, r * 0.35, fill="#ffffff", fill_opacity=0.6 * t)
    return g


def badge_dot():
    g = Svg(64, 64)
    g.circle(33, 35, 28, fill="#14081e", fill_opacity=0.25)
    g.circle(32, 32, 28, fill="#ffffff")
    g.circle(32, 32, 22, fill=g.rad([(0, "#ff9aa0"), (0.6, "#f03040"), (1, "#a01020")], 0.4, 0.35, 0.7))
    g.ellipse(26, 24, 9, 5, fill="#ffffff", fill_opacity=0.7)
    return g


def hand():
    """Tutorial pointer hand; the fingertip (pivot) is at (92, 22)."""
    g = Svg(256, 256)
    d = ("M80,34 C80,16 104,16 104,34 L104,116 L112,110 C116,96 138,96 140,112 L146,108 C152,96 172,98 174,114 "
         "L180,112 C186,100 206,104 206,120 L206,176 C206,214 182,240 146,240 L120,240 C96,240 82,228 70,208 "
         "L40,158 C32,144 46,128 60,136 L80,152 Z")
    g.path(d, transform="translate(6,8)", fill="#1a0a00", fill_opacity=0.3)
    g.path(d, fill=g.lin([(0, "#ffffff"), (0.6, "#f4f0ff"), (1, "#c8c2e6")], 0, 0, 1, 1), stroke="#3a2c6a",
           stroke_width=7, stroke_linejoin="round")
    for x in (122, 156, 190):
        g.path(f"M{x},{118} L{x},{150}", stroke="#3a2c6a", stroke_width=4, stroke_linecap="round",
               stroke_opacity=0.5)
    g.path("M88,40 L88,110", stroke="#ffffff", stroke_width=6, stroke_linecap="round", stroke_opacity=0.9)
    g.path(rrect(104, 222, 90, 30, 12), fill=g.lin([(0, "#7a9aff"), (1, "#3446d8")]), stroke="#1c2490",
           stroke_width=5)
    # tap ripple at the fingertip
    g.circle(92, 22, 18, fill="none", stroke="#ffffff", stroke_width=4, stroke_opacity=0.8)
    return g


def _emblem_mark(g):
    """The drop-shaped badge with its gem star and the little stars around it, on a 512 box."""
    drop = "M256,40 C330,140 430,210 430,310 C430,410 350,478 256,478 C162,478 82,410 82,310 C82,210 182,140 256,40 Z"
    g.path(drop, transform="translate(8,12)", fill="#14081e", fill_opacity=0.3)
    g.path(drop, fill=g.rad([(0, "#b69cff"), (0.6, "#6a48e0"), (1, "#2e1488")], 0.4, 0.4, 0.7), stroke="#1e0c60",
           stroke_width=8)
    g.path("M256,70 C316,152 398,214 398,306", fill="none", stroke="#ffffff", stroke_width=10, stroke_opacity=0.4,
           stroke_linecap="round")
    sp = star_path(256, 318, 130, 70, tip=18, valley=12)
    g.path(sp, transform="translate(5,9)", fill="#14081e", fill_opacity=0.35)
    g.path(sp, fill=g.rad([(0, "#fff8c0"), (0.5, "#ffcc22"), (1, "#e0620a")], 0.4, 0.32, 0.75), stroke="#7a3400",
           stroke_width=7, stroke_linejoin="round")
    g.path(star_path(256, 322, 84, 45, tip=12, valley=8), fill="#ffe680", fill_opacity=0.6)
    g.ellipse(214, 262, 34, 16, fill="#ffffff", fill_opacity=0.75, transform="rotate(-30 214 262)")
    for x, y, r, col in ((150, 150, 26, "#ff4a5a"), (372, 168, 20, "#22d0dc"), (404, 404, 16, "#4cc22a"),
                         (110, 400, 18, "#ffb21a")):
        s = star_path(x, y, r, r * 0.5, tip=r * 0.15, valley=r * 0.1)
        g.path(s, fill=col, stroke="#ffffff", stroke_width=4, stroke_linejoin="round")
    g.path(sparkle(330, 110, 22), fill="#ffffff")


def emblem():
    """Splash logo mark: a gem star inside a glowing drop-shaped badge, with little stars around."""
    g = Svg(512, 512)
    g.circle(256, 256, 250, fill=g.rad([(0, "#fff6c0", 0.9), (0.5, "#ffd05a", 0.35), (1, "#ff9a1a", 0)]))
    for k in range(12):
        a = math.radians(k * 30 - 90)
        g.path(poly([(256 + 120 * math.cos(a - 0.09), 262 + 120 * math.sin(a - 0.09)),
                     (256 + 246 * math.cos(a), 262 + 246 * math.sin(a)),
                     (256 + 120 * math.cos(a + 0.09), 262 + 120 * math.sin(a + 0.09))]), fill="#ffffff",
               fill_opacity=0.35)
    _emblem_mark(g)
    return g


def app_icon():
    """The program's icon (menu entry, window, package): the splash emblem on a candy tile of theme 0's sky.
    Bold shapes only, so it still reads at 48 pixels; the tile leaves a margin for its own shadow."""
    g = Svg(512, 512)
    tile = rrect(24, 20, 464, 464, 104)
    g.path(rrect(30, 34, 464, 464, 104), fill="#14081e", fill_opacity=0.3)  # drop shadow, light from top-left
    g.path(tile, fill=g.lin([(0, "#ffc4ea"), (0.55, "#e07ad8"), (1, "#8a3cd8")], 0, 0, 1, 1), stroke="#4a1690",
           stroke_width=10)
    for k in range(12):  # soft rays from behind the badge
        a = math.radians(k * 30 - 75)
        g.path(poly([(256 + 60 * math.cos(a - 0.14), 262 + 60 * math.sin(a - 0.14)),
                     (256 + 218 * math.cos(a), 262 + 218 * math.sin(a)),
                     (256 + 60 * math.cos(a + 0.14), 262 + 60 * math.sin(a + 0.14))]), fill="#ffffff",
               fill_opacity=0.18)
    g.path(rrect(24, 20, 464, 464, 104), fill="none", stroke="#4a1690", stroke_width=10)  # rim over the rays' ends
    g.path(capsule(70, 40, 372, 70), fill=g.lin([(0, "#ffffff", 0.55), (1, "#ffffff", 0)]))  # glossy top
    g.open(transform="translate(43,37) scale(0.84)")
    _emblem_mark(g)
    g.close()
    return g


def build(out):
    for colour in ("green", "blue", "orange", "red"):
        out(f"ui/button-{colour}.svg", button(colour))
        out(f"ui/button-{colour}-pressed.svg", button(colour, True))
    out("ui/button-disabled.svg", button("grey"))
    for name in ICONS:
        out(f"ui/icon-{name}.svg", icon(name))
    out("ui/panel.svg", panel())
    out("ui/ribbon.svg", ribbon())
    out("ui/star-filled.svg", star(True))
    out("ui/star-empty.svg", star(False))
    out("ui/star-small.svg", star_small())
    out("ui/lock.svg", lock())
    for kind in ("open", "done", "locked", "current"):
        out(f"ui/map-node-{kind}.svg", map_node(kind))
    out("ui/timebar-frame.svg", bar_frame(900, 80))
    out("ui/timebar-fill.svg", bar_fill(900, 80, [(0, "#c8ff8a"), (0.5, "#5ad02a"), (1, "#2a9a14")], "#1a5a0a"))
    out("ui/timebar-fill-low.svg", bar_fill(900, 80, [(0, "#ffb0a0"), (0.5, "#f04a3a"), (1, "#b0141e")], "#6a0812"))
    # Light grey, for a bar that is tinted by code (green, yellow, red as time runs out).
    out("ui/timebar-fill-tint.svg", bar_fill(900, 80, [(0, "#ffffff"), (0.5, "#e4e4e4"), (1, "#a8a8a8")], "#505050"))
    out("ui/slider-track.svg", slider_track())
    out("ui/slider-fill.svg", bar_fill(800, 48, [(0, "#fff6b0"), (0.5, "#ffc21a"), (1, "#f07a0a")], "#8a4200"))
    out("ui/wheel.svg", wheel())
    out("ui/wheel-pointer.svg", wheel_pointer())
    out("ui/wheel-hub.svg", wheel_hub())
    out("ui/theme-card.svg", theme_card())
    out("ui/spinner.svg", spinner())
    out("ui/emblem.svg", emblem())
    out("ui/app-icon.svg", app_icon())
    out("ui/hand.svg", hand())
    out("ui/ad-frame.svg", ad_frame())
    out("ui/toast.svg", toast())
    out("ui/badge-dot.svg", badge_dot())
