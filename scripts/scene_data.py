"""Helpers the content scripts share: reading and writing scene data (JSON with // comment lines),
shape-recipe sprites and bound calls."""
import json
import os


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.loads("\n".join(l for l in f.read().split("\n") if not l.strip().startswith("//")))


def write(path, data, comment):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        for line in comment.strip().split("\n"):
            f.write("// " + line + "\n")
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def objects_text(objs, depth):
    """One object a line (its components inline), its children on the lines below, a level deeper."""
    out = []
    for o in objs:
        kids = o.get("children") if isinstance(o, dict) else None
        pad = " " * depth
        if not kids:
            out.append(pad + json.dumps(o, ensure_ascii=False))
            continue
        head = json.dumps({k: v for k, v in o.items() if k != "children"}, ensure_ascii=False)
        out.append(pad + head[:-1] + ', "children": [\n' + objects_text(kids, depth + 1) + "]}")
    return ",\n".join(out)


def write_scene(path, data, comment):
    """Scene data (a list of objects or {"objects": [...]}) a line an object: it is read at every
    load, and most of an indented file is blanks. `comment` is a text or a list of lines."""
    objs = data["objects"] if isinstance(data, dict) else data
    assert not isinstance(data, dict) or list(data) == ["objects"]
    body = objects_text(objs, 1)
    text = ('{"objects": [\n' + body + "\n]}\n") if isinstance(data, dict) else ("[\n" + body + "\n]\n")
    assert json.loads(text) == data
    lines = comment.strip().split("\n") if isinstance(comment, str) else list(comment)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join("// " + l + "\n" for l in lines) + text)


def sprite_writer(folder):
    """A sprite(name, size, shapes, ppu=100) that writes shape recipes into `folder`."""
    def sprite(name, size, shapes, ppu=100):
        os.makedirs(folder, exist_ok=True)
        with open(f"{folder}/{name}.json", "w") as f:
            json.dump({"size": size, "pixelsPerUnit": ppu, "shapes": shapes}, f, separators=(",", ":"))
    return sprite


def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def character_body(sprite, face, tint=None):
    """A story character's body: hidden below the counter until its day, then it rises by itself."""
    spr = {"type": "SpriteRenderer", "sprite": sprite, "sortingOrder": 0}
    if tint:
        spr["color"] = tint
    return {"name": "Body", "layer": "Customers", "active": False, "transform": {"position": [0, -9, 0]},
            "components": [{"type": "Rigidbody2D", "freezeRotation": True, "gravityScale": -4.5},
                           {"type": "BoxCollider2D", "size": [1.2, 0.2], "offset": [0, 0.1], "friction": 0}],
            "children": [{"name": "Sprite", "components": [spr]},
                         {"name": "Face", "transform": {"position": [0, 2.6, 0]},
                          "components": [{"type": "SpriteRenderer", "sprite": face, "sortingOrder": 1}]}]}


def quest_character(root, cid, ru, en, body, effects, extra_components=(), on_active=None, ids=(-1, -1, -1)):
    """An NPCGiveQuest object under `root` (e.g. "Chapter2") with its bubble in Canvas/<root>."""
    c = {"type": "NPCGiveQuest", "ID": cid, "TextRU": ru, "TextEN": en, "DayLogic": "Day",
         "Buble": f"Canvas/{root}/Bubble{cid}", "text": f"Canvas/{root}/Bubble{cid}/Text",
         "NPC": f"{root}/{cid}/Body", "EffectPhraseID": ids[0], "EffectPhraseID1": ids[1], "EffectPhraseID2": ids[2]}
    for key, calls in zip(("effect", "effect1", "effect2"), effects):
        if calls:
            c[key] = calls
    if on_active:
        c["OnQuestActive"] = on_active
    return {"name": cid, "components": [c] + list(extra_components), "children": [body]}


def slide_copy(pattern, old, name, ru, en):
    """A copy of the slide `pattern` (named `old`) as slide `name` with its caption in both languages."""
    s = json.loads(json.dumps(pattern).replace(f"Canvas/Slides/{old}", f"Canvas/Slides/{name}"))
    s["name"] = name
    caption = next(c for c in s["children"] if c["name"] == "Caption")
    for comp in caption["children"][0]["components"]:
        if comp["type"] == "MenuLabel":
            comp["ru"], comp["en"] = ru, en
    return s


def fill_slides(show, slides):
    """Replaces a chapter slide show's slides with copies of its "Election" slide: one per
    (name, first picture, second picture or None, Russian caption, English caption)."""
    canvas = next(o for o in show["objects"] if o["name"] == "Canvas")
    holder = next(c for c in canvas["children"] if c["name"] == "Slides")
    pattern = next(c for c in holder["children"] if c["name"] == "Election")
    made = []
    for name, item0, item1, ru, en in slides:
        s = slide_copy(pattern, "Election", name, ru, en)
        picture = next(c for c in s["children"] if c["name"] == "Picture")
        items = [c for c in picture["children"] if c["name"].startswith("Item")]
        for item, spr in zip(items, (item0, item1)):
            if spr is None:
                picture["children"].remove(item)
                continue
            for comp in item["components"]:
                if comp["type"] in ("Image", "SpriteRenderer"):
                    comp["sprite"] = spr
        made.append(s)
    holder["children"] = made
    for o in show["objects"]:
        if o["name"] == "SlideShow":
            o["components"][0]["_slides"] = [f"Canvas/Slides/{n}#Slide" for n, *_ in slides]
