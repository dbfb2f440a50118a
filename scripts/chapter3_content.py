#!/usr/bin/env python3
"""Writes the third chapter's scene data: content/scenes/Day/chapter3.json (characters, quests, the
club members, the journal arcs), chapter3_ui.json (bubbles, the watering can, the tree, the camera),
chapter3_journal.json (the journal page), scales_strange.json (the scales from the crate, under
Shop/Scales), the slide shows KitchenSlideShow and ThirdChapterToFourth and the chapter's sprites
and sounds. Run from the repository root after editing the texts here."""
import copy
import json
import os

from scene_data import call, character_body, load, quest_character, slide_copy, sprite_writer, write_scene

DAY = "content/scenes/Day"
SPR = "content/sprites/chapter3"
sprite = sprite_writer(SPR)


def sound(name, recipe):
    os.makedirs("content/audio/chapter3", exist_ok=True)
    with open(f"content/audio/chapter3/{name}.json", "w") as f:
        json.dump(recipe, f, indent=1)
        f.write("\n")


# ---- sprites and sounds ----
TRUNK = {"shape": "rect", "x": 68, "y": 120, "w": 24, "h": 80, "radius": 4, "fill": "#7A4E2A", "outline": "#4A2E18", "outlineWidth": 2}
GROUND = {"shape": "ellipse", "cx": 80, "cy": 198, "rx": 60, "ry": 10, "fill": "#6B8E3A"}
sprite("tree_0", [160, 210], [GROUND, TRUNK,
    {"shape": "line", "x1": 80, "y1": 130, "x2": 50, "y2": 95, "width": 5, "fill": "#7A4E2A"},
    {"shape": "line", "x1": 80, "y1": 125, "x2": 112, "y2": 90, "width": 5, "fill": "#7A4E2A"},
    {"shape": "ellipse", "cx": 52, "cy": 92, "rx": 8, "ry": 5, "fill": "#9DBF5A"}])
sprite("tree_1", [160, 210], [GROUND, TRUNK,
    {"shape": "ellipse", "cx": 80, "cy": 80, "rx": 62, "ry": 54, "fill": "#5E9E3C", "outline": "#36652A", "outlineWidth": 3},
    {"shape": "ellipse", "cx": 60, "cy": 70, "rx": 20, "ry": 14, "fill": "#74B84C"}])
sprite("tree_2", [160, 210], [GROUND, TRUNK,
    {"shape": "ellipse", "cx": 80, "cy": 80, "rx": 66, "ry": 58, "fill": "#4E9A36", "outline": "#2E5F22", "outlineWidth": 3}] +
    [{"shape": "circle", "cx": x, "cy": y, "r": 9, "fill": "#D93A3A", "outline": "#7A1A1A", "outlineWidth": 2}
     for x, y in ((50, 70), (82, 52), (110, 78), (70, 100), (100, 108), (40, 100))])
sprite("watering_can", [120, 120], [
    {"shape": "rect", "x": 26, "y": 46, "w": 62, "h": 54, "radius": 10, "fill": "#4A90C8", "outline": "#22507A", "outlineWidth": 3},
    {"shape": "polygon", "points": [[86, 60], [114, 30], [118, 36], [88, 76]], "fill": "#4A90C8", "outline": "#22507A", "outlineWidth": 2},
    {"shape": "ellipse", "cx": 57, "cy": 40, "rx": 24, "ry": 14, "outline": "#22507A", "outlineWidth": 5},
    {"shape": "circle", "cx": 112, "cy": 22, "r": 4, "fill": "#9ED0F5"},
    {"shape": "circle", "cx": 104, "cy": 14, "r": 3, "fill": "#9ED0F5"}])
sprite("camera", [120, 120], [
    {"shape": "rect", "x": 12, "y": 36, "w": 96, "h": 64, "radius": 10, "fill": "#3A3A44", "outline": "#15151A", "outlineWidth": 3},
    {"shape": "rect", "x": 38, "y": 24, "w": 34, "h": 16, "radius": 4, "fill": "#3A3A44", "outline": "#15151A", "outlineWidth": 2},
    {"shape": "circle", "cx": 60, "cy": 68, "r": 22, "fill": "#8FB8D8", "outline": "#15151A", "outlineWidth": 4},
    {"shape": "circle", "cx": 54, "cy": 62, "r": 6, "fill": "#FFFFFF"},
    {"shape": "rect", "x": 88, "y": 42, "w": 12, "h": 8, "fill": "#F2D15A"}])
