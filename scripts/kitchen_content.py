#!/usr/bin/env python3
"""Writes the kitchen's content: the ingredients (content/assets/kitchen), their icons and the
kitchen's art (content/sprites/kitchen), the "Kitchen" scene with the grandparents' recipe book,
the slide show "ToChamberOfSecrets" and the day's ingredient unlocker (Day/kitchen.json).
Run from the repository root; the output is committed."""
import json, os

from scene_data import write_scene

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
C = os.path.join(ROOT, "content")

def write(path, data, header=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        if header:
            f.write("".join("// " + l + "\n" for l in header))
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")

def sprite(name, data):
    write(os.path.join(C, "sprites", "kitchen", name + ".json"), data)

# ---- ingredients: English name (the unlock key's stem), Russian name, icon shapes ----------
def jar(fill, label_fill):
    return [{"shape": "rect", "x": 28, "y": 14, "w": 72, "h": 16, "radius": 4, "fill": "#8A5A2B"},
            {"shape": "rect", "x": 20, "y": 28, "w": 88, "h": 90, "radius": 18, "fill": fill, "outline": "#3A2415", "outlineWidth": 3},
            {"shape": "rect", "x": 32, "y": 58, "w": 64, "h": 30, "radius": 6, "fill": label_fill}]

INGREDIENTS = [
    ("Sugar", "Сахар", [{"shape": "rect", "x": 24, "y": 40, "w": 36, "h": 36, "fill": "#FFFFFF", "outline": "#9A8A7A", "outlineWidth": 3},
                        {"shape": "rect", "x": 66, "y": 40, "w": 36, "h": 36, "fill": "#FFFFFF", "outline": "#9A8A7A", "outlineWidth": 3},
                        {"shape": "rect", "x": 45, "y": 76, "w": 36, "h": 36, "fill": "#FFFFFF", "outline": "#9A8A7A", "outlineWidth": 3}]),
    ("Flour", "Мука", [{"shape": "polygon", "points": [[30, 30], [98, 30], [108, 118], [20, 118]], "fill": "#E8DCC0", "outline": "#7A6A50", "outlineWidth": 3},
                       {"shape": "ellipse", "cx": 64, "cy": 30, "rx": 34, "ry": 8, "fill": "#FFFFFF"},
                       {"shape": "star", "cx": 64, "cy": 82, "points": 8, "outer": 18, "inner": 8, "fill": "#C8A86A"}]),
    ("Butter", "Масло", [{"shape": "rect", "x": 16, "y": 54, "w": 96, "h": 50, "radius": 8, "fill": "#F7E07A", "outline": "#8A7A20", "outlineWidth": 3},
                         {"shape": "rect", "x": 16, "y": 54, "w": 40, "h": 50, "radius": 8, "fill": "#3F7ABF"}]),
    ("Milk", "Молоко", [{"shape": "polygon", "points": [[36, 36], [64, 14], [92, 36]], "fill": "#D0D8E8", "outline": "#4A5A7A", "outlineWidth": 3},
                        {"shape": "rect", "x": 36, "y": 36, "w": 56, "h": 82, "fill": "#FFFFFF", "outline": "#4A5A7A", "outlineWidth": 3},
                        {"shape": "rect", "x": 36, "y": 62, "w": 56, "h": 24, "fill": "#6FA8DC"}]),
    ("Eggs", "Яйца", [{"shape": "ellipse", "cx": 44, "cy": 70, "rx": 24, "ry": 32, "fill": "#F5E6C8", "outline": "#8A6A40", "outlineWidth": 3},
                      {"shape": "ellipse", "cx": 84, "cy": 76, "rx": 24, "ry": 32, "fill": "#FFF4DC", "outline": "#8A6A40", "outlineWidth": 3}]),
    ("Honey", "Мёд", jar("#E8A33C", "#FFF4DC") + [{"shape": "polygon", "points": [[64, 60], [76, 67], [76, 81], [64, 88], [52, 81], [52, 67]], "fill": "#E8A33C"}]),
    ("Cocoa", "Какао", [{"shape": "ellipse", "cx": 64, "cy": 68, "rx": 30, "ry": 46, "fill": "#7B4A2A", "outline": "#3A2415", "outlineWidth": 3},
                        {"shape": "line", "x1": 64, "y1": 28, "x2": 64, "y2": 108, "width": 4, "fill": "#3A2415"},
                        {"shape": "line", "x1": 46, "y1": 40, "x2": 46, "y2": 96, "width": 3, "fill": "#5A3418"},
                        {"shape": "line", "x1": 82, "y1": 40, "x2": 82, "y2": 96, "width": 3, "fill": "#5A3418"}]),
    ("Nuts", "Орехи", [{"shape": "circle", "cx": 44, "cy": 60, "r": 24, "fill": "#B07A45", "outline": "#5A3A1A", "outlineWidth": 3},
                       {"shape": "circle", "cx": 84, "cy": 64, "r": 24, "fill": "#C08A55", "outline": "#5A3A1A", "outlineWidth": 3},
                       {"shape": "circle", "cx": 64, "cy": 94, "r": 22, "fill": "#A06A35", "outline": "#5A3A1A", "outlineWidth": 3}]),
    ("Berries", "Ягоды", [{"shape": "circle", "cx": 46, "cy": 70, "r": 20, "fill": "#C8324A", "outline": "#6A1020", "outlineWidth": 3},
                          {"shape": "circle", "cx": 82, "cy": 70, "r": 20, "fill": "#B02A40", "outline": "#6A1020", "outlineWidth": 3},
                          {"shape": "circle", "cx": 64, "cy": 98, "r": 20, "fill": "#D83A55", "outline": "#6A1020", "outlineWidth": 3},
                          {"shape": "polygon", "points": [[56, 30], [64, 50], [74, 28], [66, 40]], "fill": "#3DAA4A"}]),
    ("Apples", "Яблоки", [{"shape": "circle", "cx": 64, "cy": 74, "r": 40, "fill": "#7CC04A", "outline": "#3A6A20", "outlineWidth": 3},
                          {"shape": "line", "x1": 64, "y1": 36, "x2": 70, "y2": 18, "width": 5, "fill": "#5A3A1A"},
                          {"shape": "ellipse", "cx": 84, "cy": 24, "rx": 14, "ry": 7, "fill": "#3DAA4A"}]),
    ("Gelatin", "Желатин", [{"shape": "rect", "x": 24, "y": 30, "w": 80, "h": 88, "radius": 10, "fill": "#F2D0E0", "outline": "#8A4A6A", "outlineWidth": 3},
                            {"shape": "rect", "x": 34, "y": 44, "w": 60, "h": 14, "radius": 4, "fill": "#FFFFFF"},
                            {"shape": "rect", "x": 34, "y": 66, "w": 60, "h": 14, "radius": 4, "fill": "#FFFFFF"},
                            {"shape": "rect", "x": 34, "y": 88, "w": 60, "h": 14, "radius": 4, "fill": "#FFFFFF"}]),
    ("Cinnamon", "Корица", [{"shape": "rect", "x": 22, "y": 30, "w": 20, "h": 88, "radius": 8, "fill": "#9A5A2A", "outline": "#4A2A10", "outlineWidth": 3},
                            {"shape": "rect", "x": 54, "y": 22, "w": 20, "h": 92, "radius": 8, "fill": "#A8683A", "outline": "#4A2A10", "outlineWidth": 3},
                            {"shape": "rect", "x": 86, "y": 34, "w": 20, "h": 84, "radius": 8, "fill": "#8A4A20", "outline": "#4A2A10", "outlineWidth": 3}]),
    ("Vanilla", "Ваниль", [{"shape": "line", "x1": 30, "y1": 110, "x2": 96, "y2": 20, "width": 9, "fill": "#3A2415"},
                           {"shape": "line", "x1": 44, "y1": 114, "x2": 106, "y2": 30, "width": 7, "fill": "#4A3020"},
                           {"shape": "star", "cx": 40, "cy": 40, "points": 5, "outer": 24, "inner": 10, "fill": "#FFF4DC", "outline": "#C8B070", "outlineWidth": 2}]),
    ("Lemon", "Лимон", [{"shape": "ellipse", "cx": 64, "cy": 68, "rx": 46, "ry": 34, "fill": "#F7E03C", "outline": "#8A7A10", "outlineWidth": 3},
                        {"shape": "circle", "cx": 108, "cy": 68, "r": 6, "fill": "#F7E03C"},
                        {"shape": "ellipse", "cx": 50, "cy": 56, "rx": 14, "ry": 6, "fill": "#FFF8B0"}]),
]
# Opened by a story event in the day (the rest at every day start).
STORY_INGREDIENTS = {"Cinnamon"}

for en, ru, shapes in INGREDIENTS:
    write(os.path.join(C, "assets", "kitchen", en + ".json"),
          {"type": "Cooking::Ingredient", "_nameEng": en, "_nameRus": ru})
    sprite("ing_" + en.lower(), {"size": [128, 128], "shapes": shapes})

# ---- the grandparents' recipes: goods index, English, Russian, ingredients ----------------
RECIPES = [
    (0, "Caramels", "Карамель", ["Sugar", "Butter", "Milk"]),
    (1, "Lollipops", "Леденцы", ["Sugar", "Lemon"]),
    (2, "Toffees", "Ириски", ["Sugar", "Butter", "Milk", "Vanilla"]),
    (3, "Marshmallows", "Зефир", ["Apples", "Sugar", "Eggs"]),
    (4, "Jelly sweets", "Мармелад", ["Berries", "Sugar", "Gelatin"]),
    (5, "Gingerbread", "Пряники", ["Flour", "Honey", "Cinnamon", "Eggs"]),
    (6, "Chocolates", "Шоколадные конфеты", ["Cocoa", "Sugar", "Butter", "Nuts"]),
    (7, "Halva", "Халва", ["Nuts", "Sugar", "Honey"]),
    (8, "Meringues", "Безе", ["Eggs", "Sugar"]),
    (9, "Pastila", "Пастила", ["Apples", "Honey", "Eggs"]),
    (10, "Truffles", "Трюфели", ["Cocoa", "Butter", "Milk", "Vanilla"]),
    (11, "Wafers", "Вафли", ["Flour", "Eggs", "Butter", "Sugar"]),
    (12, "Nougat", "Нуга", ["Honey", "Nuts", "Eggs"]),
    (13, "Biscuits", "Печенье", ["Flour", "Butter", "Sugar"]),
    (14, "Candied fruit", "Цукаты", ["Lemon", "Apples", "Sugar"]),
    (15, "Chocolate bars", "Шоколад", ["Cocoa", "Sugar", "Milk"]),
]
RU = {en: ru for en, ru, _ in INGREDIENTS}
sets = [frozenset(r[3]) for r in RECIPES]
assert len(set(sets)) == len(sets), "two recipes with one ingredient set"

# ---- art --------------------------------------------------------------------------------
sprite("wall", {"size": [960, 540], "shapes":
    [{"shape": "rect", "x": 0, "y": 0, "w": 960, "h": 540, "fill": "#E9DCC4"}] +
    [{"shape": "line", "x1": 0, "y1": y, "x2": 960, "y2": y, "width": 2, "fill": "#D2C2A4"} for y in range(30, 400, 40)] +
    [{"shape": "line", "x1": x, "y1": 0, "x2": x, "y2": 400, "width": 2, "fill": "#D2C2A4"} for x in range(40, 960, 40)] +
    [{"shape": "rect", "x": 0, "y": 400, "w": 960, "h": 140, "fill": "#8A5A2B"},
     {"shape": "rect", "x": 0, "y": 396, "w": 960, "h": 12, "fill": "#A0703A"},
     {"shape": "rect", "x": 40, "y": 30, "w": 170, "h": 130, "radius": 6, "fill": "#9FD0E8", "outline": "#6B4A2A", "outlineWidth": 8},
     {"shape": "line", "x1": 125, "y1": 30, "x2": 125, "y2": 160, "width": 6, "fill": "#6B4A2A"},
     {"shape": "line", "x1": 40, "y1": 95, "x2": 210, "y2": 95, "width": 6, "fill": "#6B4A2A"},
     {"shape": "circle", "cx": 170, "cy": 60, "r": 18, "fill": "#FFF4B0"}]})
sprite("shelf", {"size": [520, 120], "shapes": [
    {"shape": "rect", "x": 0, "y": 92, "w": 520, "h": 22, "radius": 4, "fill": "#7A4A22", "outline": "#4A2A10", "outlineWidth": 3},
    {"shape": "rect", "x": 20, "y": 112, "w": 18, "h": 8, "fill": "#4A2A10"},
    {"shape": "rect", "x": 482, "y": 112, "w": 18, "h": 8, "fill": "#4A2A10"}]})
sprite("boiler", {"size": [420, 360], "shapes": [
    {"shape": "rect", "x": 20, "y": 300, "w": 380, "h": 60, "radius": 8, "fill": "#4A4A52"},
    {"shape": "ellipse", "cx": 210, "cy": 300, "rx": 120, "ry": 14, "fill": "#E86A30"},
    {"shape": "rect", "x": 70, "y": 90, "w": 280, "h": 210, "radius": 40, "fill": "#B87333", "outline": "#5A3418", "outlineWidth": 6},
    {"shape": "ellipse", "cx": 210, "cy": 92, "rx": 150, "ry": 26, "fill": "#D08A4A", "outline": "#5A3418", "outlineWidth": 6},
    {"shape": "rect", "x": 24, "y": 130, "w": 52, "h": 22, "radius": 10, "fill": "#5A3418"},
    {"shape": "rect", "x": 344, "y": 130, "w": 52, "h": 22, "radius": 10, "fill": "#5A3418"},
    {"shape": "ellipse", "cx": 160, "cy": 180, "rx": 30, "ry": 60, "fill": "#E0A060"}]})
sprite("cap", {"size": [320, 90], "shapes": [
    {"shape": "ellipse", "cx": 160, "cy": 62, "rx": 156, "ry": 26, "fill": "#A8A8B0", "outline": "#4A4A52", "outlineWidth": 5},
    {"shape": "rect", "x": 130, "y": 14, "w": 60, "h": 34, "radius": 14, "fill": "#4A4A52"}]})
sprite("stars", {"size": [420, 300], "shapes": [
    {"shape": "star", "cx": x, "cy": y, "points": 5, "outer": r, "inner": r * 0.45, "fill": "#FFE066", "outline": "#C89A10", "outlineWidth": 2}
    for x, y, r in [(60, 80, 30), (360, 70, 34), (210, 30, 24), (110, 230, 22), (320, 220, 26), (30, 170, 16), (395, 160, 18)]]})
sprite("book", {"size": [780, 760], "shapes": [
    {"shape": "rect", "x": 0, "y": 0, "w": 780, "h": 760, "radius": 24, "fill": "#6B2E1E"},
    {"shape": "rect", "x": 22, "y": 20, "w": 736, "h": 720, "radius": 14, "fill": "#F5E9CF", "outline": "#C8B08A", "outlineWidth": 3},
    {"shape": "line", "x1": 40, "y1": 690, "x2": 740, "y2": 690, "width": 2, "fill": "#C8B08A"}]})
sprite("arrow_left", {"size": [90, 90], "shapes": [
    {"shape": "circle", "cx": 45, "cy": 45, "r": 42, "fill": "#F2C14E", "outline": "#8A5A2B", "outlineWidth": 4},
    {"shape": "polygon", "points": [[58, 22], [24, 45], [58, 68]], "fill": "#5A2E1E"}]})
sprite("arrow_right", {"size": [90, 90], "shapes": [
    {"shape": "circle", "cx": 45, "cy": 45, "r": 42, "fill": "#F2C14E", "outline": "#8A5A2B", "outlineWidth": 4},
    {"shape": "polygon", "points": [[32, 22], [66, 45], [32, 68]], "fill": "#5A2E1E"}]})
sprite("button", {"size": [360, 110], "shapes": [
    {"shape": "rect", "x": 3, "y": 3, "w": 354, "h": 104, "radius": 26, "fill": "#F2C14E", "outline": "#8A5A2B", "outlineWidth": 5}]})
sprite("slot", {"size": [150, 170], "shapes": [
    {"shape": "rect", "x": 6, "y": 6, "w": 138, "h": 158, "radius": 18, "fill": "#FFF4DC80", "outline": "#8A5A2B", "outlineWidth": 3}]})
sprite("notice", {"size": [600, 60], "shapes": [
    {"shape": "rect", "x": 0, "y": 0, "w": 600, "h": 60, "radius": 28, "fill": "#2A1A10B0"}]})

# ---- the kitchen scene -----------------------------------------------------------------
def rect(x, y, w, h, anchor=(0.5, 0.5), **kw):
    r = {"anchor": list(anchor), "anchoredPosition": [x, y], "size": [w, h]}
    r.update(kw)
    return r

def label(name, x, y, w, h, ru, en, size=40, color="#5A2E1E", bold=True, anchor=(0.5, 0.5), align=None):
    t = {"type": "Text", "fontSize": size, "bold": bold, "color": color}
    if align: t["alignment"] = align
    return {"name": name, "rect": rect(x, y, w, h, anchor), "components": [t, {"type": "MenuLabel", "ru": ru, "en": en}]}

def button(name, x, y, w, h, target, method, ru, en, sprite_id="kitchen/button", size=44):
    return {"name": name, "rect": rect(x, y, w, h),
            "components": [{"type": "Image", "sprite": sprite_id},
                           {"type": "Button", "onClick": [{"target": target, "method": method}]}],
            "children": [label("Label", 0, 3, w - 30, h - 20, ru, en, size)]}

SLOT_STEP = 160
shelf_row = "Canvas/Shelf/Viewport/Row"
slots = []
for i, (en, ru, _) in enumerate(INGREDIENTS):
    path = shelf_row + "/" + en
    slots.append({"name": en, "active": False, "rect": rect(85 + SLOT_STEP * i, 0, 150, 190, anchor=(0, 0.5)),
        "components": [{"type": "Image", "sprite": "kitchen/slot"},
                       {"type": "Button", "onClick": [{"target": path + "#Cooking::IngredientPresenter", "method": "OnClick"}]},
                       {"type": "Cooking::IngredientPresenter", "_icon": path + "/Icon#Image", "_dragging": path + "/Icon#Cooking::IngredientDragging",
                        "_additionSounds": ["kitchen/drop0", "kitchen/drop1"]}],
        "children": [
            {"name": "Icon", "rect": rect(0, 20, 120, 120),
             "components": [{"type": "Image", "sprite": "kitchen/ing_" + en.lower(), "preserveAspect": True},
                            {"type": "Canvas", "enabled": False, "sortingOrder": 5},
                            {"type": "Cooking::IngredientDragging", "_boiler": "Canvas/Boiler#Cooking::Boiler", "_liftCanvas": path + "/Icon#Canvas"}]},
            label("Name", 0, -66, 150, 40, ru, en, 24, "#3A2415")]})

pages = []
for i, (idx, en, ru, ings) in enumerate(RECIPES):
    rows = []
    for j, ing in enumerate(ings):
        rows.append({"name": "Ingredient%d" % j, "rect": rect(-120, 130 - 96 * j, 420, 86),
                     "children": [{"name": "Icon", "rect": rect(-160, 0, 80, 80),
                                   "components": [{"type": "Image", "sprite": "kitchen/ing_" + ing.lower(), "preserveAspect": True, "raycastTarget": False}]},
                                  label("Name", 50, 0, 320, 60, RU[ing], ing, 34, "#3A2415", False, align="Left")]})
    pages.append({"name": "Page%d" % i, "active": i == 0, "rect": {"stretch": True},
        "components": [{"type": "Cooking::RecipePage", "_recipeIndex": i}],
        "children": [label("Title", 0, 300, 680, 80, ru, en, 52),
                     label("Number", 0, -340, 200, 40, "стр. %d" % (i + 1), "p. %d" % (i + 1), 24, "#8A6A4A", False),
                     {"name": "Preview", "rect": rect(230, 60, 220, 200),
                      "components": [{"type": "Image", "sprite": "day/goods_%02d_b" % idx, "preserveAspect": True, "raycastTarget": False}]}] + rows})

recipes = [{"_name": en, "_nameRus": ru, "_candyPPID": "Candy%d" % idx, "_preview": "day/goods_%02d_b" % idx,
            "_ingridients": ["kitchen/" + x for x in ings]} for idx, en, ru, ings in RECIPES]

anim_fade = lambda name, to, d, **kw: dict({"op": "fade", "to": to, "duration": d}, **kw)
kitchen = {"objects": [
    {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "orthographicSize": 5.4, "backgroundColor": "#5A3A22"}]},
    {"name": "Kitchen", "components": [
        {"type": "Kitchen"},
        {"type": "Cooking::Recipes::RecipesBook", "_recipes": recipes},
        {"type": "Cooking::Recipes::RecipeFinder", "_recipesBook": "Kitchen#Cooking::Recipes::RecipesBook"},
        {"type": "CookingEnded", "_boiler": "Canvas/Boiler#Cooking::Boiler"},
        {"type": "AudioSource", "playOnAwake": False}]},
    {"name": "Canvas", "rect": {"stretch": True}, "components": [{"type": "Canvas"}], "children": [
        {"name": "Backdrop", "rect": {"stretch": True}, "components": [{"type": "Image", "sprite": "kitchen/wall", "raycastTarget": False}]},
        label("Title", 430, 480, 900, 80, "Бабушкина кухня", "Grandma's kitchen", 56, "#5A2E1E"),
        {"name": "Book", "rect": rect(-520, -40, 780, 760),
         "components": [{"type": "Image", "sprite": "kitchen/book", "raycastTarget": False},
                        {"type": "RecipesBookPresenter", "_recipePresenters": ["Canvas/Book/Pages/Page%d" % i for i in range(len(RECIPES))],
                         "_leftPage": "Canvas/Book/LeftPage#Button", "_rightPage": "Canvas/Book/RightPage#Button",
                         "_leftArrow": "Canvas/Book/LeftPage#Image", "_rightArrow": "Canvas/Book/RightPage#Image",
                         "_nonInteractableAlpha": 0.35}],
         "children": [
            {"name": "Pages", "rect": {"stretch": True}, "children": pages},
            {"name": "LeftPage", "rect": rect(-300, -335, 90, 90),
             "components": [{"type": "Image", "sprite": "kitchen/arrow_left"},
                            {"type": "Button", "disabledColor": "#FFFFFFFF", "onClick": [{"target": "Canvas/Book#RecipesBookPresenter", "method": "OpenPreviousRecipe"}]}]},
            {"name": "RightPage", "rect": rect(300, -335, 90, 90),
             "components": [{"type": "Image", "sprite": "kitchen/arrow_right"},
                            {"type": "Button", "disabledColor": "#FFFFFFFF", "onClick": [{"target": "Canvas/Book#RecipesBookPresenter", "method": "OpenNextRecipe"}]}]}]},
        {"name": "Shelf", "rect": rect(470, 250, 880, 230),
         "components": [{"type": "Image", "sprite": "kitchen/shelf", "raycastTarget": False},
                        {"type": "ScrollingArrows", "_container": "Canvas/Shelf/Viewport/Row", "_step": 320, "_duration": 0.3}],
         "children": [
            {"name": "Viewport", "rect": rect(0, 10, 800, 210), "components": [{"type": "ClipRect"}],
             "children": [{"name": "Row", "rect": rect(0, 0, 800, 210, anchor=(0, 0.5), pivot=[0, 0.5]), "children": slots}]},
            {"name": "LeftArrow", "rect": rect(-445, 10, 80, 80),
             "components": [{"type": "Image", "sprite": "kitchen/arrow_left"},
                            {"type": "Button", "onClick": [{"target": "Canvas/Shelf#ScrollingArrows", "method": "OnLeftArrowClicked"}]}]},
            {"name": "RightArrow", "rect": rect(445, 10, 80, 80),
             "components": [{"type": "Image", "sprite": "kitchen/arrow_right"},
                            {"type": "Button", "onClick": [{"target": "Canvas/Shelf#ScrollingArrows", "method": "OnRightArrowClicked"}]}]}]},
        {"name": "Boiler", "rect": rect(430, -230, 420, 360),
         "components": [{"type": "Image", "sprite": "kitchen/boiler", "raycastTarget": False},
                        {"type": "Cooking::Boiler", "_distanceToAdd": 2.2, "_recipeFinder": "Kitchen#Cooking::Recipes::RecipeFinder",
                         "_textNotification": "Canvas/Notification#IngameNotifiactions::TextNotification",
                         "_cookingPresenter": "Canvas/Boiler#Cooking::CookingPresenter"},
                        {"type": "Cooking::CookingPresenter", "_cookingDelay": 1.5,
                         "_starsAnimator": "Canvas/Boiler/Stars#Animator", "_boilerAnimator": "Canvas/Boiler#Animator",
                         "_capAnimator": "Canvas/Boiler/Cap#Animator",
                         "_textNotification": "Canvas/Notification#IngameNotifiactions::TextNotification",
                         "_cookedRecipePresenter": "Canvas/Boiler/Cooked#Cooking::CookedRecipePresenter",
                         "_audioSource": "Kitchen#AudioSource", "_cookingSound": "kitchen/bubbling", "_cookingFailedSound": "kitchen/fail"},
                        {"type": "Animator", "defaultState": "Idle",
                         "states": [{"name": "Idle"},
                                    {"name": "Cooking", "loop": True, "recipe": [{"op": "scale", "to": [1.03, 0.97], "duration": 0.15},
                                                                               {"op": "scale", "to": 1, "duration": 0.15}]},
                                    {"name": "Stopped", "recipe": [{"op": "scale", "to": 1, "duration": 0.1}]},
                                    {"name": "Closing", "recipe": [{"op": "move", "target": "Cap", "to": [0, 140], "duration": 0.2}], "next": "Idle"}],
                         "transitions": [{"to": "Cooking", "trigger": "StartCooking"}, {"to": "Stopped", "trigger": "StopCooking"},
                                         {"to": "Closing", "trigger": "CloseBoiler"}]}],
         "children": [
            {"name": "Cap", "rect": rect(0, 140, 320, 90),
             "components": [{"type": "Image", "sprite": "kitchen/cap", "raycastTarget": False},
                            {"type": "Animator", "defaultState": "Shut",
                             "states": [{"name": "Shut"},
                                        {"name": "Rattle", "loop": True, "recipe": [{"op": "rotate", "to": 4, "duration": 0.1},
                                                                                  {"op": "rotate", "to": -4, "duration": 0.1}]},
                                        {"name": "Open", "recipe": [{"op": "rotate", "to": 0, "duration": 0.05},
                                                                    {"op": "move", "to": [0, 230], "duration": 0.3, "ease": "out"}]}],
                             "transitions": [{"to": "Rattle", "trigger": "StartCooking"}, {"to": "Open", "trigger": "StopCooking"}]}]},
            {"name": "Cooked", "active": True, "rect": rect(0, 300, 10, 10),
             "components": [{"type": "Cooking::CookedRecipePresenter", "_animator": "Canvas/Boiler/Cooked#Animator",
                             "_preview": "Canvas/Boiler/Cooked/Preview#Image"},
                            {"type": "Animator", "defaultState": "Hidden",
                             "states": [{"name": "Hidden"},
                                        {"name": "Shown", "recipe": [{"op": "scale", "to": 0.3, "duration": 0, "target": "Preview"},
                                                                     {"op": "scale", "to": 1, "duration": 0.35, "ease": "out", "target": "Preview"}]}],
                             "transitions": [{"to": "Shown", "trigger": "Show"}, {"to": "Hidden", "trigger": "Hide"}]}],
             "children": [{"name": "Preview", "active": False, "rect": rect(0, 0, 260, 240),
                           "components": [{"type": "Image", "preserveAspect": True, "raycastTarget": False}]}]},
            {"name": "Stars", "rect": rect(0, 260, 420, 300, scale=[0, 0]),
             "components": [{"type": "Image", "sprite": "kitchen/stars", "raycastTarget": False},
                            {"type": "Animator", "defaultState": "Hidden",
                             "states": [{"name": "Hidden"},
                                        {"name": "Shoot", "recipe": [{"op": "scale", "to": 1.2, "duration": 0.3, "ease": "out"},
                                                                     {"op": "rotate", "by": 20, "duration": 0.9},
                                                                     {"op": "scale", "to": 0, "duration": 0.3}], "next": "Hidden"}],
                             "transitions": [{"to": "Shoot", "trigger": "Shoot"}]}]}]},
        button("Cook", 430, -465, 360, 100, "Canvas/Boiler#Cooking::Boiler", "TryCook", "Варить", "Cook"),
        button("Back", -800, 470, 260, 90, "Kitchen#Kitchen", "OnBackButtonClick", "Назад", "Back", size=40),
        {"name": "Notification", "rect": rect(430, 40, 1000, 70),
         "components": [{"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
                        {"type": "Image", "sprite": "kitchen/notice", "raycastTarget": False},
                        {"type": "IngameNotifiactions::TextNotification", "_animator": "Canvas/Notification#Animator",
                         "_label": "Canvas/Notification/Label#Text", "_shadow": "Canvas/Notification/Shadow#Text",
                         "_positiveColor": "#9BE07A", "_negativeColor": "#FF8A7A"},
                        {"type": "Animator", "defaultState": "Hidden",
                         "states": [{"name": "Hidden"},
                                    {"name": "Show", "recipe": [{"op": "fade", "to": 1, "duration": 0.2}, {"op": "wait", "duration": 2.0},
                                                                {"op": "fade", "to": 0, "duration": 0.4}], "next": "Hidden"}]}],
         "children": [{"name": "Shadow", "rect": rect(3, -3, 980, 60), "components": [{"type": "Text", "fontSize": 40, "bold": True, "color": "#00000080"}]},
                      {"name": "Label", "rect": rect(0, 0, 980, 60), "components": [{"type": "Text", "fontSize": 40, "bold": True}]}]},
    ]},
]}
shelf_storage = {"type": "Cooking::IngredientsStorage", "_boiler": "Canvas/Boiler#Cooking::Boiler",
                 "_ingredients": ["kitchen/" + en for en, _, _ in INGREDIENTS],
                 "_ingredientPresenters": [shelf_row + "/" + en + "#Cooking::IngredientPresenter" for en, _, _ in INGREDIENTS],
                 "_audioSource": "Kitchen#AudioSource"}
