#!/usr/bin/env python3
"""Lays out world 3, stage 5 and writes it as a Tiled map (assets/stages/w3s5.tmj).

The top of the frozen pass, held by the army's two spawning bunkers: a short climb through
the snow past their outposts, then the bunkers side by side across the pass. Each opens its
shutter on a steady beat and lets out a soldier, who comes straight for the player; the first
bunker stands in the line of fire of the second. Destroying both ends the stage; there is no
goal.

    python3 tools/stagegen/w3s5.py assets/stages/w3s5.tmj

The output is the same on every run. Coordinates are world units (see stagekit.py).
"""
import sys

from stagekit import Stage

GROUND = 4
s = Stage(150, base=GROUND, title="The Pass Bunkers", capstones=True, world=3)
s.backdrop = [
    ("Sky", 0.0, [("gradient", "bool", True), ("scale", "float", 1.6), ("sprite", "string", "background_w3:bg/w3/sky")]),
    ("Peaks", 0.1, [("bottom", "float", 3.0), ("sprite", "string", "background_w3:bg/w3/peaks")]),
    ("Crags", 0.3, [("bottom", "float", 2.5), ("sprite", "string", "background_w3:bg/w3/crags")]),
    ("Pines", 0.55, [("bottom", "float", 2.0), ("sprite", "string", "background_w3:bg/w3/pines")]),
]

# ---- terrain: the climb through the snow, then the bunkers' ground
s.stone_block(0, 2, GROUND, 16)      # the stage's left wall
s.stone_block(16, 18, GROUND, 6)
s.pit(28, 32)
s.set_ground(42, 56, 6)              # a shoulder of the pass
s.spike_trench(72, 76)
s.stone_block(146, 150, GROUND, 18)  # the pass's far wall
for (x0, x1, top) in [(20, 26, 11), (44, 52, 12), (82, 90, 11)]:
    s.platform(x0, x1, top)

# ---- markers
START = 5.5
s.start(START)
s.checkpoint(36.5, 1)
s.checkpoint(96.5, 2)                # the bunkers' ground
s.kill_zones()

# ---- the bunkers, their doors facing the way the soldier comes
s.layers["Bosses"] = []
for x in (118.5, 131.5):
    s.obj("Bosses", "Bosses/Boss3Spawner", x, GROUND)

# ---- props and pickups
s.coin_arc(7, 14, 5.5, 1.5, 5)
s.coin_arc(26.5, 33.5, 5.5, 2.5, 6)
s.coin_arc(44, 52, 13.0, 0.8, 5)
s.coin_arc(71, 77, 6.0, 2.5, 5)
s.coin_arc(82, 90, 12.0, 0.8, 5)
s.coin_arc(98, 104, 5.0, 1.0, 4)

# ---- prisoners (three make the star), all on the ground the soldier walks: the ledges stand
# higher than a jump reaches
s.prisoner(23.0)
s.prisoner(38.5)
s.prisoner(62.5)
s.prisoner(86.0)

# ---- the bunkers' outposts (fifteen kills make the star: the outposts, the soldiers the
# bunkers let out, and the bunkers themselves)
s.enemy("Rifleman", 12.5)
s.enemy("HopGunner", 24.5)
s.enemy("Grenadier", 38.5)
s.enemy("BurstRifleman", 47.5)
s.enemy("Rifleman", 53.5)
s.enemy("Lurker", 66.5)
s.enemy("Rifleman", 84.5)
s.enemy("Gunner", 92.5)

ROUTE = s.check_route(START, 110)

if __name__ == "__main__":
    s.write(sys.argv[1] if len(sys.argv) > 1 else "assets/stages/w3s5.tmj")
    for note in ROUTE:
        print(*note)
