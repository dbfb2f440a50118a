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