kitchen["objects"][2]["children"][3]["components"].append(shelf_storage)
write_scene(os.path.join(C, "scenes", "Kitchen", "scene.json"), kitchen,
      ["The old kitchen behind the shop: the grandparents' recipe book, the shelf of ingredients and",
       "the boiler. Written by scripts/kitchen_content.py."])

for name, data in {"drop0": {"synth": "click", "duration": 0.05, "frequency": 900, "volume": 0.5},
                   "drop1": {"synth": "click", "duration": 0.05, "frequency": 700, "volume": 0.5, "seed": 2},
                   "bubbling": {"synth": "noise", "duration": 1.2, "volume": 0.2, "attack": 0.2, "release": 0.4},
                   "fail": {"synth": "tone", "duration": 0.35, "frequency": 160, "wave": "square", "volume": 0.3}}.items():
    write(os.path.join(C, "audio", "kitchen", name + ".json"), data)

# ---- the day's unlocker ------------------------------------------------------------------
write_scene(os.path.join(C, "scenes", "Day", "kitchen.json"),
      [{"name": "Kitchen", "children": [{"name": "IngredientsUnlocker", "components": [
          {"type": "Cooking::IngredientsUnlocker", "_dayLogic": "Day",
           "_defaultIngredients": ["kitchen/" + en for en, _, _ in INGREDIENTS if en not in STORY_INGREDIENTS],
           "_storyIngredients": ["kitchen/" + en for en in sorted(STORY_INGREDIENTS)],
           "_notificationSampleEng": "New for the kitchen:", "_notificationSampleRus": "Новое для кухни:"}]}]}],
      ["The kitchen's ingredients: the everyday ones are opened at every day start, the rest by story",
       "events (OpenIngredient with the English name). Written by scripts/kitchen_content.py."])

