#!/usr/bin/env python3
"""Lays out world 2, stage 4 and writes it as a Tiled map (assets/stages/w2s4.tmj).

The chopper run: the stage is flown in the army's scout chopper (the map names the template
"Player/Chopper"), through a canyon under overhanging rock. Mesas rise from the canyon floor
and rock hangs from the overhang, so the way goes up and down between them; rock teeth,
stakes and gorges line the hardest gates. Riflemen and gunners on the floor and on the
mesas fire at the chopper, a jet trooper comes after it, and prisoners wait on ledges along
the way, rescued by flying through them. The chopper cannot shoot, so the stage's enemy
target is none.

    python3 tools/stagegen/w2s4.py assets/stages/w2s4.tmj

The output is the same on every run. Coordinates are world units (see stagekit.py).
"""
import sys

from stagekit import Stage

W, H = 330, 24
FLOOR, CEILING = 3, 15            # the canyon's floor and the overhang's underside
s = Stage(W, height=H, base=FLOOR, title="Canyon Run", capstones=True, world=2, player="Player/Chopper")
s.backdrop = [
    ("Sky", 0.0, [("gradient", "bool", True), ("scale", "float", 1.6), ("sprite", "string", "background_w2:bg/w2/sky")]),
    ("Mesas", 0.1, [("bottom", "float", 3.0), ("sprite", "string", "background_w2:bg/w2/mesas")]),
    ("Walls", 0.3, [("bottom", "float", 2.0), ("sprite", "string", "background_w2:bg/w2/walls")]),
    ("Dunes", 0.55, [("bottom", "float", 1.0), ("sprite", "string", "background_w2:bg/w2/dunes")]),
]


def mesa(x0, x1, top):
    """A flat-topped rock rising from the floor."""
    s.stone_block(x0, x1, FLOOR, top)


def overhang(x0, x1, bottom, teeth=False):
    """Rock hanging from the overhang down to `bottom`, with rock teeth under it."""
    s.ceiling(x0, x1, bottom)
    if teeth:
        s.hanging_spikes(x0, x1, bottom - 1)


# ---- terrain: the overhang the whole way, the stage's walls, then the gates
s.ceiling(0, W, CEILING)
s.stone_block(0, 2, FLOOR, CEILING)
s.stone_block(W - 2, W, FLOOR, CEILING)

mesa(28, 33, 8)                   # warming up: over a mesa, under a hanging rock
overhang(46, 50, 10)
mesa(62, 66, 8)
overhang(80, 84, 8, teeth=True)   # down low under the teeth
s.spike_trench(78, 88, 1)         # ... above stakes
mesa(98, 102, 10)                 # and up high over the next mesa
s.pit(110, 118)                   # a gorge: a kill zone at its bottom
mesa(128, 131, 7)
overhang(128, 131, 12, teeth=True)  # a gap between rock and teeth
overhang(146, 152, 9, teeth=True)
mesa(164, 168, 10)
overhang(180, 186, 11)
mesa(180, 186, 6)                 # a slot between rock above and below
overhang(200, 203, 8, teeth=True)
mesa(216, 222, 10)
s.spike_trench(226, 236, 1)
overhang(240, 244, 9, teeth=True)
mesa(254, 260, 8)
overhang(270, 276, 11)
mesa(270, 276, 6)
s.pit(284, 292)
mesa(298, 302, 9)

# ---- ledges with prisoners on the way, bridges over the gorges
s.platform(138, 144, 6)
s.platform(233, 239, 6)
s.bridge(110, 118, FLOOR)
s.bridge(284, 292, FLOOR)

# ---- markers: the chopper appears in the air
START = (6.0, 8.0)
GOAL = 318.5
s.obj("Markers", "Start", *START)
s.obj("Markers", "WarpLight", START[0], START[1] + 0.5)
s.obj("Markers", "RespawnPoint", START[0], START[1])


def column(y):
    """A trigger from the floor to the overhang, for a marker placed at height y."""
    return [("BoxCollider2D.size", "string", "[2, %d]" % (CEILING - FLOOR)),
            ("BoxCollider2D.offset", "string", "[0, %g]" % ((CEILING + FLOOR) / 2 - y))]


# Checkpoints sit where the chopper comes back, in the air: the whole column between floor
# and overhang saves them, and their flag is not shown.
for x, y, index in [(92.0, 7.0, 1), (174.0, 9.0, 2), (248.0, 9.0, 3)]:
    s.obj("Markers", "Checkpoint", x, y, props=[("respawnIndex", "int", index), ("SpriteRenderer.enabled", "bool", False)]
          + column(y))
s.obj("Markers", "Goal", GOAL, FLOOR, props=column(FLOOR))
s.kill_zones()

# ---- pickups: coins strung along the way
s.coin_arc(10, 26, 7.0, 2.0, 8)
s.coin_arc(34, 44, 10.0, 1.5, 5)
s.coin_arc(68, 78, 9.0, -2.0, 5)
s.coin_arc(104, 124, 11.5, -2.0, 8)
s.coin_arc(154, 162, 7.0, 2.0, 4)
s.coin_arc(188, 198, 9.0, -2.0, 5)
s.coin_arc(224, 238, 12.0, -2.0, 6)
s.coin_arc(262, 268, 10.0, 1.0, 4)
s.coin_arc(304, 314, 10.0, -2.0, 5)

# ---- prisoners on ledges and mesa tops
s.prisoner(141.5, 6)
s.prisoner(219.5)
s.prisoner(236.5, 6)
s.prisoner(257.5)
s.prisoner(300.5)

# ---- enemies: they fire at the chopper from the floor and the mesas
s.tune_enemies(attack_delay=1.2)
s.enemy("Rifleman", 40.5)
s.enemy("Rifleman", 64.5)
s.enemy("Gunner", 100.5)
s.enemy("Rifleman", 138.5)
s.enemy("BurstRifleman", 166.5)
s.enemy("Gunner", 208.5)
s.enemy("Rifleman", 218.5)
s.enemy("BurstRifleman", 264.5)
s.enemy("Rifleman", 300.0)
s.enemy("JetTrooper", 20.0, y=12.0)  # follows the chopper, slower than it

# The chopper climbs and sinks at 5 units/s while it flies 4.5 forward: 1.1 up or down per
# unit; the route asks 0.9, with room around its 2.1 x 0.9 body.
ROUTE = s.check_flight(START, GOAL, half_size=(1.3, 0.75), slope=0.9)

if __name__ == "__main__":
    s.write(sys.argv[1] if len(sys.argv) > 1 else "assets/stages/w2s4.tmj")
    for note in ROUTE:
        print(*note)