sprite("crate", [200, 160], [
    {"shape": "rect", "x": 10, "y": 20, "w": 180, "h": 130, "radius": 4, "fill": "#C89A5A", "outline": "#6E4A22", "outlineWidth": 4},
    {"shape": "line", "x1": 10, "y1": 85, "x2": 190, "y2": 85, "width": 5, "fill": "#6E4A22"},
    {"shape": "line", "x1": 14, "y1": 24, "x2": 186, "y2": 146, "width": 5, "fill": "#6E4A22"},
    {"shape": "rect", "x": 60, "y": 50, "w": 80, "h": 24, "fill": "#F4E6C8", "outline": "#6E4A22", "outlineWidth": 2}])
sprite("factory", [200, 160], [
    {"shape": "rect", "x": 20, "y": 70, "w": 160, "h": 80, "fill": "#8A7A8C", "outline": "#3E3440", "outlineWidth": 3},
    {"shape": "polygon", "points": [[20, 70], [60, 40], [60, 70], [100, 40], [100, 70], [140, 40], [140, 70]], "fill": "#8A7A8C", "outline": "#3E3440", "outlineWidth": 3},
    {"shape": "rect", "x": 150, "y": 10, "w": 20, "h": 60, "fill": "#6E5E70", "outline": "#3E3440", "outlineWidth": 3},
    {"shape": "ellipse", "cx": 166, "cy": 6, "rx": 18, "ry": 8, "fill": "#C8C8C8"},
    {"shape": "rect", "x": 40, "y": 100, "w": 24, "h": 24, "fill": "#F2D15A"},
    {"shape": "rect", "x": 88, "y": 100, "w": 24, "h": 24, "fill": "#F2D15A"}])
sprite("badge", [60, 60], [
    {"shape": "circle", "cx": 30, "cy": 30, "r": 26, "fill": "#4B2E5A", "outline": "#E8C95A", "outlineWidth": 4},
    {"shape": "rect", "x": 20, "y": 18, "w": 20, "h": 26, "radius": 3, "fill": "#E8C95A"},
    {"shape": "circle", "cx": 35, "cy": 32, "r": 3, "fill": "#4B2E5A"}])
sprite("courier_body", [150, 260], [
    {"shape": "rect", "x": 15, "y": 20, "w": 120, "h": 240, "radius": 30, "fill": "#D9822B", "outline": "#7A4412", "outlineWidth": 3},
    {"shape": "rect", "x": 40, "y": 70, "w": 70, "h": 50, "radius": 6, "fill": "#F4E6C8", "outline": "#7A4412", "outlineWidth": 2}])
sprite("courier_face", [130, 130], [
    {"shape": "ellipse", "cx": 65, "cy": 70, "rx": 55, "ry": 58, "fill": "#E8B98F", "outline": "#8A5A3B", "outlineWidth": 3},
    {"shape": "rect", "x": 14, "y": 6, "w": 102, "h": 34, "radius": 12, "fill": "#D9822B"},
    {"shape": "rect", "x": 60, "y": 30, "w": 64, "h": 12, "radius": 5, "fill": "#B5651D"},
    {"shape": "ellipse", "cx": 45, "cy": 64, "rx": 6, "ry": 7, "fill": "#1B1B1B"},
    {"shape": "ellipse", "cx": 85, "cy": 64, "rx": 6, "ry": 7, "fill": "#1B1B1B"},
    {"shape": "line", "x1": 48, "y1": 96, "x2": 82, "y2": 96, "width": 4, "fill": "#8A2E2E"}])

# The strange scales: the default model's shapes in moss and violet, with runes on the body.
sprite("strange_runes", [300, 60], [
    {"shape": "circle", "cx": 30, "cy": 30, "r": 14, "outline": "#E8C95A", "outlineWidth": 4},
    {"shape": "polygon", "points": [[90, 12], [106, 48], [74, 48]], "outline": "#E8C95A", "outlineWidth": 4},
    {"shape": "line", "x1": 140, "y1": 14, "x2": 160, "y2": 46, "width": 4, "fill": "#E8C95A"},
    {"shape": "line", "x1": 160, "y1": 14, "x2": 140, "y2": 46, "width": 4, "fill": "#E8C95A"},
    {"shape": "circle", "cx": 210, "cy": 30, "r": 6, "fill": "#E8C95A"},
    {"shape": "ellipse", "cx": 266, "cy": 30, "rx": 18, "ry": 10, "outline": "#E8C95A", "outlineWidth": 4}])

sound("watering", {"synth": "noise", "duration": 0.8, "volume": 0.25, "attack": 0.1, "release": 0.5})
sound("unavailable", {"synth": "tone", "duration": 0.25, "frequency": 220, "wave": "square", "volume": 0.25})

