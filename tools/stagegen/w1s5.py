#!/usr/bin/env python3
"""Lays out world 1, stage 5 and writes it as a Tiled map (assets/stages/w1s5.tmj).

The fifth stage: the commander's camp. A short way in past his guards (a palisade climbed by
ladder, a ditch, a spring onto the watch platform) leads down into the parade ground, a flat
yard closed by the camp wall, where the commander waits. There is no goal: the stage is won
when he falls. The yard has no pit, so he cannot be thrown out of it, and a checkpoint right
before it, so a soldier who falls to him starts again at the gate and not at the camp's edge.

    python3 tools/stagegen/w1s5.py assets/stages/w1s5.tmj

The output is the same on every run. Coordinates are world units (see stagekit.py).
"""
import sys

from stagekit import Stage

s = Stage(300, title="The Commander's Camp", capstones=True)

YARD = (212, 296)                 # the parade ground, from the gate to the camp wall

# ---- terrain
s.stone_block(0, 2, 4, 14)        # the stage's left wall
s.pit(26, 30)
s.stone_block(40, 42, 4, 6)
s.platform(59, 64, 11)            # the palisade: ladder, ledge, walk
s.ladder(62, 4, 11)
s.stone_block(64, 84, 4, 11)
s.decorate(64, 84, 11, 12, "tile/w1/stone_wall")
s.stone_block(84, 87, 4, 8)       # steps down inside
s.spike_trench(104, 109)
s.pit(120, 124)
s.stone_block(150, 172, 4, 12)    # the watch platform, reached with the spring before it
s.decorate(150, 172, 12, 14, "tile/w1/stone_wall")
s.stone_block(172, 175, 4, 8)
s.pit(190, 195)
s.platform(200, 206, 7)
s.stone_block(296, 300, 4, 18)    # the camp wall
for x in range(YARD[0] + 4, YARD[1] - 2, 8):
    s.decorate(x, x + 1, 4, 7, "tile/w1/stone_wall")   # posts along the yard's back

# ---- markers
START = 5.5
s.start(START)
s.checkpoint(94.5, 1)             # inside the palisade
s.checkpoint(176.0, 2)            # below the watch platform
s.checkpoint(209.5, 3)            # at the gate, before the yard

# ---- mechanisms and hazards
s.spring(145.5)                   # the route: up the watch platform
s.kill_zones()
s.spikes(50, 52)
s.spikes(178, 180)

# ---- props
s.prop("Barricade", 18.5)
s.prop("MissileBomb", 112.5)      # beside the grenadier

# ---- pickups
s.coin_arc(8, 14, 5.5, 1.5, 5)
s.coin_arc(25.5, 30.5, 5.5, 2.5, 5)
s.coin_arc(66, 82, 12.0, 0.8, 8)
s.coin_arc(103.5, 109.5, 3.0, 2.5, 6)
s.coin_arc(119.5, 124.5, 5.5, 2.5, 5)
s.coin_arc(152, 170, 13.0, 0.8, 9)
s.coin_arc(189.5, 195.5, 5.5, 2.5, 6)
s.coin_arc(200.5, 205.5, 7.8, 0.8, 5)

# ---- prisoners (two make the star), all before the yard: the stage ends with the commander
s.prisoner(76.5)
s.prisoner(132.5)
s.prisoner(166.5)
s.prisoner(201.0, 7)

# ---- enemies (eight make the star, the commander one of them)
s.tune_enemies(attack_delay=0.8, health=1.25)
patrol = [("Enemy1Component.moveDuration", "float", 2.0), ("Enemy1Component.moveSpeed", "float", 1.5)]
s.enemy("Rifleman", 34.5, props=patrol)
s.enemy("Grenadier", 55.5)
s.enemy("BurstRifleman", 72.5)
s.enemy("Rifleman", 80.5)
s.enemy("Charger", 98.5)
s.enemy("Bomber", 128.5)
s.enemy("Grenadier", 114.0)
s.enemy("Gunner", 136.5)
s.enemy("Rifleman", 158.5)
s.enemy("BurstRifleman", 168.5)
s.enemy("Gunner", 203.5, y=7)

# ---- the commander, at the back of the yard
s.boss("Boss1", 284.5)

ROUTE = s.check_route(START, YARD[1] - 4)

if __name__ == "__main__":
    s.write(sys.argv[1] if len(sys.argv) > 1 else "assets/stages/w1s5.tmj")
    for note in ROUTE:
        print(*note)
