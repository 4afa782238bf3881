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


# ---- tilesets: local ids follow the packed world1 atlas grid (4 columns, 1 px margin and
# spacing; the 16 x 16 tiles by name, then the 16 x 8 ones), so Tiled shows the right pictures
# when the built atlas sits beside the map. The wall tiles carry no flag: they only draw.
WORLD1 = [
    ("tile/w1/ground_bottom", "solid"), ("tile/w1/ground_bottom_left", "solid"), ("tile/w1/ground_bottom_right", "solid"),
    ("tile/w1/ground_fill", "solid"), ("tile/w1/ground_left", "solid"), ("tile/w1/ground_right", "solid"),
    ("tile/w1/ground_top", "solid"), ("tile/w1/ground_top_left", "solid"), ("tile/w1/ground_top_right", "solid"),
    ("tile/w1/pit_floor", "solid"), ("tile/w1/spikes", "killer"), ("tile/w1/stone", "solid"), ("tile/w1/stone_slit", None),
    ("tile/w1/stone_top", "solid"), ("tile/w1/stone_wall", None), ("tile/w1/bridge", "oneway"),
    ("tile/w1/platform_left", "oneway"), ("tile/w1/platform_mid", "oneway"), ("tile/w1/platform_right", "oneway"),
]
WORLD1_IMAGE = ("../art/world1.png", 69, 78, 4)
PROPS = [("prop/ladder", "ladder"), ("prop/ladder_top", "ladder")]
PROPS_IMAGE = ("../art/props.png", 118, 130, 6)

# The terrain tiles of the later worlds (assets/art/world2.art, world3.art): the same roles as
# world 1's under the world's prefix, plus rock teeth or icicles hanging from a ceiling; world 3
# has the lake bed as a second ground and ice as a second stone.
GROUND_SHAPES = ("bottom", "bottom_left", "bottom_right", "fill", "left", "right", "top", "top_left", "top_right")
HALF_HIGH = {"bridge", "platform_left", "platform_mid", "platform_right"}
WORLD_MATERIALS = {2: (("ground",), ("stone",)), 3: (("ground", "lakebed"), ("stone", "ice"))}


def world_tiles(world):
    """The tileset of a later world in the order of its packed atlas: the 16 x 16 tiles by name,
    then the 16 x 8 ones, so Tiled shows the right pictures when the built atlas sits beside the
    map. Returns the tiles and the atlas picture (path, width, height, columns)."""
    grounds, stones = WORLD_MATERIALS[world]
    flags = {}
    for g in grounds:
        flags.update({"%s_%s" % (g, shape): "solid" for shape in GROUND_SHAPES})
    for st in stones:
        flags.update({st: "solid", st + "_top": "solid"})
    flags.update({"pit_floor": "solid", "spikes": "killer", "spikes_down": "killer", "stone_slit": None,
                  "stone_wall": None, "bridge": "oneway", "platform_left": "oneway", "platform_mid": "oneway",
                  "platform_right": "oneway"})
    names = sorted(n for n in flags if n not in HALF_HIGH) + sorted(n for n in flags if n in HALF_HIGH)
    tiles = [("tile/w%d/%s" % (world, n), flags[n]) for n in names]
    columns = int(math.isqrt(len(tiles)))
    height = 1
    for row in range(0, len(names), columns):
        height += (8 if all(n in HALF_HIGH for n in names[row:row + columns]) else PX) + 1
    return tiles, ("../art/world%d.png" % world, columns * (PX + 1) + 1, height, columns)


def _strip(name, parallaxx, atlas, sprite, bottom):
    return (name, parallaxx, [("bottom", "float", bottom), ("sprite", "string", atlas + ":" + sprite)])


def _sky(atlas, sprite):
    return ("Sky", 0.0, [("gradient", "bool", True), ("scale", "float", 1.6), ("sprite", "string", atlas + ":" + sprite)])


