#!/usr/bin/env python3
"""Writes the fourth chapter's scene data: content/scenes/Day/chapter4.json (the lieutenant, the
journalist, the banker, the search with the lens, the board's logic, the final and the man from
the basement), chapter4_ui.json (bubbles, the board and its button), chapter4_journal.json, the
slide show FinalSlideShow and the chapter's sprites. Run from the repository root."""
import copy
import os

from scene_data import call, character_body, fill_slides, load, quest_character, sprite_writer, write_scene

DAY = "content/scenes/Day"
sprite = sprite_writer("content/sprites/chapter4")


# ---- sprites ----
sprite("lens", [120, 170], [
    {"shape": "rect", "x": 50, "y": 100, "w": 20, "h": 66, "radius": 8, "fill": "#6B3E1F", "outline": "#3A200E", "outlineWidth": 3},
    {"shape": "ellipse", "cx": 60, "cy": 52, "rx": 48, "ry": 48, "fill": "#C9A227", "outline": "#6E5410", "outlineWidth": 3},
    {"shape": "ellipse", "cx": 60, "cy": 52, "rx": 38, "ry": 38, "fill": "#DDF1FA", "outline": "#8AB4C8", "outlineWidth": 2},
    {"shape": "ellipse", "cx": 46, "cy": 38, "rx": 12, "ry": 8, "fill": "#FFFFFF"}])
sprite("trash_wrapper", [70, 50], [
    {"shape": "polygon", "points": [[5, 10], [25, 18], [45, 5], [65, 20], [55, 45], [30, 38], [8, 44]], "fill": "#E0566B", "outline": "#7A1E2B", "outlineWidth": 2},
    {"shape": "line", "x1": 20, "y1": 28, "x2": 50, "y2": 24, "width": 3, "fill": "#F7D774"}])
sprite("trash_paper", [60, 60], [
    {"shape": "ellipse", "cx": 30, "cy": 30, "rx": 26, "ry": 22, "fill": "#EDE6D6", "outline": "#8C8270", "outlineWidth": 2},
    {"shape": "line", "x1": 12, "y1": 24, "x2": 40, "y2": 34, "width": 2, "fill": "#8C8270"},
    {"shape": "line", "x1": 22, "y1": 44, "x2": 48, "y2": 20, "width": 2, "fill": "#8C8270"}])
sprite("trash_cap", [50, 50], [
    {"shape": "ellipse", "cx": 25, "cy": 25, "rx": 21, "ry": 21, "fill": "#B8B8B8", "outline": "#555555", "outlineWidth": 3},
    {"shape": "ellipse", "cx": 25, "cy": 25, "rx": 12, "ry": 12, "fill": "#D93A3A"}])
sprite("evidence_key", [90, 60], [
    {"shape": "ellipse", "cx": 20, "cy": 30, "rx": 16, "ry": 16, "fill": "#C9A227", "outline": "#6E5410", "outlineWidth": 3},
    {"shape": "ellipse", "cx": 20, "cy": 30, "rx": 6, "ry": 6, "fill": "#5A3A1A"},
    {"shape": "rect", "x": 34, "y": 26, "w": 48, "h": 8, "fill": "#C9A227", "outline": "#6E5410", "outlineWidth": 2},
    {"shape": "rect", "x": 66, "y": 34, "w": 8, "h": 14, "fill": "#C9A227"},
    {"shape": "rect", "x": 52, "y": 4, "w": 30, "h": 18, "radius": 3, "fill": "#F4E8C8", "outline": "#8C8270", "outlineWidth": 2}])
sprite("stars", [160, 160], [
    {"shape": "polygon", "points": [[80, 5], [95, 60], [155, 80], [95, 100], [80, 155], [65, 100], [5, 80], [65, 60]], "fill": "#FFE36E", "outline": "#C9A227", "outlineWidth": 2}])
sprite("card_back", [300, 360], [
    {"shape": "rect", "x": 6, "y": 6, "w": 288, "h": 348, "radius": 12, "fill": "#F4E8C8", "outline": "#8C6A3A", "outlineWidth": 4},
    {"shape": "ellipse", "cx": 150, "cy": 160, "rx": 60, "ry": 60, "fill": "#E3D2A8", "outline": "#8C6A3A", "outlineWidth": 4},
    {"shape": "rect", "x": 140, "y": 240, "w": 20, "h": 20, "radius": 10, "fill": "#8C6A3A"},
    {"shape": "ellipse", "cx": 150, "cy": 20, "rx": 12, "ry": 12, "fill": "#C8102E"}])
