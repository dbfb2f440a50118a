#!/usr/bin/env python3
"""Writes the second chapter's scene data: content/scenes/Day/chapter2.json (characters, quests,
the journal arcs, Baby), chapter2_ui.json (bubbles, quest buttons, the journal page), stones.json
(the strange girl's stones on the weights' tray), the slide show SecondChapterToThird and the
chapter's sprites. Run from the repository root after editing the texts here."""
import copy
import json
import os

from scene_data import call, character_body, fill_slides, load, quest_character, sprite_writer, write_scene

DAY = "content/scenes/Day"
sprite = sprite_writer("content/sprites/chapter2")


# ---- sprites ----
sprite("candidate_body", [150, 260], [
    {"shape": "rect", "x": 15, "y": 20, "w": 120, "h": 240, "radius": 30, "fill": "#2B3A67", "outline": "#141C33", "outlineWidth": 3},
    {"shape": "polygon", "points": [[60, 20], [75, 80], [90, 20]], "fill": "#F4F4F4"},
    {"shape": "polygon", "points": [[70, 28], [75, 90], [80, 28]], "fill": "#C8102E"},
    {"shape": "ellipse", "cx": 110, "cy": 70, "rx": 14, "ry": 14, "fill": "#C8102E", "outline": "#FFFFFF", "outlineWidth": 3}])
sprite("candidate_face", [130, 130], [
    {"shape": "ellipse", "cx": 65, "cy": 70, "rx": 55, "ry": 58, "fill": "#F2C9A0", "outline": "#8A5A3B", "outlineWidth": 3},
    {"shape": "rect", "x": 18, "y": 8, "w": 94, "h": 30, "radius": 14, "fill": "#4A3527"},
    {"shape": "ellipse", "cx": 45, "cy": 62, "rx": 6, "ry": 7, "fill": "#1B1B1B"},
    {"shape": "ellipse", "cx": 85, "cy": 62, "rx": 6, "ry": 7, "fill": "#1B1B1B"},
    {"shape": "rect", "x": 38, "y": 92, "w": 54, "h": 12, "radius": 6, "fill": "#FFFFFF", "outline": "#8A5A3B", "outlineWidth": 2}])
sprite("girl_body", [150, 260], [
    {"shape": "polygon", "points": [[75, 10], [140, 260], [10, 260]], "fill": "#6B4C9A", "outline": "#3A2458", "outlineWidth": 3},
    {"shape": "ellipse", "cx": 75, "cy": 120, "rx": 12, "ry": 12, "fill": "#B8B8B8", "outline": "#555555", "outlineWidth": 2},
    {"shape": "ellipse", "cx": 60, "cy": 170, "rx": 9, "ry": 9, "fill": "#9A8F80"},
    {"shape": "ellipse", "cx": 92, "cy": 200, "rx": 10, "ry": 10, "fill": "#8C8C8C"}])
sprite("girl_face", [130, 130], [
    {"shape": "ellipse", "cx": 65, "cy": 68, "rx": 62, "ry": 62, "fill": "#2A1F3D"},
    {"shape": "ellipse", "cx": 65, "cy": 74, "rx": 44, "ry": 48, "fill": "#F5DCC8", "outline": "#8A6A55", "outlineWidth": 2},
    {"shape": "ellipse", "cx": 48, "cy": 70, "rx": 9, "ry": 11, "fill": "#FFFFFF", "outline": "#1B1B1B", "outlineWidth": 2},
    {"shape": "ellipse", "cx": 82, "cy": 70, "rx": 9, "ry": 11, "fill": "#FFFFFF", "outline": "#1B1B1B", "outlineWidth": 2},
    {"shape": "ellipse", "cx": 48, "cy": 72, "rx": 3, "ry": 3, "fill": "#1B1B1B"},
    {"shape": "ellipse", "cx": 82, "cy": 68, "rx": 3, "ry": 3, "fill": "#1B1B1B"},
    {"shape": "line", "x1": 55, "y1": 100, "x2": 75, "y2": 100, "width": 3, "fill": "#8A4A55"}])
sprite("lyuba_body", [150, 260], [
    {"shape": "polygon", "points": [[40, 10], [110, 10], [140, 260], [10, 260]], "fill": "#E9A3C0", "outline": "#9A4A6A", "outlineWidth": 3},
    {"shape": "rect", "x": 30, "y": 140, "w": 90, "h": 70, "radius": 10, "fill": "#FFFFFF", "outline": "#9A4A6A", "outlineWidth": 2}])
sprite("lyuba_face", [130, 130], [
    {"shape": "ellipse", "cx": 65, "cy": 66, "rx": 60, "ry": 60, "fill": "#D98A3A"},
    {"shape": "ellipse", "cx": 65, "cy": 74, "rx": 44, "ry": 46, "fill": "#F7D6BC", "outline": "#8A6A55", "outlineWidth": 2},
    {"shape": "ellipse", "cx": 48, "cy": 70, "rx": 5, "ry": 6, "fill": "#1B1B1B"},
    {"shape": "ellipse", "cx": 82, "cy": 70, "rx": 5, "ry": 6, "fill": "#1B1B1B"},
    {"shape": "ellipse", "cx": 40, "cy": 88, "rx": 8, "ry": 5, "fill": "#F29AAE"},
    {"shape": "ellipse", "cx": 90, "cy": 88, "rx": 8, "ry": 5, "fill": "#F29AAE"},
    {"shape": "line", "x1": 55, "y1": 100, "x2": 75, "y2": 100, "width": 3, "fill": "#B0405A"}])
