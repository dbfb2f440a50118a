#!/usr/bin/env python3
"""Writes the upgrades shop's content: the catalogue scene (content/scenes/UpgradesScreen), the
card icons (content/sprites/shop), the extra scales models of the day (Day/scales_extra.json)
and the extra counter-weight looks. Run from the repository root; the output is committed."""
import copy, json, os, re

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

def strip_comments(text):
    return re.sub(r"^\s*//.*$", "", text, flags=re.M)

# ---- the catalogue -------------------------------------------------------------------------
# (PPID, kind, slot, slot id, cost, can deselect, needed closets, icon, tint, en name, ru name,
#  en text, ru text). Unavailable texts come from the family below.
SWEETS = [  # goods index, price per kg in the day, en, ru
    (1, 25, "Lollipops", "Леденцы"), (2, 30, "Toffees", "Ириски"), (3, 35, "Marshmallows", "Зефир"),
    (4, 40, "Jelly sweets", "Мармелад"), (5, 45, "Gingerbread", "Пряники"), (6, 60, "Chocolates", "Шоколадные конфеты"),
    (7, 50, "Halva", "Халва"), (8, 55, "Meringues", "Безе"), (9, 65, "Pastila", "Пастила"),
    (10, 80, "Truffles", "Трюфели"), (11, 35, "Wafers", "Вафли"), (12, 70, "Nougat", "Нуга"),
    (13, 30, "Biscuits", "Печенье"), (14, 75, "Candied fruit", "Цукаты"), (15, 90, "Chocolate bars", "Шоколад")]
SWEET_COST = {1: 150, 2: 200, 3: 250, 4: 300, 5: 350, 6: 500, 7: 400, 8: 450, 9: 550, 10: 650,
              11: 400, 12: 700, 13: 350, 14: 800, 15: 1000}
# Closet positions that must be upgraded before a sweet is offered (3 - needed defaults).
SWEET_NEEDED = {11: 1, 12: 1, 13: 1, 14: 2, 15: 2}

UNAVAILABLE = {
    "story": ("Comes later in the story.", "Появится позже, по ходу истории."),
    "gift": ("A daily gift: come back tomorrow.", "Это ежедневный подарок: загляните завтра."),
    "closets": ("Upgrade more closets to stock it.", "Обновите шкафы, чтобы было где его держать."),
    "cookie": ("Paint your own cookie first.", "Сначала распишите своё печенье."),
    "police": ("On sale once the police catch the truffle buyer.", "В продаже, когда полиция поймает покупателя трюфелей."),
    "article": ("On sale once the Herald prints its article about the shop.", "В продаже, когда «Уездный вестник» напечатает статью о лавке."),
    "chapter2": ("On sale once the bandits are beaten and the article is out.", "В продаже, когда бандиты побеждены и статья вышла."),
}
# Items the story puts on sale (Day/unlocks.json): their unavailable text says when.
STORY_UNLOCKS = {"Paint10": "police", "Tables3": "police", "first3": "article", "second3": "article", "third3": "article",
                 "Scales7": "chapter2", "Weights5": "chapter2", "Paint14": "chapter2"}

items = {t: [] for t in range(6)}

def add(tab, kind, ppid, slot, sid, cost, en, ru, den, dru, icon, tint=None, deselect=False, closet=False,
        needed=3, why="story", music=None):
    why = STORY_UNLOCKS.get(ppid, why)
    items[tab].append(dict(kind=kind, ppid=ppid, slot=slot, sid=sid, cost=cost, en=en, ru=ru, den=den, dru=dru,
                           icon=icon, tint=tint, deselect=deselect, closet=closet, needed=needed,
                           why=UNAVAILABLE[why], music=music))

# 0: sweets
add(0, "UpgradeItemSweet", "Candy0", "Candy0", 0, 100, "Caramels", "Карамель",
    "Grandpa's caramels: the shop has always sold them.", "Дедушкина карамель: её продавали всегда.", "day/goods_00_m")
for i, perkg, en, ru in SWEETS:
    add(0, "UpgradeItemSweet", "Candy%d" % i, "Candy%d" % i, 0, SWEET_COST[i], en, ru,
        "Goes on sale from the next day at %d per kg." % perkg, "В продаже со следующего дня, %d за кг." % perkg,
        "day/goods_%02d_m" % i, needed=3 - SWEET_NEEDED.get(i, 0) if i in SWEET_NEEDED else 3, why="closets")
add(0, "UpgradeItemSweet", "CandyCookie", "CandyCookie", 0, 600, "Painted cookie", "Расписное печенье",
    "Your own painted cookie on sale at 55 per kg.", "Ваше расписное печенье, 55 за кг.", "shop/icon_cookie",
    why="cookie", needed=-1)  # never offered by the closets: the cookie machine offers it

# 1: scales and weights
add(1, "UpgradeSimpleItem", "BalanceIndicator", "BalanceIndicator", 0, 120, "Balance lamp", "Лампа равновесия",
    "Lights amber when the pans are close and green when they are exactly level.",
    "Горит жёлтым, когда чаши почти уравнены, и зелёным, когда ровно.", "scales/lamp_ideal")