CARDS = [  # picture shapes on a 300x360 card
    ("card_key", [
        {"shape": "ellipse", "cx": 80, "cy": 170, "rx": 45, "ry": 45, "fill": "#C9A227", "outline": "#6E5410", "outlineWidth": 5},
        {"shape": "ellipse", "cx": 80, "cy": 170, "rx": 16, "ry": 16, "fill": "#5A3A1A"},
        {"shape": "rect", "x": 120, "y": 160, "w": 140, "h": 20, "fill": "#C9A227", "outline": "#6E5410", "outlineWidth": 3},
        {"shape": "rect", "x": 220, "y": 180, "w": 20, "h": 40, "fill": "#C9A227"},
        {"shape": "rect", "x": 150, "y": 80, "w": 110, "h": 60, "radius": 6, "fill": "#FFFFFF", "outline": "#8C8270", "outlineWidth": 3}]),
    ("card_photo", [
        {"shape": "rect", "x": 40, "y": 60, "w": 220, "h": 230, "fill": "#1E2638"},
        {"shape": "rect", "x": 60, "y": 150, "w": 60, "h": 140, "fill": "#3A4258"},
        {"shape": "rect", "x": 180, "y": 150, "w": 60, "h": 140, "fill": "#3A4258"},
        {"shape": "ellipse", "cx": 150, "cy": 200, "rx": 16, "ry": 16, "fill": "#C8C8C8"},
        {"shape": "rect", "x": 138, "y": 214, "w": 24, "h": 60, "fill": "#C8C8C8"},
        {"shape": "ellipse", "cx": 172, "cy": 230, "rx": 12, "ry": 12, "fill": "#FFE36E"}]),
    ("card_loan", [
        {"shape": "rect", "x": 60, "y": 50, "w": 180, "h": 250, "fill": "#FFFFFF", "outline": "#8C8270", "outlineWidth": 3},
        {"shape": "line", "x1": 80, "y1": 90, "x2": 220, "y2": 90, "width": 6, "fill": "#2B3A67"},
        {"shape": "line", "x1": 80, "y1": 130, "x2": 220, "y2": 130, "width": 4, "fill": "#8C8270"},
        {"shape": "line", "x1": 80, "y1": 160, "x2": 200, "y2": 160, "width": 4, "fill": "#8C8270"},
        {"shape": "line", "x1": 80, "y1": 190, "x2": 210, "y2": 190, "width": 4, "fill": "#8C8270"},
        {"shape": "ellipse", "cx": 190, "cy": 255, "rx": 30, "ry": 30, "fill": "#C8102E", "outline": "#7A1A1A", "outlineWidth": 3}]),
    ("card_steps", [
        {"shape": "rect", "x": 40, "y": 60, "w": 220, "h": 230, "fill": "#6B4A2E"},
        {"shape": "rect", "x": 100, "y": 60, "w": 100, "h": 70, "fill": "#2A1F18", "outline": "#3A2A1A", "outlineWidth": 3},
        {"shape": "ellipse", "cx": 120, "cy": 170, "rx": 14, "ry": 22, "fill": "#F4F4F4"},
        {"shape": "ellipse", "cx": 175, "cy": 210, "rx": 14, "ry": 22, "fill": "#F4F4F4"},
        {"shape": "ellipse", "cx": 125, "cy": 255, "rx": 14, "ry": 22, "fill": "#F4F4F4"}]),
]
for name, shapes in CARDS:
    sprite(name, [300, 360], [{"shape": "rect", "x": 6, "y": 6, "w": 288, "h": 348, "radius": 12, "fill": "#FBF6EA", "outline": "#8C6A3A", "outlineWidth": 4}] +
           shapes + [{"shape": "ellipse", "cx": 150, "cy": 20, "rx": 12, "ry": 12, "fill": "#C8102E"}])
