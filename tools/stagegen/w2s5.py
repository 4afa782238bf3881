#!/usr/bin/env python3
"""Lays out world 2, stage 5 and writes it as a Tiled map (assets/stages/w2s5.tmj).

The canyon's end, where the army's flying war machine waits: a short run along the canyon
floor past the last of its guards, then a level floor walled in at its far end where the
machine, a chain of armoured pods behind a drill-nosed head, flies round and round a closed
path. It comes down to the floor on its way toward the soldier, rises, and goes back along
the top, its turrets firing all the while. Shooting off the head's armour and then the head
ends the stage; there is no goal.

    python3 tools/stagegen/w2s5.py assets/stages/w2s5.tmj

The output is the same on every run. Coordinates are world units (see stagekit.py).
"""
import sys

from stagekit import Stage

GROUND = 4
s = Stage(150, base=GROUND, title="The War Machine", capstones=True, world=2)
s.backdrop = [
    ("Sky", 0.0, [("gradient", "bool", True), ("scale", "float", 1.6), ("sprite", "string", "background_w2:bg/w2/sky")]),
    ("Mesas", 0.1, [("bottom", "float", 3.0), ("sprite", "string", "background_w2:bg/w2/mesas")]),
    ("Walls", 0.3, [("bottom", "float", 2.5), ("sprite", "string", "background_w2:bg/w2/walls")]),
    ("Dunes", 0.55, [("bottom", "float", 2.0), ("sprite", "string", "background_w2:bg/w2/dunes")]),
]

# ---- terrain: the run along the canyon floor, then the machine's floor
s.stone_block(0, 2, GROUND, 16)     # the stage's left wall
s.stone_block(18, 20, GROUND, 6)
s.pit(32, 36)
s.set_ground(48, 60, 6)             # a rise with guards on top
s.spike_trench(70, 74)
s.stone_block(146, 150, GROUND, 18)  # the canyon's end
for (x0, x1, top) in [(24, 30, 11), (50, 57, 12), (84, 92, 11)]:
    s.platform(x0, x1, top)

# ---- markers
START = 5.5
s.start(START)
s.checkpoint(40.5, 1)
s.checkpoint(98.5, 2)               # the machine's floor
s.kill_zones()

# ---- the machine: its path's top right corner (the path runs 8 units left of it and 4.5
# down, where its bottom leg passes at the height of the soldier's gun), 10 units from the far
# wall
PATH_TOP_RIGHT = (136.0, GROUND + 1.2 + 4.5)
s.layers["Bosses"] = []
s.obj("Bosses", "Bosses/Boss2", *PATH_TOP_RIGHT)

# ---- props and pickups
s.prop("Barricade", 108.5)
s.coin_arc(8, 16, 5.5, 1.5, 5)
s.coin_arc(30.5, 37.5, 5.5, 2.5, 6)
s.coin_arc(50, 57, 13.0, 0.8, 5)
s.coin_arc(69, 75, 6.0, 2.5, 5)
s.coin_arc(84, 92, 12.0, 0.8, 5)
s.coin_arc(100, 106, 5.0, 1.0, 4)

# ---- prisoners (three make the star), all on the ground the soldier walks: the ledges stand
# higher than a jump reaches
s.prisoner(27.0)
s.prisoner(44.5)
s.prisoner(78.5)
s.prisoner(88.0)

# ---- the machine's guards (eight make the star, the machine counts one)
s.enemy("Rifleman", 14.5)
s.enemy("Grenadier", 26.5)
s.enemy("Rifleman", 42.5)
s.enemy("BurstRifleman", 54.5)
s.enemy("Charger", 64.5)
s.enemy("Lurker", 79.5)
s.enemy("Rifleman", 86.5)
s.enemy("Pouncer", 92.5)
s.enemy("Gunner", 100.5)
s.enemy("JetTrooper", 66.0, y=9.0)

ROUTE = s.check_route(START, 110)

if __name__ == "__main__":
    s.write(sys.argv[1] if len(sys.argv) > 1 else "assets/stages/w2s5.tmj")
    for note in ROUTE:
        print(*note)
