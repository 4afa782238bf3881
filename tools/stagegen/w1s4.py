#!/usr/bin/env python3
"""Lays out world 1, stage 4 and writes it as a Tiled map (assets/stages/w1s4.tmj).

The fourth stage: the chase. The commander of the jungle column runs the soldier down along
the river road to his camp: he cannot be hurt, starts 17 units behind the soldier (and again
after every respawn) and never stops, so there is no time to stand and trade shots. The road
stays at one height all the way, as he does; pits, spikes, barricades and bombs are jumped or
shot on the run, the enemies come in twos and threes, and ledges over the road hold coins and
a prisoner for whoever dares the detour.

    python3 tools/stagegen/w1s4.py assets/stages/w1s4.tmj

The output is the same on every run. Coordinates are world units (see stagekit.py).
"""
import sys

from stagekit import Stage

s = Stage(430, title="The Chase", capstones=True)

# ---- terrain: the road at height 4 from end to end
s.stone_block(0, 2, 4, 14)        # the stage's left wall
s.pit(30, 34)
s.spike_trench(58, 62)
s.pit(88, 92)
s.pit(126, 150)                   # the river, on a bridge
s.bridge(126, 150, 4)
s.pit(171, 175)
s.spike_trench(204, 208)
s.pit(236, 240)
s.pit(270, 296)                   # the second river, on a broken bridge
s.bridge(270, 280, 4)
s.bridge(284, 296, 4)
s.spike_trench(318, 322)
s.pit(350, 354)
s.pit(382, 386)
s.stone_block(426, 430, 4, 16)    # the stage's right wall: the camp's gate

for (x0, x1, top) in [(40, 48, 7), (96, 104, 7), (156, 166, 7), (214, 222, 7), (246, 254, 8), (300, 310, 7),
                      (360, 370, 7), (392, 400, 7)]:
    s.platform(x0, x1, top)

# ---- markers
START, GOAL = 5.5, 420.5
s.start(START)
s.checkpoint(54.5, 1)             # past the first barricade
s.checkpoint(118.5, 2)            # before the river
s.checkpoint(228.5, 3)            # halfway
s.checkpoint(336.5, 4)            # before the last run
s.goal(GOAL)

# ---- mechanisms and hazards
s.kill_zones()
s.spikes(76, 78)
s.spikes(190, 192)
s.spikes(262, 264)
s.spikes(340, 342)

# ---- props
s.prop("Barricade", 50.5)
s.prop("MissileBomb", 112.5)      # beside the grenadier
s.prop("Barricade", 182.5)
s.prop("Barricade", 310.5)
s.prop("MissileBomb", 374.5)      # beside the bomber

# ---- pickups
s.coin_arc(8, 14, 5.5, 1.5, 5)
s.coin_arc(29.5, 34.5, 5.5, 2.5, 5)
s.coin_arc(41, 47, 7.8, 0.8, 5)
s.coin_arc(57.5, 62.5, 3.0, 2.5, 5)
s.coin_arc(87.5, 92.5, 5.5, 2.5, 5)
s.coin_arc(130, 146, 5.5, 1.5, 8)
s.coin_arc(157, 165, 7.8, 0.8, 6)
s.coin_arc(203.5, 208.5, 3.0, 2.5, 5)
s.coin_arc(247, 253, 8.8, 0.8, 5)
s.coin_arc(279.5, 284.5, 5.5, 2.5, 5)
s.coin_arc(301, 309, 7.8, 0.8, 6)
s.coin_arc(349.5, 354.5, 5.5, 2.5, 5)
s.coin_arc(393, 399, 7.8, 0.8, 5)

# ---- prisoners (three make the star): on the road, and one on a ledge
s.prisoner(66.5)
s.prisoner(162.5, 7)
s.prisoner(198.5)
s.prisoner(302.5, 7)
s.prisoner(344.5)

# ---- the commander, running the soldier down
s.boss("Boss1Chase", 2.5, 4)

# ---- enemies (eighteen make the star)
s.tune_enemies(attack_delay=0.8, health=1.0)
s.enemy("Rifleman", 24.5)
s.enemy("Charger", 44.5)
s.enemy("Rifleman", 68.5)
s.enemy("BurstRifleman", 100.5, y=7)
s.enemy("Grenadier", 110.0)
s.enemy("Rifleman", 122.5)
s.enemy("Charger", 138.5, y=4)
s.enemy("Gunner", 154.5)
s.enemy("Rifleman", 164.5, y=7)
s.enemy("Bomber", 180.5)
s.enemy("BurstRifleman", 196.5)
s.enemy("Rifleman", 218.5, y=7)
s.enemy("Gunner", 226.5)
s.enemy("Charger", 244.5)
s.enemy("Rifleman", 258.5)
s.enemy("Grenadier", 276.5, y=4)
s.enemy("BurstRifleman", 290.5, y=4)
s.enemy("Rifleman", 306.5, y=7)
s.enemy("Gunner", 330.5)
s.enemy("Charger", 358.5)
s.enemy("Bomber", 372.0)
s.enemy("Rifleman", 396.5, y=7)
s.enemy("BurstRifleman", 404.5)
s.enemy("Gunner", 412.5)

ROUTE = s.check_route(START, GOAL)

if __name__ == "__main__":
    s.write(sys.argv[1] if len(sys.argv) > 1 else "assets/stages/w1s4.tmj")
    for note in ROUTE:
        print(*note)
