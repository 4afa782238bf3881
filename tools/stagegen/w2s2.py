#!/usr/bin/env python3
"""Lays out world 2, stage 2 and writes it as a Tiled map (assets/stages/w2s2.tmj).

The second stage of the desert: the canyon pass. A mesa climbed by ladder, a gorge crossed on
three rope bridges, a second mesa taken with a spring, an adobe ruin climbed by ladder and a
run of ledges over a crevice. Harder than 2-1: more enemies, often two at once, and they take
more hits.

    python3 tools/stagegen/w2s2.py assets/stages/w2s2.tmj

The output is the same on every run. Coordinates are world units (see stagekit.py).
"""
import sys

from stagekit import Stage

s = Stage(540, title="Canyon Pass", capstones=True, world=2)
WALL = s.tile("stone_wall")

# ---- terrain
s.stone_block(0, 2, 4, 14)        # the stage's left wall
s.pit(46, 51)
s.platform(73, 78, 11)            # the first mesa: ladder, ledge, top
s.ladder(76, 4, 11)
s.set_ground(78, 100, 11)
s.set_ground(100, 104, 8)         # and down its far side in steps
s.set_ground(104, 108, 6)
s.platform(120, 126, 8)           # a ledge for a prisoner (a side way)
s.pit(150, 180)                   # the gorge, crossed on three rope bridges
s.bridge(150, 158, 4)
s.bridge(162, 170, 4)
s.bridge(174, 180, 4)
s.set_ground(226, 250, 12)        # the second mesa, taken with the spring before it
s.set_ground(250, 254, 9)
s.set_ground(254, 258, 6)
s.spike_trench(292, 297)
s.pit(322, 327)
s.platform(367, 372, 10)          # the ruin: ladder, ledge, rampart
s.ladder(370, 4, 10)
s.stone_block(372, 392, 4, 10)
s.decorate(374, 390, 10, 12, WALL)
for x in range(374, 390, 2):
    s.decorate(x, x + 1, 12, 13, WALL)
for x in (378, 386):
    s.decorate(x, x + 1, 10, 11, s.tile("stone_slit"))
s.stone_block(392, 395, 4, 7)
s.pit(422, 444)                   # the crevice, crossed on ledges
s.platform(425, 430, 6)
s.platform(433, 438, 7)
s.platform(441, 444, 6)
s.spike_trench(502, 506)
s.stone_block(536, 540, 4, 16)    # the stage's right wall

# ---- markers
START, GOAL = 5.5, 530.5
s.start(START)
s.checkpoint(186.5, 1)            # past the gorge
s.checkpoint(332.5, 2)            # before the ruin
s.checkpoint(450.5, 3)            # past the crevice
s.goal(GOAL)

# ---- mechanisms and hazards
s.spring(221.5)                   # the route: up the second mesa
s.kill_zones()
s.spikes(140, 142)
s.spikes(398, 400)

# ---- props
s.prop("Barricade", 28.5)
s.prop("Barricade", 276.5)
s.prop("MissileBomb", 478.5)      # between the grenadier and the bomber

# ---- pickups
s.coin_arc(8, 13, 5.5, 1.5, 5)
s.coin_arc(45.5, 51.5, 5.5, 2.5, 6)
s.coin_arc(71, 77, 6.0, 5.0, 6)
s.coin_arc(80, 98, 12.0, 0.8, 8)
s.coin_arc(120.5, 125.5, 8.8, 0.8, 5)
s.coin_arc(157.5, 162.5, 5.0, 2.0, 5)
s.coin_arc(169.5, 174.5, 5.0, 2.0, 5)
s.coin_arc(216, 225, 6.0, 6.0, 6)
s.coin_arc(228, 248, 13.0, 0.8, 9)
s.coin_arc(291.5, 297.5, 3.0, 2.5, 6)
s.coin_arc(376, 388, 11.0, 0.8, 6)
s.coin_arc(424.5, 443.5, 9.0, 2.0, 12)
s.coin_arc(501.5, 506.5, 3.0, 2.5, 5)
s.pickup("WeaponBox", 91.5, 11)
s.pickup("GrenadeBox", 190.5)
s.pickup("Crate", 240.5, 12)
s.pickup("WeaponBox", 388.5, 10)
s.pickup("Crate", 456.5)
s.pickup("GrenadeBox", 510.5)

# ---- prisoners (three make the star)
s.prisoner(98.5, 11)              # on the first mesa, behind its guards
s.prisoner(123.5, 8)              # on the ledge, a side way
s.prisoner(248.5, 12)             # on the second mesa
s.prisoner(288.5)
s.prisoner(389.5, 10)             # on the ruin's rampart
s.prisoner(527.5)

# ---- enemies (twenty-two make the star), each on level ground with room before it
s.tune_enemies(attack_delay=0.85, health=1.3)
s.enemy("Rifleman", 20.5)
s.enemy("BurstRifleman", 38.5)
s.enemy("Grenadier", 60.5)
s.enemy("Rifleman", 88.5, y=11)   # on the first mesa
s.enemy("Rifleman", 96.5, y=11)
s.enemy("Charger", 116.5)
s.enemy("HopGunner", 130.5)
s.enemy("Charger", 167.0, y=4)    # on the middle bridge
s.enemy("Gunner", 198.5)
s.enemy("Lurker", 210.5)
s.enemy("Grenadier", 236.5, y=12)  # on the second mesa
s.enemy("BurstRifleman", 243.5, y=12)
s.enemy("Pouncer", 268.5)
s.enemy("Raider", 284.5)
s.enemy("Bomber", 306.5)
s.enemy("Rifleman", 317.5)
s.enemy("HopGrenadier", 342.5)
s.enemy("Brute", 352.5)
s.enemy("Rifleman", 380.5, y=10)  # on the ruin's rampart
s.enemy("JetTrooper", 302.5, y=5.5)  # low past the trench, in the line of fire
s.enemy("Charger", 414.5)
s.enemy("BurstRifleman", 462.5)
s.enemy("Grenadier", 471.5)
s.enemy("Bomber", 486.5)
s.enemy("HopGunner", 494.5)
s.enemy("Rifleman", 514.5)
s.enemy("Lurker", 523.5)

ROUTE = s.check_route(START, GOAL)

if __name__ == "__main__":
    s.write(sys.argv[1] if len(sys.argv) > 1 else "assets/stages/w2s2.tmj")
    for note in ROUTE:
        print(*note)