# ---- the club members: three customers of their own, with dark glasses, a cap and a badge ----
customers = load(f"{DAY}/customers.json")
bubbles = load(f"{DAY}/bubbles.json")
ADEPTS = [  # source customer, name, start/success/fail phrases en, ru
    ("Engineer", "Adept0",
     ["Good evening. Half a kilo of anything. Nothing suspicious.", "I'm just an ordinary customer. Weigh it."],
     ["Добрый вечер. Полкило чего угодно. Ничего подозрительного.", "Я самый обычный покупатель. Взвешивайте."],
     ["The club... I mean, the family will be pleased.", "Thank you. Nobody saw me here."],
     ["Клуб... то есть семья будет довольна.", "Спасибо. Меня здесь никто не видел."]),
    ("Teacher", "Adept1",
     ["Some sweets for a meeting. A book club meeting! Yes.", "We meet in a basement. It's cosy there."],
     ["Сладкого к собранию. Книжного клуба! Да.", "Мы собираемся в подвале. Там уютно."],
     ["Splendid. The basement will love them.", "Thank you. Don't tell anyone I was here."],
     ["Чудесно. Подвалу понравится.", "Спасибо. Не говорите никому, что я заходила."]),
    ("Professor", "Adept2",
     ["The badge? A souvenir. Weigh me some sweets, young one.", "Our society studies... sweets. Purely science."],
     ["Значок? Сувенир. Взвесьте сладкого, юноша.", "Наше общество изучает... сладости. Чистая наука."],
     ["Precise. The chairman values precision.", "For the society's tea. Good day."],
     ["Точно. Председатель ценит точность.", "К чаю для общества. Всего доброго."]),
]
adepts = []
adept_bubbles = []
for src_name, name, start_en, start_ru, ok_en, ok_ru in ADEPTS:
    src = next(c for c in customers if c["name"] == src_name)
    for k in range(3):
        base = load(f"content/sprites/day/customer_{src_name}_face{k}.json")
        base["shapes"] += [
            {"shape": "circle", "cx": 44, "cy": 56, "r": 13, "fill": "#15151A"},
            {"shape": "circle", "cx": 84, "cy": 56, "r": 13, "fill": "#15151A"},
            {"shape": "line", "x1": 56, "y1": 54, "x2": 72, "y2": 54, "width": 4, "fill": "#15151A"},
            {"shape": "rect", "x": 20, "y": 2, "w": 88, "h": 26, "radius": 10, "fill": "#4B2E5A", "outline": "#2A1633", "outlineWidth": 2}]
        sprite(f"{name.lower()}_face{k}", base["size"], base["shapes"], base.get("pixelsPerUnit", 100))
    body_src = load(f"content/sprites/day/customer_{src_name}_body.json")
    w = body_src["size"][0]
    body_src["shapes"].append({"shape": "circle", "cx": w * 0.68, "cy": 170, "r": 14, "fill": "#4B2E5A", "outline": "#E8C95A", "outlineWidth": 3})
    sprite(f"{name.lower()}_body", body_src["size"], body_src["shapes"], body_src.get("pixelsPerUnit", 100))
    a = json.loads(json.dumps(src).replace(f"Customers/{src_name}", f"Chapter3/{name}")
                   .replace(f"Canvas/Bubbles/{src_name}", f"Canvas/Chapter3/Bubble{name}")
                   .replace(f"day/customer_{src_name}_body", f"chapter3/{name.lower()}_body")
                   .replace(f"day/customer_{src_name}_face", f"chapter3/{name.lower()}_face"))
    a["name"] = name
    for comp in a["components"]:
        if comp["type"] == "Customer":
            comp["PPID"] = name
            comp["_hasNews"] = False
        if comp["type"] == "NPC::Dialogue::ReplicasHub":
            comp["_start"]["_localizatedReplicas"] = [{"_languageName": "En", "_replicas": start_en},
                                                      {"_languageName": "Ru", "_replicas": start_ru}]
            comp["_success"]["_localizatedReplicas"] = [{"_languageName": "En", "_replicas": ok_en},
                                                        {"_languageName": "Ru", "_replicas": ok_ru}]
    adepts.append(a)
    b = copy.deepcopy(next(x for x in bubbles if x["name"] == src_name))
    b = json.loads(json.dumps(b).replace(f"Canvas/Bubbles/{src_name}", f"Canvas/Chapter3/Bubble{name}"))
    b["name"] = f"Bubble{name}"
    adept_bubbles.append(b)

