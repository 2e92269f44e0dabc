"""The seven colour symbols, in a unit box (-1..1), centred on 0,0.

Every colour type carries its own shape so the pieces can be told apart without colour:
1 heart, 2 flame, 3 moon, 4 leaf, 5 ring, 6 drop, 7 diamond.
"""
import math

from .svg import fmt, circle_path

HEART = ("M0,0.86 C-0.22,0.66 -1,0.2 -1,-0.32 C-1,-0.74 -0.66,-0.96 -0.4,-0.96 "
         "C-0.17,-0.96 -0.04,-0.82 0,-0.64 C0.04,-0.82 0.17,-0.96 0.4,-0.96 "
         "C0.66,-0.96 1,-0.74 1,-0.32 C1,0.2 0.22,0.66 0,0.86 Z")

FLAME = ("M0.05,-1 C0.2,-0.62 0.78,-0.34 0.78,0.26 C0.78,0.72 0.42,1 0,1 "
         "C-0.42,1 -0.78,0.72 -0.78,0.28 C-0.78,-0.06 -0.58,-0.3 -0.4,-0.48 "
         "C-0.36,-0.24 -0.26,-0.1 -0.1,-0.02 C-0.22,-0.4 -0.14,-0.74 0.05,-1 Z")

LEAF = ("M-0.82,0.82 C-0.98,-0.1 -0.44,-0.86 0.9,-0.9 "
        "C0.92,0.36 0.2,0.98 -0.82,0.82 Z")
LEAF_VEIN = "M-0.62,0.62 C-0.2,0.14 0.2,-0.3 0.62,-0.62"

DROP = ("M0,-1 C0.3,-0.56 0.72,-0.14 0.72,0.3 C0.72,0.72 0.4,1 0,1 "
        "C-0.4,1 -0.72,0.72 -0.72,0.3 C-0.72,-0.14 -0.3,-0.56 0,-1 Z")

DIAMOND = "M-0.52,-0.72 L0.52,-0.72 L0.94,-0.22 L0,0.92 L-0.94,-0.22 Z"
DIAMOND_CUT = "M-0.94,-0.22 L0.94,-0.22 M-0.24,-0.72 L-0.4,-0.22 L0,0.92 L0.4,-0.22 L0.24,-0.72"

RING = circle_path(0, 0, 0.86) + " " + circle_path(0, 0, 0.44, ccw=True)


def _moon():
    R, r = 0.92, 0.76
    c1 = (0.44, -0.26)
    d = math.hypot(*c1)
    a = (R * R - r * r + d * d) / (2 * d)
    h = math.sqrt(R * R - a * a)
    ux, uy = c1[0] / d, c1[1] / d
    mx, my = ux * a, uy * a
    p1 = (mx - uy * h, my + ux * h)
    p2 = (mx + uy * h, my - ux * h)
    return (f"M{fmt(p1[0])},{fmt(p1[1])} A{R},{R} 0 1 1 {fmt(p2[0])},{fmt(p2[1])} "
            f"A{r},{r} 0 1 0 {fmt(p1[0])},{fmt(p1[1])} Z")


MOON = _moon()

SYMBOLS = {1: HEART, 2: FLAME, 3: MOON, 4: LEAF, 5: RING, 6: DROP, 7: DIAMOND}
NAMES = {1: "heart", 2: "flame", 3: "moon", 4: "leaf", 5: "ring", 6: "drop", 7: "diamond"}
# fill-rule needed for shapes with holes
EVENODD = {5}
