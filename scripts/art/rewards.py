"""Spin wheel prizes and the extra-time offers: slice icons, prize rays, the offer's timer ring and clock."""
import math

from .svg import Svg, capsule, circle_path, fmt, poly, shade, sparkle, star_path


def _shadow(g, d, dx=5, dy=8, op=0.3):
    g.path(d, transform=f"translate({dx},{dy})", fill="#14081e", fill_opacity=op)


def _clock_face(g, cx, cy, r, rim, face_hi, face_lo, hand_minutes=0.0):
    g.circle(cx + 5, cy + 8, r, fill="#14081e", fill_opacity=0.3)
    g.circle(cx, cy, r, fill=g.lin([(0, shade(rim, 0.45)), (0.5, rim), (1, shade(rim, -0.4))]),
             stroke=shade(rim, -0.6), stroke_width=6)
    g.circle(cx, cy, r * 0.78, fill=g.rad([(0, face_hi), (1, face_lo)], 0.4, 0.35, 0.7), stroke=shade(rim, -0.6),
             stroke_width=4)
    for k in range(12):
        a = math.radians(k * 30 - 90)
        r0, r1 = (r * 0.56, r * 0.7) if k % 3 == 0 else (r * 0.62, r * 0.7)
        g.path(f"M{fmt(cx + r0 * math.cos(a))},{fmt(cy + r0 * math.sin(a))} "
               f"L{fmt(cx + r1 * math.cos(a))},{fmt(cy + r1 * math.sin(a))}", stroke="#3a2c5a",
               stroke_width=7 if k % 3 == 0 else 4, stroke_linecap="round")
    a = math.radians(hand_minutes * 6 - 90)
    g.path(f"M{cx},{cy} L{fmt(cx + r * 0.52 * math.cos(a))},{fmt(cy + r * 0.52 * math.sin(a))}", stroke="#f03848",
           stroke_width=9, stroke_linecap="round")
    g.path(f"M{cx},{cy} L{fmt(cx)},{fmt(cy - r * 0.36)}", stroke="#3a2c5a", stroke_width=11, stroke_linecap="round")
    g.circle(cx, cy, 11, fill="#3a2c5a")
    g.ellipse(cx - r * 0.36, cy - r * 0.42, r * 0.26, r * 0.12, fill="#ffffff", fill_opacity=0.55,
              transform=f"rotate(-32 {fmt(cx - r * 0.36)} {fmt(cy - r * 0.42)})")


def stopwatch():
    """A stopwatch with its crown: the +seconds of the small slices and the offers' clock."""
    g = Svg(256, 256)
    g.path(capsule(106, 10, 44, 36), fill="#ffd24a", stroke="#7a4200", stroke_width=5)
    g.path(poly([(118, 40), (138, 40), (138, 62), (118, 62)]), fill="#c07a10", stroke="#7a4200", stroke_width=4)
    g.path(capsule(176, 44, 34, 26), fill="#ffd24a", stroke="#7a4200", stroke_width=4,
           transform="rotate(40 193 57)")
    _clock_face(g, 128, 148, 98, "#22b8e8", "#ffffff", "#d8e8ff", hand_minutes=10)
    return g


def hourglass():
    g = Svg(256, 256)
    body = "M70,36 L186,36 C186,96 146,110 146,128 C146,146 186,160 186,220 L70,220 C70,160 110,146 110,128 " \
           "C110,110 70,96 70,36 Z"
    _shadow(g, body)
    g.path(body, fill=g.lin([(0, "#ffffff", 0.9), (1, "#cfe8ff", 0.8)], 0, 0, 1, 0), stroke="#3a2c6a",
           stroke_width=6)
    g.path("M84,62 L172,62 C168,92 140,104 128,118 C116,104 88,92 84,62 Z", fill="#ffc21a")
    g.path("M128,140 L128,176", stroke="#ffc21a", stroke_width=6, stroke_linecap="round")
    g.path("M80,206 C92,176 164,176 176,206 Z", fill="#ffb21a", stroke="#b06a00", stroke_width=3)
    for y in (22, 214):
        g.path(capsule(50, y, 156, 28), fill=g.lin([(0, "#ff9a6a"), (1, "#c0400a")]), stroke="#6a2000",
               stroke_width=5)
    g.path("M92,76 C100,92 112,100 120,106", stroke="#ffffff", stroke_width=6, stroke_opacity=0.7,
           stroke_linecap="round", fill="none")
    return g


def alarm_clock():
    g = Svg(256, 256)
    for x, rot in ((62, -30), (194, 30)):
        g.path(f"M{x - 34},78 A40,40 0 0 1 {x + 34},78 Z", fill="#ffd24a", stroke="#7a4200", stroke_width=5,
               transform=f"rotate({rot} {x} 70)")
    g.path("M70,214 L52,240 M186,214 L204,240", stroke="#7a4200", stroke_width=12, stroke_linecap="round")
    _clock_face(g, 128, 142, 96, "#ff4a5a", "#fffbe8", "#ffe0b0", hand_minutes=45)
    return g