sprite("organizer_body", [150, 260], [
    {"shape": "rect", "x": 20, "y": 14, "w": 110, "h": 246, "radius": 24, "fill": "#F2A541", "outline": "#8A5A1B", "outlineWidth": 3},
    {"shape": "rect", "x": 35, "y": 90, "w": 80, "h": 60, "radius": 6, "fill": "#FFFFFF", "outline": "#8A5A1B", "outlineWidth": 2},
    {"shape": "line", "x1": 45, "y1": 108, "x2": 105, "y2": 108, "width": 3, "fill": "#3FA9F5"},
    {"shape": "line", "x1": 45, "y1": 124, "x2": 95, "y2": 124, "width": 3, "fill": "#3FA9F5"},
    {"shape": "polygon", "points": [[55, 14], [75, 40], [95, 14]], "fill": "#3FA9F5"}])
sprite("organizer_face", [130, 130], [
    {"shape": "ellipse", "cx": 65, "cy": 62, "rx": 60, "ry": 56, "fill": "#8A3A2A"},
    {"shape": "ellipse", "cx": 65, "cy": 74, "rx": 44, "ry": 46, "fill": "#F5D2B4", "outline": "#8A6A55", "outlineWidth": 2},
    {"shape": "ellipse", "cx": 48, "cy": 70, "rx": 5, "ry": 6, "fill": "#1B1B1B"},
    {"shape": "ellipse", "cx": 82, "cy": 70, "rx": 5, "ry": 6, "fill": "#1B1B1B"},
    {"shape": "rect", "x": 48, "y": 94, "w": 34, "h": 8, "radius": 4, "fill": "#C8405A"},
    {"shape": "ellipse", "cx": 100, "cy": 22, "rx": 14, "ry": 10, "fill": "#3FA9F5", "outline": "#1D5A8A", "outlineWidth": 2}])
for colour, fill, dark in (("red", "#D93A3A", "#7A1A1A"), ("green", "#3DAA4A", "#1D5A24")):
    sprite(f"gift_{colour}", [120, 120], [
        {"shape": "rect", "x": 14, "y": 40, "w": 92, "h": 70, "radius": 8, "fill": fill, "outline": dark, "outlineWidth": 3},
        {"shape": "rect", "x": 8, "y": 28, "w": 104, "h": 20, "radius": 6, "fill": fill, "outline": dark, "outlineWidth": 3},
        {"shape": "rect", "x": 52, "y": 28, "w": 16, "h": 82, "fill": "#F7D774"},
        {"shape": "ellipse", "cx": 46, "cy": 20, "rx": 14, "ry": 10, "fill": "#F7D774", "outline": "#A88A2A", "outlineWidth": 2},
        {"shape": "ellipse", "cx": 74, "cy": 20, "rx": 14, "ry": 10, "fill": "#F7D774", "outline": "#A88A2A", "outlineWidth": 2}])
sprite("leaflet", [120, 120], [
    {"shape": "rect", "x": 22, "y": 8, "w": 76, "h": 104, "radius": 4, "fill": "#FFFFFF", "outline": "#2B3A67", "outlineWidth": 3},
    {"shape": "rect", "x": 32, "y": 18, "w": 56, "h": 30, "fill": "#2B3A67"},
    {"shape": "ellipse", "cx": 60, "cy": 33, "rx": 9, "ry": 9, "fill": "#C8102E"},
    {"shape": "line", "x1": 32, "y1": 62, "x2": 88, "y2": 62, "width": 4, "fill": "#2B3A67"},
    {"shape": "line", "x1": 32, "y1": 76, "x2": 88, "y2": 76, "width": 4, "fill": "#2B3A67"},
    {"shape": "line", "x1": 32, "y1": 90, "x2": 70, "y2": 90, "width": 4, "fill": "#2B3A67"}])
STONES = [(900, "#8C8C8C", 1.15, 0.9), (600, "#9A8F80", 1.0, 0.8), (300, "#7F8A8C", 0.85, 0.62),
          (150, "#A39A8A", 0.7, 0.52), (100, "#8E8378", 0.6, 0.46), (50, "#9C9C94", 0.5, 0.38), (25, "#857D74", 0.4, 0.32)]
for grams, fill, w, h in STONES:
    px, py = int(w * 100), int(h * 100)
    sprite(f"stone_{grams}", [px, py], [
        {"shape": "ellipse", "cx": px / 2, "cy": py / 2 + 2, "rx": px / 2 - 3, "ry": py / 2 - 4, "fill": fill, "outline": "#3D3A36", "outlineWidth": 3},
        {"shape": "ellipse", "cx": px * 0.35, "cy": py * 0.35, "rx": px * 0.12, "ry": py * 0.08, "fill": "#C9C4BA"}])

