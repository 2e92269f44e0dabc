#!/usr/bin/env python3
"""Writes every SVG under assets/. Run from anywhere: python3 scripts/gen-art.py"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art import pieces  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def out(rel, svg):
    svg.save(os.path.join(ROOT, rel))


def main():
    for th in range(5):
        for t in range(1, 8):
            out(f"themes/{th}/piece-{t}.svg", pieces.piece(th, t))
            if th != 3:
                out(f"themes/{th}/outline-{t}.svg", pieces.outline(th, t))
    out("themes/3/outline-1.svg", pieces.outline_shared())
    import importlib
    for name in ("fx", "ui", "scenery", "tutorial", "rewards", "menu"):
        if os.path.exists(os.path.join(os.path.dirname(os.path.abspath(__file__)), "art", name + ".py")):
            importlib.import_module("art." + name).build(out)

if __name__ == "__main__":
    main()