sprite("board_panel", [1600, 860], [
    {"shape": "rect", "x": 0, "y": 0, "w": 1600, "h": 860, "radius": 24, "fill": "#6B3E1F"},
    {"shape": "rect", "x": 30, "y": 30, "w": 1540, "h": 800, "radius": 12, "fill": "#C89A5E", "outline": "#8C6A3A", "outlineWidth": 4},
    {"shape": "line", "x1": 260, "y1": 470, "x2": 640, "y2": 470, "width": 4, "fill": "#C8102E"},
    {"shape": "line", "x1": 640, "y1": 470, "x2": 960, "y2": 470, "width": 4, "fill": "#C8102E"},
    {"shape": "line", "x1": 960, "y1": 470, "x2": 1340, "y2": 470, "width": 4, "fill": "#C8102E"}], ppu=100)
sprite("board_button", [120, 120], [
    {"shape": "rect", "x": 6, "y": 6, "w": 108, "h": 108, "radius": 20, "fill": "#F2B233", "outline": "#8A5A1B", "outlineWidth": 4},
    {"shape": "rect", "x": 22, "y": 26, "w": 76, "h": 62, "radius": 4, "fill": "#C89A5E", "outline": "#6B3E1F", "outlineWidth": 3},
    {"shape": "rect", "x": 30, "y": 34, "w": 24, "h": 28, "fill": "#FBF6EA"},
    {"shape": "rect", "x": 64, "y": 50, "w": 26, "h": 30, "fill": "#FBF6EA"},
    {"shape": "line", "x1": 42, "y1": 48, "x2": 77, "y2": 65, "width": 3, "fill": "#C8102E"}])
sprite("podvalny_body", [150, 260], [
    {"shape": "rect", "x": 20, "y": 20, "w": 110, "h": 240, "radius": 26, "fill": "#5C5A66", "outline": "#2E2C34", "outlineWidth": 3},
    {"shape": "rect", "x": 30, "y": 120, "w": 90, "h": 24, "fill": "#E8E2D0"},
    {"shape": "ellipse", "cx": 75, "cy": 200, "rx": 18, "ry": 12, "fill": "#E8E2D0"}])
sprite("podvalny_walk", [150, 260], [
    {"shape": "rect", "x": 20, "y": 20, "w": 110, "h": 200, "radius": 26, "fill": "#5C5A66", "outline": "#2E2C34", "outlineWidth": 3},
    {"shape": "polygon", "points": [[40, 210], [70, 210], [50, 260], [20, 260]], "fill": "#3E3C46"},
    {"shape": "polygon", "points": [[80, 210], [110, 210], [130, 260], [100, 260]], "fill": "#3E3C46"},
    {"shape": "rect", "x": 30, "y": 120, "w": 90, "h": 24, "fill": "#E8E2D0"}])
sprite("podvalny_face", [130, 130], [
    {"shape": "ellipse", "cx": 65, "cy": 70, "rx": 54, "ry": 58, "fill": "#EDE6E0", "outline": "#7A7068", "outlineWidth": 3},
    {"shape": "rect", "x": 14, "y": 10, "w": 102, "h": 26, "radius": 10, "fill": "#7A7068"},
    {"shape": "ellipse", "cx": 45, "cy": 64, "rx": 13, "ry": 11, "fill": "#FFFFFF", "outline": "#333333", "outlineWidth": 3},
    {"shape": "ellipse", "cx": 85, "cy": 64, "rx": 13, "ry": 11, "fill": "#FFFFFF", "outline": "#333333", "outlineWidth": 3},
    {"shape": "ellipse", "cx": 45, "cy": 64, "rx": 3, "ry": 3, "fill": "#1B1B1B"},
    {"shape": "ellipse", "cx": 85, "cy": 64, "rx": 3, "ry": 3, "fill": "#1B1B1B"},
    {"shape": "line", "x1": 52, "y1": 100, "x2": 78, "y2": 96, "width": 3, "fill": "#7A5050"}])
sprite("light", [200, 420], [
    {"shape": "polygon", "points": [[40, 0], [160, 0], [200, 420], [0, 420]], "fill": "#FFF6C8"},
    {"shape": "polygon", "points": [[70, 0], [130, 0], [150, 420], [50, 420]], "fill": "#FFFFFF"}])

