#!/usr/bin/env python3
"""Lays out world 1, stage 1 and writes it as a Tiled map (assets/stages/w1s1.tmj).

The first stage: a jungle run with two pits, a bridge, a hill, a tower to climb and two
spike trenches; every kind of foot soldier shows up once or more, spread out.

    python3 tools/stagegen/w1s1.py assets/stages/w1s1.tmj

The output is the same on every run. Coordinates are world units (see stagekit.py).
"""
import sys

from stagekit import Stage

s = Stage(360, title="Jungle Landing")

# ---- terrain
s.pit(41, 45)
s.set_ground(55, 71, 6)          # a rise with riflemen on top
s.spike_trench(111, 117)
s.pit(161, 173)
s.bridge(161, 173, 4)
s.set_ground(178, 186, 6)        # the hill climbs in steps
s.set_ground(186, 218, 8)
s.set_ground(218, 224, 6)
s.pit(232, 237)
s.spike_trench(310, 314)

s.stone_block(0, 2, 4, 14)       # the stage's left wall
s.stone_block(14, 16, 4, 5)      # first step to hop
s.stone_block(98, 100, 4, 6)
s.stone_block(272, 277, 4, 10)   # the tower
s.stone_block(296, 298, 4, 6)
s.stone_block(357, 360, 4, 16)   # the stage's right wall

for (x0, x1, top) in [(20, 25, 7), (48, 56, 9), (86, 99, 11), (124, 129, 7), (131, 136, 10), (138, 145, 13),
                      (188, 201, 13), (226, 231, 9), (238, 243, 8), (267, 272, 10), (324, 335, 12)]:
    s.platform(x0, x1, top)

s.ladder(270, 4, 10)             # the tower: the only ladder, where the route climbs

# ---- markers: checkpoints before the spike trench, on the hill before the far pit, and
# before the last trench
START, GOAL = 5.5, 352.5
s.start(START)
s.checkpoint(106.5, 1)
s.checkpoint(210.5, 2)
s.checkpoint(301.5, 3)
s.goal(GOAL)

# ---- mechanisms and hazards
s.spring(83.5)
s.spring(184.5)
s.spring(321.5)
s.kill_zones()
s.spikes(129, 131)               # below the ledge stairs
s.spikes(251, 253)

# ---- props: cover to shoot through, and a bomb beside an enemy pair
s.prop("Barricade", 148.5)
s.prop("Barricade", 262.5)
s.prop("MissileBomb", 288.5)

# ---- pickups
s.coin_arc(7, 12, s.surface(8) + 1, 2.0, 5)
s.coin_arc(20.5, 24.5, 7.8, 1.0, 5)
s.coin_arc(40, 46, 5.5, 2.5, 6)
s.coin_arc(88, 97, 11.8, 1.2, 7)
s.coin_arc(111, 117, 3.0, 2.0, 5)
s.coin_arc(139, 144, 13.8, 1.0, 5)
s.coin_arc(162, 172, 5.0, 2.5, 7)
s.coin_arc(190, 199, 13.8, 1.0, 6)
s.coin_arc(226.5, 230.5, 9.8, 1.0, 5)
s.coin_arc(267.5, 276.5, 10.8, 1.5, 6)
s.coin_arc(310, 314, 3.0, 2.0, 5)
s.coin_arc(325, 334, 12.8, 1.2, 6)
s.coin_arc(343, 350, 5.0, 2.0, 6)
s.pickup("WeaponBox", 51.5, 9)
s.pickup("GrenadeBox", 127.5, 7)
s.pickup("Crate", 145.5)
s.pickup("WeaponBox", 240.5, 8)
s.pickup("GrenadeBox", 282.5)
s.pickup("Crate", 306.5)

# ---- prisoners (two make the star)
s.prisoner(95.5, 11)
s.prisoner(141.5, 13)
s.prisoner(196.5, 13)
s.prisoner(274.5)

# ---- enemies (ten make the star)
s.tune_enemies(attack_delay=0.85)
patrol = [("Enemy1Component.moveDuration", "float", 2.0), ("Enemy1Component.moveSpeed", "float", 1.5)]
s.enemy("Rifleman", 28.5, props=patrol)
s.enemy("Grenadier", 36.5)
s.enemy("Rifleman", 62.5, props=patrol)
s.enemy("Charger", 75.5)
s.enemy("Grenadier", 101.5)
s.enemy("Rifleman", 120.5, props=patrol)
s.enemy("Gunner", 152.5)
s.enemy("Charger", 168.5, y=4)
s.enemy("BurstRifleman", 205.5)
s.enemy("Gunner", 246.5)
s.enemy("Charger", 285.5)
s.enemy("Grenadier", 290.0)
s.enemy("BurstRifleman", 318.5)
s.enemy("Bomber", 338.5)
s.enemy("Rifleman", 344.5)

ROUTE = s.check_route(START, GOAL)

if __name__ == "__main__":
    s.write(sys.argv[1] if len(sys.argv) > 1 else "assets/stages/w1s1.tmj")
    for note in ROUTE:
        print(*note)