# ---- characters ----
CAST = {
    "Bankir_3_0": ("banker", [
        "Доброе утро! Аркадий Гладков. Теперь ещё и владелец кондитерской фабрики!",
        "Все конфеты города теперь мои. Ваши поставки... увы, закончились.",
        "Торгуйте пока своим печеньем. Недолго, я думаю. Сладкого дня!"], [
        "Good morning! Arkady Gladkov. Now also the owner of the sweets factory!",
        "Every sweet in town is mine now. Your deliveries... have ended, alas.",
        "Sell your cookie for now. Not for long, I think. Have a sweet day!"]),
    "Ded3_0": ("grandpa", [
        "Здравствуй, внучок! Проездом с моря. Как тут наша яблоня во дворе?",
        "Совсем засохла без меня. Поливай её каждый день, пять раз, и она оживёт.",
        "Лейка у прилавка. Один полив в день, больше ей не надо!"], [
        "Hello, kiddo! Passing by from the seaside. How's our apple tree in the yard?",
        "It's parched without me. Water it once a day, five times, and it'll come back.",
        "The can is by the counter. One watering a day, no more!"]),
    "Ded3_1": ("grandpa", [
        "Вот это яблоки! Не зря ты поливал.",
        "Бабушка велела: из наших яблок пастила и зефир выходят лучше фабричных.",
        "Ну, мне пора на море. Держи весы ровно!"], [
        "Look at those apples! The watering paid off.",
        "Grandma says our apples make better pastila and marshmallows than the factory's.",
        "Well, back to the seaside for me. Keep the scales true!"]),
    "Police3_0": ("police", [
        "Лейтенант Пончиков. Снова нужна ваша помощь.",
        "В городе завёлся странный клуб: тёмные очки, фиолетовые кепки, значок с дверцей.",
        "Его члены ходят к вам. Сфотографируйте троих разных, кнопка с фотоаппаратом."], [
        "Lieutenant Ponchikov. I need your help again.",
        "A strange club has turned up in town: dark glasses, violet caps, a badge with a door.",
        "Its members shop here. Photograph three different ones: the camera button."]),
    "Police3_1": ("police", [
        "Три фотографии! Отличная работа.",
        "У всех троих один значок: дверца в подвал. Чей это подвал, хотел бы я знать...",
        "Я займусь этим. А вы держите ухо востро."], [
        "Three photos! Excellent work.",
        "All three wear the same badge: a little cellar door. Whose cellar, I wonder...",
        "I'll look into it. And you keep your eyes open."]),
    "Crate": ("courier", [
        "Доставка! Ящик на ваше имя. Отправитель... не указан.",
        "Внутри весы. Странные: с какими-то значками. Тикают, кажется.",
        "Распишитесь вот тут. Ой, они уже сами на прилавок встали!"], [
        "Delivery! A crate in your name. Sender... not given.",
        "Scales inside. Strange ones, with odd signs. They seem to tick.",
        "Sign here, please. Oh, they've climbed onto the counter by themselves!"]),
    "Bankir_3_1": ("banker", [
        "Слышал, вы нашли какую-то старую кухню. Как трогательно!",
        "Рецепты бабушки против моей фабрики? Верните все двенадцать сладостей, если сможете.",
        "А не сможете — лавка сама ко мне придёт. Ха-ха!"], [
        "I hear you've found some old kitchen. How touching!",
        "Grandma's recipes against my factory? Bring back all twelve sweets, if you can.",
        "And if you can't, the shop will come to me by itself. Ha-ha!"]),
    "Bankir_3_2": ("banker", [
        "Все двенадцать?! Покупатели уходят от моей фабрики к вам...",
        "Говорят, фабричный зефир на вкус как картон. Это клевета! Почти.",
        "Ладно. Но у меня есть друзья поважнее. До скорого!"], [
        "All twelve?! The customers leave my factory for you...",
        "They say the factory's marshmallows taste of cardboard. A slander! Almost.",
        "Fine. But I have friends who matter more. See you soon!"]),
}
LOOKS = {"banker": ("day/bankir_body", "day/bankir_face0"),
         "grandpa": ("day/tutor_grandpa_body", "day/tutor_grandpa_face"),
         "police": ("story/police_body", "story/police_face"),
         "courier": ("chapter3/courier_body", "chapter3/courier_face")}

