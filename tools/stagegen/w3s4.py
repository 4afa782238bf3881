#!/usr/bin/env python3
"""Lays out world 3, stage 4 and writes it as a Tiled map (assets/stages/w3s4.tmj).

Under the ice: the stage is steered in the one-man submarine (the map names the template
"Player/Submarine") along the bed of the frozen lake, under its sheet of ice. Keels of ice
hang from the sheet with icicles under them, crags and ice spikes rise from the silt, and
the way weaves up and down between them. Divers behind sandbags and gunners on the crags
shoot at the submarine; prisoners wait on the lake bed, rescued by steering through them.
The submarine cannot shoot, so the stage's enemy target is none.

    python3 tools/stagegen/w3s4.py assets/stages/w3s4.tmj

The output is the same on every run. Coordinates are world units (see stagekit.py).
"""
import sys

from stagekit import Stage

W, H = 300, 24
BED, ICE = 3, 15                  # the lake bed and the underside of the ice sheet
s = Stage(W, height=H, base=BED, title="Under the Ice", capstones=True, world=3, ground="lakebed",
          player="Player/Submarine")
s.backdrop = [
    ("Water", 0.0, [("gradient", "bool", True), ("scale", "float", 1.6), ("sprite", "string", "background_w3:bg/w3/lake")]),
    ("Ridges", 0.2, [("bottom", "float", 2.0), ("sprite", "string", "background_w3:bg/w3/lake_ridges")]),
    ("Weed", 0.45, [("bottom", "float", 1.0), ("sprite", "string", "background_w3:bg/w3/weed")]),
]


def keel(x0, x1, bottom, icicles=True):
    """Ice hanging from the sheet down to `bottom`, with icicles under it."""
    s.ceiling(x0, x1, bottom, "ice")
    if icicles:
        s.hanging_spikes(x0, x1, bottom - 1)


def crag(x0, x1, top):
    """A rock rising from the lake bed."""
    s.stone_block(x0, x1, BED, top)


# ---- terrain: the ice sheet the whole way, the lake's shores at both ends, then the gates
s.ceiling(0, W, ICE, "ice")
s.stone_block(0, 2, BED, ICE)
s.stone_block(W - 2, W, BED, ICE)

crag(24, 28, 8)                   # over the first crag
keel(38, 42, 10)                  # under a keel
crag(54, 57, 9)
s.spike_trench(66, 74, 1)         # ice spikes in a dip of the bed
keel(64, 76, 11, icicles=False)
crag(86, 90, 10)
keel(100, 104, 8)                 # down low between keel and bed
crag(114, 118, 7)
keel(114, 118, 13)                # a slot
s.pit(128, 136)                   # a crevasse in the bed
keel(144, 150, 9)
crag(160, 166, 10)
keel(176, 180, 9)
crag(190, 194, 8)
keel(190, 194, 13)
s.spike_trench(204, 212, 1)
keel(218, 224, 10)
crag(234, 240, 9)
keel(250, 254, 8)
crag(264, 268, 8)
keel(264, 268, 13)

# ---- ledges on the crags for divers and prisoners
s.platform(153, 158, 6)

# ---- markers: the submarine appears in the water
START = (6.0, 8.0)
GOAL = 290.5
s.obj("Markers", "Start", *START)
s.obj("Markers", "WarpLight", START[0], START[1] + 0.5)
s.obj("Markers", "RespawnPoint", START[0], START[1])


def column(y):
    """A trigger from the lake bed to the ice, for a marker placed at height y."""
    return [("BoxCollider2D.size", "string", "[2, %d]" % (ICE - BED)),
            ("BoxCollider2D.offset", "string", "[0, %g]" % ((ICE + BED) / 2 - y))]


# Checkpoints sit where the submarine comes back, in the water: the whole column between bed
# and ice saves them, and their flag is not shown.
for x, y, index in [(80.0, 9.0, 1), (154.0, 10.0, 2), (228.0, 9.0, 3)]:
    s.obj("Markers", "Checkpoint", x, y, props=[("respawnIndex", "int", index), ("SpriteRenderer.enabled", "bool", False)]
          + column(y))
s.obj("Markers", "Goal", GOAL, BED, props=column(BED))
s.kill_zones()

# ---- pickups: coins strung along the way
s.coin_arc(10, 22, 8.0, 1.5, 6)
s.coin_arc(30, 36, 11.0, 1.0, 4)
s.coin_arc(46, 52, 8.0, 2.0, 4)
s.coin_arc(92, 98, 9.0, -2.0, 4)
s.coin_arc(120, 126, 9.0, 1.5, 4)
s.coin_arc(168, 174, 9.0, 1.5, 4)
s.coin_arc(196, 216, 9.0, 2.0, 8)
s.coin_arc(242, 248, 10.0, -2.0, 4)
s.coin_arc(272, 286, 9.0, 1.5, 6)

# ---- prisoners on the lake bed and the crags
s.prisoner(34.5)
s.prisoner(88.0)
s.prisoner(155.5, 6)
s.prisoner(163.0)
s.prisoner(198.5)
s.prisoner(237.0)

# ---- enemies: divers behind sandbags and gunners on the crags
s.tune_enemies(attack_delay=1.3)
s.enemy("Lurker", 46.5)
s.enemy("Gunner", 87.5)
s.enemy("Lurker", 108.5)
s.enemy("Rifleman", 157.0, 6)
s.enemy("Gunner", 162.5)
s.enemy("Lurker", 184.5)
s.enemy("Rifleman", 236.5)
s.enemy("Lurker", 258.5)

# The submarine turns and pushes toward where it wants to go and drifts a little; the route
# asks for 0.8 up or down per unit forward, with room around its body of radius 0.75.
ROUTE = s.check_flight(START, GOAL, half_size=(1.1, 1.1), slope=0.8)

if __name__ == "__main__":
    s.write(sys.argv[1] if len(sys.argv) > 1 else "assets/stages/w3s4.tmj")
    for note in ROUTE:
        print(*note)