# ---- texts ----
CAST = {
    "Investigator0": ("police", [
        "Лейтенант Пончиков снова на посту. Фабрика, странный клуб... Кто-то водит нас за нос.",
        "Кто-то бывал в вашей лавке по ночам. Следы надо искать прямо здесь.",
        "Вот лупа. Водите ею по лавке: мусор в сторону, улику — мне.",
        "Сегодня, может, один мусор. Не сдавайтесь, ищите и завтра!"], [
        "Lieutenant Ponchikov on duty again. The factory, that odd club... someone is fooling us.",
        "Someone has been in your shop at night. We'll look for traces right here.",
        "Here's a lens. Sweep it over the shop: rubbish aside, evidence to me.",
        "Today it may be rubbish only. Don't give up, search tomorrow too!"]),
    "Reporter4": ("journalist", [
        "Вера Перо, «Уездный вестник». Я слышала про ключ с биркой «Подвал»!",
        "У меня есть снимок: ночью у фабрики кто-то с фонарём, в сером пальто.",
        "Повесьте его на доску улик. Лицо не видно, но пальто очень знакомое..."], [
        "Vera Pero, The County Herald. I heard about the key tagged 'Basement'!",
        "I have a photo: someone with a lantern at the factory at night, in a grey coat.",
        "Pin it on the evidence board. No face, but that coat looks so familiar..."]),
    "Bankir_4": ("banker", [
        "Здравствуйте... Это я, Гладков. Сегодня без улыбки, простите.",
        "Фабрику я купил по анонимному письму. Подпись: «Т. П.» А ещё он купил ваш долг.",
        "Вот бумаги банка. Мне стыдно. Долг ваш давно выплачен, а он берёг тайну."], [
        "Hello... It's me, Gladkov. No smile today, forgive me.",
        "I bought the factory on an anonymous letter, signed 'T. P.' He bought your debt too.",
        "Here are the bank's papers. I'm ashamed. Your debt was paid long ago; he kept it quiet."]),
    "Investigator1": ("police", [
        "Я нашёл ещё кое-что: мучные следы ведут из кухни вниз, к двери подвала.",
        "Ключ, пальто, письмо «Т. П.»... Давайте посмотрим на доску целиком.",
        "Всё сходится. Тихон Погребкин, выходите! Мы знаем, что вы там."], [
        "I found something else: floury footprints lead from the kitchen down to the basement door.",
        "The key, the coat, the letter from 'T. P.'... Let's look at the whole board.",
        "It all fits. Tikhon Pogrebkin, come out! We know you're down there."]),
}
LOOKS = {"police": ("story/police_body", "story/police_face"), "journalist": ("story/journalist_body", "story/journalist_face"),
         "banker": ("day/bankir_body", "day/bankir_face1")}
# Card: picture, title en/ru
CARD_TEXT = [
    ("card_key", "A key tagged 'Basement'", "Ключ с биркой «Подвал»"),
    ("card_photo", "A night photo at the factory", "Ночной снимок у фабрики"),
    ("card_loan", "The debt bought by 'T. P.'", "Долг купил «Т. П.»"),
    ("card_steps", "Floury footprints to the basement", "Мучные следы в подвал"),
]
ARCS = [
    ("QuestSearch", "The search", "Поиски", [("Find the evidence in the shop with the lens", "Найти лупой улику в лавке")]),
    ("QuestBoard", "The evidence board", "Доска улик",
     [("Vera's photo", "Снимок Веры"), ("The bank's papers", "Бумаги банка"), ("The lieutenant's last clue", "Последняя улика лейтенанта")]),
]
PODVALNY_RU = "Я... я просто хотел жить поближе к конфетам. Простите меня. Пойду на свет."
PODVALNY_EN = "I... I only wanted to live near the sweets. Forgive me. I'll go into the light."

NPC = lambda cid: f"Chapter4/{cid}#NPCGiveQuest"
ARC = lambda i: f"Chapter4/Journal/Arc{i}#OneQuestArc"
BOARD = "Canvas/Chapter4/Board#Investigation::EvidenceBoard::Board"
SHOW_BOARD = call("Canvas/Chapter4/Board/Panel", "SetActive", True)


def character(cid, effects, on_active=None, ids=(-1, -1, -1)):
    look, ru, en = CAST[cid]
    return quest_character("Chapter4", cid, ru, en, character_body(*LOOKS[look]), effects, on_active=on_active, ids=ids)


# Hidden items: name, sprite, world position, collider size
TRASH = [("Wrapper", "chapter4/trash_wrapper", [8.6, 1.3], [0.7, 0.5]),
         ("Paper", "chapter4/trash_paper", [-4.8, -3.7], [0.6, 0.6]),
         ("Cap", "chapter4/trash_cap", [1.2, -3.9], [0.5, 0.5])]
EVIDENCE = ("Key", "chapter4/evidence_key", [4.6, -4.3], [0.9, 0.6])