SCALES = [(1, 500, "Round scales", "Круглые весы", "A dial with an arrow, forgiving by 150 g.", "Циферблат со стрелкой, прощает 150 г.", "scales/body_round", None),
          (2, 900, "Electric scales", "Электронные весы", "Shows the weight in numbers, forgiving by 200 g.", "Показывают вес цифрами, прощают 200 г.", "scales/body_electric", None),
          (3, 1200, "Scales with eyes", "Весы с глазами", "They watch every sweet, forgiving by 120 g.", "Следят за каждой конфетой, прощают 120 г.", "scales/body_eyes", None),
          (4, 700, "Brass scales", "Латунные весы", "Polished brass, forgiving by 120 g.", "Начищенная латунь, прощают 120 г.", "scales/body_default", "#E2B65A"),
          (5, 1500, "Silver round scales", "Серебряные круглые весы", "A silver dial, forgiving by 180 g.", "Серебряный циферблат, прощают 180 г.", "scales/body_round", "#C9D3DC"),
          (6, 1000, "Mint electric scales", "Мятные электронные весы", "Fresh as mint, forgiving by 200 g.", "Свежие, как мята, прощают 200 г.", "scales/body_electric", "#9FE0C0"),
          (7, 1800, "Golden scales with eyes", "Золотые весы с глазами", "The finest of them, forgiving by 150 g.", "Лучшие из всех, прощают 150 г.", "scales/body_eyes", "#F2C94C")]
for n, cost, en, ru, den, dru, icon, tint in SCALES:
    add(1, "UpgradeItem", "Scales%d" % n, "Scales", n, cost, en, ru, den, dru, icon, tint, deselect=True,
        why="gift" if n == 5 else "story")
WEIGHTS = [(1, 300, "Striped weights", "Полосатые гири", "scales/weight_500_ru1"),
           (2, 500, "Dotted weights", "Гири в горошек", "scales/weight_500_ru2"),
           (5, 900, "Gilded weights", "Позолоченные гири", "scales/weight_500_ru5")]
for n, cost, en, ru, icon in WEIGHTS:
    add(1, "UpgradeItem", "Weights%d" % n, "Weights", n, cost, en, ru, "A new look for the counter-weights.",
        "Новый вид для гирь.", icon, deselect=True)

# 2: walls (colour menu)
WALLS = [(0, 0, "Plain walls", "Простые стены", "#E8D5B0"), (1, 400, "Striped wallpaper", "Полосатые обои", "#D98C8C"),
         (2, 600, "Flowered wallpaper", "Обои в цветочек", "#8CB8D9"), (3, 800, "Wood panelling", "Деревянная обшивка", "#B08050")]
for n, cost, en, ru, col in WALLS:
    add(2, "UpgradeItem", "Walls%d" % n, "Walls", n, cost, en, ru, "Dresses the shop's walls.", "Меняет стены лавки.",
        "shop/icon_walls%d" % n)
add(2, "UpgradeItem", "Panel", "Panel", 1, 300, "Wall panel", "Стеновая панель", "A panel along the lower wall.",
    "Панель вдоль низа стены.", "shop/icon_panel", deselect=True)
add(2, "UpgradeItem", "Parket", "Parket", 1, 350, "Parquet floor", "Паркет", "A floor that creaks politely.",
    "Пол, который вежливо скрипит.", "shop/icon_parket", deselect=True)
add(2, "UpgradeItem", "WallSweet", "WallSweet", 1, 250, "Sweets on the wall", "Конфеты на стене",
    "A garland of paper sweets.", "Гирлянда из бумажных конфет.", "shop/icon_wallsweet", deselect=True)

# 3: decor: paintings, tables, lamps, tips jars
PAINT_COL = {0: "#8A7A6A", 1: "#5AA0D8", 2: "#E07A5F", 3: "#81B29A", 10: "#3D405B", 12: "#F2CC8F", 13: "#9C6ADE",
             14: "#4EA8DE", 15: "#E76F51", 16: "#2A9D8F"}
PAINT = [(0, 0, "Broken frame", "Сломанная рама", "story"), (1, 150, "Sea view", "Вид на море", None),
         (2, 250, "Sunset", "Закат", None), (3, 350, "Green hills", "Зелёные холмы", None),
         (10, 500, "Grandpa's portrait", "Портрет дедушки", "story"), (12, 400, "Still life", "Натюрморт", "gift"),
         (13, 500, "Night street", "Ночная улица", "gift"), (14, 600, "The old mill", "Старая мельница", "story"),
         (15, 700, "Fireworks", "Салют", "story"), (16, 800, "The town square", "Городская площадь", "story")]
for n, cost, en, ru, why in PAINT:
    add(3, "UpgradeItem", "Paint%d" % n, "Paint", n, cost, en, ru, "A painting for the wall.", "Картина на стену.",
        "shop/icon_paint%d" % n, why=why or "story")
for n, cost, en, ru in [(0, 0, "Old table", "Старый стол"), (1, 300, "Oak table", "Дубовый стол"), (2, 500, "Glass counter", "Стеклянная витрина"),
                        (3, 700, "Marble table", "Мраморный стол"), (4, 900, "Carved table", "Резной стол")]:
    add(3, "UpgradeItem", "Tables%d" % n, "Tables", n, cost, en, ru, "A table with sweets on show.",
        "Стол со сладостями напоказ.", "shop/icon_tables%d" % n, why="story" if n == 3 else "gift")