# ---- texts ----
# Each character: id, object name, body/face sprites, Russian and English phrases.
CAST = {
    "Kandidat0": ("candidate", [
        "Добрый день! Павел Громов, кандидат в мэры. Голосуйте за честный город!",
        "Честный город начинается с честных весов. Давайте дарить покупателям подарки!",
        "Красный подарок — дамам, зелёный — джентльменам. Двадцать подарков, и о нас заговорят.",
        "Не перепутайте цвета, а то выйдет конфуз. До встречи!"], [
        "Good afternoon! Pavel Gromov, running for mayor. Vote for an honest town!",
        "An honest town starts with honest scales. Let's give your customers presents!",
        "Red gifts for ladies, green for gentlemen. Twenty gifts and the town will talk.",
        "Don't mix up the colours, or it'll be awkward. See you!"]),
    "Kandidat1": ("candidate", [
        "Подарки имели успех! Весь город обсуждает мои бантики.",
        "Теперь листовки: по одной каждому покупателю, двадцать штук.",
        "Только по одной в руки! Бумага нынче дорогая."], [
        "The gifts were a hit! The whole town is talking about my bows.",
        "Now the leaflets: one for every customer, twenty in all.",
        "Just one each! Paper isn't cheap these days."]),
    "Kandidat2": ("candidate", [
        "Листовки разошлись! Но соперник шепчет, что ваши весы врут.",
        "Докажем обратное: десять идеальных взвешиваний, стрелка ровно посередине.",
        "Комиссия следит: за каждое неверное взвешивание штраф 2.5. Удачи!"], [
        "The leaflets are gone! But my rival whispers that your scales lie.",
        "Let's prove him wrong: ten ideal weighings, the needle dead in the middle.",
        "The commission is watching: each wrong weighing costs a fine of 2.5. Good luck!"]),
    "Kandidat3": ("candidate", [
        "Говорят, у вас заработала печеньковая машина! Вот мои наклейки.",
        "Сделайте печенье с моими наклейками, и пусть его купят двадцать раз.",
        "Машина ждёт вас сегодня же вечером. За работу!"], [
        "I hear your cookie machine is working! Here are my campaign stickers.",
        "Make a cookie with my stickers and let it sell twenty times.",
        "The machine awaits you tonight. To work!"]),
    "Kandidat4": ("candidate", [
        "Сегодня ночь выборов! Весь город у радиоприёмников.",
        "Подарки, листовки, честные весы и печенье с наклейками. Мы сделали всё, что могли.",
        "Объявляют итоги... Я мэр! Спасибо вам, и вашим весам тоже!"], [
        "It's election night! The whole town is by the radio.",
        "Gifts, leaflets, honest scales and stickered cookies. We did all we could.",
        "The results are in... I'm the mayor! Thank you, and thank your scales too!"]),
    "StrangeGirl": ("girl", [
        "Здравствуйте. Ваши гирьки грустные. Им нужно отдохнуть.",
        "Я оставлю вам свои камни. Они весят ровно столько, сколько написано в их сердце.",
        "Камни весят 900, 600, 300, 150, 100, 50 и 25. Я вернусь."], [
        "Hello. Your weights look sad. They need a rest.",
        "I'll leave you my stones. They weigh just what their hearts say.",
        "The stones weigh 900, 600, 300, 150, 100, 50 and 25. I'll be back."]),
    "StrangeGirl1": ("girl", [
        "Я за камнями. Гирьки отдохнули и снова весёлые.",
        "Спасибо, что берегли мои камни. Вот ключ от старой печеньковой машины.",
        "Она спит в подсобке с тех пор, как ваша бабушка пекла печенье. Разбудите её сегодня."], [
        "I've come for my stones. Your weights are rested and cheerful again.",
        "Thank you for minding my stones. Here is the key to the old cookie machine.",
        "It has slept in the back room since your grandma baked. Wake it up tonight."]),
    "Lyuba": ("lyuba", [
        "Привет! Я Люба из цветочного ларька. Можно секрет?",
        "К вам ходит тихий парень, его все зовут Малыш. Он месяц смотрит на меня и молчит.",
        "Передайте ему этот букет, когда он подойдёт к прилавку. Просто положите на весы!"], [
        "Hi! I'm Lyuba from the flower stall. Can I tell you a secret?",
        "A quiet lad comes here; they all call him Baby. For a month he's gazed at me in silence.",
        "Give him this bouquet when he's at the counter. Just put it on the scales!"]),
    "Organizer0": ("organizer", [
        "Здравствуйте! Алла Бантикова, устраиваю городские праздники.",
        "В субботу праздник реки. Нужно печенье с голубой глазурью, цвета воды!",
        "Сделайте его в печеньковой машине сегодня вечером, а я зайду за ним."], [
        "Hello! Alla Bantikova, I organise the town's festivals.",
        "Saturday is the river festival. I need a cookie glazed water blue!",
        "Make it in the cookie machine tonight, and I'll come by for it."]),
    "Organizer1": ("organizer", [
        "Снова Алла Бантикова! Печенье цвета воды готово?",
        "Чудесно, голубое, как река! Вот плата за заказ.",
        "Будут праздники, будут и заказы. До встречи!"], [
        "Alla Bantikova again! Is the water-blue cookie ready?",
        "Wonderful, blue as the river! Here is your fee.",
        "More festivals, more orders. See you!"]),
    "BabyTalk": ("baby", [
        "Это... мне? От Любы?!",
        "Я месяц не решался с ней заговорить. Побегу к ней прямо сейчас!",
        "Спасибо! Взвешивайте пока без меня."], [
        "Is this... for me? From Lyuba?!",
        "I haven't dared to speak to her for a month. I'm running to her right now!",
        "Thank you! Carry on weighing without me."]),
}
LOOKS = {"candidate": ("chapter2/candidate_body", "chapter2/candidate_face", None),
         "girl": ("chapter2/girl_body", "chapter2/girl_face", None),
         "lyuba": ("chapter2/lyuba_body", "chapter2/lyuba_face", None),
         "organizer": ("chapter2/organizer_body", "chapter2/organizer_face", None),
         "baby": ("day/customer_Postman_body", "day/customer_Postman_face2", "#E3F0FF")}

