#!/usr/bin/env python3
"""Lays out world 1, stage 2 and writes it as a Tiled map (assets/stages/w1s2.tmj).

The second stage: a cliff taken with a spring, a river crossed on broken bridges, a ruined
wall climbed by ladder and a run of ledges over a ravine. Harder than 1-1: longer jumps between
enemies, bombers and walking gunners in pairs.

    python3 tools/stagegen/w1s2.py assets/stages/w1s2.tmj

The output is the same on every run. Coordinates are world units (see stagekit.py).
"""
import sys

from stagekit import Stage

s = Stage(390, title="River Crossing", capstones=True)

# ---- terrain
s.stone_block(0, 2, 4, 14)        # the stage's left wall
s.platform(18, 25, 7)             # a ledge to hop onto for coins (a side way)
s.pit(32, 36)
s.set_ground(52, 62, 6)           # a rise with a grenadier
s.pit(67, 72)
s.stone_block(90, 92, 4, 6)
s.set_ground(112, 140, 10)        # the cliff, taken with the spring before it
s.set_ground(140, 150, 7)
s.pit(172, 212)                   # the river, crossed on three bridges
s.bridge(172, 184, 4)
s.bridge(188, 200, 4)
s.bridge(203, 212, 4)
s.stone_block(236, 244, 4, 11)    # the ruined wall, climbed by the ladder before it
s.platform(231, 236, 11)
s.ladder(234, 4, 11)
s.decorate(237, 243, 11, 13, "tile/w1/stone_wall")
s.decorate(239, 241, 13, 14, "tile/w1/stone_wall")
s.spike_trench(276, 280)
s.set_ground(280, 300, 5)
s.pit(310, 333)                   # the ravine, crossed on ledges
s.platform(313, 318, 6)
s.platform(321, 326, 7)
s.platform(329, 333, 6)
s.stone_block(346, 350, 4, 6)
s.platform(360, 366, 7)
s.stone_block(386, 390, 4, 16)    # the stage's right wall

# ---- markers
START, GOAL = 5.5, 380.5
s.start(START)
s.checkpoint(104.5, 1)            # before the cliff
s.checkpoint(216.5, 2)            # past the river, before the wall
s.checkpoint(303.5, 3)            # before the ravine
s.goal(GOAL)

# ---- mechanisms and hazards
s.spring(108.5)                   # the route: up the cliff
s.kill_zones()
s.spikes(99, 101)
s.spikes(156, 158)

# ---- props
s.prop("Barricade", 44.5)
s.prop("MissileBomb", 166.5)      # between the gunner and the grenadier
s.prop("Barricade", 262.5)
s.prop("MissileBomb", 338.5)      # beside the grenadier past the ravine

# ---- pickups
s.coin_arc(8, 14, 5.5, 1.5, 5)
s.coin_arc(18.5, 24.5, 7.8, 0.8, 5)
s.coin_arc(31.5, 36.5, 5.5, 2.5, 5)
s.coin_arc(66.5, 72.5, 5.5, 2.5, 6)
s.coin_arc(105, 111, 6.0, 5.0, 6)
s.coin_arc(118, 128, 11.0, 1.0, 6)
s.coin_arc(183.5, 188.5, 5.0, 2.0, 5)
s.coin_arc(199.5, 203.5, 5.0, 2.0, 4)
s.coin_arc(233.5, 243, 12.0, 1.0, 6)
s.coin_arc(275.5, 280.5, 3.0, 2.5, 5)
s.coin_arc(313.5, 332.5, 8.0, 1.5, 12)
s.coin_arc(360.5, 365.5, 7.8, 0.8, 5)
s.pickup("WeaponBox", 130.5)
s.pickup("GrenadeBox", 222.5)
s.pickup("Crate", 286.5)
s.pickup("WeaponBox", 352.5)

# ---- prisoners (two make the star)
s.prisoner(132.5)
s.prisoner(206.5, 4)
s.prisoner(242.5)
s.prisoner(363.5, 7)

# ---- enemies (thirteen make the star)
s.tune_enemies(attack_delay=0.8)
patrol = [("Enemy1Component.moveDuration", "float", 2.0), ("Enemy1Component.moveSpeed", "float", 1.5)]
s.enemy("Rifleman", 24.5, props=patrol)
s.enemy("Rifleman", 48.5)
s.enemy("Grenadier", 57.5)
s.enemy("Charger", 84.5)
s.enemy("BurstRifleman", 124.5)
s.enemy("Rifleman", 137.5)
s.enemy("Gunner", 162.5)
s.enemy("Grenadier", 168.0)
s.enemy("Charger", 196.5, y=4)
s.enemy("Gunner", 226.5)
s.enemy("Rifleman", 240.5)
s.enemy("Bomber", 256.5)
s.enemy("Gunner", 268.5)
s.enemy("Rifleman", 292.5, props=patrol)
s.enemy("Grenadier", 340.0)
s.enemy("BurstRifleman", 348.5)
s.enemy("Charger", 358.5)
s.enemy("Rifleman", 368.5)
# The first leapers, pop-up and flyer of the world, one at a time on open ground.
s.enemy("Pouncer", 77.5)
s.enemy("Lurker", 220.5)          # behind its sandbags past the river
s.enemy("HopGunner", 250.5)
s.enemy("HopGrenadier", 286.5)
s.enemy("JetTrooper", 304.5, y=4.5)  # low before the ravine, in the line of fire

ROUTE = s.check_route(START, GOAL)

if __name__ == "__main__":
    s.write(sys.argv[1] if len(sys.argv) > 1 else "assets/stages/w1s2.tmj")
    for note in ROUTE:
        print(*note)
