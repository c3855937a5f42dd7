"""The pieces the general templates are written from (objects, widgets, buttons, grids) and where they go."""
import json
import os

from template_parts import collider, grid, message, obj, sprite, texture  # the general templates build with these too

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "content", "packages", "Interface", "generals")
GOLD, CREAM, GREY = "F8D27A", "FFF2D0", "B8A890"


def label(text, size, depth, w, h, color=CREAM, align=None, effect="Outline"):
    c = {"type": "UILabel", "text": text, "fontSize": size, "depth": depth, "width": w, "height": h, "color": color}
    if effect:
        c["effect"] = effect
    if align:
        c["alignment"] = align
    return c


def button(name, pos, fn, text, w=150, h=50, size=22, depth=20, look="button", active=True):
    return obj(name, pos, [sprite(look, w, h, depth, "Sliced"), collider(w, h), message(fn),
                           {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}],
               [obj(name + "Text", (0, 0, 0), [label(text, size, depth + 2, w - 12, h - 10, "FFF2D0", "Center")])],
               active=active)


def digits(name, pos, count, w=18, h=26, depth=30):
    return grid(name, pos, w + 2, children=[obj("D%d" % i, (i * (w + 2), 0, 0), [sprite("0", w, h, depth)])
                                            for i in range(count)])


def refs(paths):
    return [{"ref": p} for p in paths]


def save(name, root):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".prefab.json"), "w", encoding="utf-8") as f:
        json.dump({"root": root}, f, indent=1, ensure_ascii=False)
        f.write("\n")
