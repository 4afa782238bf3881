"""Shared layout kit of the stage layout tools (w1s1.py, w1s2.py, ...).

A layout script builds a `Stage`: ground heights per column, stone blocks, one-way platforms,
bridges, ladders, decoration and placed objects, all in world units (x to the right from the
stage's left edge, y up from its bottom; one unit is one 16-pixel tile). `Stage.write` turns it
into a Tiled map that the game reads; `Stage.check_route` refuses a layout that the soldier
cannot run through from start to goal.
"""
import json
import math

PX = 16

# The soldier (assets/templates/Player/Soldier.json, scene gravity 20): a jump leaves the
# ground at 12 units/s and runs at 5.5 units/s, so it rises 3.6 units and, back at the
# height it left, has flown 6.6 units.
RUN_SPEED = 5.5
JUMP_SPEED = 12.0
GRAVITY = 20.0
# What the layouts allow on the main route, with room for a late take-off.
MAX_STEP_UP = 3          # a wall the soldier jumps onto from standing next to it
MAX_GAP = 6              # a gap between equal heights, jumped from a run
MAX_GAP_RISING = 4       # a gap onto ground up to MAX_STEP_UP - 1 higher
# A spring throws the soldier up at 19 units/s: 9 units above the pad.
SPRING_RISE = 9
# A pit's floor is the map's lowest row; its kill zone covers the soldier standing there.
PIT_FLOOR = 1
KILL_ZONE_HEIGHT = 2.0

# The enemy kinds: their component and the attack pause and health of their templates
# (assets/templates/Enemies), which `Stage.tune_enemies` scales.
ENEMY_KINDS = {
    "Rifleman": ("Enemy1Component", 2.0, 30), "BurstRifleman": ("Enemy5Component", 2.5, 30),
    "Grenadier": ("Enemy4Component", 2.5, 30), "Gunner": ("Enemy10Component", 2.0, 40),
    "Charger": ("Enemy2Component", 2.0, 20), "Bomber": ("Enemy8Component", 1.5, 20),
    # leapers, the flyer and the pop-up
    "Pouncer": ("Enemy3Component", 1.5, 20), "Brute": ("Enemy7Component", 2.0, 40),
    "Raider": ("Enemy13Component", 2.0, 30), "HopGunner": ("Enemy6Component", 1.8, 30),
    "HopGrenadier": ("Enemy12Component", 2.2, 30), "JetTrooper": ("Enemy11Component", 1.5, 20),
    "Lurker": ("Enemy9Component", 1.5, 20),
}


def jump_length(rise):
    """How far a jump from a run flies before it lands `rise` units above its take-off."""
    return (JUMP_SPEED + math.sqrt(JUMP_SPEED ** 2 - 2 * GRAVITY * rise)) / GRAVITY * RUN_SPEED


# ---- tilesets: local ids follow the packed world atlas grid (4 columns, 1 px margin and
# spacing; the 16 x 16 tiles by name, then the 16 x 8 ones), so Tiled shows the right pictures
# when the built atlas sits beside the map. The wall tiles carry no flag: they only draw. Every
# world's atlas (world1, world2, world3) has the same tiles under its own prefix (tile/w2/...).
TILES = [
    ("ground_bottom", "solid"), ("ground_bottom_left", "solid"), ("ground_bottom_right", "solid"),
    ("ground_fill", "solid"), ("ground_left", "solid"), ("ground_right", "solid"),
    ("ground_top", "solid"), ("ground_top_left", "solid"), ("ground_top_right", "solid"),
    ("pit_floor", "solid"), ("spikes", "killer"), ("stone", "solid"), ("stone_slit", None),
    ("stone_top", "solid"), ("stone_wall", None), ("bridge", "oneway"),
    ("platform_left", "oneway"), ("platform_mid", "oneway"), ("platform_right", "oneway"),
]


def world_tiles(world):
    return [("tile/w%d/%s" % (world, name), flag) for (name, flag) in TILES]


def world_image(world):
    return ("../art/world%d.png" % world, 69, 78, 4)


WORLD1 = world_tiles(1)
WORLD1_IMAGE = world_image(1)


def _strip(name, parallaxx, atlas, sprite, bottom):
    return (name, parallaxx, [("bottom", "float", bottom), ("sprite", "string", atlas + ":" + sprite)])


def _sky(atlas, sprite):
    return ("Sky", 0.0, [("gradient", "bool", True), ("scale", "float", 1.6), ("sprite", "string", atlas + ":" + sprite)])