ARCS = [  # id, title en/ru, notes en/ru; the first note of a counting quest carries its counter
    ("QuestGifts", "The candidate's gifts", "Подарки кандидата",
     [("Gifts to give: 20", "Подарков осталось: 20")]),
    ("QuestLeaflets", "Leaflets", "Листовки", [("Leaflets to hand out: 20", "Листовок осталось: 20")]),
    ("QuestIdeal", "Honest scales", "Честные весы", [("Ideal weighings to make: 10", "Идеальных взвешиваний осталось: 10")]),
    ("QuestStones", "The strange girl's stones", "Камни странной девочки",
     [("Weigh with the stones until she comes back", "Взвешивать камнями, пока она не вернётся")]),
    ("QuestBouquet", "A bouquet for Baby", "Букет для Малыша", [("Put Lyuba's bouquet on the scales for Baby", "Положить Любин букет на весы для Малыша")]),
    ("QuestBranded", "The branded cookie", "Печенье с наклейками", [("Branded cookies to sell: 20", "Печений осталось продать: 20")]),
    ("QuestOrganizer", "The river festival cookie", "Печенье к празднику реки",
     [("Glaze a cookie water blue in the cookie machine", "Покрыть печенье голубой глазурью"),
      ("Give it to Alla Bantikova", "Отдать его Алле Бантиковой")]),
    ("QuestNails", "Semyon's nails", "Гвозди Семёна", [("Drive in all 34 nails", "Забить все 34 гвоздя")]),
    ("QuestDumbbell", "Gosha's dumbbell", "Гантель Гоши", [("Lift the dumbbell 5 times", "Поднять гантель 5 раз")]),
    ("QuestCoconut", "The traveller's coconut", "Кокос путешественника", [("Crack the coconut open", "Расколоть кокос")]),
    ("QuestCasket", "The bosun's casket", "Шкатулка боцмана", [("Knock the casket open with the float", "Открыть шкатулку поплавком")]),
]
# The arcs of the mini-game givers (minigames.json): arc index by giver.
GIVER_ARCS = {"Carpenter": 7, "Athlete": 8, "Traveller": 9, "Sailor": 10}


def character(cid, effects, extra_components=(), on_active=None, ids=(-1, -1, -1)):
    look, ru, en = CAST[cid]
    return quest_character("Chapter2", cid, ru, en, character_body(*LOOKS[look]), effects, extra_components, on_active, ids)


NPC = lambda cid: f"Chapter2/{cid}#NPCGiveQuest"
ARC = lambda i: f"Chapter2/Journal/Arc{i}#OneQuestArc"
Q = "Chapter2/Quests"

gifts_ru_right = ["Ой, красный — мой цвет! Спасибо!", "Какая прелесть! Проголосую!", "Подарок? Мне? Как приятно!"]
gifts_en_right = ["Oh, red is my colour! Thank you!", "How lovely! I'll vote for him!", "A present? For me? How sweet!"]
gifts_ru_wrong = ["Это не мой цвет...", "Хм, перепутали, кажется.", "Спасибо, но это не мне."]
gifts_en_wrong = ["That's not my colour...", "Hmm, you've mixed them up.", "Thanks, but that one's not for me."]
gifts_ru_right_m = ["Зелёный! Солидно. Спасибо!", "Отличный подарок, уважаю!"]
gifts_en_right_m = ["Green! Very dignified. Thanks!", "A fine present, respect!"]