def hidden(name, spr, pos, size, behaviour):
    return {"name": name, "active": False, "transform": {"position": pos},
            "components": [{"type": "SpriteRenderer", "sprite": spr, "sortingOrder": 25},
                           {"type": "BoxCollider2D", "isTrigger": True, "size": size},
                           {"type": "EvidenceMinigame::HiddenItem", "_foundMonoBehavior": f"Chapter4/Search/{name}#{behaviour}"},
                           dict({"type": behaviour}, **({"_destroyPoint": "Chapter4/Search/Bin", "_foundDelay": 0.3, "_destroyDuration": 0.6}
                                                         if behaviour == "EvidenceMinigame::TrashFound" else
                                                         {"_targetPoint": "Chapter4/Search/ToBoard", "_foundDelay": 0.6, "_destroyDuration": 0.8,
                                                          "_starsAnimator": "Chapter4/Search/Stars"}))]}


stars = {"name": "Stars", "transform": {"position": EVIDENCE[2], "scale": [0.01, 0.01]},
         "components": [{"type": "SpriteRenderer", "sprite": "chapter4/stars", "sortingOrder": 24},
                        {"type": "Animator", "defaultState": "Idle",
                         "states": [{"name": "Idle"},
                                    {"name": "Shoot", "recipe": [{"op": "scale", "to": 1.6, "duration": 0.3, "ease": "out"},
                                                                 {"op": "scale", "to": 0.01, "duration": 0.4, "ease": "in"}], "next": "Idle"}],
                         "transitions": [{"from": "Any", "to": "Shoot", "trigger": "Shoot"}]}]}

search = {"name": "Search", "components": [
    {"type": "EvidenceMinigame::Spawner", "_message": "Просто мусор", "_messageEn": "Just rubbish", "_dayLogic": "Day",
     "_trashItems": [f"Chapter4/Search/{n}#EvidenceMinigame::HiddenItem" for n, *_ in TRASH],
     "_evidenceItem": f"Chapter4/Search/{EVIDENCE[0]}#EvidenceMinigame::HiddenItem"},
    {"type": "InvestigationQuest", "_spawner": "Chapter4/Search#EvidenceMinigame::Spawner", "_quest": ARC(0),
     "_evidenceFound": [call(BOARD, "OpenAtIndex", 0), call(NPC("Investigator0"), "FinishQuest"),
                        call(NPC("Reporter4"), "NextDayComing", 2), call("Chapter4/Search/Lens", "SetActive", False)]}],
    "children": [
        {"name": "Bin", "transform": {"position": [9.5, -6.5]}},  # its local position is where trash flies
        {"name": "ToBoard", "transform": {"position": [-8.6, 3.4]}},
        stars,
        # The lens: shown while the search runs; a kinematic trigger on the Props layer that finds
        # the hidden items and pushes nothing.
        {"name": "Lens", "layer": "Props", "active": False, "transform": {"position": [8.8, -1.15, 0], "rotation": 0},
         "components": [{"type": "SpriteRenderer", "sprite": "chapter4/lens", "sortingOrder": 30},
                        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
                        {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.42, "offset": [0, 0.33]},
                        {"type": "EvidenceMinigame::HiddenItemChecker"},
                        {"type": "LensDragging", "_idleAngle": 0, "_takeAngle": -25}]}] +
        [hidden(n, s, p, z, "EvidenceMinigame::TrashFound") for n, s, p, z in TRASH] +
        [hidden(*EVIDENCE, "EvidenceMinigame::EvidenceFound")]}

podvalny = {"name": "Podvalny", "active": False, "transform": {"position": [-2.6, -2.2, 0]},
            "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "sprite": "chapter4/podvalny_body", "sortingOrder": 40}]},
                         {"name": "Face", "transform": {"position": [0, 1.7, 0]},
                          "components": [{"type": "SpriteRenderer", "sprite": "chapter4/podvalny_face", "sortingOrder": 41}]}]}

