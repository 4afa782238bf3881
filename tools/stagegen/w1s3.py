#!/usr/bin/env python3
"""Lays out world 1, stage 3 and writes it as a Tiled map (assets/stages/w1s3.tmj).

The third stage: a jungle fort. Its outer wall and its keep are climbed by ladder, its rampart
is reached with a spring, a moat is crossed on bridges and a ledge, and spikes guard the ways
in. The hardest of the three: more enemies, often two or three in sight at once.

    python3 tools/stagegen/w1s3.py assets/stages/w1s3.tmj

The output is the same on every run. Coordinates are world units (see stagekit.py).
"""
import sys

from stagekit import Stage

s = Stage(400, title="Jungle Fort", capstones=True)


# ---- terrain
s.stone_block(0, 2, 4, 14)        # the stage's left wall
s.pit(32, 37)
s.stone_block(44, 46, 4, 7)
s.platform(61, 66, 12)            # the outer wall: ladder, ledge, wall top
s.ladder(64, 4, 12)
s.stone_block(66, 90, 4, 12)
s.rampart_wall(66, 90, 12, slits=(70, 78, 86))
s.stone_block(90, 93, 4, 8)       # steps down inside the wall
s.stone_block(112, 115, 4, 6)
s.spike_trench(124, 129)
s.pit(135, 139)
s.set_ground(139, 160, 5)
s.stone_block(170, 196, 4, 12)    # the rampart, reached with the spring before it
s.rampart_wall(170, 196, 12, slits=(174, 182, 190))
s.stone_block(196, 199, 4, 9)
s.stone_block(199, 202, 4, 6)
s.pit(214, 246)                   # the moat
s.bridge(214, 222, 4)
s.platform(226, 232, 6)
s.bridge(236, 246, 4)
s.platform(281, 286, 14)          # the keep: ladder, ledge, keep top
s.ladder(284, 4, 14)
s.stone_block(286, 300, 4, 14)
s.rampart_wall(286, 300, 14, slits=(290, 296))
s.stone_block(300, 304, 4, 9)
s.spike_trench(314, 318)
s.pit(322, 344)                   # the broken causeway, crossed on ledges
s.platform(325, 330, 6)
s.platform(333, 338, 8)
s.platform(341, 344, 6)
s.set_ground(344, 396, 5)
s.stone_block(357, 360, 5, 7)
s.platform(368, 373, 8)
s.stone_block(396, 400, 5, 17)    # the stage's right wall

# ---- markers
START, GOAL = 5.5, 390.5
s.start(START)
s.checkpoint(118.5, 1)            # before the spike trench
s.checkpoint(206.5, 2)            # below the rampart, before the moat
s.checkpoint(308.5, 3)            # past the keep, before the causeway
s.goal(GOAL)

# ---- mechanisms and hazards
s.spring(165.5)                   # the route: up the rampart
s.kill_zones()
s.spikes(58, 60)
s.spikes(274, 276)
s.spikes(365, 367)

# ---- props
s.prop("Barricade", 22.5)
s.prop("MissileBomb", 103.5)      # beside the grenadier
s.prop("Barricade", 264.5)
s.prop("MissileBomb", 348.5)      # beside the bomber
s.prop("Barricade", 378.5)

# ---- pickups
s.coin_arc(8, 14, 5.5, 1.5, 5)
s.coin_arc(31.5, 37.5, 5.5, 2.5, 6)
s.coin_arc(62, 65, 12.8, 0.5, 3)
s.coin_arc(72, 88, 13.0, 0.8, 8)
s.coin_arc(123.5, 129.5, 3.0, 2.5, 6)
s.coin_arc(134.5, 139.5, 6.0, 2.0, 5)
s.coin_arc(162, 169, 6.0, 6.0, 6)
s.coin_arc(174, 194, 13.0, 0.8, 10)
s.coin_arc(221.5, 236.5, 6.0, 2.5, 10)
s.coin_arc(288, 298, 15.0, 0.8, 6)
s.coin_arc(313.5, 318.5, 3.0, 2.5, 5)
s.coin_arc(324.5, 343.5, 9.0, 2.0, 12)
s.coin_arc(368.5, 372.5, 8.8, 0.8, 5)
s.pickup("WeaponBox", 80.5)
s.pickup("GrenadeBox", 146.5)
s.pickup("Crate", 184.5)
s.pickup("WeaponBox", 252.5)
s.pickup("GrenadeBox", 346.5)

# ---- prisoners (three make the star)
s.prisoner(82.5)
s.prisoner(153.5)
s.prisoner(186.5)
s.prisoner(297.5)
s.prisoner(370.5, 8)

# ---- enemies (fifteen make the star); they notice the soldier as he comes into view
s.tune_enemies(attack_delay=0.9, health=1.25)
patrol = [("Enemy1Component.moveDuration", "float", 2.0), ("Enemy1Component.moveSpeed", "float", 1.5)]
s.enemy("Rifleman", 26.5, props=patrol)
s.enemy("Grenadier", 52.5)
s.enemy("BurstRifleman", 76.5)
s.enemy("Rifleman", 86.5)
s.enemy("Charger", 99.5)
s.enemy("Grenadier", 105.0)
s.enemy("Gunner", 150.5)
s.enemy("Bomber", 157.5)
s.enemy("Rifleman", 178.5)
s.enemy("BurstRifleman", 191.5)
s.enemy("Charger", 241.5, y=4)
s.enemy("Rifleman", 250.5)
s.enemy("Gunner", 258.5)
s.enemy("Rifleman", 269.5, props=patrol)
s.enemy("BurstRifleman", 293.5)
s.enemy("Bomber", 350.0)
s.enemy("Grenadier", 358.5)
s.enemy("Charger", 372.5)
s.enemy("Gunner", 381.5)
s.enemy("Lurker", 40.5)           # behind its sandbags between the first pit and the stone
s.enemy("Raider", 150.5)
s.enemy("Brute", 152.5)
s.enemy("JetTrooper", 352.5, y=5.5)  # low over the last stretch, in the line of fire

ROUTE = s.check_route(START, GOAL)

if __name__ == "__main__":
    s.write(sys.argv[1] if len(sys.argv) > 1 else "assets/stages/w1s3.tmj")
    for note in ROUTE:
        print(*note)