ARCS = [  # id, title en/ru, notes en/ru; the first note of a counting quest carries its counter
    ("QuestFactory", "The banker's factory", "Фабрика банкира",
     [("Sell the shop's own cookie while the sweets are gone", "Продавать своё печенье, пока нет сладостей")]),
    ("QuestApple", "Grandpa's apple tree", "Дедушкина яблоня", [("Waterings left: 5", "Поливов осталось: 5")]),
    ("QuestPhotos", "Photos for the lieutenant", "Фото для лейтенанта",
     [("Club members to photograph: 3", "Членов клуба сфотографировать: 3")]),
    ("QuestCrate", "The crate with strange scales", "Ящик со странными весами",
     [("Weigh on the strange scales", "Взвешивать на странных весах")]),
    ("QuestRestore", "The restored shop", "Лавка как прежде", [("Sweets to restore: 12", "Сладостей вернуть: 12")]),
]


def character(cid, effects, on_active=None, ids=(-1, -1, -1)):
    look, ru, en = CAST[cid]
    return quest_character("Chapter3", cid, ru, en, character_body(*LOOKS[look]), effects, on_active=on_active, ids=ids)


NPC = lambda cid: f"Chapter3/{cid}#NPCGiveQuest"
ARC = lambda i: f"Chapter3/Journal/Arc{i}#OneQuestArc"
Q = "Chapter3/Quests"
NOTE0 = lambda i: f"Canvas/Story/Journal/Page3/Arc{i}/Note0#QuestPresenter"


def reps(en, ru):
    return {"_localizatedReplicas": [{"_languageName": "En", "_replicas": en}, {"_languageName": "Ru", "_replicas": ru}]}


complaints = reps(
    ["The factory's toffee tastes of cardboard now...", "Thanks. But the factory sweets used to be nicer.",
     "Fine, fine. I miss your old caramels, though."],
    ["Фабричные ириски теперь на вкус как картон...", "Спасибо. Но фабричные сладости раньше были вкуснее.",
     "Ладно-ладно. Но я скучаю по вашим карамелькам."])
cookie_only = reps(
    ["Only cookies today? Where have the sweets gone?", "No caramels? Then a cookie, please.",
     "The shelves are empty! One of your cookies, then."],
    ["Одно печенье? А где же конфеты?", "Карамелек нет? Тогда печенье, пожалуйста.",
     "Полки пустые! Ну, давайте ваше печенье."])

