#!/usr/bin/env python3
"""Lays out world 3, stage 3 and writes it as a Tiled map (assets/stages/w3s3.tmj).

The third stage of the snow: the fortress on the summit. Its outer wall and its tall keep are
climbed by ladder, its rampart is reached with a spring, a frozen moat is crossed on bridges
and a ledge, a collapsed causeway on a run of ledges, and ice spikes guard the courtyards. The
longest and hardest stage of the hand-built campaign: the most enemies, the quickest to shoot.
Each takes fewer hits than on the glacier: a soldier at the summit carries whatever the boxes
of the stage handed him, the short-ranged shotgun and grenade launcher among them.

    python3 tools/stagegen/w3s3.py assets/stages/w3s3.tmj

The output is the same on every run. Coordinates are world units (see stagekit.py).
"""
import sys

from stagekit import Stage

s = Stage(820, title="Summit Fortress", capstones=True, world=3)


# ---- terrain
s.stone_block(0, 2, 4, 14)        # the stage's left wall
s.pit(44, 49)
s.platform(79, 84, 11)            # the outer wall: ladder, ledge, wall top
s.ladder(82, 4, 11)
s.stone_block(84, 108, 4, 11)
s.rampart_wall(84, 108, 11, slits=(88, 96, 104))
s.stone_block(108, 111, 4, 8)     # steps down into the courtyard
s.stone_block(111, 114, 4, 6)
s.spike_trench(166, 171)
s.stone_block(214, 240, 4, 12)    # the rampart, reached with the spring before it
s.rampart_wall(214, 240, 12, slits=(218, 226, 234))
s.stone_block(240, 243, 4, 9)
s.stone_block(243, 246, 4, 6)
s.pit(304, 336)                   # the frozen moat: a bridge, a ledge and a long bridge
s.bridge(304, 312, 4)
s.platform(316, 322, 6)
s.bridge(326, 336, 4)
s.spike_trench(382, 387)
s.platform(437, 442, 14)          # the keep: ladder, ledge, keep top
s.ladder(440, 4, 14)
s.stone_block(442, 462, 4, 14)
s.rampart_wall(442, 462, 14, slits=(446, 454))
s.stone_block(462, 465, 4, 11)    # and down its far side
s.stone_block(465, 468, 4, 8)
s.stone_block(468, 471, 4, 6)
s.pit(508, 513)
s.pit(586, 608)                   # the collapsed causeway, crossed on ledges
s.platform(589, 594, 6)
s.platform(597, 602, 7)
s.platform(605, 608, 6)
s.spike_trench(660, 665)
s.platform(720, 726, 8)           # a ledge for coins (a side way)
s.pit(782, 787)
s.stone_block(816, 820, 4, 18)    # the fortress' back wall

# ---- markers
START, GOAL = 5.5, 810.5
s.start(START)
s.checkpoint(118.5, 1)            # in the first courtyard
s.checkpoint(250.5, 2)            # below the rampart
s.checkpoint(342.5, 3)            # past the moat
s.checkpoint(476.5, 4)            # past the keep
s.checkpoint(614.5, 5)            # past the causeway
s.checkpoint(712.5, 6)            # before the gate
s.goal(GOAL)

# ---- mechanisms and hazards
s.spring(209.5)                   # the route: up the rampart
s.kill_zones()
s.spikes(138, 140)
s.spikes(546, 548)

# ---- props
s.prop("Barricade", 28.5)
s.prop("Barricade", 282.5)
s.prop("MissileBomb", 518.5)      # beside the bomber