world = [{"name": "Chapter2", "transform": {"position": [-6, 0, 0]}, "children": [
    character("Kandidat0",
              [[call(NPC("Kandidat0"), "StartQuest"), call(ARC(0), "Active", True), call(f"{Q}#GiftsQuest", "Subscribe"),
                call(NPC("Lyuba"), "NextDayComing", 2), call("MiniGames/Carpenter#NPCGiveQuest", "NextDayComing", 3),
                call("MiniGames/Athlete#NPCGiveQuest", "NextDayComing", 6), call("MiniGames/Traveller#NPCGiveQuest", "NextDayComing", 9),
                call("MiniGames/Sailor#NPCGiveQuest", "NextDayComing", 12),
                call("Producers/Visitor#Producer", "NextDayComing", 1),
                # The clockmaker is stated with Lyuba: put off with her, he drops in after her on her day.
                call("Story/Visitors/Regulars#SimpleVisitorContainer", "NextDayComing", 2)]],
              on_active=[call(f"{Q}#GiftsQuest", "Subscribe")], ids=(2, -1, -1)),
    character("Kandidat1", [[call(NPC("Kandidat1"), "StartQuest"), call(ARC(1), "Active", True), call(f"{Q}#Leaflets", "Subscribe")]],
              on_active=[call(f"{Q}#Leaflets", "Subscribe")], ids=(1, -1, -1)),
    character("Kandidat2", [[call(NPC("Kandidat2"), "StartQuest"), call(ARC(2), "Active", True),
                             call(f"{Q}#IdealWeightingQuest", "StartTrackingIdealWeightingAmount"),
                             call(f"{Q}#WrongConfirmFines", "IntroduceFines")]],
              on_active=[call(f"{Q}#IdealWeightingQuest", "StartTrackingIdealWeightingAmount"), call(f"{Q}#WrongConfirmFines", "IntroduceFines")],
              ids=(1, -1, -1)),
    character("Kandidat3", [[call(NPC("Kandidat3"), "StartQuest"), call(ARC(5), "Active", True),
                             call(f"{Q}#BrandedCookiesQuest", "GiveStickers"), call(f"{Q}#BrandedCookiesQuest", "RegisterPurchase"),
                             call("Story/Visitors/Regulars#SimpleVisitorContainer", "NextDayComing", 1),
                             call("MoreRegulars#SimpleVisitorContainer", "NextDayComing", 1)],
                            [call("Chapter2/Transition#ChapterTransition", "TransitToCookietron")]], ids=(0, 2, -1)),
    character("Kandidat4", [[call(NPC("Kandidat4"), "StartQuest")],
                            [call(NPC("Kandidat4"), "FinishQuest"), call("Story#Quests", "SetPPint", "Chapter 3"),
                             call("Chapter3/Breaker#ChapterBreaker", "Break"),
                             call("Chapter2/Transition#ChapterTransition", "TransitToThirdChapter")]], ids=(0, 2, -1)),
    character("StrangeGirl", [[call(NPC("StrangeGirl"), "StartQuest"), call(ARC(3), "Active", True),
                               call("Chapter2/StrangeGirl#StrangeGirlStones", "ChangeStone"), call(NPC("StrangeGirl1"), "NextDayComing", 2)]],
              extra_components=[{"type": "StrangeGirlStones",
                                 "Stones": [f"Shop/Scales/Stones/S{g}" for g, *_ in STONES],
                                 "Weights": [f"Shop/Scales/Weights/W{g}" for g in (1000, 500, 250, 200, 100, 50, 25)]}],
              ids=(1, -1, -1)),
    character("StrangeGirl1", [[call("Chapter2/StrangeGirl#StrangeGirlStones", "ReverseChangeStone"), call(NPC("StrangeGirl"), "FinishQuest"),
                                call(ARC(3), "DoneQuest", 0)],
                               [call("Chapter2/StrangeGirl#StrangeGirlStones", "OpenCookietron"), call(NPC("Kandidat3"), "NextDayComing", 3),
                                call("Chapter2/Organizers#EventOrganizerContainer", "NextDayComing", 1),
                                call("Chapter2/Transition#ChapterTransition", "TransitToCookietron")]], ids=(0, 2, -1)),
    character("Lyuba", [[call(NPC("Lyuba"), "StartQuest"), call(ARC(4), "Active", True), call("Story#Quests", "SetBuket", True),
                         call(f"{Q}#MaybeBaby", "Activate")]],
              on_active=[call(f"{Q}#MaybeBaby", "Activate")], ids=(2, -1, -1)),
    character("BabyTalk", [[call("Story#Quests", "BakToShoping", "Chapter2/BabyTalk")]], ids=(2, -1, -1)),
    # The festival organizer (free days once the cookie machine is open): orders a water-blue cookie,
    # the day ends into the machine; she collects it on a later free day, once it has been made.
    # The machine opens on day M: she orders on M + 1 and collects on M + 2; the candidate's stickers
    # come on M + 3, the regulars on M + 4 (a visitor whose day a story character takes comes later).
    character("Organizer0", [[call(NPC("Organizer0"), "StartQuest"), call(ARC(6), "Active", True),
                              call("Chapter2/Organizers#EventOrganizerContainer", "NextDayComing", 1)],
                             [call("Chapter2/Transition#ChapterTransition", "TransitToCookietron")]], ids=(1, 2, -1)),
    character("Organizer1", [[call(ARC(6), "DoneQuest", 1), call(NPC("Organizer0"), "FinishQuest"),
                              call("Chapter2/Organizers#GiftsContainer", "Congratulate", 0)]], ids=(1, -1, -1)),
    {"name": "Organizers", "components": [
        {"type": "EventOrganizerContainer", "_dayLogic": "Day", "_ppid": "OrganizerVisits",
         "_variations": ["Chapter2/Organizers/Giver#CookieQuestGiver", "Chapter2/Organizers/Recipient#CookieQuestRecipient"]},
        {"type": "GiftsContainer", "_dayLogic": "Day", "_gifts": [
            {"CongratulationsEN": "Festival order: +120", "CongratulationsRU": "Заказ к празднику: +120",
             "UnlockItemPPID": "", "AmountOfMoney": 120, "VisualCongrat": True}]}],
     "children": [
         {"name": "Giver", "components": [{"type": "CookieQuestGiver", "_target": NPC("Organizer0")}]},
         {"name": "Recipient", "components": [{"type": "CookieQuestRecipient", "_target": NPC("Organizer1"),
                                               "_cookieQuest": "Chapter2/Organizers/WaterCookie#SpecialCookie"}]},
         # Ticks the first line once the last cookie bought has water-blue glaze.
         {"name": "WaterCookie", "components": [{"type": "SpecialCookie", "_name": "WaterCookie"},
                                                {"type": "TargetCookie", "_specialCookie": "Chapter2/Organizers/WaterCookie#SpecialCookie",
                                                 "_quest": ARC(6)}]}]},
    # Chapter 3's free days: the regulars and the producer still drop by, and the organizer collects
    # a cookie she could not collect before the election.
    {"name": "NextChapterVisitors", "components": [
        {"type": "PPSetActive", "PPName": "Chapter", "ActiveID": 3},
        {"type": "RandomVisitorsHub", "_visitors": ["Chapter2/NextChapterVisitors/Nobody", "Story/Visitors/Regulars", "MoreRegulars",
                                                     "Chapter2/NextChapterVisitors/Nobody", "Chapter2/Organizers"],
         "Producer": "Producers/Visitor", "_empty": "Chapter2/NextChapterVisitors/Nobody"}],
     "children": [{"name": "Nobody", "components": [{"type": "EmptyVisitor", "_dayLogic": "Day"}]}]},
    {"name": "Transition", "components": [{"type": "ChapterTransition", "_dayLogic": "Day", "_delay": 3}]},
    {"name": "Quests", "components": [
        {"type": "GiftsQuest", "Kandidat0": NPC("Kandidat0"), "Kandidat1": NPC("Kandidat1"), "DayLogic": "Day", "Gifts": ARC(0),
         "RedGiftButton": "Canvas/Chapter2/RedGift#Button", "GreenGiftButton": "Canvas/Chapter2/GreenGift#Button",
         "RightPhrasesRU": gifts_ru_right + gifts_ru_right_m, "WrongPhrasesRU": gifts_ru_wrong,
         "RightPhrasesEN": gifts_en_right + gifts_en_right_m, "WrongPhrasesEN": gifts_en_wrong, "NeededAmount": 20},
        {"type": "Leaflets", "Kandidat0": NPC("Kandidat1"), "Kandidat1": NPC("Kandidat2"), "DayLogic": "Day", "LeafletsQuest": ARC(1),
         "LeafletsButton": "Canvas/Chapter2/Leaflet#Button",
         "ManPhrasesRU": ["Громов? Посмотрим, что за фрукт.", "Возьму, почитаю в трамвае."],
         "ManPhrasesEN": ["Gromov? Let's see what he's made of.", "I'll read it on the tram."],
         "WomanPhrasesRU": ["Симпатичный кандидат! Возьму.", "Обещает скамейки? Проголосую."],
         "WomanPhrasesEN": ["A handsome candidate! I'll take one.", "He promises benches? He's got my vote."],
         "OldPhrasesRU": ["В моё время листовки были толще.", "Спасибо, милок, прочту с очками."],
         "OldPhrasesEN": ["In my day leaflets were thicker.", "Thank you, dear, I'll read it with my glasses."],
         "ChildPhrasesRU": ["Сделаю из неё самолётик!", "А мне можно голосовать?"],
         "ChildPhrasesEN": ["I'll make a paper plane of it!", "Can I vote too?"], "NeededAmount": 20},
        {"type": "BrandedCookiesQuest", "Kandidat0": NPC("Kandidat3"), "Kandidat1": NPC("Kandidat4"), "DayLogic": "Day",
         "BrandedCookies": ARC(5), "GiveStickersEn": "Campaign stickers for the cookie machine!",
         "GiveStickersRu": "Предвыборные наклейки для печеньковой машины!", "NeededAmount": 20},
        {"type": "IdealWeightingQuest", "_questGiver": NPC("Kandidat2"), "_nextNpc": NPC("StrangeGirl"), "_dayLogic": "Day",
         "_idealWeighting": ARC(2), "_neededAmount": 10},
        {"type": "MaybeBaby", "_customer": "Chapter2/Baby#Customer", "_dayLogic": "Day", "_frequency": 4},
        {"type": "WrongConfirmFines", "DayLogic": "Day", "FineAmount": 2.5}]},
    {"name": "Journal", "children": [
        {"name": f"Arc{i}", "components": [{"type": "OneQuestArc", "Parent": f"Canvas/Story/Journal/Page2/Arc{i}",
                                            "Title": f"Canvas/Story/Journal/Page2/Arc{i}/Title", "Id": aid,
                                            "Notes": [f"Canvas/Story/Journal/Page2/Arc{i}/Note{k}" for k in range(len(notes))]}]}
        for i, (aid, _, _, notes) in enumerate(ARCS)]},
]}]