world = [{"name": "Chapter3", "transform": {"position": [-6, 0, 0]}, "children": [
    character("Bankir_3_0",
              [[call(NPC("Bankir_3_0"), "StartQuest"), call(ARC(0), "Active", True)],
               [call(NPC("Ded3_0"), "NextDayComing", 1), call(NPC("Police3_0"), "NextDayComing", 2),
                call(NPC("Crate"), "NextDayComing", 4)]],
              on_active=[call(f"{Q}#ThirdChapterQuests::TempCookieShop", "Activate"),
                         call(f"{Q}#ThirdChapterQuests::BankirBoughtFactory", "Activate")], ids=(1, 2, -1)),
    character("Ded3_0", [[call(NPC("Ded3_0"), "StartQuest"), call(ARC(1), "Active", True)]],
              on_active=[call(f"{Q}#ThirdChapterQuests::ApplesWatering", "Activate"),
                         call("Canvas/Chapter3/AppleTree", "SetActive", True)], ids=(1, -1, -1)),
    character("Ded3_1", [[call(ARC(1), "DoneQuest", 0)]], ids=(1, -1, -1)),
    character("Police3_0", [[call(NPC("Police3_0"), "StartQuest"), call(ARC(2), "Active", True)]],
              on_active=[call(f"{Q}#ThirdChapterQuests::PolicemanPhotos", "AddCultMembers"),
                         call("Canvas/Chapter3/Camera", "SetActive", True)], ids=(2, -1, -1)),
    character("Police3_1", [[call(NPC("Police3_0"), "FinishQuest")]], ids=(0, -1, -1)),
    # The crate's quest runs until the strange scales open the kitchen, a while into the day.
    character("Crate", [[call(NPC("Crate"), "StartQuest"), call(ARC(3), "Active", True), call(NPC("Bankir_3_0"), "FinishQuest"),
                         call(ARC(0), "DoneQuest", 0)]],
              on_active=[call(f"{Q}#ThirdChapterQuests::StrangeScales", "Activate"), call(f"{Q}#DelayedEvent", "Invoke")],
              ids=(1, -1, -1)),
    character("Bankir_3_1", [[call(NPC("Bankir_3_1"), "StartQuest"), call(ARC(4), "Active", True),
                              call(f"{Q}#ShopRestored", "CheckAllCandiesRestored")]],
              on_active=[call(f"{Q}#ShopRestored", "CheckAllCandiesRestored")], ids=(1, -1, -1)),
    character("Bankir_3_2", [[call(NPC("Bankir_3_1"), "FinishQuest")],
                             [call("Story#Quests", "SetPPint", "Chapter 4"),
                              # chapter 4 opens the next day with the lieutenant and his lens
                              call("Chapter4/Investigator0#NPCGiveQuest", "NextDayComing", 1),
                              call("Chapter3/Transition#ChapterTransition", "TransitToFourthChapter")]], ids=(0, 2, -1)),
    {"name": "Breaker", "components": [{"type": "ChapterBreaker", "_nextChapter": NPC("Bankir_3_0")}]},
    {"name": "Transition", "components": [{"type": "ChapterTransition", "_dayLogic": "Day", "_delay": 3}]},
    {"name": "Quests", "components": [
        {"type": "ThirdChapterQuests::BankirBoughtFactory", "_dayLogic": "Day", "_replicas": complaints, "_customersHub": "Day#CustomersHub"},
        {"type": "ThirdChapterQuests::TempCookieShop", "_dayLogic": "Day", "_replicas": cookie_only, "_customersHub": "Day#CustomersHub"},
        {"type": "ThirdChapterQuests::ApplesWatering", "_wateringSound": "chapter3/watering", "_unavailableSound": "chapter3/unavailable",
         "_audioSource": "Chapter3/Quests#AudioSource", "_questPresenter": NOTE0(1),
         "_states": ["chapter3/tree_0", "chapter3/tree_1", "chapter3/tree_2"], "_renderer": "Canvas/Chapter3/AppleTree#Image",
         "_dayLogic": "Day", "_questGiver": NPC("Ded3_0"), "_nextNpc": NPC("Ded3_1"), "_applesWateringQuest": ARC(1),
         "_potButton": "Canvas/Chapter3/WateringCan", "_neededAmount": 5},
        {"type": "ThirdChapterQuests::StrangeScales", "_dayLogic": "Day", "_strangeScales": "Shop/Scales/Strange#Scales"},
        {"type": "ThirdChapterQuests::PolicemanPhotos", "_adepts": [f"Chapter3/{a[1]}#Customer" for a in ADEPTS], "_dayLogic": "Day",
         "_frequency": 3, "PolicemanFinish": NPC("Police3_1"), "_presenter": NOTE0(2), "_oneQuestArc": ARC(2)},
        {"type": "ShopRestored", "_quest": ARC(4), "_npcFinishChapter": NPC("Bankir_3_2"), "_questPresenter": NOTE0(4)},
        {"type": "DelayedEvent", "_delay": 40, "_event": [
            call(f"{Q}#ThirdChapterQuests::StrangeScales", "OpenKitchen"), call(NPC("Crate"), "FinishQuest"),
            call(ARC(3), "DoneQuest", 0), call(NPC("Bankir_3_1"), "NextDayComing", 1)]},
        {"type": "AudioSource", "playOnAwake": False}]},
    {"name": "Journal", "children": [
        {"name": f"Arc{i}", "components": [{"type": "OneQuestArc", "Parent": f"Canvas/Story/Journal/Page3/Arc{i}",
                                            "Title": f"Canvas/Story/Journal/Page3/Arc{i}/Title", "Id": aid,
                                            "Notes": [f"Canvas/Story/Journal/Page3/Arc{i}/Note{k}" for k in range(len(notes))]}]}
        for i, (aid, _, _, notes) in enumerate(ARCS)]},
] + adepts}]

write_scene(f"{DAY}/chapter3.json", world, """Chapter 3, the factory (written by scripts/chapter3_content.py): the banker's factory and the
cookie-only shop, Grandpa's apple tree, the lieutenant's photos of the club members, the crate with
the strange scales that opens the kitchen, the restored shop and the chapter's end.""")


# ---- interface ----
def bubble(cid):
    return {"name": f"Bubble{cid}", "active": False,
            "rect": {"anchor": [0, 0], "anchoredPosition": [520, 720], "size": [560, 220]},
            "components": [{"type": "Image", "sprite": "day/bubble"}, {"type": "Button"}],
            "children": [{"name": "Text", "rect": {"anchor": [0.5, 0.5], "anchoredPosition": [0, 14], "size": [500, 160]},
                          "components": [{"type": "Text", "fontSize": 28, "color": "#3A2415", "raycastTarget": False},
                                         {"type": "Typewriter", "speed": 40}]}]}


