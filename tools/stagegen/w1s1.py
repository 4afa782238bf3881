#!/usr/bin/env python3
"""Lays out world 1, stage 1 and writes it as a Tiled map (assets/stages/w1s1.tmj).

The map this writes is the one designers then edit in Tiled; run this again only to start the
stage over from its first layout. The output is the same on every run.

    python3 tools/stagegen/w1s1.py assets/stages/w1s1.tmj

Coordinates below are world units: x to the right from the stage's left edge, y up from its
bottom; one unit is one 16-pixel tile.
"""
import json
import math
import sys

W, H = 360, 24
PX = 16

# ---- tilesets: local ids follow the packed world1 atlas grid (3 columns, 1 px margin and
# spacing), so Tiled shows the right pictures when the built atlas sits beside the map.
WORLD1 = [
    ("tile/w1/ground_bottom", "solid"), ("tile/w1/ground_bottom_left", "solid"), ("tile/w1/ground_bottom_right", "solid"),
    ("tile/w1/ground_fill", "solid"), ("tile/w1/ground_left", "solid"), ("tile/w1/ground_right", "solid"),
    ("tile/w1/ground_top", "solid"), ("tile/w1/ground_top_left", "solid"), ("tile/w1/ground_top_right", "solid"),
    ("tile/w1/spikes", "killer"), ("tile/w1/stone", "solid"), ("tile/w1/bridge", "oneway"),
    ("tile/w1/platform_left", "oneway"), ("tile/w1/platform_mid", "oneway"), ("tile/w1/platform_right", "oneway"),
]
PROPS = [("prop/ladder", "ladder"), ("prop/ladder_top", "ladder")]
GID = {name: i + 1 for i, (name, _) in enumerate(WORLD1)}
LADDER_FIRST = len(WORLD1) + 1
GID.update({name: LADDER_FIRST + i for i, (name, _) in enumerate(PROPS)})


def tileset(name, atlas, first, tiles, image, iw, ih, columns):
    return {
        "columns": columns, "firstgid": first, "image": image, "imageheight": ih, "imagewidth": iw,
        "margin": 1, "name": name, "spacing": 1, "tilecount": len(tiles), "tileheight": PX, "tilewidth": PX,
        "properties": [{"name": "atlas", "type": "string", "value": atlas}],
        "tiles": [{"id": i, "properties": [{"name": "sprite", "type": "string", "value": sprite},
                                           {"name": flag, "type": "bool", "value": True}]}
                  for i, (sprite, flag) in enumerate(tiles)],
    }


# ---- terrain: ground height per column (0 = a pit), stone blocks, platforms, ladders
ground = [4] * W
def set_ground(x0, x1, h):
    for x in range(x0, x1):
        ground[x] = h

set_ground(41, 45, 0)          # pit 1
set_ground(55, 71, 6)          # a rise with riflemen on top
set_ground(111, 117, 1)        # spike trench
set_ground(161, 173, 0)        # bridge over pit 3
set_ground(178, 186, 6)        # the hill climbs in steps
set_ground(186, 218, 8)
set_ground(218, 224, 6)
set_ground(232, 237, 0)        # pit 4
set_ground(310, 314, 1)        # spike trench 2

stone = set()
def stone_block(x0, x1, y0, y1):
    for x in range(x0, x1):
        for y in range(y0, y1):
            stone.add((x, y))

stone_block(0, 2, 4, 14)        # the stage's left wall
stone_block(14, 16, 4, 5)       # first step to hop
stone_block(98, 100, 4, 6)
stone_block(272, 277, 4, 10)    # the tower
stone_block(296, 298, 4, 6)
stone_block(357, 360, 4, 16)    # the stage's right wall

platforms = []                  # (x0, x1, top)
def platform(x0, x1, top):
    platforms.append((x0, x1, top))

platform(20, 25, 7)
platform(48, 56, 9)
platform(86, 99, 11)
platform(124, 129, 7)
platform(131, 136, 10)
platform(138, 145, 13)
platform(188, 201, 13)
platform(226, 231, 9)
platform(238, 243, 8)
platform(267, 272, 10)
platform(324, 335, 12)

bridges = [(161, 173, 4)]
ladders = [(53, 4, 9), (270, 4, 10), (143, 4, 13)]  # (x, bottom, top)
spikes = [(x, 1) for x in list(range(111, 117)) + list(range(310, 314))]


