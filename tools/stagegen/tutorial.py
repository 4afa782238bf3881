#!/usr/bin/env python3
"""Lays out the tutorial stage and writes it as a Tiled map (assets/stages/tutorial.tmj).

The first thing a new player plays: a short run that asks for each control once, in a zone
that shows the pointer over that control: run, jump a gap, climb a ladder up a wall too high
to jump, shoot a training dummy, free a prisoner, and reach the goal.

    python3 tools/stagegen/tutorial.py assets/stages/tutorial.tmj

The output is the same on every run. Coordinates are world units (see stagekit.py).
"""
import sys

from stagekit import Stage

ZONE_HEIGHT = 6

s = Stage(104, title="Training Ground")
s.layers["Tutorial"] = []


def zone(kind, x0, x1, floor):
    """A hint zone over the ground from x0 to x1 (the "Tutorial/Zone" template's trigger)."""
    width = x1 - x0
    s.obj("Tutorial", "Tutorial/Zone", (x0 + x1) / 2, floor, name=kind + " Zone", props=[
        ("TutorialTriggerComponent.enumTutorial", "string", kind),
        ("BoxCollider2D.size", "string", "[%g, %g]" % (width, ZONE_HEIGHT)),
        ("BoxCollider2D.offset", "string", "[0, %g]" % (ZONE_HEIGHT / 2)),
    ])


# ---- terrain: the start, a gap, a wall with its ladder, then the high ground to the goal
GAP = (26, 30)
WALL = 44                        # the first column of the high ground
HIGH = 9                         # five above the start: too high to jump
s.pit(*GAP)
s.set_ground(WALL, 104, HIGH)
s.stone_block(0, 2, 4, 14)       # the stage's left wall
s.stone_block(101, 104, HIGH, HIGH + 10)  # the stage's right wall
s.ladder(WALL - 2, 4, HIGH)

# ---- markers
START, GOAL = 5.5, 94.5
s.start(START)
s.checkpoint(48.5, 1, y=HIGH)
s.goal(GOAL)
s.kill_zones()

# ---- the lessons, one zone each
zone("Run", 3, 17, 4)
zone("Jump", 18, GAP[0], 4)
zone("Ladder", 34, WALL - 1, 4)
zone("Shoot", 52, 62, HIGH)

s.enemy("TrainingDummy", 66.5)
s.prisoner(78.5)

# ---- coins along the way: over the gap, up the ladder, on the high ground
s.coin_arc(8, 14, 5.0, 1.0, 4)
s.coin_arc(GAP[0] - 1, GAP[1] + 1, 5.5, 2.5, 5)
for y in (6, 7.5, 9):
    s.obj("Pickups", "Coin", WALL - 1.5, y)
s.coin_arc(84, 90, HIGH + 1.0, 1.0, 4)

ROUTE = s.check_route(START, GOAL)

if __name__ == "__main__":
    s.write(sys.argv[1] if len(sys.argv) > 1 else "assets/stages/tutorial.tmj")
    for note in ROUTE:
        print(*note)