# Each world's backdrop, back to front: a sky that stays behind the view and three strips
# scrolling ever faster toward the front.
BACKDROPS = {
    1: [_sky("background_w1", "bg/w1/sky"), _strip("Mountains", 0.1, "background_w1", "bg/w1/mountains", 3.0),
        _strip("Hills", 0.3, "background_w1", "bg/w1/hills", 2.0), _strip("Trees", 0.55, "background_w1", "bg/w1/trees", 1.5)],
    2: [_sky("background_w2", "bg/w2/sky"), _strip("Mesas", 0.1, "background_w2", "bg/w2/mesas", 3.0),
        _strip("Dunes", 0.3, "background_w2", "bg/w2/dunes", 2.0), _strip("Rocks", 0.55, "background_w2", "bg/w2/rocks", 1.5)],
    3: [_sky("background_w3", "bg/w3/sky"), _strip("Mountains", 0.1, "background_w3", "bg/w3/mountains", 3.0),
        _strip("Hills", 0.3, "background_w3", "bg/w3/hills", 2.0), _strip("Pines", 0.55, "background_w3", "bg/w3/pines", 1.5)],
}
PROPS = [("prop/ladder", "ladder"), ("prop/ladder_top", "ladder")]
PROPS_IMAGE = ("../art/props.png", 118, 130, 6)


def _tileset(name, atlas, first, tiles, image):
    path, iw, ih, columns = image
    entries = []
    for i, (sprite, flag) in enumerate(tiles):
        props = [{"name": "sprite", "type": "string", "value": sprite}]
        if flag:
            props.append({"name": flag, "type": "bool", "value": True})
        entries.append({"id": i, "properties": props})
    return {
        "columns": columns, "firstgid": first, "image": path, "imageheight": ih, "imagewidth": iw,
        "margin": 1, "name": name, "spacing": 1, "tilecount": len(tiles), "tileheight": PX, "tilewidth": PX,
        "properties": [{"name": "atlas", "type": "string", "value": atlas}],
        "tiles": entries,
    }