world = [{"name": "Chapter4", "transform": {"position": [-6, 0, 0]}, "children": [
    character("Investigator0",
              [[call(NPC("Investigator0"), "StartQuest"), call(ARC(0), "Active", True),
                call("MiniGames/Child#NPCGiveQuest", "NextDayComing", 2), call("Producers/Visitor#Producer", "NextDayComing", 1)]],
              on_active=[call("Chapter4/Search/Lens", "SetActive", True), call("Chapter4/Search#InvestigationQuest", "Activate")], ids=(2, -1, -1)),
    character("Reporter4", [[call(ARC(1), "Active", True), call(BOARD, "OpenAtIndex", 1), call(ARC(1), "DoneQuest", 0),
                             call(NPC("Bankir_4"), "NextDayComing", 1)]], ids=(2, -1, -1)),
    character("Bankir_4", [[call(BOARD, "OpenAtIndex", 2), call(ARC(1), "DoneQuest", 1), call(NPC("Investigator1"), "NextDayComing", 1)]],
              ids=(2, -1, -1)),
    # The last card's story event: the board opens on it and the final plays.
    character("Investigator1", [[SHOW_BOARD, call(BOARD, "OpenAtIndex", 3), call(ARC(1), "DoneQuest", 2),
                                 call("Chapter4/Final#Final", "Launch")]], ids=(2, -1, -1)),
    {"name": "Search", "transform": {"position": [6, 0, 0]}, **{k: v for k, v in search.items() if k != "name"}},
    {"name": "FinalScene", "transform": {"position": [6, 0, 0]}, "children": [
        dict(podvalny), {"name": "Light", "transform": {"position": [-8.4, -1.0, 0]}}]},
    {"name": "Final", "components": [
        {"type": "Final", "_board": BOARD, "_animationDelay": 2.0,
         "_podvalnyRenderer": "Chapter4/FinalScene/Podvalny/Sprite#SpriteRenderer",
         "_podvalnyObject": "Chapter4/FinalScene/Podvalny", "_podvalnyBubble": "Canvas/Chapter4/BubblePodvalny",
         "_podvalnyTarget": "Chapter4/FinalScene/Light", "_podvalnyInMovement": "chapter4/podvalny_walk",
         "_podvalnyDelay": 3.5, "_podvalnySpeed": 3.0,
         "_queueEnded": [call("Canvas/Chapter4/LightDoor", "SetActive", True), call("Chapter4/Transition#ChapterTransition", "TransitToFinal")]}]},
    # Chapter 4's free days: the regulars or the producer, or nobody.
    {"name": "Visitors", "components": [
        {"type": "PPSetActive", "PPName": "Chapter", "ActiveID": 4},
        {"type": "RandomVisitorsHub", "_visitors": ["Chapter4/Visitors/Nobody", "Story/Visitors/Regulars", "MoreRegulars"],
         "Producer": "Producers/Visitor", "_empty": "Chapter4/Visitors/Nobody"}],
     "children": [{"name": "Nobody", "components": [{"type": "EmptyVisitor", "_dayLogic": "Day"}]}]},
    {"name": "Transition", "components": [{"type": "ChapterTransition", "_dayLogic": "Day", "_delay": 2}]},
    {"name": "Journal", "children": [
        {"name": f"Arc{i}", "components": [{"type": "OneQuestArc", "Parent": f"Canvas/Story/Journal/Page4/Arc{i}",
                                            "Title": f"Canvas/Story/Journal/Page4/Arc{i}/Title", "Id": aid,
                                            "Notes": [f"Canvas/Story/Journal/Page4/Arc{i}/Note{k}" for k in range(len(notes))]}]}
        for i, (aid, _, _, notes) in enumerate(ARCS)]},
]}]
# The search's objects sit in world coordinates: their parent undoes the chapter's offset.
write_scene(f"{DAY}/chapter4.json", world, """Chapter 4, the investigation (written by scripts/chapter4_content.py): the lieutenant and the lens,
the search for trash and evidence, Vera's photo, the banker's papers, the last clue and the final
with the man from the basement.""")


# ---- interface ----
# A speaker's bubble stands over the speaker, left of the scales; a narrow one leaves room beside
# it for a second speaker's (the final's two bubbles).
WIDE, NARROW = ((560, 220), (500, 160), 28), ((440, 210), (380, 150), 26)


def bubble(name, ru=None, en=None, pos=(520, 720), shape=WIDE):
    (size, label, font) = shape
    text = [{"type": "Text", "fontSize": font, "color": "#3A2415", "raycastTarget": False}]
    text.append({"type": "SwitchLanguge", "EnglishVer": en, "RussianVer": ru} if ru else {"type": "Typewriter", "speed": 40})
    comps = [{"type": "Image", "sprite": "day/bubble"}]
    if not ru:
        comps.append({"type": "Button"})
    return {"name": name, "active": False,
            "rect": {"anchor": [0, 0], "anchoredPosition": list(pos), "size": list(size)},
            "components": comps,
            "children": [{"name": "Text", "rect": {"anchor": [0.5, 0.5], "anchoredPosition": [0, 14], "size": list(label)},
                          "components": text}]}


