#!/usr/bin/env python3
"""Lays out world 3, stage 2 and writes it as a Tiled map (assets/stages/w3s2.tmj).

The second stage of the snow: across the glacier. An ice shelf climbed by ladder, two crevasses
crossed on ledges, a cliff taken with a spring, a frozen lake crossed on timber bridges, an ice
fort climbed by ladder and a last run of trenches and spikes. Longer and denser than 3-1.

    python3 tools/stagegen/w3s2.py assets/stages/w3s2.tmj

The output is the same on every run. Coordinates are world units (see stagekit.py).
"""
import sys

from stagekit import Stage

s = Stage(730, title="Glacier Crossing", capstones=True, world=3)
WALL = s.tile("stone_wall")

# ---- terrain
s.stone_block(0, 2, 4, 14)        # the stage's left wall
s.pit(44, 49)
s.platform(79, 84, 12)            # the ice shelf: ladder, ledge, top
s.ladder(82, 4, 12)
s.set_ground(84, 104, 12)
s.set_ground(104, 108, 9)         # and down its far side in steps
s.set_ground(108, 112, 6)
s.spike_trench(138, 143)
s.pit(208, 232)                   # the first crevasse, crossed on ledges
s.platform(211, 216, 6)
s.platform(219, 224, 7)
s.platform(227, 232, 6)
s.set_ground(280, 306, 12)        # the cliff, taken with the spring before it
s.set_ground(306, 310, 9)
s.set_ground(310, 314, 6)
s.pit(360, 392)                   # the frozen lake: a bridge, a ledge and a long bridge
s.bridge(360, 368, 4)
s.platform(372, 378, 6)
s.bridge(382, 392, 4)
s.spike_trench(436, 441)
s.platform(469, 474, 11)          # the ice fort: ladder, ledge, rampart
s.ladder(472, 4, 11)
s.stone_block(474, 496, 4, 11)
s.decorate(476, 494, 11, 13, WALL)
for x in range(476, 494, 2):
    s.decorate(x, x + 1, 13, 14, WALL)
for x in (480, 488):
    s.decorate(x, x + 1, 11, 12, s.tile("stone_slit"))
s.stone_block(496, 499, 4, 8)
s.stone_block(499, 502, 4, 6)
s.pit(538, 543)
s.pit(612, 628)                   # the second crevasse, crossed on two ledges
s.platform(615, 620, 6)
s.platform(623, 628, 6)
s.spike_trench(680, 685)
s.platform(698, 704, 8)           # a ledge for coins (a side way)
s.stone_block(726, 730, 4, 16)    # the stage's right wall

# ---- markers
START, GOAL = 5.5, 720.5
s.start(START)
s.checkpoint(116.5, 1)            # past the ice shelf
s.checkpoint(236.5, 2)            # past the first crevasse
s.checkpoint(318.5, 3)            # past the cliff
s.checkpoint(398.5, 4)            # past the lake
s.checkpoint(506.5, 5)            # past the ice fort
s.checkpoint(634.5, 6)            # past the second crevasse
s.goal(GOAL)

# ---- mechanisms and hazards
s.spring(275.5)                   # the route: up the cliff
s.kill_zones()
s.spikes(168, 170)
s.spikes(574, 576)

# ---- props
s.prop("Barricade", 28.5)
s.prop("Barricade", 343.5)
s.prop("MissileBomb", 660.5)      # beside the grenadier

# ---- pickups
s.coin_arc(8, 13, 5.5, 1.5, 5)
s.coin_arc(43.5, 49.5, 5.5, 2.5, 6)
s.coin_arc(80, 83, 12.8, 0.5, 3)
s.coin_arc(86, 102, 13.0, 0.8, 8)
s.coin_arc(137.5, 143.5, 3.0, 2.5, 6)
s.coin_arc(210.5, 231.5, 9.0, 2.0, 12)
s.coin_arc(270, 279, 6.0, 6.0, 6)
s.coin_arc(282, 304, 13.0, 0.8, 10)
s.coin_arc(367.5, 382.5, 6.0, 2.5, 10)
s.coin_arc(435.5, 441.5, 3.0, 2.5, 6)
s.coin_arc(478, 492, 12.0, 0.8, 6)
s.coin_arc(537.5, 543.5, 5.5, 2.5, 6)
s.coin_arc(614.5, 627.5, 8.5, 1.5, 8)
s.coin_arc(679.5, 685.5, 3.0, 2.5, 6)
s.coin_arc(698.5, 703.5, 8.8, 0.8, 5)
s.pickup("WeaponBox", 92.5, 12)
s.pickup("GrenadeBox", 186.5)
s.pickup("Crate", 290.5, 12)
s.pickup("WeaponBox", 404.5)
s.pickup("Crate", 482.5, 11)
s.pickup("GrenadeBox", 546.5)
s.pickup("WeaponBox", 640.5)

# ---- prisoners (four make the star), each behind the enemies that guard it
s.prisoner(102.5, 12)             # on the ice shelf
s.prisoner(200.5)
s.prisoner(304.5, 12)             # on the cliff
s.prisoner(352.5)
s.prisoner(494.5, 11)             # on the ice fort
s.prisoner(606.5)
s.prisoner(712.5)

# ---- enemies (thirty make the star), each on level ground with room before it
s.tune_enemies(attack_delay=0.85, health=1.5)
s.enemy("Rifleman", 22.5)
s.enemy("Grenadier", 34.5)
s.enemy("Rifleman", 58.5)
s.enemy("Charger", 70.5)
s.enemy("Rifleman", 99.5, y=12)   # on the ice shelf, well clear of its ladder
s.enemy("Lurker", 128.5)
s.enemy("Pouncer", 152.5)
s.enemy("Rifleman", 160.5)
s.enemy("HopGunner", 180.5)
s.enemy("Gunner", 194.5)
s.enemy("Rifleman", 246.5)
s.enemy("Bomber", 256.5)
s.enemy("BurstRifleman", 266.5)
s.enemy("Grenadier", 294.5, y=12)  # on the cliff
s.enemy("Rifleman", 302.5, y=12)
s.enemy("Raider", 332.5)
s.enemy("Brute", 350.5)
s.enemy("Charger", 386.5, y=4)    # on the long bridge
s.enemy("JetTrooper", 418.5, y=5.5)  # low past the lake, in the line of fire
s.enemy("Gunner", 454.5)
s.enemy("Grenadier", 459.5)
s.enemy("Rifleman", 492.5, y=11)  # on the ice fort
s.enemy("Pouncer", 520.5)
s.enemy("Bomber", 528.5)
s.enemy("Rifleman", 556.5)
s.enemy("HopGunner", 564.5)
s.enemy("Raider", 588.5)
s.enemy("Lurker", 600.5)
s.enemy("Rifleman", 648.5)
s.enemy("Grenadier", 658.5)
s.enemy("HopGrenadier", 670.5)
s.enemy("BurstRifleman", 694.5)
s.enemy("Gunner", 706.5)

ROUTE = s.check_route(START, GOAL)

if __name__ == "__main__":
    s.write(sys.argv[1] if len(sys.argv) > 1 else "assets/stages/w3s2.tmj")
    for note in ROUTE:
        print(*note)