# Baby: a customer of his own, made from the postman (shy, pale blue).
customers = load(f"{DAY}/customers.json")
bubbles = load(f"{DAY}/bubbles.json")
src = next(c for c in customers if c["name"] == "Postman")
baby = json.loads(json.dumps(src).replace("Customers/Postman", "Chapter2/Baby").replace("Canvas/Bubbles/Postman", "Canvas/Chapter2/BubbleBaby"))
baby["name"] = "Baby"
for comp in baby["components"]:
    if comp["type"] == "Customer":
        comp["PPID"] = "Baby"
        comp["_hasNews"] = False
        comp["Groups"] = "Man"
        comp["Genders"] = "Male"
    if comp["type"] == "NPC::Dialogue::ReplicasHub":
        comp["_start"]["_localizatedReplicas"] = [
            {"_languageName": "En", "_replicas": ["H-hello... Something sweet, please.", "Um... the usual, please."]},
            {"_languageName": "Ru", "_replicas": ["З-здравствуйте... Что-нибудь сладенькое.", "Эм... как обычно, пожалуйста."]}]


def tint(o):
    for comp in o.get("components", []):
        if comp["type"] == "SpriteRenderer":
            comp["color"] = "#E3F0FF"
    for ch in o.get("children", []):
        tint(ch)


