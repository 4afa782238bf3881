#!/usr/bin/env python3
"""Lays out world 2, stage 1 and writes it as a Tiled map (assets/stages/w2s1.tmj).

The first stage of the desert: a march over the dunes, a dry canyon crossed on rope bridges, a
mud-brick house climbed by ladder, a watchtower taken with a spring and a dry riverbed crossed
on a run of ledges. Tougher than world one: the enemies shoot sooner and take more hits, and
every kind of the roster shows up, the leapers and the flyer among the foot soldiers.

    python3 tools/stagegen/w2s1.py assets/stages/w2s1.tmj

The output is the same on every run. Coordinates are world units (see stagekit.py).
"""
import sys

from stagekit import Stage

s = Stage(510, title="Dune Sea", capstones=True, world=2)
WALL = s.tile("stone_wall")

# ---- terrain
s.stone_block(0, 2, 4, 14)        # the stage's left wall
s.set_ground(48, 76, 5)           # the first dune
s.pit(82, 87)
s.platform(92, 98, 8)             # a ledge for coins (a side way)
s.pit(112, 134)                   # the dry canyon, crossed on two rope bridges
s.bridge(112, 120, 4)
s.bridge(124, 134, 4)
s.platform(155, 160, 8)           # the house: ladder, ledge, roof
s.ladder(158, 4, 8)
s.stone_block(160, 172, 4, 8)
s.decorate(162, 170, 8, 10, WALL)
s.decorate(165, 167, 10, 11, WALL)
s.stone_block(172, 175, 4, 6)     # the steps down its far side
s.spike_trench(208, 213)
s.set_ground(230, 256, 6)         # a long dune
s.pit(256, 260)
s.pit(282, 308)                   # the dry riverbed: a bridge, a ledge and a bridge
s.bridge(282, 290, 4)
s.platform(294, 300, 6)
s.bridge(304, 308, 4)
s.stone_block(340, 356, 4, 12)    # the watchtower, taken with the spring before it
s.decorate(342, 354, 12, 14, WALL)
for x in range(342, 354, 3):
    s.decorate(x, x + 1, 14, 15, WALL)
s.stone_block(356, 359, 4, 9)
s.stone_block(359, 362, 4, 6)
s.spike_trench(414, 418)
s.pit(430, 452)                   # the broken ground, crossed on ledges
s.platform(433, 438, 6)
s.platform(441, 446, 7)
s.platform(449, 452, 6)
s.stone_block(470, 472, 4, 6)
s.platform(486, 492, 7)
s.stone_block(506, 510, 4, 16)    # the stage's right wall

# ---- markers
START, GOAL = 5.5, 500.5
s.start(START)
s.checkpoint(138.5, 1)            # past the canyon, before the house
s.checkpoint(264.5, 2)            # past the long dune, before the riverbed
s.checkpoint(366.5, 3)            # past the tower
s.goal(GOAL)

# ---- mechanisms and hazards
s.spring(335.5)                   # the route: up the watchtower
s.kill_zones()
s.spikes(190, 192)
s.spikes(386, 388)

# ---- props
s.prop("Barricade", 70.5)
s.prop("Barricade", 238.5)
s.prop("MissileBomb", 405.5)      # beside the bomber

# ---- pickups
s.coin_arc(8, 13, 5.5, 1.5, 5)
s.coin_arc(81.5, 87.5, 5.5, 2.5, 6)
s.coin_arc(92.5, 97.5, 8.8, 0.8, 5)
s.coin_arc(119.5, 124.5, 5.0, 2.0, 5)
s.coin_arc(162, 170, 11.0, 0.8, 5)
s.coin_arc(207.5, 213.5, 3.0, 2.5, 6)
s.coin_arc(289.5, 304.5, 6.0, 2.5, 10)
s.coin_arc(330, 339, 6.0, 6.0, 6)
s.coin_arc(344, 352, 13.0, 0.8, 5)
s.coin_arc(413.5, 418.5, 3.0, 2.5, 5)
s.coin_arc(432.5, 451.5, 9.0, 2.0, 12)
s.coin_arc(486.5, 491.5, 7.8, 0.8, 5)
s.pickup("WeaponBox", 95.5, 8)
s.pickup("GrenadeBox", 169.5, 8)
s.pickup("Crate", 240.5, 6)
s.pickup("WeaponBox", 352.5, 12)
s.pickup("Crate", 466.5)

# ---- prisoners (three make the star)
s.prisoner(56.5)
s.prisoner(163.5, 8)              # on the house's roof
s.prisoner(268.5)
s.prisoner(350.5, 12)             # on the watchtower
s.prisoner(458.5)
s.prisoner(489.5, 7)              # on the last ledge, a side way

# ---- enemies (eighteen make the star), each on level ground with room before it
s.tune_enemies(attack_delay=0.85, health=1.25)
s.enemy("Rifleman", 26.5)
s.enemy("Grenadier", 38.5)
s.enemy("Charger", 62.5)
s.enemy("Rifleman", 96.5)
s.enemy("Pouncer", 104.5)
s.enemy("Charger", 130.5, y=4)    # on the second bridge
s.enemy("Gunner", 147.5)
s.enemy("Rifleman", 168.5, y=8)   # on the roof
s.enemy("Lurker", 182.5)          # below the house's steps
s.enemy("HopGunner", 200.5)
s.enemy("Grenadier", 222.5)
s.enemy("Brute", 244.5)
s.enemy("Bomber", 251.5)
s.enemy("Raider", 274.5)
s.enemy("HopGrenadier", 318.5)
s.enemy("Gunner", 328.5)
s.enemy("Rifleman", 347.5, y=12)  # on the watchtower
s.enemy("Grenadier", 353.5, y=12)
s.enemy("BurstRifleman", 378.5)
s.enemy("JetTrooper", 396.5, y=5.5)  # low over the ground, in the line of fire
s.enemy("Bomber", 402.5)
s.enemy("Rifleman", 462.5)
s.enemy("Gunner", 480.5)
s.enemy("BurstRifleman", 494.5)

ROUTE = s.check_route(START, GOAL)

if __name__ == "__main__":
    s.write(sys.argv[1] if len(sys.argv) > 1 else "assets/stages/w2s1.tmj")
    for note in ROUTE:
        print(*note)