# ---- the secret room's slide show ----------------------------------------------------------
SLIDES = [
    ("Hatch", "Последний рецепт готов, и под плитой что-то щёлкнуло: в полу открылся старый люк.",
     "The last recipe is done, and something clicked under the stove: an old hatch opened in the floor.",
     [{"shape": "rect", "x": 0, "y": 0, "w": 960, "h": 540, "fill": "#8A5A2B"},
      {"shape": "rect", "x": 330, "y": 260, "w": 300, "h": 200, "fill": "#1A1008", "outline": "#4A2A10", "outlineWidth": 10},
      {"shape": "rect", "x": 330, "y": 120, "w": 300, "h": 140, "fill": "#6B4A2A", "outline": "#3A2415", "outlineWidth": 8},
      {"shape": "circle", "cx": 480, "cy": 190, "r": 18, "fill": "#E0B040"}]),
    ("Stairs", "Вниз ведёт лестница. Пахнет ванилью, пылью и очень старыми тайнами.",
     "Stairs lead down. It smells of vanilla, dust and very old secrets.",
     [{"shape": "rect", "x": 0, "y": 0, "w": 960, "h": 540, "fill": "#2A1A10"}] +
     [{"shape": "rect", "x": 300 + 30 * k, "y": 120 + 60 * k, "w": 360 - 60 * k, "h": 24, "fill": "#6B4A2A"} for k in range(6)] +
     [{"shape": "circle", "cx": 480, "cy": 60, "r": 30, "fill": "#FFE9A0"}]),
    ("Chamber", "Тайная комната дедушки: полки с тетрадями, весы без пыли и чья-то свежая записка.",
     "Grandpa's secret room: shelves of notebooks, a dust-free balance and someone's fresh note.",
     [{"shape": "rect", "x": 0, "y": 0, "w": 960, "h": 540, "fill": "#3B2A3E"},
      {"shape": "rect", "x": 60, "y": 80, "w": 260, "h": 360, "fill": "#5A3A22"},
      {"shape": "rect", "x": 80, "y": 110, "w": 220, "h": 40, "fill": "#C8324A"},
      {"shape": "rect", "x": 80, "y": 200, "w": 220, "h": 40, "fill": "#3F7ABF"},
      {"shape": "rect", "x": 80, "y": 290, "w": 220, "h": 40, "fill": "#7CC04A"},
      {"shape": "line", "x1": 600, "y1": 200, "x2": 800, "y2": 200, "width": 8, "fill": "#E0B040"},
      {"shape": "line", "x1": 700, "y1": 200, "x2": 700, "y2": 380, "width": 10, "fill": "#E0B040"},
      {"shape": "ellipse", "cx": 600, "cy": 250, "rx": 60, "ry": 14, "fill": "#E0B040"},
      {"shape": "ellipse", "cx": 800, "cy": 250, "rx": 60, "ry": 14, "fill": "#E0B040"},
      {"shape": "rect", "x": 620, "y": 420, "w": 160, "h": 60, "fill": "#FFF4DC"}]),
]
slide_objects = []
for name, ru, en, shapes in SLIDES:
    sprite("chamber_" + name.lower(), {"size": [960, 540], "shapes": shapes})
    slide_objects.append({"name": name, "rect": {"stretch": True},
        "components": [{"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
                       {"type": "Animator", "defaultState": "Hidden",
                        "states": [{"name": "Hidden"},
                                   {"name": "Shown", "recipe": [{"op": "scale", "to": 1.04, "duration": 0},
                                                                {"op": "fade", "to": 1, "duration": 0.6, "ease": "out"},
                                                                {"op": "scale", "to": 1, "duration": 0.4, "ease": "inOut"}]}],
                        "transitions": [{"from": "Any", "to": "Shown", "trigger": "Show"}]},
                       {"type": "Slide"}],
        "children": [{"name": "Backdrop", "rect": {"stretch": True}, "components": [{"type": "Image", "color": "#2E2238", "raycastTarget": False}]},
                     {"name": "Picture", "rect": {"anchor": [0.5, 0.6], "size": [1344, 756]},
                      "components": [{"type": "Image", "sprite": "kitchen/chamber_" + name.lower(), "raycastTarget": False}]},
                     {"name": "Caption", "rect": {"anchor": [0.43, 0.105], "size": [1340, 170]},
                      "components": [{"type": "Image", "sprite": "slides/caption", "raycastTarget": False}],
                      "children": [{"name": "Text", "rect": {"anchor": [0.5, 0.5], "anchoredPosition": [0, 4], "size": [1240, 130]},
                                    "components": [{"type": "Text", "fontSize": 36, "color": "#5A2E1E"},
                                                   {"type": "MenuLabel", "ru": ru, "en": en}]}]}]})
chamber = {"objects": [
    {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "orthographicSize": 5.4, "backgroundColor": "#2E2238"}]},
    {"name": "SlideShow", "components": [
        {"type": "SlideShow", "_continueButton": "Canvas/Continue#Button",
         "_slides": ["Canvas/Slides/%s#Slide" % s[0] for s in SLIDES], "_blackout": "Canvas/Blackout#Slide",
         "_blackoutDuration": 1.0, "_delayBetweenSlides": 1,
         "_ended": [{"target": "SlideShow#SceneLoader", "method": "Open"}]},
        {"type": "SceneLoader", "_nextSceneName": "EndDayScreen"}]},
    {"name": "Canvas", "rect": {"stretch": True}, "components": [{"type": "Canvas"}], "children": [
        {"name": "Slides", "rect": {"stretch": True}, "children": slide_objects},
        {"name": "Continue", "rect": {"anchor": [0.89, 0.105], "size": [300, 110]},
         "components": [{"type": "Image", "sprite": "slides/button_next"}, {"type": "Button"}],
         "children": [label("Label", 0, 3, 260, 80, "Дальше", "Next", 44, "#FFF4DC")]},
        {"name": "Blackout", "rect": {"stretch": True},
         "components": [{"type": "Image", "color": "#000000"}, {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
                        {"type": "Animator", "defaultState": "Hidden",
                         "states": [{"name": "Hidden"}, {"name": "Shown", "recipe": [{"op": "fade", "to": 1, "duration": 0.8}]}],
                         "transitions": [{"from": "Any", "to": "Shown", "trigger": "Show"}]},
                        {"type": "Slide"}]}]}]}
write_scene(os.path.join(C, "scenes", "ToChamberOfSecrets", "scene.json"), chamber,
      ["The last sweet is cooked: a hatch under the stove opens the grandparents' secret room.",
       "Then back to the end-of-day screen. Written by scripts/kitchen_content.py."])