# ---- pickups
s.coin_arc(8, 13, 5.5, 1.5, 5)
s.coin_arc(43.5, 49.5, 5.5, 2.5, 6)
s.coin_arc(80, 83, 11.8, 0.5, 3)
s.coin_arc(88, 104, 12.0, 0.8, 8)
s.coin_arc(165.5, 171.5, 3.0, 2.5, 6)
s.coin_arc(204, 213, 6.0, 6.0, 6)
s.coin_arc(216, 238, 13.0, 0.8, 10)
s.coin_arc(311.5, 326.5, 6.0, 2.5, 10)
s.coin_arc(381.5, 387.5, 3.0, 2.5, 6)
s.coin_arc(446, 458, 15.0, 0.8, 6)
s.coin_arc(507.5, 513.5, 5.5, 2.5, 6)
s.coin_arc(588.5, 607.5, 9.0, 2.0, 12)
s.coin_arc(659.5, 665.5, 3.0, 2.5, 6)
s.coin_arc(720.5, 725.5, 8.8, 0.8, 5)
s.pickup("WeaponBox", 92.5, 11)
s.pickup("GrenadeBox", 188.5)
s.pickup("Crate", 222.5, 12)
s.pickup("WeaponBox", 346.5)
s.pickup("Crate", 450.5, 14)
s.pickup("GrenadeBox", 482.5)
s.pickup("WeaponBox", 618.5)
s.pickup("Crate", 734.5)
s.coin_arc(781.5, 787.5, 5.5, 2.5, 6)

# ---- prisoners (five make the star), each behind the enemies that guard it
s.prisoner(106.5, 11)             # on the outer wall
s.prisoner(200.5)
s.prisoner(238.5, 12)             # on the rampart
s.prisoner(296.5)
s.prisoner(430.5)
s.prisoner(460.5, 14)             # on the keep
s.prisoner(578.5)
s.prisoner(706.5)
s.prisoner(804.5)

# ---- enemies (thirty-four make the star), each on level ground with room before it
s.tune_enemies(attack_delay=0.85, health=1.1)
s.enemy("Rifleman", 22.5)
s.enemy("Grenadier", 34.5)
s.enemy("BurstRifleman", 58.5)
s.enemy("Charger", 70.5)
s.enemy("Rifleman", 97.5, y=11)   # on the outer wall, well clear of its ladder
s.enemy("Grenadier", 103.5, y=11)
s.enemy("Lurker", 130.5)          # in the first courtyard
s.enemy("Pouncer", 150.5)
s.enemy("Rifleman", 158.5)
s.enemy("HopGunner", 182.5)
s.enemy("Gunner", 194.5)
s.enemy("Grenadier", 228.5, y=12)  # on the rampart
s.enemy("Rifleman", 236.5, y=12)
s.enemy("Bomber", 264.5)
s.enemy("BurstRifleman", 274.5)
s.enemy("Brute", 290.5)
s.enemy("Charger", 332.5, y=4)    # on the long bridge
s.enemy("JetTrooper", 366.5, y=5.5)  # low past the moat, in the line of fire
s.enemy("Gunner", 400.5)
s.enemy("Grenadier", 412.5)
s.enemy("HopGrenadier", 424.5)
s.enemy("Rifleman", 456.5, y=14)  # on the keep
s.enemy("Pouncer", 490.5)
s.enemy("Rifleman", 500.5)
s.enemy("Bomber", 524.5)
s.enemy("HopGunner", 536.5)
s.enemy("Raider", 560.5)
s.enemy("Lurker", 572.5)
s.enemy("Rifleman", 628.5)
s.enemy("BurstRifleman", 638.5)
s.enemy("Grenadier", 650.5)
s.enemy("Gunner", 676.5)
s.enemy("Charger", 700.5)
s.enemy("Rifleman", 730.5)
s.enemy("Lurker", 744.5)
s.enemy("Rifleman", 760.5)
s.enemy("Grenadier", 772.5)
s.enemy("Rifleman", 798.5)

ROUTE = s.check_route(START, GOAL)

if __name__ == "__main__":
    s.write(sys.argv[1] if len(sys.argv) > 1 else "assets/stages/w3s3.tmj")
    for note in ROUTE:
        print(*note)