class Stage:
    def __init__(self, width, height=24, base=4, title="", capstones=False, world=1):
        self.W, self.H = width, height
        self.world = world             # whose tiles and backdrop the stage wears (1, 2 or 3)
        self.title = title
        self.capstones = capstones     # stone with open sky above wears a mossy capstone
        self.ground = [base] * width   # ground height per column, 0 = a pit
        self.stone = set()             # (x, y) cells of stone
        self.platforms = []            # (x0, x1, top): one-way ledges
        self.bridges = []              # (x0, x1, top)
        self.ladders = []              # (x, bottom, top)
        self.spike_tiles = []          # (x, y) killer tiles
        self.pit_floors = []           # (x0, x1): pit bottoms, one row of floor tiles
        self.decor = {}                # (x, y) -> sprite of the decoration layer
        self.backdrop = list(BACKDROPS[world])
        self.layers = {name: [] for name in ("Markers", "Mechanisms", "Props", "Pickups", "Prisoners", "Enemies")}
        self._next_id = 1
        self.enemy_tuning = {}         # kind -> properties added to every placement
        tiles = world_tiles(world)
        self.gid = {name: i + 1 for i, (name, _) in enumerate(tiles)}
        self.ladder_first = len(tiles) + 1
        self.gid.update({name: self.ladder_first + i for i, (name, _) in enumerate(PROPS)})

    def tile(self, name):
        """The sprite of one of the world's tiles, e.g. tile("stone_wall") -> "tile/w2/stone_wall"."""
        return "tile/w%d/%s" % (self.world, name)

    # ---- terrain
    def set_ground(self, x0, x1, h):
        for x in range(x0, x1):
            self.ground[x] = h

    def pit(self, x0, x1):
        """A gap in the ground; `kill_zones` puts a floor and a kill zone at its bottom."""
        self.set_ground(x0, x1, 0)

    def stone_block(self, x0, x1, y0, y1):
        for x in range(x0, x1):
            for y in range(y0, y1):
                self.stone.add((x, y))

    def platform(self, x0, x1, top):
        self.platforms.append((x0, x1, top))

    def bridge(self, x0, x1, top):
        self.bridges.append((x0, x1, top))

    def ladder(self, x, bottom, top):
        self.ladders.append((x, bottom, top))

    def spike_trench(self, x0, x1, floor=1):
        """A sunken run of killer tiles: the ground drops to `floor` and spikes line it."""
        self.set_ground(x0, x1, floor)
        self.spike_tiles += [(x, floor) for x in range(x0, x1)]

    def decorate(self, x0, x1, y0, y1, sprite):
        for x in range(x0, x1):
            for y in range(y0, y1):
                self.decor[(x, y)] = sprite

    def surface(self, x):
        """The y a thing placed at column x stands on (ground or stone, not ledges)."""
        x = int(x)
        return max(self.ground[x], max((yy + 1 for (sx, yy) in self.stone if sx == x), default=0))

    def floor_at(self, x):
        """The highest standing height of column x: ground, stone, a ledge or a bridge."""
        x = int(x)
        tops = [self.surface(x)] + [top for (x0, x1, top) in self.platforms + self.bridges if x0 <= x < x1]
        return max(tops)

    # ---- objects
    def obj(self, layer, cls, x, y, name="", props=None, w=0.0, h=0.0):
        oid = self._next_id
        self._next_id += 1
        o = {"id": oid, "name": name, "type": cls, "rotation": 0, "visible": True}
        if w and h:
            # A rectangle standing on (x, y): Tiled keeps its top-left corner.
            o.update({"x": (x - w / 2) * PX, "y": (self.H - y - h) * PX, "width": w * PX, "height": h * PX})
        else:
            o.update({"x": x * PX, "y": (self.H - y) * PX, "width": 0, "height": 0, "point": True})
        if props:
            o["properties"] = [{"name": k, "type": t, "value": v} for (k, t, v) in props]
        self.layers[layer].append(o)
        return o

    def start(self, x):
        self.obj("Markers", "Start", x, self.surface(x))
        self.obj("Markers", "WarpLight", x, self.surface(x) + 0.5)
        self.obj("Markers", "RespawnPoint", x, self.surface(x))

    def checkpoint(self, x, index, y=None):
        self.obj("Markers", "Checkpoint", x, self.surface(x) if y is None else y, props=[("respawnIndex", "int", index)])

    def goal(self, x):
        self.obj("Markers", "Goal", x, self.surface(x))

    def spring(self, x, y=None):
        self.obj("Mechanisms", "Spring", x, self.surface(x) if y is None else y)

    def kill_zones(self):
        """A kill zone at the bottom of every pit of the ground, standing on the pit's floor (the
        map's lowest row): a fall ends inside it, and it costs a point of health every two seconds
        until the soldier climbs out or runs out of health. A bottomless pit would hurt once and
        let the soldier fall for ever."""
        x = 0
        while x < self.W:
            if self.ground[x] == 0:
                end = x
                while end < self.W and self.ground[end] == 0:
                    end += 1
                self.pit_floors.append((x, end))
                self.obj("Mechanisms", "KillZone", (x + end) / 2, PIT_FLOOR, w=end - x, h=KILL_ZONE_HEIGHT)
                x = end
            else:
                x += 1

    def spikes(self, x0, x1, y=None):
        """Spikes standing on the ground, one per column."""
        for x in range(x0, x1):
            self.obj("Mechanisms", "Spikes", x + 0.5, self.surface(x) if y is None else y)

    def prop(self, kind, x, y=None):
        self.obj("Props", "Props/" + kind, x, self.surface(x) if y is None else y)

    def pickup(self, cls, x, y=None):
        self.obj("Pickups", cls, x, self.surface(x) if y is None else y)

    def coin_arc(self, x0, x1, base, rise, count):
        for i in range(count):
            t = i / (count - 1)
            x = x0 + (x1 - x0) * t
            y = base + rise * math.sin(math.pi * t)
            self.obj("Pickups", "Coin", round(x, 2), round(y, 2))

    def prisoner(self, x, y=None):
        self.obj("Prisoners", "Prisoner", x, self.surface(x) if y is None else y)

    def enemy(self, kind, x, y=None, props=None):
        props = list(props or []) + self.enemy_tuning.get(kind, [])
        self.obj("Enemies", "Enemies/" + kind, x, self.surface(x) if y is None else y, props=props)

    def boss(self, kind, x, y=None, props=None):
        """A boss (template Bosses/<kind>): the boss of a stage without a goal, or the runner
        that chases the soldier through one."""
        self.obj("Enemies", "Bosses/" + kind, x, self.surface(x) if y is None else y, props=props)

    def tune_enemies(self, attack_delay=1.0, health=1.0):
        """Makes every enemy placed from now on attack after `attack_delay` times its kind's
        pause and take `health` times its kind's hits: later stages of a world are tougher."""
        for kind, (component, delay, hp) in ENEMY_KINDS.items():
            self.enemy_tuning[kind] = [(component + ".attackDelay", "float", round(delay * attack_delay, 2)),
                                       (component + ".enemyHp", "float", round(hp * health, 1))]

    # ---- the route
    def walk_height(self, x):
        """The height the ground route stands on in column x: ground, stone or a bridge; 0 over a pit."""
        x = int(x)
        return max([self.surface(x)] + [top for (x0, x1, top) in self.bridges if x0 <= x < x1])

    def hazard_columns(self):
        """Columns the soldier must jump over on the ground route: pits, spike tiles and spikes."""
        cols = {x for x in range(self.W) if self.floor_at(x) == 0}
        cols |= {x for (x, y) in self.spike_tiles if self.floor_at(x) <= y + 1}
        cols |= {int(o["x"] / PX) for o in self.layers["Mechanisms"] if o["type"] == "Spikes"}
        return cols

    def check_route(self, start_x, goal_x):
        """Walks from start to goal along the ground and fails on a gap or a wall the
        soldier cannot pass by running and jumping, unless a ladder or a spring right before a
        wall lifts it. Returns what the route meets, for the route notes:
        ("jump", first hazard column, first column beyond, rise), ("step", x, from, to),
        ("ladder", x, bottom, top), ("spring", x, from height, to height), ("obstacle", x, kind)."""
        problems, notes = [], []
        springs = [int(o["x"] / PX) for o in self.layers["Mechanisms"] if o["type"] == "Spring"]
        hazards = self.hazard_columns()
        # The route keeps to the ground and crosses pits on ledges; other ledges are side ways.
        floor = lambda x: self.walk_height(x) or self.floor_at(x)
        x = int(start_x)
        while x < int(goal_x):
            here = floor(x)
            if x + 1 in hazards:
                end = x + 1
                while end in hazards:
                    end += 1
                width, rise = end - (x + 1), floor(end) - here
                limit = MAX_GAP if rise <= 0 else MAX_GAP_RISING
                if width > limit or rise > MAX_STEP_UP - 1:
                    problems.append("gap at x %d..%d: %d wide, rising %d" % (x + 1, end, width, rise))
                notes.append(("jump", x + 1, end, rise))
                x = end
                continue
            step = floor(x + 1) - here
            if step > MAX_STEP_UP:
                ladder = [l for l in self.ladders if x - 3 <= l[0] <= x + 1 and l[1] <= here and l[2] >= floor(x + 1)]
                spring = [sx for sx in springs if x - 5 <= sx <= x - 2 and SPRING_RISE - 1 >= step]
                if ladder:
                    notes.append(("ladder",) + ladder[0])
                elif spring:
                    notes.append(("spring", spring[0], here, floor(x + 1)))
                else:
                    problems.append("wall at x %d: %d high with no ladder or spring before it" % (x + 1, step))
            elif step > 0:
                notes.append(("step", x + 1, here, floor(x + 1)))
            x += 1
        for o in self.layers["Props"]:
            # Barricades and bombs stand in the way until shot; all are low enough to jump.
            notes.append(("obstacle", round(o["x"] / PX, 2), o["type"].split("/")[-1]))
        notes.sort(key=lambda n: n[1])
        # Room to land and run again between two jumps: a jump that starts while the soldier is
        # still in the air from the last one never happens.
        takeoff = {"jump": lambda n: n[1] - 1, "step": lambda n: n[1] - 1, "obstacle": lambda n: n[1] - 1.6}
        rise = {"jump": lambda n: n[3], "step": lambda n: n[3] - n[2], "obstacle": lambda n: 0}
        jumps = [(takeoff[n[0]](n), jump_length(rise[n[0]](n)), n) for n in notes if n[0] in takeoff]
        for (a_at, a_length, a), (b_at, _, b) in zip(jumps, jumps[1:]):
            if b_at - a_at < a_length + 1:
                problems.append("no room to land between %s and %s" % (a, b))
        if problems:
            raise SystemExit("route blocked:\n  " + "\n  ".join(problems))
        return notes

    # ---- the map
    def _terrain_cells(self):
        W, H = self.W, self.H
        solid = [[None] * W for _ in range(H)]  # [y][x], y up
        for x in range(W):
            for y in range(self.ground[x]):
                solid[y][x] = "ground"
        for (x, y) in self.stone:
            solid[y][x] = "stone"
        cells = [[0] * W for _ in range(H)]

        def is_ground(x, y):
            if x < 0 or x >= W or y < 0:
                return True
            return y < H and solid[y][x] is not None

        for y in range(H):
            for x in range(W):
                kind = solid[y][x]
                if kind == "stone":
                    name = "stone"
                    if self.capstones and not is_ground(x, y + 1):
                        name = "stone_top"
                    cells[y][x] = self.gid[self.tile(name)]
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
                    cells[y][x] = self.gid[self.tile(name)]
        for (x0, x1, top) in self.platforms:
            for x in range(x0, x1):
                name = "platform_left" if x == x0 else "platform_right" if x == x1 - 1 else "platform_mid"
                cells[top - 1][x] = self.gid[self.tile(name)]
        for (x0, x1, top) in self.bridges:
            for x in range(x0, x1):
                cells[top - 1][x] = self.gid[self.tile("bridge")]
        for (x, y) in self.spike_tiles:
            cells[y][x] = self.gid[self.tile("spikes")]
        for (x0, x1) in self.pit_floors:
            for x in range(x0, x1):
                cells[0][x] = self.gid[self.tile("pit_floor")]
        return cells

    def _ladder_cells(self):
        cells = [[0] * self.W for _ in range(self.H)]
        for (x, bottom, top) in self.ladders:
            for y in range(bottom, top):
                cells[y][x] = self.gid["prop/ladder"]
        return cells

    def _decor_cells(self):
        cells = [[0] * self.W for _ in range(self.H)]
        for (x, y), sprite in self.decor.items():
            cells[y][x] = self.gid[sprite]
        return cells

    def _data_of(self, cells):
        # Tiled stores rows from the top.
        return [cells[y][x] for y in range(self.H - 1, -1, -1) for x in range(self.W)]

    def map(self):
        lid = [0]

        def next_lid():
            lid[0] += 1
            return lid[0]

        def tile_layer(name, cells, props=None):
            layer = {"data": self._data_of(cells), "height": self.H, "id": next_lid(), "name": name, "opacity": 1,
                     "type": "tilelayer", "visible": True, "width": self.W, "x": 0, "y": 0}
            if props:
                layer["properties"] = [{"name": k, "type": t, "value": v} for (k, t, v) in props]
            return layer

        layers = []
        for (name, parallaxx, props) in self.backdrop:
            layers.append({"id": next_lid(), "image": "", "name": name, "opacity": 1, "parallaxx": parallaxx,
                           "repeatx": True, "type": "imagelayer", "visible": True, "x": 0, "y": 0,
                           "properties": [{"name": k, "type": t, "value": v} for (k, t, v) in props]})
        if self.decor:
            layers.append(tile_layer("Walls", self._decor_cells(), [("collide", "bool", False)]))
        layers.append(tile_layer("Ladders", self._ladder_cells()))
        layers.append(tile_layer("Terrain", self._terrain_cells()))
        for name, objects in self.layers.items():
            if objects:
                layers.append({"draworder": "topdown", "id": next_lid(), "name": name, "objects": objects,
                               "opacity": 1, "type": "objectgroup", "visible": True, "x": 0, "y": 0})
        return {
            "compressionlevel": -1, "height": self.H, "infinite": False, "layers": layers,
            "nextlayerid": len(layers) + 1, "nextobjectid": self._next_id, "orientation": "orthogonal",
            "renderorder": "right-down", "tiledversion": "1.10.2", "tileheight": PX, "tilewidth": PX,
            "type": "map", "version": "1.10", "width": self.W,
            "properties": [{"name": "title", "type": "string", "value": self.title}],
            "tilesets": [
                _tileset("world%d" % self.world, "world%d" % self.world, 1, world_tiles(self.world), world_image(self.world)),
                _tileset("ladders", "props", self.ladder_first, PROPS, PROPS_IMAGE),
            ],
        }

    def write(self, path):
        stage = self.map()
        # Tile data one map row per line, so changes to the map read well in a diff.
        rows_by_key = {}
        for layer in stage["layers"]:
            if layer["type"] == "tilelayer":
                key = "__rows_%d__" % layer["id"]
                data = layer["data"]
                rows_by_key[key] = "[\n" + ",\n".join(
                    "  " + ",".join(str(v) for v in data[r * self.W:(r + 1) * self.W]) for r in range(self.H)) + "]"
                layer["data"] = key
        text = json.dumps(stage, indent=1)
        for key, rows in rows_by_key.items():
            text = text.replace('"%s"' % key, rows)
        with open(path, "w") as f:
            f.write(text + "\n")