for n, cost, en, ru in [(1, 200, "Ceiling lamp", "Потолочная лампа"), (2, 300, "Green lamp", "Зелёная лампа"), (3, 400, "Paper lantern", "Бумажный фонарик"),
                        (4, 500, "Chandelier", "Люстра"), (5, 600, "Candy lamp", "Лампа-леденец")]:
    add(3, "UpgradeItem", "Lamp" if n == 1 else "Lamp%d" % n, "Lamp", n, cost, en, ru, "Light for the counter.",
        "Свет над прилавком.", "shop/icon_lamp%d" % n, deselect=True, why="gift")
TIPS = [(0, 0, "Tin can", "Жестяная банка"), (1, 150, "Glass jar", "Стеклянная банка"), (2, 200, "Piggy bank", "Копилка-свинка"),
        (3, 250, "Teapot", "Чайник"), (4, 250, "Wooden box", "Деревянная шкатулка"), (5, 300, "Cookie tin", "Коробка из-под печенья"),
        (6, 350, "Top hat", "Цилиндр"), (7, 400, "Treasure chest", "Сундучок"), (8, 350, "Flower pot", "Цветочный горшок"),
        (9, 450, "Golden cup", "Золотой кубок"), (10, 500, "Safe", "Сейф"), (11, 600, "Music box", "Музыкальная шкатулка")]
for n, cost, en, ru in TIPS:
    add(3, "UpgradeItem", "TipsBoxes%d" % n, "TipsBoxes", n, cost, en, ru, "Where the tips go.", "Сюда кладут чаевые.",
        "shop/icon_tips%d" % n, why="gift")

# 4: closets (colour menu)
CLOSETS = [(0, 0, "Old closet", "Старый шкаф"), (1, 250, "Pine closet", "Сосновый шкаф"), (2, 400, "Glass closet", "Стеклянный шкаф"),
           (3, 550, "Painted closet", "Расписной шкаф"), (4, 700, "Carved closet", "Резной шкаф"), (5, 900, "Royal closet", "Королевский шкаф")]
for pos, en_pos, ru_pos in [("first", "left", "слева"), ("second", "middle", "в центре"), ("third", "right", "справа")]:
    for n, cost, en, ru in CLOSETS:
        add(4, "UpgradeItem", "%s%d" % (pos, n), pos, n, cost, "%s (%s)" % (en, en_pos), "%s (%s)" % (ru, ru_pos),
            "Upgraded closets hold the new sweets.", "В новых шкафах помещаются новые сладости.",
            "shop/icon_closet%d" % n, closet=True, why="story")

# 5: music
for n, cost, en, ru in [(0, 0, "Music box waltz", "Вальс шкатулки"), (1, 200, "Morning polka", "Утренняя полька"),
                        (2, 300, "Evening nocturne", "Вечерний ноктюрн")]:
    add(5, "UpgradeSimpleItem", "Music%d" % n, "Music%d" % n, 1 if n == 0 else 0, cost, en, ru,
        "A tune for the shop's radio.", "Мелодия для радио в лавке.", "shop/icon_music", music=n)

TABS = [("Sweets", "Сладости"), ("Scales", "Весы"), ("Walls", "Стены"), ("Decor", "Убранство"), ("Closets", "Шкафы"), ("Music", "Музыка")]
COLOUR_TABS = {2, 4}

# ---- icons ---------------------------------------------------------------------------------
def icon(name, shapes, size=(128, 128)):
    write(os.path.join(C, "sprites", "shop", name + ".json"), {"size": list(size), "pixelsPerUnit": 100, "shapes": shapes})

def rect(x, y, w, h, fill, outline="#5A2E1E", r=6, ow=3):
    return {"shape": "rect", "x": x, "y": y, "w": w, "h": h, "radius": r, "fill": fill, "outline": outline, "outlineWidth": ow}

for n, cost, en, ru, col in WALLS:
    s = [rect(8, 8, 112, 112, col)]
    for k in range(n + 1):
        s.append({"shape": "line", "x1": 24 + k * 26, "y1": 14, "x2": 24 + k * 26, "y2": 114, "width": 5, "fill": "#FFFFFF80"})
    icon("icon_walls%d" % n, s)
icon("icon_panel", [rect(8, 60, 112, 56, "#A0704A"), rect(16, 68, 44, 40, "#B8865C", r=3, ow=2), rect(68, 68, 44, 40, "#B8865C", r=3, ow=2)])
icon("icon_parket", [rect(8, 8, 112, 112, "#C08A50")] + [{"shape": "line", "x1": 8, "y1": 24 + 20 * k, "x2": 120, "y2": 24 + 20 * k, "width": 3, "fill": "#7A4E2A"} for k in range(5)])
icon("icon_wallsweet", [{"shape": "line", "x1": 8, "y1": 30, "x2": 120, "y2": 30, "width": 3, "fill": "#5A2E1E"}] +
     [{"shape": "circle", "cx": 20 + 22 * k, "cy": 50 + (k % 2) * 14, "r": 12, "fill": c, "outline": "#5A2E1E", "outlineWidth": 2}
      for k, c in enumerate(["#E63946", "#F4A261", "#2A9D8F", "#E9C46A", "#9C6ADE"])])