def jackpot():
    """The top prize: a golden star-clock with sparkles."""
    g = Svg(256, 256)
    for k in range(12):
        a = math.radians(k * 30 - 90)
        g.path(poly([(128 + 60 * math.cos(a - 0.12), 128 + 60 * math.sin(a - 0.12)),
                     (128 + 124 * math.cos(a), 128 + 124 * math.sin(a)),
                     (128 + 60 * math.cos(a + 0.12), 128 + 60 * math.sin(a + 0.12))]), fill="#fff6a0",
               fill_opacity=0.55)
    sp = star_path(128, 136, 112, 56, tip=14, valley=10)
    _shadow(g, sp)
    g.path(sp, fill=g.rad([(0, "#fff8c0"), (0.5, "#ffcc22"), (1, "#e0620a")], 0.4, 0.32, 0.75), stroke="#7a3400",
           stroke_width=7, stroke_linejoin="round")
    _clock_face(g, 128, 138, 50, "#a050ec", "#ffffff", "#efe0ff", hand_minutes=20)
    g.path(sparkle(206, 40, 20), fill="#ffffff")
    g.path(sparkle(44, 190, 14), fill="#ffffff")
    return g


def prize_rays():
    """Sun rays behind the result panel's prize."""
    g = Svg(800, 800)
    g.circle(400, 400, 400, fill=g.rad([(0, "#fff6c0", 0.9), (0.45, "#ffd05a", 0.35), (1, "#ff9a1a", 0)]))
    for k in range(16):
        a = math.radians(k * 22.5)
        w = 0.09
        g.path(poly([(400, 400), (400 + 400 * math.cos(a - w), 400 + 400 * math.sin(a - w)),
                     (400 + 400 * math.cos(a + w), 400 + 400 * math.sin(a + w))]),
               fill=g.rad([(0, "#ffffff", 0.7), (1, "#ffffff", 0)], 400, 400, 400, user=True))
    return g


def timer_ring():
    """The offer timer: a full ring, cut by the fill as the seconds run out."""
    g = Svg(256, 256)
    ring = circle_path(128, 128, 120) + " " + circle_path(128, 128, 92, ccw=True)
    g.path(ring, fill=g.lin([(0, "#c8ff8a"), (0.5, "#5ad02a"), (1, "#2a9a14")]), stroke="#1a5a0a", stroke_width=4,
           fill_rule="evenodd")
    return g


def timer_track():
    g = Svg(256, 256)
    ring = circle_path(128, 128, 124) + " " + circle_path(128, 128, 88, ccw=True)
    g.path(ring, fill="#1e1434", fill_opacity=0.55, stroke="#ffffff", stroke_width=3, stroke_opacity=0.5,
           fill_rule="evenodd")
    return g


def video_badge():
    """A screen with a play mark: the rewarded video."""
    g = Svg(256, 256)
    screen = "M30,52 L226,52 Q240,52 240,66 L240,178 Q240,192 226,192 L30,192 Q16,192 16,178 L16,66 Q16,52 30,52 Z"
    _shadow(g, screen)
    g.path(screen, fill=g.lin([(0, "#7a9aff"), (1, "#3446d8")]), stroke="#1c2490", stroke_width=6)
    g.path("M36,70 L220,70 L220,174 L36,174 Z", fill=g.lin([(0, "#2a1a5a"), (1, "#120a2a")]))
    g.path("M108,88 L108,156 L166,122 Z", fill="#ffffff", stroke="#ffffff", stroke_width=8, stroke_linejoin="round")
    g.path("M96,206 L160,206", stroke="#1c2490", stroke_width=12, stroke_linecap="round")
    g.path(sparkle(212, 44, 18), fill="#ffe680")
    return g


def gift():
    """The gift box of the menu's daily-spin button."""
    g = Svg(256, 256)
    box = "M40,112 L216,112 L216,228 Q216,240 204,240 L52,240 Q40,240 40,228 Z"
    _shadow(g, box)
    g.path(box, fill=g.lin([(0, "#ff8a96"), (1, "#c0182e")]), stroke="#5e0812", stroke_width=6)
    lid = "M28,80 L228,80 Q236,80 236,88 L236,116 Q236,124 228,124 L28,124 Q20,124 20,116 L20,88 Q20,80 28,80 Z"
    g.path(lid, fill=g.lin([(0, "#ffa4a4"), (1, "#e0283a")]), stroke="#5e0812", stroke_width=6)
    g.path("M112,80 L144,80 L144,240 L112,240 Z", fill=g.lin([(0, "#fff4b0"), (1, "#f0b020")]), stroke="#7a4200",
           stroke_width=4)
    for sx in (-1, 1):
        g.path(f"M128,80 C{128 + sx * 20},30 {128 + sx * 86},26 {128 + sx * 70},64 C{128 + sx * 60},84 {128 + sx * 24},82 128,80 Z",
               fill=g.lin([(0, "#fff4b0"), (1, "#f0b020")]), stroke="#7a4200", stroke_width=5)
    g.path(capsule(36, 88, 184, 10), fill="#ffffff", fill_opacity=0.35)
    g.path(sparkle(214, 40, 18), fill="#ffffff")
    return g


def build(out):
    out("rewards/gift.svg", gift())
    out("rewards/prize-stopwatch.svg", stopwatch())
    out("rewards/prize-hourglass.svg", hourglass())
    out("rewards/prize-alarm.svg", alarm_clock())
    out("rewards/prize-jackpot.svg", jackpot())
    out("rewards/prize-rays.svg", prize_rays())
    out("rewards/timer-ring.svg", timer_ring())
    out("rewards/timer-track.svg", timer_track())
    out("rewards/video-badge.svg", video_badge())