def terrain_grid():
    solid = [[None] * W for _ in range(H)]  # [y][x], y up
    for x in range(W):
        for y in range(ground[x]):
            solid[y][x] = "ground"
    for (x, y) in stone:
        solid[y][x] = "stone"
    cells = [[0] * W for _ in range(H)]

    def is_ground(x, y):
        if x < 0 or x >= W:
            return True
        if y < 0:
            return True
        return y < H and solid[y][x] is not None

    for y in range(H):
        for x in range(W):
            kind = solid[y][x]
            if kind == "stone":
                cells[y][x] = GID["tile/w1/stone"]
            elif kind == "ground":
                up, down = is_ground(x, y + 1), is_ground(x, y - 1)
                left, right = is_ground(x - 1, y), is_ground(x + 1, y)
                if not up:
                    name = "ground_top_left" if not left else "ground_top_right" if not right else "ground_top"
                elif not down:
                    name = "ground_bottom_left" if not left else "ground_bottom_right" if not right else "ground_bottom"
                elif not left:
                    name = "ground_left"
                elif not right:
                    name = "ground_right"
                else:
                    name = "ground_fill"
                cells[y][x] = GID["tile/w1/" + name]
    for (x0, x1, top) in platforms:
        for x in range(x0, x1):
            name = "platform_left" if x == x0 else "platform_right" if x == x1 - 1 else "platform_mid"
            cells[top - 1][x] = GID["tile/w1/" + name]
    for (x0, x1, top) in bridges:
        for x in range(x0, x1):
            cells[top - 1][x] = GID["tile/w1/bridge"]
    for (x, y) in spikes:
        cells[y][x] = GID["tile/w1/spikes"]
    return cells


def ladder_grid():
    cells = [[0] * W for _ in range(H)]
    for (x, bottom, top) in ladders:
        for y in range(bottom, top):
            cells[y][x] = GID["prop/ladder"]
    return cells


def data_of(cells):
    # Tiled stores rows from the top.
    return [cells[y][x] for y in range(H - 1, -1, -1) for x in range(W)]


# ---- objects
next_id = [1]
def obj(cls, x, y, name="", props=None, w=0.0, h=0.0):
    oid = next_id[0]
    next_id[0] += 1
    o = {"id": oid, "name": name, "type": cls, "rotation": 0, "visible": True}
    if w and h:
        # A rectangle standing on (x, y): Tiled keeps its top-left corner.
        o.update({"x": (x - w / 2) * PX, "y": (H - y - h) * PX, "width": w * PX, "height": h * PX})
    else:
        o.update({"x": x * PX, "y": (H - y) * PX, "width": 0, "height": 0, "point": True})
    if props:
        o["properties"] = [{"name": k, "type": t, "value": v} for (k, t, v) in props]
    return o


def surface(x):
    """The y a thing placed at column x stands on."""
    return max(ground[int(x)], max((yy + 1 for (sx, yy) in stone if sx == int(x)), default=0))


markers = [
    obj("Start", 5.5, surface(5)),
    obj("WarpLight", 5.5, surface(5) + 0.5),
    obj("RespawnPoint", 5.5, surface(5)),
    obj("Checkpoint", 106.5, surface(106), props=[("respawnIndex", "int", 1)]),
    obj("Checkpoint", 210.5, surface(210), props=[("respawnIndex", "int", 2)]),
    obj("Checkpoint", 301.5, surface(301), props=[("respawnIndex", "int", 3)]),
    obj("Goal", 352.5, surface(352)),
]

mechanisms = [
    obj("Spring", 83.5, surface(83)),
    obj("Spring", 190.5 - 6, surface(184)),
    obj("Spring", 321.5, surface(321)),
]
for (x0, x1) in [(41, 45), (161, 173), (232, 237)]:
    mechanisms.append(obj("KillZone", (x0 + x1) / 2, -0.5, w=x1 - x0, h=1.5))

pickups = []
def coin_arc(x0, x1, base, rise, count):
    for i in range(count):
        t = i / (count - 1)
        x = x0 + (x1 - x0) * t
        y = base + rise * math.sin(math.pi * t)
        pickups.append(obj("Coin", round(x, 2), round(y, 2)))

coin_arc(7, 12, surface(8) + 1, 2.0, 5)
coin_arc(20.5, 24.5, 7.8, 1.0, 5)
coin_arc(40, 46, 5.5, 2.5, 6)
coin_arc(88, 97, 11.8, 1.2, 7)
coin_arc(111, 117, 3.0, 2.0, 5)
coin_arc(139, 144, 13.8, 1.0, 5)
coin_arc(162, 172, 5.0, 2.5, 7)
coin_arc(190, 199, 13.8, 1.0, 6)
coin_arc(226.5, 230.5, 9.8, 1.0, 5)
coin_arc(267.5, 276.5, 10.8, 1.5, 6)
coin_arc(310, 314, 3.0, 2.0, 5)
coin_arc(325, 334, 12.8, 1.2, 6)
coin_arc(343, 350, 5.0, 2.0, 6)
pickups += [
    obj("WeaponBox", 51.5, 9),
    obj("GrenadeBox", 127.5, 7),
    obj("Crate", 147.5, surface(147)),
    obj("WeaponBox", 240.5, 8),
    obj("GrenadeBox", 289.5, surface(289)),
    obj("Crate", 306.5, surface(306)),
]