# Each world's backdrop on land, back to front: a sky that stays behind the view and three
# strips scrolling ever faster toward the front. A stage may set its own (the lake's water).
BACKDROPS = {
    1: [_sky("background_w1", "bg/w1/sky"), _strip("Mountains", 0.1, "background_w1", "bg/w1/mountains", 3.0),
        _strip("Hills", 0.3, "background_w1", "bg/w1/hills", 2.0), _strip("Trees", 0.55, "background_w1", "bg/w1/trees", 1.5)],
    2: [_sky("background_w2", "bg/w2/sky"), _strip("Mesas", 0.1, "background_w2", "bg/w2/mesas", 3.0),
        _strip("Walls", 0.3, "background_w2", "bg/w2/walls", 2.0), _strip("Dunes", 0.55, "background_w2", "bg/w2/dunes", 1.0)],
    3: [_sky("background_w3", "bg/w3/sky"), _strip("Peaks", 0.1, "background_w3", "bg/w3/peaks", 3.0),
        _strip("Crags", 0.3, "background_w3", "bg/w3/crags", 2.5), _strip("Pines", 0.55, "background_w3", "bg/w3/pines", 2.0)],
}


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
    def __init__(self, width, height=24, base=4, title="", capstones=False, arena=False, world=1,
                 ground="ground", player=None):
        self.W, self.H = width, height
        self.title = title
        self.arena = arena             # an arena map: played, not finished, so it needs no goal
        self.capstones = capstones     # stone with open sky above wears a mossy capstone
        self.world = world
        self.ground_material = ground  # which ground the terrain is made of (world 3: "lakebed")
        self.player = player           # the player template when it is not the soldier
        self.ground = [base] * width   # ground height per column, 0 = a pit
        self.stone = {}                # (x, y) cells of stone -> its material
        self.roof = set()              # the stone cells of ceilings: nothing stands on them
        self.platforms = []            # (x0, x1, top): one-way ledges
        self.bridges = []              # (x0, x1, top)
        self.ladders = []              # (x, bottom, top)
        self.spike_tiles = []          # (x, y) killer tiles
        self.hanging_tiles = []        # (x, y) killer tiles hanging from a ceiling
        self.pit_floors = []           # (x0, x1): pit bottoms, one row of floor tiles
        self.decor = {}                # (x, y) -> sprite of the decoration layer
        self.backdrop = list(BACKDROPS[world])
        self.layers = {name: [] for name in ("Markers", "Mechanisms", "Props", "Pickups", "Prisoners", "Enemies")}
        self._next_id = 1
        self.enemy_tuning = {}         # kind -> properties added to every placement
        self.tiles, self.tiles_image = (WORLD1, WORLD1_IMAGE) if world == 1 else world_tiles(world)
        self.prefix = "tile/w%d/" % world
        tiles = self.tiles
        self.gid = {name: i + 1 for i, (name, _) in enumerate(tiles)}
        self.ladder_first = len(tiles) + 1
        self.gid.update({name: self.ladder_first + i for i, (name, _) in enumerate(PROPS)})

    def tile(self, name):
        """The sprite of one of the world's tiles, e.g. tile("stone_wall") -> "tile/w2/stone_wall"."""
        return self.prefix + name

    # ---- terrain
    def set_ground(self, x0, x1, h):
        for x in range(x0, x1):
            self.ground[x] = h

    def pit(self, x0, x1):
        """A gap in the ground; `kill_zones` puts a floor and a kill zone at its bottom."""
        self.set_ground(x0, x1, 0)

    def stone_block(self, x0, x1, y0, y1, material="stone"):
        for x in range(x0, x1):
            for y in range(y0, y1):
                self.stone[(x, y)] = material

    def ceiling(self, x0, x1, bottom, material="stone"):
        """Rock or ice from `bottom` up to the top of the map: what a vehicle flies under."""
        self.stone_block(x0, x1, bottom, self.H, material)
        self.roof |= {(x, y) for x in range(x0, x1) for y in range(bottom, self.H)}

    def hanging_spikes(self, x0, x1, y):
        """Killer tiles hanging in row y from the ceiling above them, one per column."""
        self.hanging_tiles += [(x, y) for x in range(x0, x1)]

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

    def rampart_wall(self, x0, x1, top, slits=()):
        """The wall behind a rampart walk, with crenels on top and arrow slits in it."""
        wall, slit = self.tile("stone_wall"), self.tile("stone_slit")
        self.decorate(x0, x1, top, top + 2, wall)
        for x in range(x0, x1, 2):
            self.decorate(x, x + 1, top + 2, top + 3, wall)
        for x in slits:
            self.decorate(x, x + 1, top, top + 1, slit)

    def surface(self, x):
        """The y a thing placed at column x stands on (ground or stone, not ledges, and under a
        ceiling rather than on top of it)."""
        x = int(x)
        tops = (yy + 1 for (sx, yy) in self.stone if sx == x and (sx, yy) not in self.roof)
        return max(self.ground[x], max(tops, default=0))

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

    # ---- the flight route of a vehicle stage
    def blocked_cells(self):
        """Cells a vehicle cannot pass: terrain, ledges and bridges (they hold it from above),
        killer tiles, spikes and kill zones."""
        cells = set()
        for x in range(self.W):
            cells |= {(x, y) for y in range(self.ground[x])}
        cells |= set(self.stone)
        for (x0, x1, top) in self.platforms + self.bridges:
            cells |= {(x, top - 1) for x in range(x0, x1)}
        cells |= set(self.spike_tiles) | set(self.hanging_tiles)
        for o in self.layers["Mechanisms"]:
            if o["type"] in ("KillZone", "Spikes"):
                x0 = int(o["x"] / PX)
                x1 = max(x0 + 1, int(math.ceil((o["x"] + o["width"]) / PX)))
                top = self.H - int(o["y"] / PX)
                bottom = top - max(1, int(math.ceil(o["height"] / PX)))
                cells |= {(x, y) for x in range(x0, x1) for y in range(bottom, top)}
        return cells

    def check_flight(self, start, goal_x, half_size, slope, step=0.25):
        """Flies the stage from `start` (x, y) to the column `goal_x` the way a vehicle moves:
        always forward, its height changing by at most `slope` units per unit forward, its
        body (`half_size`: half its width and height, with room to spare) never touching
        anything in `blocked_cells`. Fails naming the first column no height of the way gets
        past. Returns the narrow openings met, for the route notes: ("gate", first x, last x,
        lowest and highest height the body can take there)."""
        blocked = self.blocked_cells()
        hw, hh = half_size

        def free(x, y):
            for cx in range(int(math.floor(x - hw)), int(math.floor(x + hw)) + 1):
                for cy in range(int(math.floor(y - hh)), int(math.floor(y + hh)) + 1):
                    if (cx, cy) in blocked:
                        return False
            return True

        heights = [k * step for k in range(int(self.H / step) + 1)]
        x = start[0]
        reach = {min(heights, key=lambda h: abs(h - start[1]))}
        if not free(x, start[1]):
            raise SystemExit("flight blocked: the start at %.1f, %.1f is inside something" % start)
        notes = []
        while x < goal_x:
            x += 1.0
            nxt = {h for h in heights if free(x, h) and any(abs(h - r) <= slope + 1e-9 for r in reach)}
            if not nxt:
                raise SystemExit("flight blocked at x %.1f: no way on from heights %.2f..%.2f"
                                 % (x, min(reach), max(reach)))
            if max(nxt) - min(nxt) < 3 * hh + 2:
                low, high = round(min(nxt), 2), round(max(nxt), 2)
                if notes and notes[-1][2] == round(x - 1.0, 1):
                    _, first, _, lo, hi = notes[-1]
                    notes[-1] = ("gate", first, round(x, 1), min(lo, low), max(hi, high))
                else:
                    notes.append(("gate", round(x, 1), round(x, 1), low, high))
            reach = nxt
        return notes

    # ---- the map
    def _terrain_cells(self):
        W, H = self.W, self.H
        solid = [[None] * W for _ in range(H)]  # [y][x], y up
        for x in range(W):
            for y in range(self.ground[x]):
                solid[y][x] = "ground"
        for (x, y), material in self.stone.items():
            solid[y][x] = material
        cells = [[0] * W for _ in range(H)]

        def is_ground(x, y):
            if x < 0 or x >= W or y < 0:
                return True
            return y < H and solid[y][x] is not None

        for y in range(H):
            for x in range(W):
                kind = solid[y][x]
                if kind is not None and kind != "ground":
                    name = kind
                    if self.capstones and not is_ground(x, y + 1):
                        name = kind + "_top"
                    cells[y][x] = self.gid[self.prefix + name]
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
                    if self.ground_material != "ground":
                        name = self.ground_material + name[len("ground"):]
                    cells[y][x] = self.gid[self.prefix + name]
        for (x0, x1, top) in self.platforms:
            for x in range(x0, x1):
                name = "platform_left" if x == x0 else "platform_right" if x == x1 - 1 else "platform_mid"
                cells[top - 1][x] = self.gid[self.prefix + name]
        for (x0, x1, top) in self.bridges:
            for x in range(x0, x1):
                cells[top - 1][x] = self.gid[self.prefix + "bridge"]
        for (x, y) in self.spike_tiles:
            cells[y][x] = self.gid[self.prefix + "spikes"]
        for (x, y) in self.hanging_tiles:
            cells[y][x] = self.gid[self.prefix + "spikes_down"]
        for (x0, x1) in self.pit_floors:
            for x in range(x0, x1):
                cells[0][x] = self.gid[self.prefix + "pit_floor"]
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
        properties = [{"name": "title", "type": "string", "value": self.title}]
        if self.player:
            properties.append({"name": "playerTemplate", "type": "string", "value": self.player})
        if self.arena:
            properties.append({"name": "arena", "type": "bool", "value": True})
        atlas = "world%d" % self.world
        return {
            "compressionlevel": -1, "height": self.H, "infinite": False, "layers": layers,
            "nextlayerid": len(layers) + 1, "nextobjectid": self._next_id, "orientation": "orthogonal",
            "renderorder": "right-down", "tiledversion": "1.10.2", "tileheight": PX, "tilewidth": PX,
            "type": "map", "version": "1.10", "width": self.W,
            "properties": properties,
            "tilesets": [
                _tileset(atlas, atlas, 1, self.tiles, self.tiles_image),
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
