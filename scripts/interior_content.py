#!/usr/bin/env python3
"""Writes the shop's interior cosmetics: the sprites under content/sprites/interior, the day's
world objects (content/scenes/Day/interior.json) and its interface pieces (interior_ui.json).
scripts/shop_content.py builds the upgrades screen's preview from the same objects. Run from the
repository root; the output is committed."""
import json, os

from scene_data import write_scene

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
C = os.path.join(ROOT, "content")
INK = "#5A2E1E"

def write(path, data, header=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        for l in header or []:
            f.write("// " + l + "\n")
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")

def sprite(name, size, shapes, ppu=100):
    write(os.path.join(C, "sprites", "interior", name + ".json"), {"size": list(size), "pixelsPerUnit": ppu, "shapes": shapes})
    return "interior/" + name

def rect(x, y, w, h, fill, outline=None, r=0, ow=3):
    s = {"shape": "rect", "x": x, "y": y, "w": w, "h": h, "fill": fill}
    if r: s["radius"] = r
    if outline: s["outline"], s["outlineWidth"] = outline, ow
    return s

def line(x1, y1, x2, y2, fill, w=3):
    return {"shape": "line", "x1": x1, "y1": y1, "x2": x2, "y2": y2, "width": w, "fill": fill}

def circle(cx, cy, r, fill, outline=None, ow=2):
    s = {"shape": "circle", "cx": cx, "cy": cy, "r": r, "fill": fill}
    if outline: s["outline"], s["outlineWidth"] = outline, ow
    return s

def star(cx, cy, outer, inner, fill, points=5):
    return {"shape": "star", "cx": cx, "cy": cy, "points": points, "outer": outer, "inner": inner, "fill": fill}

# ---- walls: 4 designs in 3 colours ----------------------------------------------------------
WALL_COL = [("#F3E3C8", "#E2C9A4"), ("#D4E8D6", "#A9CDB0"), ("#EAD6E6", "#C9A7C3")]  # base, pattern
WW, WH = 880, 360  # 26.4 x 10.8 units at 33.3 px a unit: wide enough for 21:9

def wall(design, c):
    base, pat = WALL_COL[c]
    s = [rect(0, 0, WW, WH, base)]
    if design == 1:  # stripes
        s += [rect(x, 0, 14, WH, pat) for x in range(6, WW, 44)]
    elif design == 2:  # flowers
        for row, y in enumerate(range(14, WH, 34)):
            for x in range(14 + (row % 2) * 22, WW, 44):
                s += [star(x, y, 9, 4, pat), circle(x, y, 3, "#FFFFFFB0")]
    elif design == 3:  # wood panelling
        s = [rect(0, 0, WW, WH, pat)] + [line(x, 0, x, WH, base, 3) for x in range(0, WW, 30)]
        s += [rect(0, 0, WW, 8, "#00000030")]
    return sprite("wall%d_c%d" % (design, c), (WW, WH), s, ppu=100 / 3)

START_WALL = wall(0, 0)
INTERIORS = [[wall(d, c) for d in range(4)] for c in range(3)]

# ---- closets: 5 designs in 3 colours, and the old closet -------------------------------------
CLOSET_COL = [("#8B5A3C", "#6E452C"), ("#5E9E7C", "#3F7358"), ("#C0677F", "#8E4258")]  # body, inside
CW, CH = 360, 260

def closet_shapes(design, c):
    body, inside = CLOSET_COL[c]
    back = {2: "#DDF1F8", 5: "#7A1F2B"}.get(design, inside)
    trim = "#F2C14E" if design == 5 else INK
    s = [rect(0, 10, CW, CH - 10, body, trim, r=8, ow=6 if design == 5 else 4),
         rect(16, 26, CW - 32, 100, back, r=4), rect(16, 144, CW - 32, 100, back, r=4),
         rect(10, 124, CW - 20, 14, trim if design == 5 else inside)]
    if design == 1:  # pine: plank grain
        s += [line(8, y, 14, y, inside, 2) for y in range(30, 240, 20)] + [line(346, y, 352, y, inside, 2) for y in range(30, 240, 20)]
    elif design == 2:  # glass doors with glints
        s += [line(CW / 2, 26, CW / 2, 244, body, 5)]
        s += [line(40 + k * 150, 40, 80 + k * 150, 110, "#FFFFFFC0", 4) for k in range(2)]
        s += [line(40 + k * 150, 158, 80 + k * 150, 228, "#FFFFFFC0", 4) for k in range(2)]
    elif design == 3:  # painted flowers on the posts
        s += [star(8, y, 8, 3, "#FFF4DC") for y in range(40, 240, 40)] + [star(352, y, 8, 3, "#FFF4DC") for y in range(40, 240, 40)]
    elif design == 4:  # carved crown and grooves
        s += [circle(x, 12, 14, body, INK) for x in range(20, CW, 40)]
        s += [line(6, 30, 6, 240, INK, 2), line(354, 30, 354, 240, INK, 2)]
    elif design == 5:  # royal: gold trim and a crown
        s += [star(CW / 2, 14, 16, 7, "#F2C14E"), circle(24, 134, 6, "#F2C14E"), circle(CW - 24, 134, 6, "#F2C14E")]
    return s

CLOSETS = {(d, c): sprite("closet%d_c%d" % (d, c), (CW, CH), closet_shapes(d, c)) for d in range(1, 6) for c in range(3)}
OLD_CLOSET = sprite("closet_old", (CW, CH), [
    rect(0, 10, CW, CH - 10, "#7A5A44", INK, r=6), rect(16, 26, CW - 32, 100, "#5E4636", r=3), rect(16, 144, CW - 32, 100, "#5E4636", r=3),
    line(30, 250, 80, 236, "#3A2A1A", 3), line(300, 20, 340, 40, "#3A2A1A", 2)])

# ---- the rest of the wall -------------------------------------------------------------------
CORNICE = [sprite("cornice_c%d" % c, (1400, 24), [rect(0, 0, 1400, 24, CLOSET_COL[c][0], INK, r=4)]) for c in range(3)]
PANELS = [sprite("panel_c%d" % c, (1920, 60), [rect(0, 0, 1920, 60, WALL_COL[c][1], INK, ow=2)] +
                 [rect(x, 10, 140, 40, WALL_COL[c][0], INK, r=4, ow=2) for x in range(20, 1920, 160)]) for c in range(3)]
PARKETS = [sprite("parket_c%d" % c, (1920, 70), [rect(0, 0, 1920, 70, ["#C08A50", "#B07A48", "#A86A50"][c])] +
                  [line(x + (k % 2) * 40, k * 23, x + (k % 2) * 40, k * 23 + 23, "#6E452C", 2) for k in range(3) for x in range(0, 1920, 80)] +
                  [line(0, y, 1920, y, "#6E452C", 2) for y in (23, 46)]) for c in range(3)]
GARLAND = sprite("wall_sweets", (1600, 70), [{"shape": "polygon", "points": [[0, 8], [800, 30], [1600, 8], [1600, 12], [800, 34], [0, 12]], "fill": INK}] +
                 [s for k in range(16) for s in (
                     rect(40 + k * 100 - 22, 30 + 12 - abs(k - 7.5) * 2, 44, 24, ["#E63946", "#F4A261", "#2A9D8F", "#E9C46A", "#9C6ADE"][k % 5], INK, r=10, ow=2),
                     {"shape": "polygon", "points": [[40 + k * 100 - 22, 42 - abs(k - 7.5) * 2], [40 + k * 100 - 36, 32 - abs(k - 7.5) * 2], [40 + k * 100 - 36, 52 - abs(k - 7.5) * 2]], "fill": "#FFF4DC"},
                     {"shape": "polygon", "points": [[40 + k * 100 + 22, 42 - abs(k - 7.5) * 2], [40 + k * 100 + 36, 32 - abs(k - 7.5) * 2], [40 + k * 100 + 36, 52 - abs(k - 7.5) * 2]], "fill": "#FFF4DC"})])

PAINT_IDS = [1, 2, 3, 10, 12, 13, 14, 15, 16]  # the painting items' slot ids; Paints[v - 1] is slot v

def painting(v):
    frame = [rect(0, 0, 140, 110, "#C9A227", INK, r=4, ow=3)]
    sky = {1: "#8FD3F4", 2: "#F6A96B", 3: "#BFE3F2", 10: "#E8D5B0", 12: "#FFF4DC", 13: "#1D2A4A", 14: "#CFE6F5", 15: "#101A3A", 16: "#BFE3F2"}.get(v, "#DDDDDD")
    s = frame + [rect(12, 12, 116, 86, sky)]
    if v == 1: s += [rect(12, 62, 116, 36, "#2A6FDB"), circle(100, 34, 10, "#FFF4DC")]
    elif v == 2: s += [circle(70, 70, 22, "#E76F51"), rect(12, 74, 116, 24, "#7A3E2B")]
    elif v == 3: s += [circle(40, 110, 50, "#81B29A"), circle(110, 118, 54, "#5E9E7C")]
    elif v == 10: s += [circle(70, 48, 18, "#F2C9A0", INK), rect(44, 66, 52, 32, "#3D405B"), line(56, 56, 84, 56, "#FFFFFF", 3)]
    elif v == 12: s += [circle(52, 70, 16, "#E63946"), circle(84, 72, 14, "#F4A261"), rect(30, 84, 80, 10, "#A0703A")]
    elif v == 13: s += [rect(24, 40, 24, 58, "#3D405B"), rect(88, 30, 28, 68, "#3D405B"), circle(64, 30, 6, "#F2E394")]
    elif v == 14: s += [rect(54, 44, 32, 54, "#B08050"), line(70, 30, 70, 70, INK, 4), line(50, 50, 90, 50, INK, 4)]
    elif v == 15: s += [star(40, 40, 16, 5, "#E63946", 8), star(90, 36, 14, 4, "#F2C14E", 8), star(66, 66, 12, 4, "#2A9D8F", 8)]
    elif v == 16: s += [rect(20, 60, 100, 38, "#E8D5B0"), rect(56, 34, 28, 40, "#C9A227"), rect(12, 90, 116, 8, "#8A7A6A")]
    return sprite("paint%d" % v, (140, 110), s)

PAINTS = {v: painting(v) for v in PAINT_IDS}
BROKEN = sprite("paint_broken", (140, 110), [rect(6, 8, 128, 96, "#00000000", "#8A7A6A", r=3, ow=6),
                                             line(14, 16, 126, 96, "#5A4A3A", 4), line(70, 0, 70, 10, INK, 2)])

TABLE_COL = ["#8A6A4A", "#A0703A", "#BFE3F0", "#E8E8E8", "#7A4A2A"]
def table(n):
    col = TABLE_COL[n]
    s = [rect(0, 0, 180, 26, col, INK, r=6), rect(14, 26, 16, 124, col, INK, r=3), rect(150, 26, 16, 124, col, INK, r=3)]
    if n == 2: s = [rect(0, 0, 180, 150, "#BFE3F0A0", INK, r=8), line(20, 20, 50, 60, "#FFFFFFC0", 4)]
    if n == 3: s += [line(20, 8, 60, 18, "#B0B0B0", 2), line(100, 6, 150, 20, "#B0B0B0", 2)]
    if n == 4: s += [circle(x, 13, 6, "#5A2E1E") for x in range(24, 170, 30)]
    return sprite("table%d" % n, (180, 150), s)
TABLES = [table(n) for n in range(5)]
def table_sweets(n):
    cols = [["#F29DB8", "#F2C14E"], ["#E63946", "#2A9D8F", "#F4A261"], ["#9C6ADE", "#F29DB8", "#E9C46A"],
            ["#F4F1DE", "#E07A5F", "#81B29A"], ["#F2C94C", "#E63946", "#9C6ADE", "#2A9D8F"]][n]
    s = [{"shape": "ellipse", "cx": 90, "cy": 52, "rx": 70, "ry": 10, "fill": "#FFFFFF", "outline": INK, "outlineWidth": 2}]
    for k, col in enumerate(cols):
        s.append(circle(50 + k * 80 / max(1, len(cols) - 1), 36, 14, col, INK))
    s.append(circle(90, 20, 14, cols[0], INK))
    return sprite("table_sweets%d" % n, (180, 64), s)
TABLE_SWEETS = [table_sweets(n) for n in range(5)]

LAMPS = {1: "#F2E394", 2: "#6BBF59", 3: "#F4F1DE", 4: "#E9C46A", 5: "#E63946"}
def lamp(n):
    col = LAMPS[n]
    s = [line(60, 0, 60, 70, "#3A2A1A", 3), {"shape": "ellipse", "cx": 60, "cy": 150, "rx": 46, "ry": 12, "fill": "#FFF7C280"}]
    if n == 1: s += [{"shape": "polygon", "points": [[20, 120], [100, 120], [80, 70], [40, 70]], "fill": col, "outline": INK, "outlineWidth": 3}]
    elif n == 2: s += [{"shape": "polygon", "points": [[14, 116], [106, 116], [86, 74], [34, 74]], "fill": col, "outline": INK, "outlineWidth": 3}, rect(50, 64, 20, 12, "#C9A227")]
    elif n == 3: s += [{"shape": "ellipse", "cx": 60, "cy": 96, "rx": 34, "ry": 28, "fill": col, "outline": "#C94F4F", "outlineWidth": 3}] + [line(30, y, 90, y, "#C94F4F80", 2) for y in (84, 96, 108)]
    elif n == 4: s += [line(20, 90, 100, 90, "#C9A227", 5), line(60, 70, 20, 90, "#C9A227", 3), line(60, 70, 100, 90, "#C9A227", 3)] + [s2 for x in (20, 60, 100) for s2 in (rect(x - 5, 78, 10, 14, "#FFF4DC"), circle(x, 74, 5, "#FFD040"))]
    elif n == 5: s += [circle(60, 96, 30, col, INK, 3), {"shape": "polygon", "points": [[30, 96], [14, 86], [14, 106]], "fill": "#FFF4DC"}, {"shape": "polygon", "points": [[90, 96], [106, 86], [106, 106]], "fill": "#FFF4DC"}, line(44, 84, 76, 108, "#FFFFFF", 4)]
    s.append(circle(60, 124, 8, "#FFF7C2"))
    return sprite("lamp%d" % n, (120, 160), s)
LAMP_SPRITES = {n: lamp(n) for n in LAMPS}

# Tips jars: 12 designs drawn behind the day's coin pile.
TIPS_COL = ["#DDF1F8", "#9AA5AD", "#F4A6C0", "#E9C46A", "#A0703A", "#2A6FDB", "#333333", "#B5651D", "#C1693C", "#F2C94C", "#6C757D", "#9C6ADE"]
def tips(n):
    col = TIPS_COL[n]
    shapes = {
        0: [rect(14, 10, 132, 20, "#9A6238", INK, r=8), rect(10, 28, 140, 170, "#DDF1F8AA", "#5A7D8C", r=30, ow=5)],
        1: [rect(16, 20, 128, 180, col, "#5C666D", r=10, ow=4), line(16, 60, 144, 60, "#5C666D", 3), line(16, 170, 144, 170, "#5C666D", 3)],
        2: [{"shape": "ellipse", "cx": 80, "cy": 120, "rx": 74, "ry": 64, "fill": col, "outline": INK, "outlineWidth": 4}, circle(132, 106, 14, "#F7C4D4", INK), rect(60, 52, 40, 8, INK, r=3), circle(56, 100, 5, INK)],
        3: [{"shape": "ellipse", "cx": 80, "cy": 126, "rx": 64, "ry": 60, "fill": col, "outline": INK, "outlineWidth": 4}, line(140, 110, 158, 80, INK, 8), rect(60, 52, 40, 16, INK, r=6)],
        4: [rect(10, 70, 140, 130, col, INK, r=6), rect(6, 56, 148, 24, "#7A4A2A", INK, r=4), circle(80, 90, 6, "#F2C14E")],
        5: [circle(80, 130, 72, col, "#1D4E9E", 5), circle(80, 130, 50, "#00000000", "#FFFFFF80", 3)],
        6: [rect(30, 40, 100, 150, col, "#000000", r=6), rect(4, 176, 152, 24, col, "#000000", r=8), rect(30, 150, 100, 14, "#B03030")],
        7: [rect(10, 90, 140, 110, col, INK, r=6), {"shape": "ellipse", "cx": 80, "cy": 92, "rx": 70, "ry": 34, "fill": "#8A4A1A", "outline": INK, "outlineWidth": 4}, rect(70, 96, 20, 26, "#F2C14E", INK, r=3)],
        8: [{"shape": "polygon", "points": [[20, 70], [140, 70], [120, 200], [40, 200]], "fill": col, "outline": INK, "outlineWidth": 4}, star(80, 40, 30, 12, "#81B29A")],
        9: [{"shape": "polygon", "points": [[20, 40], [140, 40], [110, 140], [50, 140]], "fill": col, "outline": "#8A6A10", "outlineWidth": 4}, rect(70, 140, 20, 40, col), rect(40, 178, 80, 20, col, "#8A6A10", r=4)],
        10: [rect(10, 30, 140, 170, col, "#343A40", r=10, ow=5), circle(80, 110, 26, "#ADB5BD", "#343A40", 4), line(80, 110, 96, 94, "#343A40", 4)],
        11: [rect(10, 80, 140, 120, col, INK, r=8), rect(10, 50, 140, 34, "#7B4FC0", INK, r=6), star(80, 40, 20, 8, "#F2C14E")],
    }
    return sprite("tips%d" % n, (160, 210), shapes[n])
TIPS = [tips(n) for n in range(12)]
COINS = []  # the day's fill levels: coins only, drawn over the jar's design
for k in range(6):
    s = [{"shape": "ellipse", "cx": 80, "cy": 198, "rx": 60, "ry": 6, "fill": "#00000020"}] if k else []
    rows = [(176, 3), (152, 3), (128, 3), (104, 3), (80, 3)][:k]
    for y, n in rows:
        s += [circle(44 + 36 * i, y, 16, "#F2C14E", "#B7791F", 3) for i in range(n)]
    write(os.path.join(C, "sprites", "day", "jar_%d.json" % k), {"size": [160, 210], "pixelsPerUnit": 100, "shapes": s})

# ---- the scene objects --------------------------------------------------------------------
def sr(name, pos, spr, order, scale=None, active=True, children=None):
    o = {"name": name, "transform": {"position": list(pos)}, "components": [{"type": "SpriteRenderer", "sprite": spr, "sortingOrder": order}]}
    if spr is None: o["components"][0].pop("sprite")
    if scale: o["transform"]["scale"] = list(scale)
    if not active: o["active"] = False
    if children: o["children"] = children
    return o

# Where the cosmetics hang (x, y, scale), clear of the scales' pans and what lies on them, the
# customers' bubbles and the confirm button: the left closet and the painting below the bubbles
# and left of the left pan, the middle closet on the right wall, the lamps over the dial.
CLOSET_AT = [(-3.6, -0.12, 0.62), (8.76, 1.05, 0.46), (6.1, 0.55, 1.0)]
PAINT_AT, PAINT_SCALE = (-1.95, 0.25), 0.6
LAMP_AT, LAMP_SCALE = [("Left", (2.5, 1.45)), ("Right", (3.5, 1.45))], 0.55
PLACE_X = [-1.1, 0, 1.1]

def shelves(order):
    return [{"name": row, "transform": {"position": [0, y]},
             "children": [sr("Place%d" % i, (x, 0), "day/goods_00_m", order + 1, scale=(0.55, 0.55)) for i, x in enumerate(PLACE_X)]}
            for row, y in (("ShelfTop", 0.5), ("ShelfBottom", -0.68))]

def objects(root):
    """The interior's objects under a root named `root` and the CosmeticManager fields."""
    kids, full, empty, start = [], {c: [] for c in range(3)}, {c: [] for c in range(3)}, []
    kids.append(sr("BG", (0, 0), START_WALL, -20))
    kids.append(sr("Panel", (0, -0.95), PANELS[0], -18, active=False))
    kids.append(sr("Parket", (0, -1.55), PARKETS[0], -18, active=False))
    cornices = []
    for c in range(3):
        cornices.append(sr("Cornice%d" % c, (1.2, 1.95), CORNICE[c], -16))
    kids.append({"name": "Walls", "children": cornices})
    cl = []
    for j, (x, y, k) in enumerate(CLOSET_AT):
        size = (k, k) if k != 1 else None
        start.append("%s/Closets/Start%d" % (root, j))
        cl.append(sr("Start%d" % j, (x, y), OLD_CLOSET, -15, scale=size, children=shelves(-15)))
        for c in range(3):
            for d in range(1, 6):
                r = (d - 1) * 3 + j
                full[c].append((r, "%s/Closets/Full_d%d_p%d_c%d" % (root, d, j, c)))
                empty[c].append((r, "%s/Closets/Empty_d%d_p%d_c%d" % (root, d, j, c)))
                cl.append(sr("Full_d%d_p%d_c%d" % (d, j, c), (x, y), CLOSETS[(d, c)], -15, scale=size, active=False, children=shelves(-15)))
                cl.append(sr("Empty_d%d_p%d_c%d" % (d, j, c), (x, y), CLOSETS[(d, c)], -15, scale=size, active=False))
    kids.append({"name": "Closets", "children": cl})
    kids.append(sr("WallSweet", (1.2, 1.9), GARLAND, -13, active=False))
    kids.append(sr("BrokenPaint", PAINT_AT, BROKEN, -15, scale=(PAINT_SCALE, PAINT_SCALE)))
    kids.append(sr("Paint", PAINT_AT, PAINTS[1], -15, scale=(PAINT_SCALE, PAINT_SCALE), active=False))
    kids.append(sr("Table", (8.75, -1.05), TABLES[0], -14, active=False))
    kids.append(sr("CandyOnTable", (8.75, -0.1), TABLE_SWEETS[0], -13, active=False))
    lamps = [{"name": "Lamp%d" % n, "active": False,
              "children": [sr(side, at, LAMP_SPRITES[n], -12, scale=(LAMP_SCALE, LAMP_SCALE)) for side, at in LAMP_AT]} for n in sorted(LAMPS)]
    kids.append({"name": "Lamps", "children": lamps})
    grid = lambda d: [p for _, p in sorted(d)]
    manager = {"type": "CosmeticManager", "Candies": 14, "BG": root + "/BG", "StartInterior": START_WALL,
               "Interior1": INTERIORS[0], "Interior2": INTERIORS[1], "Interior3": INTERIORS[2],
               "Table": root + "/Table", "CandyOnTable": root + "/CandyOnTable", "Tables": TABLES, "CandiesOnTable": TABLE_SWEETS,
               "BrokenPaint": root + "/BrokenPaint", "Paint": root + "/Paint",
               "Paints": [PAINTS.get(v) for v in range(1, max(PAINT_IDS) + 1)],
               "Walls": ["%s/Walls/Cornice%d" % (root, c) for c in range(3)], "StartClosets": start,
               "FullClosets1": grid(full[0]), "FullClosets2": grid(full[1]), "FullClosets3": grid(full[2]),
               "EmptyClosets1": grid(empty[0]), "EmptyClosets2": grid(empty[1]), "EmptyClosets3": grid(empty[2]),
               "Panel": root + "/Panel", "Panels": PANELS, "Parket": root + "/Parket", "Parkets": PARKETS,
               "WallSweet": root + "/WallSweet", "GoodsSprites": ["day/goods_%02d_m" % k for k in range(16)]}
    lamp_loader = {"type": "SlotObjectsLoader", "PPSlotName": "Lamp", "IgnoreZero": True,
                   "LoadingPool": ["%s/Lamps/Lamp%d" % (root, n) for n in sorted(LAMPS)]}
    return kids, [manager, lamp_loader]

if __name__ == "__main__":
    kids, comps = objects("Cosmetics")
    comps.append({"type": "AudioPlayer", "_audioSource": "Shop/Scales/SoundMusic/Music",
                  "_soundTracks": ["shop_music", "music_polka", "music_nocturne"]})
    comps.append({"type": "BackGoundAnimation", "_dayLogic": "Day", "BehindWindow": "Canvas/WindowView/Clouds#Animator",
                  "Light": "Canvas/WindowView/Light#Image"})
    write_scene(os.path.join(C, "scenes", "Day", "interior.json"), [{"name": "Cosmetics", "components": comps, "children": kids}],
          ["The shop's interior as bought in the upgrades shop: walls, closets with the goods on sale,",
           "panel, floor, garland, painting, table, lamps, and the day's music.",
           "Written by scripts/interior_content.py; edit the script and run it again."])
    cloud = sprite("cloud", (180, 70), [circle(50, 44, 26, "#FFFFFF"), circle(90, 32, 30, "#FFFFFF"), circle(130, 44, 24, "#FFFFFF"), rect(30, 44, 120, 24, "#FFFFFF", r=12)])
    clouds = [{"name": "Cloud%d" % k, "rect": {"anchoredPosition": [x, y], "size": [180, 70]},
               "components": [{"type": "Image", "sprite": cloud, "color": "#FFFFFFD0", "raycastTarget": False}]}
              for k, (x, y) in enumerate([(-600, 30), (-150, -20), (300, 25), (700, -15)])]
    ui = [{"name": "WindowView", "rect": {"anchor": [0.5, 1], "anchoredPosition": [0, -245], "size": [1560, 150]},
           "components": [{"type": "ClipRect"}],
           "children": [{"name": "Clouds", "rect": {"size": [10, 10]},
                         "components": [{"type": "Animator", "defaultState": "Still",
                                         "states": [{"name": "Still"},
                                                    {"name": "Drift", "loop": True,
                                                     "recipe": [{"op": "move", "by": [260, 0], "duration": 60},
                                                                {"op": "move", "by": [-260, 0], "duration": 60}]}],
                                         "transitions": [{"from": "Any", "to": "Drift", "trigger": "Start"}]}],
                         "children": clouds},
                        {"name": "Light", "rect": {"stretch": True},
                         "components": [{"type": "Image", "color": "#FFD27A66", "raycastTarget": False}]}]},
          {"name": "TipsBoxes", "components": [{"type": "TipsBoxes", "Boxes": ["Canvas/TipsBoxes/Box%d" % n for n in range(12)]}],
           "rect": {"anchor": [0, 0], "anchoredPosition": [760, 340], "size": [130, 170]},
           "children": [{"name": "Box%d" % n, "active": n == 0, "rect": {"stretch": True},
                         "components": [{"type": "Image", "sprite": TIPS[n], "raycastTarget": False}]} for n in range(12)]}]
    write_scene(os.path.join(C, "scenes", "Day", "interior_ui.json"), ui,
          ["The day's window view (clouds that drift once the day starts, the morning light) and the tips",
           "jar's designs behind the coins. Written by scripts/interior_content.py."])
    print("interior written")