for n, col in PAINT_COL.items():
    s = [rect(10, 14, 108, 100, "#C9A227", r=4, ow=4), rect(22, 26, 84, 76, col, outline="#00000040", r=2, ow=2)]
    if n == 0:
        s.append({"shape": "line", "x1": 22, "y1": 26, "x2": 106, "y2": 102, "width": 5, "fill": "#3A2A1A"})
    else:
        s.append({"shape": "circle", "cx": 82, "cy": 46, "r": 10, "fill": "#FFF4DC"})
    icon("icon_paint%d" % n, s)
TABLE_COL = ["#8A6A4A", "#A0703A", "#BFE3F0", "#E8E8E8", "#7A4A2A"]
for n, col in enumerate(TABLE_COL):
    icon("icon_tables%d" % n, [rect(10, 40, 108, 22, col), rect(18, 62, 14, 56, col, r=3), rect(96, 62, 14, 56, col, r=3),
                               {"shape": "circle", "cx": 64, "cy": 30, "r": 12, "fill": "#F29DB8", "outline": "#8A2E50", "outlineWidth": 2}])
LAMP_COL = {1: "#F2E394", 2: "#6BBF59", 3: "#F4F1DE", 4: "#E9C46A", 5: "#E63946"}
for n, col in LAMP_COL.items():
    icon("icon_lamp%d" % n, [{"shape": "line", "x1": 64, "y1": 0, "x2": 64, "y2": 40, "width": 4, "fill": "#3A2A1A"},
                             {"shape": "polygon", "points": [[34, 80], [94, 80], [78, 40], [50, 40]], "fill": col, "outline": "#5A2E1E", "outlineWidth": 3},
                             {"shape": "circle", "cx": 64, "cy": 92, "r": 12, "fill": "#FFF7C2"}])
TIPS_COL = ["#9AA5AD", "#BFE3F0", "#F4A6C0", "#E9C46A", "#A0703A", "#2A6FDB", "#333333", "#B5651D", "#C1693C", "#F2C94C", "#6C757D", "#9C6ADE"]
for n, col in enumerate(TIPS_COL):
    icon("icon_tips%d" % n, [rect(24, 36, 80, 80, col, r=14), rect(34, 24, 60, 16, "#5A2E1E", r=4, ow=1),
                             {"shape": "circle", "cx": 64, "cy": 76, "r": 16, "fill": "#F2C14E", "outline": "#8A6A10", "outlineWidth": 2}])
CLOSET_COL = ["#8A6A4A", "#D9B27C", "#BFE3F0", "#E07A5F", "#7A4A2A", "#6A4C93"]
for n, col in enumerate(CLOSET_COL):
    icon("icon_closet%d" % n, [rect(22, 8, 84, 112, col, r=4), {"shape": "line", "x1": 64, "y1": 12, "x2": 64, "y2": 116, "width": 3, "fill": "#5A2E1E"},
                               {"shape": "circle", "cx": 58, "cy": 64, "r": 4, "fill": "#F2C14E"}, {"shape": "circle", "cx": 70, "cy": 64, "r": 4, "fill": "#F2C14E"}])
icon("icon_music", [{"shape": "circle", "cx": 44, "cy": 96, "r": 16, "fill": "#5A2E1E"}, {"shape": "circle", "cx": 92, "cy": 84, "r": 16, "fill": "#5A2E1E"},
                    {"shape": "line", "x1": 58, "y1": 96, "x2": 58, "y2": 24, "width": 6, "cap": "butt", "fill": "#5A2E1E"},
                    {"shape": "line", "x1": 106, "y1": 84, "x2": 106, "y2": 14, "width": 6, "cap": "butt", "fill": "#5A2E1E"},
                    {"shape": "line", "x1": 58, "y1": 26, "x2": 106, "y2": 16, "width": 10, "cap": "butt", "fill": "#5A2E1E"}])
icon("icon_cookie", [{"shape": "circle", "cx": 64, "cy": 64, "r": 54, "fill": "#D9A066", "outline": "#8A5A2A", "outlineWidth": 4},
                     {"shape": "star", "cx": 64, "cy": 64, "points": 5, "outer": 28, "inner": 12, "fill": "#F4A6C0"}])
# Small pieces of the screen.
icon("card", [rect(2, 2, 256, 276, "#FFF4DC", outline="#7A3E2B", r=18, ow=4)], size=(260, 280))
icon("tab", [rect(2, 2, 216, 136, "#F2C14E", outline="#7A3E2B", r=20, ow=4)], size=(220, 140))
icon("glow", [rect(4, 4, 232, 152, "#FFFFFF00", outline="#FFF27A", r=24, ow=8)], size=(240, 160))
icon("arrow_right", [{"shape": "polygon", "points": [[20, 12], [100, 60], [20, 108]], "fill": "#F2C14E", "outline": "#7A3E2B", "outlineWidth": 4}], size=(120, 120))
icon("arrow_left", [{"shape": "polygon", "points": [[100, 12], [20, 60], [100, 108]], "fill": "#F2C14E", "outline": "#7A3E2B", "outlineWidth": 4}], size=(120, 120))
icon("swatch0", [{"shape": "circle", "cx": 40, "cy": 40, "r": 34, "fill": "#E8D5B0", "outline": "#5A2E1E", "outlineWidth": 4}], size=(80, 80))
icon("swatch1", [{"shape": "circle", "cx": 40, "cy": 40, "r": 34, "fill": "#9BC4A8", "outline": "#5A2E1E", "outlineWidth": 4}], size=(80, 80))
icon("swatch2", [{"shape": "circle", "cx": 40, "cy": 40, "r": 34, "fill": "#C49BBB", "outline": "#5A2E1E", "outlineWidth": 4}], size=(80, 80))

