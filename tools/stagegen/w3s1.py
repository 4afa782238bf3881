#!/usr/bin/env python3
"""Lays out world 3, stage 1 and writes it as a Tiled map (assets/stages/w3s1.tmj).

The first stage of the snow: the road up the frozen pass. A crag climbed by ladder, ice spikes,
a frozen river crossed on timber bridges and a ledge, a cliff taken with a spring, a ruined
watch post climbed by ladder and a crevasse crossed on ledges. Tougher than the desert: the
enemies shoot sooner and take half again as many hits as in world one.

    python3 tools/stagegen/w3s1.py assets/stages/w3s1.tmj

The output is the same on every run. Coordinates are world units (see stagekit.py).
"""
import sys

from stagekit import Stage

s = Stage(660, title="Frozen Pass", capstones=True, world=3)
WALL = s.tile("stone_wall")

# ---- terrain
s.stone_block(0, 2, 4, 14)        # the stage's left wall
s.pit(44, 49)
s.platform(85, 90, 11)            # the crag: ladder, ledge, top
s.ladder(88, 4, 11)
s.set_ground(90, 112, 11)
s.set_ground(112, 116, 8)         # and down its far side in steps
s.set_ground(116, 120, 6)
s.spike_trench(180, 185)
s.pit(222, 256)                   # the frozen river: a bridge, a ledge and a long bridge
s.bridge(222, 230, 4)
s.platform(234, 240, 6)
s.bridge(244, 256, 4)
s.set_ground(308, 334, 12)        # the cliff, taken with the spring before it
s.set_ground(334, 338, 9)
s.set_ground(338, 342, 6)
s.spike_trench(382, 387)
s.pit(416, 421)
s.platform(445, 450, 10)          # the watch post: ladder, ledge, rampart
s.ladder(448, 4, 10)
s.stone_block(450, 470, 4, 10)
s.decorate(452, 468, 10, 12, WALL)
for x in range(452, 468, 2):
    s.decorate(x, x + 1, 12, 13, WALL)
for x in (456, 464):
    s.decorate(x, x + 1, 10, 11, s.tile("stone_slit"))
s.stone_block(470, 473, 4, 7)
s.pit(530, 552)                   # the crevasse, crossed on ledges
s.platform(533, 538, 6)
s.platform(541, 546, 7)
s.platform(549, 552, 6)
s.platform(586, 592, 8)           # a ledge for coins (a side way)
s.spike_trench(616, 621)
s.stone_block(656, 660, 4, 16)    # the stage's right wall

# ---- markers
START, GOAL = 5.5, 650.5
s.start(START)
s.checkpoint(124.5, 1)            # past the crag
s.checkpoint(262.5, 2)            # past the river
s.checkpoint(346.5, 3)            # past the cliff
s.checkpoint(478.5, 4)            # past the watch post
s.checkpoint(558.5, 5)            # past the crevasse
s.goal(GOAL)

# ---- mechanisms and hazards
s.spring(303.5)                   # the route: up the cliff
s.kill_zones()
s.spikes(144, 146)
s.spikes(390, 392)

# ---- props
s.prop("Barricade", 28.5)
s.prop("Barricade", 282.5)
s.prop("Barricade", 562.5)

# ---- pickups
s.coin_arc(8, 13, 5.5, 1.5, 5)
s.coin_arc(43.5, 49.5, 5.5, 2.5, 6)
s.coin_arc(86, 89, 11.8, 0.5, 3)
s.coin_arc(92, 110, 12.0, 0.8, 8)
s.coin_arc(179.5, 185.5, 3.0, 2.5, 6)
s.coin_arc(229.5, 244.5, 6.0, 2.5, 10)
s.coin_arc(298, 307, 6.0, 6.0, 6)
s.coin_arc(310, 332, 13.0, 0.8, 10)
s.coin_arc(381.5, 387.5, 3.0, 2.5, 6)
s.coin_arc(415.5, 421.5, 5.5, 2.5, 6)
s.coin_arc(454, 466, 11.0, 0.8, 6)
s.coin_arc(532.5, 551.5, 9.0, 2.0, 12)
s.coin_arc(586.5, 591.5, 8.8, 0.8, 5)
s.coin_arc(615.5, 621.5, 3.0, 2.5, 6)
s.pickup("WeaponBox", 100.5, 11)
s.pickup("GrenadeBox", 206.5)
s.pickup("Crate", 318.5, 12)
s.pickup("WeaponBox", 442.5)
s.pickup("Crate", 460.5, 10)
s.pickup("GrenadeBox", 600.5)

# ---- prisoners (four make the star), each behind the enemies that guard it
s.prisoner(108.5, 11)             # on the crag
s.prisoner(218.5)
s.prisoner(296.5)
s.prisoner(438.5)
s.prisoner(467.5, 10)             # on the watch post
s.prisoner(607.5)
s.prisoner(645.5)

# ---- enemies (twenty-six make the star), each on level ground with room before it
s.tune_enemies(attack_delay=0.8, health=1.5)
s.enemy("Rifleman", 22.5)
s.enemy("Grenadier", 34.5)
s.enemy("BurstRifleman", 60.5)
s.enemy("Rifleman", 67.5)
s.enemy("Charger", 76.5)
s.enemy("Rifleman", 104.5, y=11)  # on the crag, well clear of its ladder
s.enemy("Lurker", 136.5)
s.enemy("Pouncer", 156.5)
s.enemy("Rifleman", 163.5)
s.enemy("HopGunner", 170.5)
s.enemy("Gunner", 196.5)
s.enemy("Bomber", 212.5)
s.enemy("Charger", 252.5, y=4)    # on the long bridge
s.enemy("Raider", 276.5)
s.enemy("Brute", 290.5)
s.enemy("Grenadier", 322.5, y=12)  # on the cliff
s.enemy("Rifleman", 329.5, y=12)
s.enemy("JetTrooper", 362.5, y=5.5)  # low past the cliff, in the line of fire
s.enemy("HopGrenadier", 376.5)
s.enemy("Gunner", 398.5)
s.enemy("Grenadier", 408.5)
s.enemy("Charger", 432.5)
s.enemy("Rifleman", 463.5, y=10)  # on the watch post
s.enemy("Pouncer", 492.5)
s.enemy("Bomber", 502.5)
s.enemy("Rifleman", 520.5)
s.enemy("Raider", 570.5)
s.enemy("HopGunner", 586.5)
s.enemy("Lurker", 602.5)
s.enemy("Grenadier", 630.5)
s.enemy("Rifleman", 640.5)

ROUTE = s.check_route(START, GOAL)

if __name__ == "__main__":
    s.write(sys.argv[1] if len(sys.argv) > 1 else "assets/stages/w3s1.tmj")
    for note in ROUTE:
        print(*note)