def quest_button(name, spr, x, calls):
    return {"name": name, "active": False, "rect": {"anchor": [0, 0], "anchoredPosition": [x, 150], "size": [120, 120]},
            "components": [{"type": "Image", "sprite": spr}, {"type": "Button", "onClick": calls}]}


def label(name, pos, size, en, ru, font, bold=False, pivot=(0, 1)):
    return {"name": name, "rect": {"anchor": [0, 1], "pivot": list(pivot), "anchoredPosition": pos, "size": size},
            "components": [{"type": "Text", "fontSize": font, "bold": bold, "color": "#3A2415", "alignment": "Left", "raycastTarget": False},
                           {"type": "SwitchLanguge", "EnglishVer": en, "RussianVer": ru}]}


def note(i, k, en, ru, counter):
    n = label(f"Note{k}", [110, -56 - 46 * k], [960, 46], en, ru, 30)
    if counter:
        n["components"].append({"type": "QuestPresenter", "_switchLanguge": f"Canvas/Story/Journal/Page3/Arc{i}/Note{k}#SwitchLanguge",
                                "_label": f"Canvas/Story/Journal/Page3/Arc{i}/Note{k}#Text"})
    n["children"] = [{"name": "Box", "rect": {"anchor": [0, 0.5], "anchoredPosition": [-36, 0], "size": [40, 40]},
                      "components": [{"type": "Image", "sprite": "story/check_box", "raycastTarget": False}],
                      "children": [{"name": "Mark", "active": False, "rect": {"stretch": True},
                                    "components": [{"type": "Image", "sprite": "story/check_mark", "raycastTarget": False}]}]}]
    return n


arcs_ui, y = [], -110
for i, (aid, ten, tru, notes) in enumerate(ARCS):
    h = 58 + 46 * len(notes)
    arcs_ui.append({"name": f"Arc{i}", "active": False,
                    "rect": {"anchor": [0.5, 1], "pivot": [0.5, 1], "anchoredPosition": [0, y], "size": [1100, h]},
                    "children": [label("Title", [30, 0], [1040, 52], ten, tru, 34, True)] +
                                [note(i, k, en, ru, k == 0 and ":" in en) for k, (en, ru) in enumerate(notes)]})
    y -= h + 6

page3 = {"name": "Page3", "rect": {"anchor": [0.5, 0.5], "anchoredPosition": [0, 0], "size": [1200, 820]},
         "components": [{"type": "PPSetActive", "PPName": "Chapter", "ActiveID": 3}, {"type": "Image", "sprite": "story/journal_panel"}],
         "children": [
             {"name": "Heading", "rect": {"anchor": [0.5, 1], "anchoredPosition": [0, -55], "size": [900, 70]},
              "components": [{"type": "Text", "fontSize": 44, "bold": True, "color": "#3A2415", "alignment": "Center", "raycastTarget": False},
                             {"type": "SwitchLanguge", "EnglishVer": "Quest journal: the factory", "RussianVer": "Журнал заданий: фабрика"}]},
             {"name": "Close", "rect": {"anchor": [1, 1], "anchoredPosition": [-60, -60], "size": [80, 80]},
              "components": [{"type": "Image", "sprite": "story/button_close"},
                             {"type": "Button", "onClick": [call("Day#MainSystem", "SettingsButton", "Canvas/Story/Journal")]}]}] + arcs_ui}

# The tree stands in the yard, seen through the shop's window; the can and the camera sit on the
# counter front like chapter 2's buttons.
tree = {"name": "AppleTree", "rect": {"anchor": [0, 1], "pivot": [0.5, 1], "anchoredPosition": [1560, -150], "size": [150, 196]},
"active": False,
        "components": [{"type": "Image", "sprite": "chapter3/tree_0", "raycastTarget": False}]}
ui = [{"name": "Chapter3", "rect": {"stretch": True}, "children": [
    tree,
    quest_button("WateringCan", "chapter3/watering_can", 110, [call(f"{Q}#ThirdChapterQuests::ApplesWatering", "OnPotClicked")]),
    quest_button("Camera", "chapter3/camera", 250, [call(f"{Q}#ThirdChapterQuests::PolicemanPhotos", "TryMakePhoto")]),
    ] + adept_bubbles + [bubble(cid) for cid in CAST]}]
write_scene(f"{DAY}/chapter3_ui.json", ui, "The interface of chapter3.json (written by scripts/chapter3_content.py): the apple tree in the\nwindow, the watering can and camera buttons, the characters' and club members' bubbles.")
write_scene(f"{DAY}/chapter3_journal.json", [page3], "The journal's page of chapter 3 (written by scripts/chapter3_content.py), over the first one\nwhile the store int \"Chapter\" is 3.")