# ---- the scene -----------------------------------------------------------------------------
def label(name, ru, en, size, pos=(0, 0), font=30, colour="#5A2E1E", bold=True):
    return {"name": name, "rect": {"anchoredPosition": list(pos), "size": list(size)},
            "components": [{"type": "Text", "fontSize": font, "bold": bold, "color": colour, "autoSize": True},
                           {"type": "MenuLabel", "ru": ru, "en": en}]}

def button(name, pos, size, sprite, on_click, children=(), anchor=None, active=True, colour=None):
    r = {"anchoredPosition": list(pos), "size": list(size)}
    if anchor: r["anchor"] = anchor
    img = {"type": "Image", "sprite": sprite}
    if colour: img["color"] = colour
    o = {"name": name, "rect": r, "components": [img, {"type": "Button", "onClick": on_click}], "children": list(children)}
    if not active: o["active"] = False
    return o

def card(tab, i, it):
    path = "Canvas/BotUI/Rows/Rail/Tab%d/%s" % (tab, it["ppid"])
    click = [{"target": path + "#" + it["kind"], "method": "OpenInfo"}]
    if it["music"] is not None:
        click.append({"target": "Music#UpgradesMusicSelector", "method": "SelectSound", "arg": it["music"]})
    once = it["kind"] != "UpgradeItem"
    comp = {"type": it["kind"], "Names": [it["en"], it["ru"]], "Descriptions": [it["den"], it["dru"]],
            "UnavaliableStrings": list(it["why"]), "PPID": it["ppid"], "SlotPPName": it["slot"], "SlotPPID": it["sid"],
            "Cost": it["cost"], "CanDeselect": it["deselect"], "isCloset": it["closet"],
            "Icon": path + "/Icon#Image", "Selected": path + "/Selected", "Buy_Btn": path + "/Buy",
            "Price_text": path + "/Buy/Price#Text"}
    if not once:
        comp["Select"] = path + "/Select"
    if it["kind"] == "UpgradeItemSweet":
        comp["NeededAmountOfDefaultClosets"] = it["needed"]
    iconc = {"type": "Image", "sprite": it["icon"], "raycastTarget": False, "preserveAspect": True}
    if it["tint"]: iconc["color"] = it["tint"]
    kids = [{"name": "Icon", "rect": {"anchoredPosition": [0, 58], "size": [130, 130]}, "components": [iconc]},
            {"name": "Name", "rect": {"anchoredPosition": [0, -32], "size": [236, 50]},
             "components": [{"type": "Text", "fontSize": 26, "bold": True, "color": "#5A2E1E", "autoSize": True},
                            {"type": "MenuLabel", "ru": it["ru"], "en": it["en"]}]},
            button("Buy", (0, -96), (210, 60), "menu/button", [{"target": path + "#" + it["kind"], "method": "TryBuyOrSelect"}],
                   [{"name": "Price", "rect": {"stretch": True},
                     "components": [{"type": "Text", "fontSize": 32, "bold": True, "color": "#5A2E1E"}]}]),
            {"name": "Selected", "active": False, "rect": {"anchoredPosition": [0, -96], "size": [210, 60]},
             "components": [{"type": "Image", "color": "#3FAE49", "raycastTarget": False}],
             "children": [label("Label", "Куплено" if once else "Выбрано", "Owned" if once else "In use", (200, 56), font=28, colour="#FFFFFF")]}]
    if not once:
        kids.append(button("Select", (0, -96), (210, 60), "menu/button", [{"target": path + "#" + it["kind"], "method": "TryBuyOrSelect"}],
                           [label("Label", "Выбрать", "Select", (200, 56), font=28)], active=False))
    return {"name": it["ppid"], "rect": {"anchor": [0, 0.5], "anchoredPosition": [140 + 280 * i, 0], "size": [260, 280]},
            "components": [{"type": "Image", "sprite": "shop/card"}, {"type": "Button", "onClick": click}, comp],
            "children": kids}

rows, tabs_bar, tab_records = [], [], []
for t, (en, ru) in enumerate(TABS):
    rows.append({"name": "Tab%d" % t, "rect": {"pivot": [0, 0.5], "anchoredPosition": [-780, 540 if t == 0 else 250],
                                                "size": [280 * len(items[t]), 280]},
                 "children": [card(t, i, it) for i, it in enumerate(items[t])]})
    click = [{"target": "Shop#UpgradesShop", "method": "SelectTab", "arg": t}]
    kids = [label("Label", ru, en, (200, 70), pos=(0, 20), font=34)]
    if t == 1:
        click.append({"target": "Guide#ShopGuide", "method": "EndScalesButtonGuide"})
        kids.append({"name": "Shining", "active": False, "rect": {"size": [240, 160]},
                     "components": [{"type": "Image", "sprite": "shop/glow", "raycastTarget": False},
                                    {"type": "Animator", "defaultState": "Pulse",
                                     "states": [{"name": "Pulse", "loop": True,
                                                 "recipe": [{"op": "scale", "to": 1.1, "duration": 0.4, "ease": "inOut"},
                                                            {"op": "scale", "to": 1, "duration": 0.4, "ease": "inOut"}]}]}]})
    tabs_bar.append(button("Tab%d" % t, (-650 + 260 * t, 310 if t == 0 else 265), (220, 140), "shop/tab", click, kids))
    tab_records.append({"TabButton": "Canvas/BotUI/TabsBar/Tab%d" % t, "ItemsContainer": "Canvas/BotUI/Rows/Rail/Tab%d" % t,
                        "CanSelectColor": t in COLOUR_TABS})