prisoners = [
    obj("Prisoner", 95.5, 11),
    obj("Prisoner", 141.5, 13),
    obj("Prisoner", 196.5, 13),
    obj("Prisoner", 274.5, surface(274)),
]

enemies = []
def enemy(kind, x, y=None, props=None):
    enemies.append(obj("Enemies/" + kind, x, surface(x) if y is None else y, props=props))

patrol = [("Enemy1Component.moveDuration", "float", 2.0), ("Enemy1Component.moveSpeed", "float", 1.5)]
enemy("Rifleman", 28.5, props=patrol)
enemy("Rifleman", 62.5, props=patrol)
enemy("Charger", 75.5)
enemy("Grenadier", 101.5)
enemy("Rifleman", 120.5, props=patrol)
enemy("Rifleman", 140.5)
enemy("Gunner", 152.5)
enemy("Charger", 168.5, y=4)
enemy("Rifleman", 182.5)
enemy("Grenadier", 198.5)
enemy("Pouncer", 205.5)
enemy("Charger", 226.5)
enemy("Gunner", 246.5)
enemy("Rifleman", 256.5, props=patrol)
enemy("Charger", 285.5)
enemy("Grenadier", 292.5)
enemy("Rifleman", 318.5, props=patrol)
enemy("Gunner", 330.5, y=12)
enemy("Pouncer", 338.5)
enemy("Rifleman", 344.5)


def object_layer(lid, name, objects):
    return {"draworder": "topdown", "id": lid, "name": name, "objects": objects, "opacity": 1,
            "type": "objectgroup", "visible": True, "x": 0, "y": 0}


def image_layer(lid, name, parallaxx, props):
    return {"id": lid, "image": "", "name": name, "opacity": 1, "parallaxx": parallaxx, "repeatx": True,
            "type": "imagelayer", "visible": True, "x": 0, "y": 0,
            "properties": [{"name": k, "type": t, "value": v} for (k, t, v) in props]}


def tile_layer(lid, name, cells):
    return {"data": data_of(cells), "height": H, "id": lid, "name": name, "opacity": 1, "type": "tilelayer",
            "visible": True, "width": W, "x": 0, "y": 0}


layers = [
    image_layer(1, "Sky", 0.0, [("gradient", "bool", True), ("scale", "float", 1.6), ("sprite", "string", "background_w1:bg/w1/sky")]),
    image_layer(2, "Mountains", 0.1, [("bottom", "float", 3.0), ("sprite", "string", "background_w1:bg/w1/mountains")]),
    image_layer(3, "Hills", 0.3, [("bottom", "float", 2.0), ("sprite", "string", "background_w1:bg/w1/hills")]),
    image_layer(4, "Trees", 0.55, [("bottom", "float", 1.5), ("sprite", "string", "background_w1:bg/w1/trees")]),
    tile_layer(5, "Ladders", ladder_grid()),
    tile_layer(6, "Terrain", terrain_grid()),
    object_layer(7, "Markers", markers),
    object_layer(8, "Mechanisms", mechanisms),
    object_layer(9, "Pickups", pickups),
    object_layer(10, "Prisoners", prisoners),
    object_layer(11, "Enemies", enemies),
]

stage = {
    "compressionlevel": -1, "height": H, "infinite": False, "layers": layers, "nextlayerid": len(layers) + 1,
    "nextobjectid": next_id[0], "orientation": "orthogonal", "renderorder": "right-down",
    "tiledversion": "1.10.2", "tileheight": PX, "tilewidth": PX, "type": "map", "version": "1.10", "width": W,
    "properties": [{"name": "title", "type": "string", "value": "Jungle Landing"}],
    "tilesets": [
        tileset("world1", "world1", 1, WORLD1, "../art/world1.png", 52, 78, 3),
        tileset("ladders", "props", LADDER_FIRST, PROPS, "../art/props.png", 118, 130, 6),
    ],
}


def write(path):
    # Tile data one map row per line, so changes to the map read well in a diff.
    rows_by_key = {}
    for layer in layers:
        if layer["type"] == "tilelayer":
            key = "__rows_%d__" % layer["id"]
            data = layer["data"]
            rows_by_key[key] = "[\n" + ",\n".join(
                "  " + ",".join(str(v) for v in data[r * W:(r + 1) * W]) for r in range(H)) + "]"
            layer["data"] = key
    text = json.dumps(stage, indent=1)
    for key, rows in rows_by_key.items():
        text = text.replace('"%s"' % key, rows)
    with open(path, "w") as f:
        f.write(text + "\n")


if __name__ == "__main__":
    write(sys.argv[1] if len(sys.argv) > 1 else "assets/stages/w1s1.tmj")
