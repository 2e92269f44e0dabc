"""Pictures of the in-level tutorial (840 x 600): how to link Stars, which neighbours link, long chains
and power pieces. Each picture is a small board of theme-0 pieces with glowing links and the pointing
hand, composed from the same drawings as the game's own pieces, links, markers and hand."""
import math
import re

from .svg import Svg, rrect, sparkle, star_path
from . import pieces, fx, ui

W, H = 840, 600
CELL = 150


def embed(dst, src, transform, opacity=None):
    """Draws the picture `src` into `dst` under `transform`, giving its gradients fresh ids."""
    prefix = dst.uid("e") + "_"
    rename = lambda s: re.sub(r'(id="|url\(#)([a-z]+\d+)', lambda m: m.group(1) + prefix + m.group(2), s)
    dst.defs.extend(rename(d) for d in src.defs)
    extra = f' opacity="{opacity}"' if opacity is not None else ""
    dst.raw(f'<g transform="{transform}"{extra}>')
    dst.body.extend(rename(b) for b in src.body)
    dst.raw("</g>")


def _frame(g):
    g.path(rrect(10, 16, W - 20, H - 24, 46), fill="#1a0d2e", fill_opacity=0.25)
    g.path(rrect(6, 6, W - 12, H - 20, 46), fill=g.lin([(0, "#fbe8ff"), (1, "#dccaf6")]), stroke="#7a4ad0",
           stroke_width=6)
    g.path(rrect(26, 26, W - 52, H - 60, 32), fill="#ffffff", fill_opacity=0.35)


def _cell_centre(col, row, cols, rows):
    x0 = (W - cols * CELL) / 2
    y0 = (H - 14 - rows * CELL) / 2
    return x0 + (col + 0.5) * CELL, y0 + (row + 0.5) * CELL


def _board(g, grid):
    rows, cols = len(grid), len(grid[0])
    x0, y0 = _cell_centre(0, 0, cols, rows)
    g.path(rrect(x0 - CELL / 2 - 12, y0 - CELL / 2 - 12, cols * CELL + 24, rows * CELL + 24, 28),
           fill="#6a3ab8", fill_opacity=0.18)
    for r, line in enumerate(grid):
        for c, t in enumerate(line):
            x, y = _cell_centre(c, r, cols, rows)
            if (r + c) % 2 == 0:
                g.path(rrect(x - CELL / 2 + 4, y - CELL / 2 + 4, CELL - 8, CELL - 8, 20), fill="#ffffff",
                       fill_opacity=0.28)
    return rows, cols


def _piece(g, t, x, y, size=128, selected=False, dim=False):
    s = size / 256
    if selected:
        embed(g, fx.select_glow(), f"translate({x - 128 * s * 1.12:.1f},{y - 128 * s * 1.12:.1f}) scale({s * 1.12:.4f})")
    embed(g, pieces.outline(0, t) if selected else pieces.piece(0, t),
          f"translate({x - 128 * s:.1f},{y - 128 * s:.1f}) scale({s:.4f})", opacity=0.45 if dim else None)


def _link(g, a, b):
    (x1, y1), (x2, y2) = a, b
    length = math.hypot(x2 - x1, y2 - y1)
    angle = math.degrees(math.atan2(y2 - y1, x2 - x1))
    sx = length / 256
    g.raw(f'<g transform="translate({(x1 + x2) / 2:.1f},{(y1 + y2) / 2:.1f}) rotate({angle:.1f})">')
    embed(g, fx.link(), f"translate({-length / 2:.1f},-18) scale({sx:.4f},0.56)")
    g.raw("</g>")


def _hand(g, x, y, size=150):
    s = size / 256
    embed(g, ui.hand(), f"translate({x - 92 * s:.1f},{y - 22 * s:.1f}) scale({s:.4f})")


def _chain_picture(grid, chain, hand_at, extra=None):
    g = Svg(W, H)
    _frame(g)
    rows, cols = _board(g, grid)
    centres = {(c, r): _cell_centre(c, r, cols, rows) for r in range(rows) for c in range(cols)}
    for r, line in enumerate(grid):
        for c, t in enumerate(line):
            if (c, r) not in chain:
                _piece(g, t, *centres[(c, r)], dim=bool(chain))
    for a, b in zip(chain, chain[1:]):
        _link(g, centres[a], centres[b])
    for cell in chain:
        _piece(g, grid[cell[1]][cell[0]], *centres[cell], selected=True)
    if extra:
        extra(g, centres)
    x, y = centres[hand_at]
    _hand(g, x + 10, y + 8)
    return g


def link_three():
    grid = [[6, 4, 2, 6, 3],
            [1, 1, 1, 4, 6],
            [3, 6, 4, 2, 1]]
    return _chain_picture(grid, [(0, 1), (1, 1), (2, 1)], (2, 1))


def directions():
    grid = [[3, 4, 4, 2, 6],
            [4, 6, 4, 1, 3],
            [2, 4, 3, 4, 4]]
    # horizontal, diagonal down, diagonal up, vertical, horizontal: every kind of neighbour links
    return _chain_picture(grid, [(1, 0), (2, 0), (2, 1), (1, 2), (0, 1)], (0, 1))


def long_chain():
    grid = [[5, 5, 5, 5, 2],
            [1, 3, 6, 5, 4],
            [5, 5, 5, 5, 1]]
    chain = [(0, 0), (1, 0), (2, 0), (3, 0), (3, 1), (3, 2), (2, 2), (1, 2), (0, 2)]

    def sparkles(g, centres):
        for (c, r), s in (((4, 0), 30), ((4, 2), 22), ((2, 1), 26)):
            x, y = centres[(c, r)]
            g.path(sparkle(x + 30, y - 30, s), fill="#ffe680")
            g.path(sparkle(x + 30, y - 30, s * 0.5), fill="#ffffff")
    return _chain_picture(grid, chain, (0, 2), sparkles)


def power_pieces():
    g = Svg(W, H)
    _frame(g)
    grid = [[2, 7, 4, 1, 3],
            [6, 3, 1, 7, 2],
            [4, 1, 6, 2, 5]]
    rows, cols = _board(g, grid)
    centres = {(c, r): _cell_centre(c, r, cols, rows) for r in range(rows) for c in range(cols)}
    markers = {(1, 1): fx.power_area(), (3, 0): fx.power_line(), (2, 2): fx.power_cross()}
    for r, line in enumerate(grid):
        for c, t in enumerate(line):
            x, y = centres[(c, r)]
            _piece(g, t, x, y)
            if (c, r) in markers:
                embed(g, markers[(c, r)], f"translate({x - 64:.1f},{y - 64:.1f}) scale(0.5)")
    # the area power going off
    x, y = centres[(1, 1)]
    embed(g, fx.star_burst(), f"translate({x - 110:.1f},{y - 110:.1f}) scale(0.86)", opacity=0.85)
    for k in range(8):
        a = math.radians(k * 45 + 22)
        g.path(sparkle(x + 118 * math.cos(a), y + 118 * math.sin(a), 14), fill="#fff2a0")
    _hand(g, x + 10, y + 8)
    return g


def build(out):
    out("ui/tutorial-1.svg", link_three())
    out("ui/tutorial-2.svg", directions())
    out("ui/tutorial-3.svg", long_chain())
    out("ui/tutorial-4.svg", power_pieces())