def colour_menu(name):
    return {"name": name, "active": False, "rect": {"anchor": [0.86, 0.62], "size": [420, 110]},
            "components": [{"type": "Image", "color": "#FFF4DCC0", "raycastTarget": False}],
            "children": [button("Colour%d" % c, (-130 + 130 * c, 0), (80, 80), "shop/swatch%d" % c,
                                [{"target": "Shop#UpgradesShop", "method": "ChooseColor", "arg": c}]) for c in range(3)]}

# The preview: the day's interior in miniature, with the counter, the scales and the tips jar.
import interior_content
SONGS = ["shop_music", "music_polka", "music_nocturne"]  # index n is the track of "Music<n>"
PREVIEW_SCALE = 0.5
preview_kids, preview_comps = interior_content.objects("Preview")
SCALE_BODIES = ["scales/body_default", "scales/body_round", "scales/body_electric", "scales/body_eyes"] + [icon for _, _, _, _, _, _, icon, _ in SCALES[3:]]
SCALE_TINTS = [None] * 4 + [tint for *_, tint in SCALES[3:]]
preview_kids.append(interior_content.sr("Counter", (0, -3.55), "day/counter", 5))
scales_models = []
for n, (body, tint) in enumerate(zip(SCALE_BODIES, SCALE_TINTS)):
    o = interior_content.sr("Scales%d" % n, (3.0, -1.87), body, 6, active=n == 0)
    if tint: o["components"][0]["color"] = tint
    scales_models.append(o)
preview_kids.append({"name": "Scales", "children": scales_models})
preview_kids.append({"name": "Jars", "children": [interior_content.sr("Jar%d" % n, (-2.0, -1.1), interior_content.TIPS[n], 7, active=n == 0,
                                                                       children=[interior_content.sr("Coins", (0, 0), "day/jar_3", 8)]) for n in range(12)]})
preview_comps.append({"type": "ScalesCosmeticManager", "Scales": ["Preview/Scales/Scales%d" % n for n in range(len(SCALE_BODIES))]})
preview_comps.append({"type": "TipsJarsLoader", "Jars": ["Preview/Jars/Jar%d" % n for n in range(12)]})
PREVIEW = {"name": "Preview", "transform": {"position": [0, 1.4], "scale": [PREVIEW_SCALE, PREVIEW_SCALE]},
           "components": preview_comps, "children": preview_kids}

window_btn = lambda name, ru, en, x, active=True: button(name, (x, -230), (300, 90), "menu/button", [],
                                                        [label("Label", ru, en, (280, 70), font=36)], active=active)