# ---- the strange scales, a model of their own under Shop/Scales (not in the shop's catalogue) ----
scales = load(f"{DAY}/scales.json")
model0 = next(o for o in scales["objects"] if o["name"] == "Model0")
strange = json.loads(json.dumps(model0).replace("Shop/Scales/Model0", "Shop/Scales/Strange"))
strange["name"] = "Strange"
strange["active"] = False


def recolour(o):
    for comp in o.get("components", []):
        if comp["type"] == "SpriteRenderer" and not comp.get("sprite", "").startswith("scales/lamp") \
                and not comp.get("sprite", "").startswith("scales/flag"):
            comp["color"] = "#8E7BB8" if o["name"] in ("Body", "Left", "Right", "Stem") else comp.get("color", "#B9E0A0")
    for ch in o.get("children", []):
        recolour(ch)


recolour(strange)
for comp in strange["components"]:
    if comp["type"] == "Scales":
        comp["Accurasy"] = 0.15
        comp["Rent"] = 0
body_obj = next(c for c in strange["children"] if c["name"] == "Body")
body_obj.setdefault("children", []).append(
    {"name": "Runes", "transform": {"position": [0, 0.55]},
     "components": [{"type": "SpriteRenderer", "sprite": "chapter3/strange_runes", "sortingOrder": 3}]})
write_scene(f"{DAY}/scales_strange.json", [strange], "The strange scales from the crate (written by scripts/chapter3_content.py from Model0): violet\nand moss, runes on the body, a wider accuracy, no rent. Used on the crate's day only.")


# ---- the slide shows, on the pattern of ToChamberOfSecrets ----
def slide_show(scene, next_scene, slides, comment):
    show = load("content/scenes/ToChamberOfSecrets/scene.json")
    canvas = next(o for o in show["objects"] if o["name"] == "Canvas")
    holder = next(c for c in canvas["children"] if c["name"] == "Slides")
    pattern = holder["children"][0]
    old = pattern["name"]
    made = []
    for name, spr, ru, en in slides:
        s = slide_copy(pattern, old, name, ru, en)
        pic = next(c for c in s["children"] if c["name"] == "Picture")
        for comp in pic["components"]:
            if comp["type"] == "Image":
                comp["sprite"] = spr
        made.append(s)
    holder["children"] = made
    for o in show["objects"]:
        if o["name"] == "SlideShow":
            for comp in o["components"]:
                if comp["type"] == "SlideShow":
                    comp["_slides"] = [f"Canvas/Slides/{n}#Slide" for n, *_ in slides]
                if comp["type"] == "SceneLoader":
                    comp["_nextSceneName"] = next_scene
    write_scene(f"content/scenes/{scene}/scene.json", show, comment)


slide_show("KitchenSlideShow", "Kitchen", [
    ("Crate", "chapter3/crate", "Вечером странные весы сами сползли с прилавка и покатились к подсобке.",
     "In the evening the strange scales slid off the counter and rolled towards the back room."),
    ("Door", "chapter3/strange_runes", "За шкафом нашлась дверь с такими же значками, как на весах.",
     "Behind the cupboard was a door with the same signs as on the scales."),
    ("Kitchen", "kitchen/chamber_hatch", "Старая бабушкина кухня! Плита, котёл и книга рецептов. Пора варить сладости.",
     "Grandma's old kitchen! A stove, a boiler and the recipe book. Time to cook the sweets."),
], """The strange scales open the old kitchen behind the shop (written by scripts/chapter3_content.py).
The blackout leads into the kitchen, whose back button returns to the end-of-day screen.""")

slide_show("ThirdChapterToFourth", "EndDayScreen", [
    ("Factory", "chapter3/factory", "Фабрика банкира опустела: город снова покупает сладости у вас.",
     "The banker's factory stands empty: the town buys its sweets from you again."),
    ("Tree", "chapter3/tree_2", "Дедушкина яблоня в яблоках, а на полках все двенадцать сладостей.",
     "Grandpa's tree is full of apples, and all twelve sweets are back on the shelves."),
    ("Badge", "chapter3/badge", "На фото у всех троих один значок: дверца в подвал. Чей это подвал?",
     "In the photos all three wear one badge: a little cellar door. Whose cellar is it?"),
], """Between the third and the fourth chapter (written by scripts/chapter3_content.py): the empty factory,
the tree and the shelves, the club's badge. The blackout leads to the end-of-day screen, which
counts the day that ended here.""")
