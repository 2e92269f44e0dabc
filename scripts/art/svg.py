"""Small helpers for writing SVG art that the runtime rasteriser (nanosvg) draws well.

Only plain shapes, paths, linear/radial gradients and transforms are used: no text,
filters, masks, clip paths, patterns or <use>.  Shadows and glows are extra
semi-transparent shapes.  Light comes from the top-left everywhere.
"""
import colorsys
import math
import os


def fmt(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0

    def uid(self, p="g"):
        self._n += 1
        return f"{p}{self._n}"

    # gradients ---------------------------------------------------------
    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False, tf=None):
        gid = self.uid("l")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        t = f' gradientTransform="{tf}"' if tf else ""
        s = "".join(_stop(*st) for st in stops)
        x1, y1, x2, y2 = (_u(v, user) for v in (x1, y1, x2, y2))
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"{units}{t}>{s}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, user=False, tf=None):
        gid = self.uid("r")
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        t = f' gradientTransform="{tf}"' if tf else ""
        s = "".join(_stop(*st) for st in stops)
        cx, cy, r = (_u(v, user) for v in (cx, cy, r))
        self.defs.append(
            f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{units}{t}>{s}</radialGradient>')
        return f"url(#{gid})"

    # shapes ------------------------------------------------------------
    def add(self, tag, **a):
        self.body.append(f"<{tag} {_attrs(a)}/>")

    def path(self, d, **a):
        self.add("path", d=d, **a)

    def circle(self, cx, cy, r, **a):
        self.add("circle", cx=cx, cy=cy, r=r, **a)

    def ellipse(self, cx, cy, rx, ry, **a):
        self.add("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **a)

    def rect(self, x, y, w, h, rx=0, **a):
        self.add("rect", x=x, y=y, width=w, height=h, rx=rx, ry=rx, **a)

    def open(self, **a):
        self.body.append(f"<g {_attrs(a)}>")

    def close(self):
        self.body.append("</g>")

    def raw(self, s):
        self.body.append(s)

    def text(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n<defs>\n' + "\n".join(self.defs) +
                "\n</defs>\n" + "\n".join(self.body) + "\n</svg>\n")

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(self.text())


def _u(v, user):
    # nanosvg reads bare numbers as user units even in bounding-box mode: give fractions as percentages
    return fmt(v) if user else fmt(float(v) * 100) + "%"


def _stop(off, col, op=1.0):
    return f'<stop offset="{fmt(float(off))}" stop-color="{col}" stop-opacity="{fmt(float(op))}"/>'


def _attrs(a):
    out = []
    for k, v in a.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{fmt(v)}"')
    return " ".join(out)


# colour helpers ---------------------------------------------------------

def hx(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) / 255 for i in (0, 2, 4))


def tohex(rgb):
    return "#" + "".join(f"{max(0, min(255, round(v * 255))):02x}" for v in rgb)


def mix(a, b, t):
    a, b = hx(a), hx(b)
    return tohex(tuple(x + (y - x) * t for x, y in zip(a, b)))


def shade(c, l=0.0, s=0.0):
    """Change lightness (l) and saturation (s) by a fraction (-1..1)."""
    h, li, sa = colorsys.rgb_to_hls(*hx(c))
    li = li + (1 - li) * l if l > 0 else li * (1 + l)
    sa = sa + (1 - sa) * s if s > 0 else sa * (1 + s)
    return tohex(colorsys.hls_to_rgb(h, li, sa))


# geometry ---------------------------------------------------------------

def star_points(cx, cy, R, r, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        rr = R if i % 2 == 0 else r
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def rounded_poly(pts, rounds):
    """Closed path through pts with each corner rounded by a quadratic curve.
    rounds: one cut distance per corner (or a single number)."""
    if not isinstance(rounds, (list, tuple)):
        rounds = [rounds] * len(pts)
    n = len(pts)
    segs = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        d = rounds[i]
        a = _toward(p1, p0, d)
        b = _toward(p1, p2, d)
        segs.append((a, p1, b))
    d = f"M{fmt(segs[0][0][0])},{fmt(segs[0][0][1])}"
    for i, (a, p, b) in enumerate(segs):
        if i:
            d += f" L{fmt(a[0])},{fmt(a[1])}"
        d += f" Q{fmt(p[0])},{fmt(p[1])} {fmt(b[0])},{fmt(b[1])}"
    return d + " Z"


def _toward(p, q, d):
    dx, dy = q[0] - p[0], q[1] - p[1]
    L = math.hypot(dx, dy) or 1
    d = min(d, L * 0.49)
    return (p[0] + dx / L * d, p[1] + dy / L * d)


def star_path(cx, cy, R, r, tip=14, valley=10, n=5, rot=-90.0):
    pts = star_points(cx, cy, R, r, n, rot)
    return rounded_poly(pts, [tip if i % 2 == 0 else valley for i in range(len(pts))])


def poly(pts):
    return "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in pts) + " Z"


def sparkle(cx, cy, R, r=None):
    """Four-pointed twinkle."""
    r = r if r is not None else R * 0.28
    return star_path(cx, cy, R, r, tip=R * 0.05, valley=r * 0.5, n=4, rot=-90)


def capsule(x, y, w, h):
    r = h / 2
    return (f"M{fmt(x + r)},{fmt(y)} L{fmt(x + w - r)},{fmt(y)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w - r)},{fmt(y + h)} "
            f"L{fmt(x + r)},{fmt(y + h)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + r)},{fmt(y)} Z")


def rrect(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f"M{fmt(x + r)},{fmt(y)} L{fmt(x + w - r)},{fmt(y)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w)},{fmt(y + r)} "
            f"L{fmt(x + w)},{fmt(y + h - r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + w - r)},{fmt(y + h)} "
            f"L{fmt(x + r)},{fmt(y + h)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x)},{fmt(y + h - r)} "
            f"L{fmt(x)},{fmt(y + r)} A{fmt(r)},{fmt(r)} 0 0 1 {fmt(x + r)},{fmt(y)} Z")


def circle_path(cx, cy, r, ccw=False):
    sw = 0 if ccw else 1
    return (f"M{fmt(cx - r)},{fmt(cy)} A{fmt(r)},{fmt(r)} 0 1 {sw} {fmt(cx + r)},{fmt(cy)} "
            f"A{fmt(r)},{fmt(r)} 0 1 {sw} {fmt(cx - r)},{fmt(cy)} Z")