scene = {"objects": [
    {"name": "Main Camera", "transform": {"position": [0, 0, -10]},
     "components": [{"type": "Camera", "orthographicSize": 5.4, "backgroundColor": "#7A3E2B"}]},
    {"name": "Events", "components": [{"type": "UpgradesEvents"}]},
    PREVIEW,
    {"name": "Music", "components": [{"type": "AudioSource", "playOnAwake": False},
                                     {"type": "UpgradesMusicSelector", "Source": "Music#AudioSource",
                                      "Songs": SONGS}]},
    {"name": "Shop", "components": [{"type": "UpgradesShop", "Money": "Canvas/MoneyBox/Value#Text",
                                     "SelectColorMenu": "Canvas/ShopMode/ColourMenu",
                                     "SelecetClosetColorMenu": "Canvas/ShopMode/ClosetColourMenu",
                                     "BotUI": "Canvas/BotUI", "Tabs": tab_records,
                                     "CS": "Preview#CosmeticManager"}]},
    {"name": "Guide", "components": [{"type": "ShopGuide", "ShiningSwitchModeButton": "Canvas/SwitchMode#Animator",
                                      "ShiningScalesButton": "Canvas/BotUI/TabsBar/Tab1/Shining",
                                      "ShopMode": "Canvas/ShopMode", "Screen": "Canvas/GuideScreen",
                                      "UpgradesShopLink": "Shop#UpgradesShop"}]},
    {"name": "Canvas", "rect": {"stretch": True}, "components": [{"type": "Canvas"}], "children": [
        label("Title", "Улучшения лавки", "Shop upgrades", (560, 80), pos=(0, 0), font=46, colour="#FFF4DC") | {"rect": {"anchor": [0.5, 0.955], "size": [560, 80]}},
        {"name": "MoneyBox", "rect": {"anchor": [0.86, 0.93], "size": [420, 100]},
         "components": [{"type": "Image", "sprite": "endday/money_box", "raycastTarget": False}],
         "children": [{"name": "Coin", "rect": {"anchoredPosition": [-160, 0], "size": [70, 70]},
                       "components": [{"type": "Image", "sprite": "day/coin", "raycastTarget": False}]},
                      {"name": "Value", "rect": {"anchoredPosition": [30, 0], "size": [300, 86]},
                       "components": [{"type": "Text", "fontSize": 52, "bold": True, "color": "#F2C14E", "alignment": "Right"}]}]},
        button("BackButton", (0, 0), (300, 100), "menu/button", [{"target": "Shop#UpgradesShop", "method": "OpenPreviousScene"}],
               [label("Label", "Назад", "Back", (280, 80), font=44)], anchor=[0.1, 0.93]),
        {"name": "ShopMode", "rect": {"stretch": True}, "children": [colour_menu("ColourMenu"), colour_menu("ClosetColourMenu")]},
        {"name": "BotUI", "rect": {"anchor": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 0], "size": [1920, 560]},
         "components": [{"type": "Image", "color": "#5A2E1EE0"}],
         "children": [
             {"name": "TabsBar", "rect": {"anchor": [0.5, 0], "anchoredPosition": [0, -200], "size": [1920, 10]}, "children": tabs_bar},
             {"name": "Rows", "rect": {"anchor": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 210], "size": [1600, 280]},
              "components": [{"type": "ClipRect"}],
              "children": [{"name": "Rail", "rect": {"anchoredPosition": [0, -540], "size": [10, 10]}, "children": rows}]},
             button("Left", (-870, 350), (110, 110), "shop/arrow_left", [{"target": "Shop#UpgradesShop", "method": "Arrow", "arg": False}], anchor=[0.5, 0]),
             button("Right", (870, 350), (110, 110), "shop/arrow_right", [{"target": "Shop#UpgradesShop", "method": "Arrow", "arg": True}], anchor=[0.5, 0])]},
        {"name": "GuideScreen", "rect": {"stretch": True}, "components": [{"type": "Image", "color": "#00000099"}],
         # The hint and the button sit under the preview, where the cards come after the guide.
         "children": [label("Hint", "Здесь тратят выручку. Откройте витрину!", "Spend your takings here. Open the shelves!",
                            (1100, 90), font=44, colour="#FFF4DC") | {"rect": {"anchor": [0.5, 0.315], "size": [1100, 90]}}]},
        button("SwitchMode", (0, 0), (400, 100), "menu/button",
               [{"target": "Guide#ShopGuide", "method": "EndGuide"},
                {"target": "Shop#UpgradesShop", "method": "ShowHideBotUI", "arg": True},
                {"target": "Canvas/ShopMode", "method": "SetActive", "arg": True},
                {"target": "Canvas/SwitchMode", "method": "SetActive", "arg": False}],
               [label("Label", "К витрине", "To the shelves", (380, 86), font=42)], anchor=[0.5, 0.185], active=False),
        {"name": "InfoScreen", "active": False, "rect": {"stretch": True},
         "components": [{"type": "Image", "color": "#00000000"}, {"type": "Button", "onClick": [{"target": "Info#InfoWindow", "method": "CloseWindow"}]}]},
        {"name": "InfoWindow", "active": False, "rect": {"anchor": [0.5, 0.5], "size": [1000, 640], "scale": [0, 0]},
         "components": [{"type": "Image", "sprite": "menu/panel_dialog"}],
         "children": [
             {"name": "Header", "rect": {"anchoredPosition": [120, 240], "size": [700, 90]},
              "components": [{"type": "Text", "fontSize": 54, "bold": True, "color": "#7A3E2B", "autoSize": True}]},
             {"name": "Icon", "rect": {"anchoredPosition": [-320, 90], "size": [230, 230]},
              "components": [{"type": "Image", "raycastTarget": False, "preserveAspect": True}]},
             {"name": "Description", "rect": {"anchoredPosition": [130, 80], "size": [640, 220]},
              "components": [{"type": "Text", "fontSize": 36, "color": "#5A2E1E"}]},
             {"name": "Price", "rect": {"anchoredPosition": [-320, -70], "size": [240, 70]},
              "components": [{"type": "Text", "fontSize": 46, "bold": True, "color": "#B8860B"}]},
             window_btn("BuyButton", "Купить", "Buy", 0),
             window_btn("SelectButton", "Выбрать", "Select", 0, False),
             window_btn("DeselectButton", "Убрать", "Put away", 330, False),
             {"name": "Buyed", "active": False, "rect": {"anchoredPosition": [-330, -230], "size": [260, 80]},
              "components": [{"type": "Image", "color": "#3FAE49", "raycastTarget": False}],
              "children": [label("Label", "Уже ваше", "Yours", (240, 70), font=36, colour="#FFFFFF")]},
             button("Close", (440, 270), (90, 90), "menu/button_red", [{"target": "Info#InfoWindow", "method": "CloseWindow"}],
                    [label("Label", "×", "×", (80, 80), font=54, colour="#FFFFFF")])]}]},
    {"name": "Info", "components": [{"type": "InfoWindow", "Header": "Canvas/InfoWindow/Header#Text",
                                     "Description": "Canvas/InfoWindow/Description#Text", "Price": "Canvas/InfoWindow/Price#Text",
                                     "Icon": "Canvas/InfoWindow/Icon#Image", "BuyButton": "Canvas/InfoWindow/BuyButton",
                                     "SelectButton": "Canvas/InfoWindow/SelectButton", "DeselectButton": "Canvas/InfoWindow/DeselectButton",
                                     "Buyed": "Canvas/InfoWindow/Buyed", "Screen": "Canvas/InfoScreen#Image",
                                     "Window": "Canvas/InfoWindow"}]},
]}
# The switch button shines until the first visit's guide is done.
for o in scene["objects"][6]["children"]:
    if o["name"] == "SwitchMode":
        o["components"].append({"type": "Animator", "defaultState": "Shine",
                                "states": [{"name": "Shine", "loop": True,
                                            "recipe": [{"op": "scale", "to": 1.08, "duration": 0.4, "ease": "inOut"},
                                                       {"op": "scale", "to": 1, "duration": 0.4, "ease": "inOut"}]}]})