def text(name, pos, size, en, ru, font, bold=False, anchor=(0.5, 0.5)):
    return {"name": name, "rect": {"anchor": list(anchor), "anchoredPosition": pos, "size": size},
            "components": [{"type": "Text", "fontSize": font, "bold": bold, "color": "#3A2415", "alignment": "Center", "raycastTarget": False},
                           {"type": "SwitchLanguge", "EnglishVer": en, "RussianVer": ru}]}


cards = []
for i, (pic, en, ru) in enumerate(CARD_TEXT):
    x = -570 + 380 * i
    cards.append({"name": f"Card{i}", "rect": {"anchor": [0.5, 0.5], "anchoredPosition": [x, 30], "size": [300, 360]},
                  "components": [{"type": "Investigation::EvidenceBoard::EvidencePresenter",
                                  "_closedImage": f"Canvas/Chapter4/Board/Panel/Card{i}/Closed",
                                  "_openedImage": f"Canvas/Chapter4/Board/Panel/Card{i}/Opened",
                                  "_label": f"Canvas/Chapter4/Board/Panel/Card{i}/Label"}],
                  "children": [
                      {"name": "Closed", "rect": {"stretch": True}, "components": [{"type": "Image", "sprite": "chapter4/card_back", "raycastTarget": False}]},
                      {"name": "Opened", "active": False, "rect": {"stretch": True},
                       "components": [{"type": "Image", "sprite": f"chapter4/{pic}", "raycastTarget": False}]},
                      dict(text("Label", [0, -220], [340, 70], en, ru, 26, True), active=False)]})
# The last card is the main photo: "Launch" brings it forward.
cards[-1]["components"].append({"type": "Animator", "defaultState": "Pinned",
                                "states": [{"name": "Pinned"},
                                           {"name": "Launched", "recipe": [{"op": "scale", "to": 1.35, "duration": 0.8, "ease": "inOut"}]}],
                                "transitions": [{"from": "Any", "to": "Launched", "trigger": "Launch"}]})
board = {"name": "Board", "rect": {"stretch": True},
         "components": [{"type": "Investigation::EvidenceBoard::Board", "_animator": "Canvas/Chapter4/Board/Panel/Card3#Animator", "_dayLogic": "Day",
                         "_evidences": [f"Canvas/Chapter4/Board/Panel/Card{i}#Investigation::EvidenceBoard::EvidencePresenter" for i in range(len(CARD_TEXT))]}],
         "children": [{"name": "Panel", "active": False, "rect": {"anchor": [0.5, 0.5], "anchoredPosition": [0, 0], "size": [1600, 860]},
                       "components": [{"type": "Image", "sprite": "chapter4/board_panel"}],
                       "children": [text("Heading", [0, 350], [1200, 80], "Evidence board", "Доска улик", 48, True)] + cards + [
                           {"name": "Close", "rect": {"anchor": [1, 1], "anchoredPosition": [-60, -60], "size": [80, 80]},
                            "components": [{"type": "Image", "sprite": "story/button_close"},
                                           {"type": "Button", "onClick": [call("Canvas/Chapter4/Board/Panel", "SetActive", False)]}]}]}]}
ui = [{"name": "Chapter4", "rect": {"stretch": True}, "children": [
    {"name": "BoardButton", "rect": {"anchor": [0, 0], "anchoredPosition": [110, 150], "size": [120, 120]},
     "components": [{"type": "PPSetActive", "PPName": "Chapter", "ActiveID": 4}, {"type": "Image", "sprite": "chapter4/board_button"},
                    {"type": "Button", "onClick": [SHOW_BOARD]}]},
    {"name": "LightDoor", "active": False, "rect": {"anchor": [0, 0.5], "anchoredPosition": [130, 40], "size": [200, 420]},
     "components": [{"type": "Image", "sprite": "chapter4/light", "raycastTarget": False}]},
    board,
    # The man from the basement stands left of the scales, in front of the counter: his bubble is
    # above the pans' band and the shop sign, its tail over him, right of the investigator's.
    bubble("BubblePodvalny", PODVALNY_RU, PODVALNY_EN, pos=(925, 830), shape=NARROW)] + [
    bubble(f"Bubble{cid}", pos=(475, 720), shape=NARROW) if cid == "Investigator1" else bubble(f"Bubble{cid}") for cid in CAST]}]
