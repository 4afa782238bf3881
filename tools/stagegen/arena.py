#!/usr/bin/env python3
"""Lays out the two-player arena and writes it as a Tiled map (assets/stages/arena.tmj).

One screen and a half of ground between two walls: a ledge on each side to jump onto, a higher
one in the middle reached by a ladder or a spring, and the start in the middle, where both
soldiers come in. No goal and no enemies: the arena is played, not finished.

    python3 tools/stagegen/arena.py assets/stages/arena.tmj

The output is the same on every run. Coordinates are world units (see stagekit.py).
"""
import sys

from stagekit import Stage

s = Stage(44, height=18, title="Arena", arena=True)

s.stone_block(0, 2, 4, 16)       # the walls
s.stone_block(42, 44, 4, 16)
s.stone_block(20, 24, 4, 5)      # a step in the middle

for (x0, x1, top) in [(5, 12, 7), (32, 39, 7), (15, 29, 10)]:
    s.platform(x0, x1, top)
s.ladder(14, 4, 10)
s.spring(30.5)

START = 22.0
s.obj("Markers", "Start", START, s.surface(START))

if __name__ == "__main__":
    s.write(sys.argv[1] if len(sys.argv) > 1 else "assets/stages/arena.tmj")