tint(baby)
world[0]["children"].append(baby)
baby_bubble = copy.deepcopy(next(b for b in bubbles if b["name"] == "Postman"))
baby_bubble = json.loads(json.dumps(baby_bubble).replace("Canvas/Bubbles/Postman", "Canvas/Chapter2/BubbleBaby"))
baby_bubble["name"] = "BubbleBaby"

write_scene(f"{DAY}/chapter2.json", world, """Chapter 2, the election (written by scripts/chapter2_content.py): the candidate's five visits,
the strange girl and her stones, Lyuba, Baby and the bouquet, the side quests and their journal arcs.""")


# ---- interface ----
def bubble(cid):
    return {"name": f"Bubble{cid}", "active": False,
            "rect": {"anchor": [0, 0], "anchoredPosition": [520, 720], "size": [560, 220]},
            "components": [{"type": "Image", "sprite": "day/bubble"}, {"type": "Button"}],
            "children": [{"name": "Text", "rect": {"anchor": [0.5, 0.5], "anchoredPosition": [0, 14], "size": [500, 160]},
                          "components": [{"type": "Text", "fontSize": 28, "color": "#3A2415", "raycastTarget": False},
                                         {"type": "Typewriter", "speed": 40}]}]}


# A row over the counter front, bottom left: clear of the counter-weights' tray, the journal and the
# chapter-1 buttons on the left edge, and the dog button on the right.
def quest_button(name, spr, x, calls):
    return {"name": name, "active": False, "rect": {"anchor": [0, 0], "anchoredPosition": [x, 150], "size": [120, 120]},
            "components": [{"type": "Image", "sprite": spr}, {"type": "Button", "onClick": calls}]}


def label(name, pos, size, en, ru, font, bold=False, pivot=(0, 1)):
    return {"name": name, "rect": {"anchor": [0, 1], "pivot": list(pivot), "anchoredPosition": pos, "size": size},
            "components": [{"type": "Text", "fontSize": font, "bold": bold, "color": "#3A2415", "alignment": "Left", "raycastTarget": False},
                           {"type": "SwitchLanguge", "EnglishVer": en, "RussianVer": ru}]}


def note(k, en, ru):
    n = label(f"Note{k}", [70, -44 - 38 * k], [490, 38], en, ru, 22)
    n["children"] = [{"name": "Box", "rect": {"anchor": [0, 0.5], "anchoredPosition": [-30, 0], "size": [32, 32]},
                      "components": [{"type": "Image", "sprite": "story/check_box", "raycastTarget": False}],
                      "children": [{"name": "Mark", "active": False, "rect": {"stretch": True},
                                    "components": [{"type": "Image", "sprite": "story/check_mark", "raycastTarget": False}]}]}]
    return n


# Two columns: the candidate's campaign, the stones and the bouquet on the left; the organizer and
# the mini-game givers on the right.
arcs_ui, ys = [], {0: -110, 1: -110}
for i, (aid, ten, tru, notes) in enumerate(ARCS):
    col = 0 if i < 6 else 1
    h = 46 + 38 * len(notes)
    arcs_ui.append({"name": f"Arc{i}", "active": False,
                    "rect": {"anchor": [0.5, 1], "pivot": [0.5, 1], "anchoredPosition": [-290 + 580 * col, ys[col]], "size": [570, h]},
                    "children": [label("Title", [24, 0], [540, 44], ten, tru, 28, True)] +
                                [note(k, en, ru) for k, (en, ru) in enumerate(notes)]})
    ys[col] -= h + 8