write_scene(os.path.join(C, "scenes", "UpgradesScreen", "scene.json"), scene,
      ["The upgrades shop: tabs of item cards over a clipped row, the item window, the first-visit guide.",
       "Written by scripts/shop_content.py from its catalogue table; edit the table and run it again."])

# ---- counter-weight looks 3 to 5 and scales models 4 to 7 in the day -------------------------
def recolour(text, tint):
    tr, tg, tb = (int(tint[i:i + 2], 16) for i in (1, 3, 5))
    def f(m):
        v = m.group(1)
        r, g, b = (int(v[i:i + 2], 16) for i in (0, 2, 4))
        l = (r * 0.3 + g * 0.59 + b * 0.11) / 255
        return '"#%02X%02X%02X%s"' % (int(tr * l), int(tg * l), int(tb * l), m.group(2))
    return re.sub(r'"#([0-9A-Fa-f]{6})([0-9A-Fa-f]{2})?"', lambda m: f(m) if True else "", text).replace("None", "")

LOOK_TINTS = {3: "#D0D8E0", 4: "#E0A070", 5: "#FFD040"}
sprites = os.path.join(C, "sprites", "scales")
for fn in sorted(os.listdir(sprites)):
    m = re.match(r"weight_(\d+)_(ru|kg|lb)0\.json$", fn)
    if not m: continue
    src = open(os.path.join(sprites, fn), encoding="utf-8").read()
    for look, tint in LOOK_TINTS.items():
        out = re.sub(r'"#([0-9A-Fa-f]{6})([0-9A-Fa-f]{2})?"',
                     lambda mm: (lambda r, g, b, a: '"#%02X%02X%02X%s"' % (
                         int(int(tint[1:3], 16) * (r * .3 + g * .59 + b * .11) / 255 + 0.5) if False else
                         min(255, int(int(tint[1:3], 16) * (0.35 + 0.65 * (r * .3 + g * .59 + b * .11) / 255))),
                         min(255, int(int(tint[3:5], 16) * (0.35 + 0.65 * (r * .3 + g * .59 + b * .11) / 255))),
                         min(255, int(int(tint[5:7], 16) * (0.35 + 0.65 * (r * .3 + g * .59 + b * .11) / 255))), a))(
                         int(mm.group(1)[0:2], 16), int(mm.group(1)[2:4], 16), int(mm.group(1)[4:6], 16), mm.group(2) or ""), src)
        with open(os.path.join(sprites, fn.replace("0.json", "%d.json" % look)), "w", encoding="utf-8") as f:
            f.write(out)

scales_path = os.path.join(C, "scenes", "Day", "scales.json")
text = open(scales_path, encoding="utf-8").read()
def add_looks(m):
    base = m.group(1)
    return m.group(0) + "".join(',\n        "%s%d"' % (base, k) for k in LOOK_TINTS)
if '_ru3"' not in text:
    text = re.sub(r'"(scales/weight_\d+_(?:ru|kg|lb))2"', add_looks, text)
    open(scales_path, "w", encoding="utf-8").write(text)

day = json.loads(strip_comments(text))["objects"]
models = {o["name"]: o for o in day if o["name"].startswith("Model")}
EXTRA = {4: (0, "#E2B65A", 0.12, 30), 5: (1, "#C9D3DC", 0.18, 45), 6: (2, "#9FE0C0", 0.2, 50), 7: (3, "#F2C94C", 0.15, 40)}
extra = []
for n, (src, tint, acc, rent) in EXTRA.items():
    o = json.loads(json.dumps(models["Model%d" % src]).replace("Shop/Scales/Model%d/" % src, "Shop/Scales/Model%d/" % n)
                   .replace('"Shop/Scales/Model%d"' % src, '"Shop/Scales/Model%d"' % n))
    o["name"] = "Model%d" % n
    for c in o["components"]:
        if c["type"] == "Scales":
            c["Accurasy"] = acc
            c["Rent"] = rent
    def tint_all(obj):
        for c in obj.get("components", []):
            if c["type"] == "SpriteRenderer" and obj["name"] in ("Body", "Left", "Right", "Stem", "Head"):
                c["color"] = tint
        for ch in obj.get("children", []):
            tint_all(ch)
    tint_all(o)
    extra.append(o)
write_scene(os.path.join(C, "scenes", "Day", "scales_extra.json"), extra,
      ["Scales models 4 to 7 of the shop's catalogue: recoloured classic, round, electric and eyed scales",
       "with their own accuracy and rent. Written by scripts/shop_content.py from Model0 to Model3."])
print("cards:", sum(len(v) for v in items.values()))