write_scene(f"{DAY}/chapter4_ui.json", ui, "The interface of chapter4.json (written by scripts/chapter4_content.py): the board's button, the\nevidence board, the characters' bubbles and the man from the basement's.")

# ---- the journal page of chapter 4 ----
def label(name, pos, size, en, ru, font, bold=False):
    return {"name": name, "rect": {"anchor": [0, 1], "pivot": [0, 1], "anchoredPosition": pos, "size": size},
            "components": [{"type": "Text", "fontSize": font, "bold": bold, "color": "#3A2415", "alignment": "Left", "raycastTarget": False},
                           {"type": "SwitchLanguge", "EnglishVer": en, "RussianVer": ru}]}


def note(k, en, ru):
    n = label(f"Note{k}", [110, -56 - 46 * k], [960, 46], en, ru, 30)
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
                                [note(k, en, ru) for k, (en, ru) in enumerate(notes)]})
    y -= h + 6
page4 = {"name": "Page4", "rect": {"anchor": [0.5, 0.5], "anchoredPosition": [0, 0], "size": [1200, 820]},
         "components": [{"type": "PPSetActive", "PPName": "Chapter", "ActiveID": 4}, {"type": "Image", "sprite": "story/journal_panel"}],
         "children": [
             {"name": "Heading", "rect": {"anchor": [0.5, 1], "anchoredPosition": [0, -55], "size": [900, 70]},
              "components": [{"type": "Text", "fontSize": 44, "bold": True, "color": "#3A2415", "alignment": "Center", "raycastTarget": False},
                             {"type": "SwitchLanguge", "EnglishVer": "Quest journal: the investigation", "RussianVer": "Журнал заданий: расследование"}]},
             {"name": "Close", "rect": {"anchor": [1, 1], "anchoredPosition": [-60, -60], "size": [80, 80]},
              "components": [{"type": "Image", "sprite": "story/button_close"},
                             {"type": "Button", "onClick": [call("Day#MainSystem", "SettingsButton", "Canvas/Story/Journal")]}]}] + arcs_ui}
write_scene(f"{DAY}/chapter4_journal.json", [page4], "The journal's page of chapter 4 (written by scripts/chapter4_content.py), over the first one\nwhile the store int \"Chapter\" is 4.")

# ---- the closing slide show, on the pattern of the first one ----
first = load("content/scenes/FirstChapterToSecond/scene.json")
show = copy.deepcopy(first)
SLIDES = [
    ("Light", "chapter4/podvalny_walk", None,
     "Тихон Погребкин вышел из подвала на свет. Он вернул рецепты и попросил прощения.",
     "Tikhon Pogrebkin stepped out of the basement into the light. He gave the recipes back and said sorry."),
    ("Debt", "chapter4/card_loan", None,
     "Долг давно выплачен, бумаги банка в порядке. Лавка — ваша, навсегда.",
     "The debt was paid long ago; the bank's papers are in order. The shop is yours for good."),
    ("Town", "chapter4/card_photo", "chapter4/card_key",
     "Город спокоен: фабрика печёт по бабушкиным рецептам, а Тихон служит у неё сторожем.",
     "The town is calm: the factory bakes by grandma's recipes, and Tikhon keeps its gate."),
    ("Balance", "chapter4/lens", None,
     "А старые весы на прилавке по-прежнему честны. Конец. Спасибо, что играли!",
     "And the old balance on the counter is still true. The end. Thank you for playing!"),
]
fill_slides(show, SLIDES)
for o in show["objects"]:
    if o["name"] == "SlideShow":
        o["components"][0]["_ended"] = [call("SlideShow#StoryEnding", "Finish")]
        o["components"] = [c for c in o["components"] if c["type"] != "SceneLoader"] + [{"type": "StoryEnding"}]
write_scene("content/scenes/FinalSlideShow/scene.json", show,
      """The story's end (written by scripts/chapter4_content.py): the man from the basement in the light,
the debt, the town, the balance. The blackout counts the day that ended into it and opens the
menu with the story finished.""")