assert min(ys.values()) > -800, ys

page2 = {"name": "Page2", "rect": {"anchor": [0.5, 0.5], "anchoredPosition": [0, 0], "size": [1200, 820]},
         "components": [{"type": "PPSetActive", "PPName": "Chapter", "ActiveID": 2}, {"type": "Image", "sprite": "story/journal_panel"}],
         "children": [
             {"name": "Heading", "rect": {"anchor": [0.5, 1], "anchoredPosition": [0, -55], "size": [900, 70]},
              "components": [{"type": "Text", "fontSize": 44, "bold": True, "color": "#3A2415", "alignment": "Center", "raycastTarget": False},
                             {"type": "SwitchLanguge", "EnglishVer": "Quest journal: the election", "RussianVer": "Журнал заданий: выборы"}]},
             {"name": "Close", "rect": {"anchor": [1, 1], "anchoredPosition": [-60, -60], "size": [80, 80]},
              "components": [{"type": "Image", "sprite": "story/button_close"},
                             {"type": "Button", "onClick": [call("Day#MainSystem", "SettingsButton", "Canvas/Story/Journal")]}]}] + arcs_ui}

ui = [{"name": "Chapter2", "rect": {"stretch": True}, "children": [
    quest_button("RedGift", "chapter2/gift_red", 110, [call(f"{Q}#GiftsQuest", "OnGiftbuttonClick", True)]),
    quest_button("GreenGift", "chapter2/gift_green", 250, [call(f"{Q}#GiftsQuest", "OnGiftbuttonClick", False)]),
    quest_button("Leaflet", "chapter2/leaflet", 390, [call(f"{Q}#Leaflets", "OnLeafletsButtonClick")]),
    baby_bubble] + [bubble(cid) for cid in CAST]}]
write_scene(f"{DAY}/chapter2_ui.json", ui, "The interface of chapter2.json (written by scripts/chapter2_content.py): the gift and leaflet\nbuttons, the characters' bubbles and Baby's.")
write_scene(f"{DAY}/chapter2_journal.json", [page2], "The journal's page of chapter 2 (written by scripts/chapter2_content.py), over the first one\nwhile the store int \"Chapter\" is 2.")

# ---- the stones, on the weights' tray (local to Shop/Scales like the weights) ----
weights_x = {1000: -8.82, 500: -7.64, 250: -6.59, 200: -5.63, 100: -4.73, 50: -3.9, 25: -3.13}
stones = []
for (grams, _, w, h), x in zip(STONES, weights_x.values()):
    stones.append({"name": f"S{grams}", "tag": "Weight", "layer": "Weights", "active": False,
                   "transform": {"position": [x, -1.2]},
                   "components": [{"type": "SpriteRenderer", "sprite": f"chapter2/stone_{grams}", "sortingOrder": 10},
                                  {"type": "Rigidbody2D", "mass": grams / 1000, "freezeRotation": True},
                                  {"type": "BoxCollider2D", "size": [w * 0.9, h * 0.85]},
                                  {"type": "Drag"}]})
write_scene(f"{DAY}/stones.json", {"objects": [{"name": "Stones", "transform": {"position": [-1.2, 1.4]}, "children": stones}]},
      "The strange girl's stones (written by scripts/chapter2_content.py): shown instead of the counter-weights\nwhile her quest runs. Masses in kg on the bodies, as the weights.")

# ---- the slide show between chapters 2 and 3, made on the pattern of the first one ----
first = load("content/scenes/FirstChapterToSecond/scene.json")
show = copy.deepcopy(first)
SLIDES = [  # name, sprite of the first item (and second), ru, en
    ("Campaign", "chapter2/gift_red", "chapter2/gift_green",
     "Двадцать подарков, двадцать листовок, десять идеальных взвешиваний: город запомнил лавку.",
     "Twenty gifts, twenty leaflets, ten ideal weighings: the town remembers the shop."),
    ("Stones", "chapter2/stone_900", "chapter2/stone_300",
     "Странная девочка забрала свои камни и разбудила старую печеньковую машину.",
     "The strange girl took her stones back and woke the old cookie machine."),
    ("Bouquet", "story/bouquet", None,
     "Малыш и Люба теперь покупают зефир на двоих.",
     "Baby and Lyuba now buy marshmallows for two."),
    ("Mayor", "chapter2/leaflet", "chapter2/leaflet",
     "Ночь выборов: Павел Громов — мэр. А банкир тем временем купил кондитерскую фабрику...",
     "Election night: Pavel Gromov is mayor. Meanwhile the banker has bought the sweets factory..."),
]
fill_slides(show, SLIDES)
for o in show["objects"]:
    if o["name"] == "SlideShow":
        o["components"][0]["_blackoutDuration"] = first["objects"][1]["components"][0]["_blackoutDuration"]
write_scene("content/scenes/SecondChapterToThird/scene.json", show,
      """Between the second and the third chapter (written by scripts/chapter2_content.py): the campaign, the
stones, Baby and Lyuba, the election night. The blackout leads to the end-of-day screen, which
counts the day that ended here.""")
