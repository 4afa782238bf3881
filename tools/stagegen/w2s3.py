#!/usr/bin/env python3
"""Lays out world 2, stage 3 and writes it as a Tiled map (assets/stages/w2s3.tmj).

The third stage of the desert: a fortress of mud brick half buried in the sand. Its outer wall
and its keep are climbed by ladder, its rampart is reached with a spring, a sand pit is crossed
on a broken causeway and a ledge run, and spikes guard the courtyard. The hardest stage of the
desert: every kind of enemy, often two or three in sight at once.

    python3 tools/stagegen/w2s3.py assets/stages/w2s3.tmj

The output is the same on every run. Coordinates are world units (see stagekit.py).
"""
import sys

from stagekit import Stage

s = Stage(590, title="Sunken Fortress", capstones=True, world=2)


# ---- terrain
s.stone_block(0, 2, 4, 14)        # the stage's left wall
s.pit(44, 49)
s.platform(67, 72, 11)            # the outer wall: ladder, ledge, wall top
s.ladder(70, 4, 11)
s.stone_block(72, 96, 4, 11)
s.rampart_wall(72, 96, 11, slits=(76, 84, 92))
s.stone_block(96, 99, 4, 8)       # steps down into the courtyard
s.stone_block(99, 102, 4, 6)
s.spike_trench(142, 147)
s.stone_block(185, 210, 4, 12)    # the rampart, reached with the spring before it
s.rampart_wall(185, 210, 12, slits=(189, 197, 205))
s.stone_block(210, 213, 4, 9)
s.stone_block(213, 216, 4, 6)
s.pit(262, 294)                   # the sand pit: a causeway bridge, a ledge, a bridge
s.bridge(262, 270, 4)
s.platform(274, 280, 6)
s.bridge(284, 290, 4)
s.platform(339, 344, 14)          # the keep: ladder, ledge, keep top
s.ladder(342, 4, 14)
s.stone_block(344, 360, 4, 14)
s.rampart_wall(344, 360, 14, slits=(348, 356))
s.stone_block(360, 363, 4, 11)    # and down its far side
s.stone_block(363, 366, 4, 8)
s.stone_block(366, 369, 4, 6)
s.spike_trench(404, 409)
s.pit(434, 439)
s.set_ground(448, 480, 6)         # a drift against the fortress' back wall
s.pit(486, 491)
s.pit(526, 548)                   # the collapsed cistern, crossed on ledges
s.platform(529, 534, 6)
s.platform(537, 542, 7)
s.platform(545, 548, 6)
s.stone_block(586, 590, 4, 16)    # the stage's right wall

# ---- markers
START, GOAL = 5.5, 580.5
s.start(START)
s.checkpoint(105.5, 1)            # in the courtyard
s.checkpoint(220.5, 2)            # below the rampart, before the sand pit
s.checkpoint(298.5, 3)            # past the sand pit, before the keep
s.checkpoint(373.5, 4)            # past the keep
s.checkpoint(494.5, 5)            # before the cistern
s.goal(GOAL)

# ---- mechanisms and hazards
s.spring(180.5)                   # the route: up the rampart
s.kill_zones()
s.spikes(122, 124)
s.spikes(60, 62)

# ---- props
s.prop("Barricade", 28.5)
s.prop("Barricade", 172.5)
s.prop("MissileBomb", 498.5)      # beside the pouncer
s.prop("Barricade", 556.5)

# ---- pickups
s.coin_arc(8, 13, 5.5, 1.5, 5)
s.coin_arc(43.5, 49.5, 5.5, 2.5, 6)
s.coin_arc(68, 71, 11.8, 0.5, 3)
s.coin_arc(76, 94, 12.0, 0.8, 8)
s.coin_arc(141.5, 147.5, 3.0, 2.5, 6)
s.coin_arc(176, 184, 6.0, 6.0, 6)
s.coin_arc(188, 208, 13.0, 0.8, 9)
s.coin_arc(269.5, 284.5, 6.0, 2.5, 10)
s.coin_arc(346, 358, 15.0, 0.8, 6)
s.coin_arc(403.5, 409.5, 3.0, 2.5, 6)
s.coin_arc(433.5, 439.5, 5.5, 2.5, 6)
s.coin_arc(485.5, 491.5, 5.5, 2.5, 6)
s.coin_arc(528.5, 547.5, 9.0, 2.0, 12)
s.pickup("WeaponBox", 86.5, 11)
s.pickup("GrenadeBox", 150.5)
s.pickup("Crate", 199.5, 12)
s.pickup("WeaponBox", 302.5)
s.pickup("Crate", 352.5, 14)
s.pickup("GrenadeBox", 444.5)
s.pickup("WeaponBox", 552.5)

# ---- prisoners (four make the star), each behind the enemies that guard it
s.prisoner(94.5, 11)              # on the outer wall
s.prisoner(207.5, 12)             # on the rampart
s.prisoner(255.5)
s.prisoner(352.5, 14)             # on the keep
s.prisoner(430.5)
s.prisoner(575.5)

# ---- enemies (twenty-five make the star), each on level ground with room before it
s.tune_enemies(attack_delay=0.9, health=1.3)
s.enemy("Rifleman", 22.5)
s.enemy("Grenadier", 36.5)
s.enemy("Charger", 56.5)
s.enemy("BurstRifleman", 82.5, y=11)  # on the outer wall
s.enemy("Rifleman", 90.5, y=11)
s.enemy("Lurker", 114.5)          # in the courtyard
s.enemy("Pouncer", 134.5)
s.enemy("Gunner", 158.5)
s.enemy("Bomber", 166.5)
s.enemy("Grenadier", 194.5, y=12)  # on the rampart
s.enemy("Rifleman", 203.5, y=12)
s.enemy("HopGunner", 228.5)
s.enemy("Brute", 238.5)
s.enemy("Raider", 248.5)
s.enemy("Charger", 287.5, y=4)    # on the second bridge
s.enemy("HopGrenadier", 306.5)
s.enemy("Rifleman", 316.5)
s.enemy("JetTrooper", 330.5, y=5.5)  # low before the keep, in the line of fire
s.enemy("Rifleman", 356.5, y=14)  # on the keep, well clear of its ladder
s.enemy("Gunner", 386.5)
s.enemy("Grenadier", 396.5)
s.enemy("Bomber", 418.5)
s.enemy("Charger", 426.5)
s.enemy("Grenadier", 441.5)
s.enemy("Rifleman", 460.5, y=6)   # on the drift
s.enemy("HopGunner", 471.5, y=6)
s.enemy("Pouncer", 506.5)
s.enemy("Raider", 516.5)
s.enemy("Lurker", 552.5)          # past the cistern
s.enemy("Gunner", 562.5)

ROUTE = s.check_route(START, GOAL)

if __name__ == "__main__":
    s.write(sys.argv[1] if len(sys.argv) > 1 else "assets/stages/w2s3.tmj")
    for note in ROUTE:
        print(*note)
