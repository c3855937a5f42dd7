"""The pieces UI templates are made of (objects, sprites of the HomeUi atlas, labels, textures, buttons, grids, item
cells), for the template scripts of the development, roster, formation, showcase, growth and arena panels."""
import json
import os

ATLAS = "HomeUi"
GOLD, CREAM, GREY, GREEN = "F8D27A", "FFF2D0", "B8A890", "9CFF8A"
# The shops' panel depth: above every full-screen feature panel that opens a shop (their roots stand at 58 at most),
# so a shop draws over its opener wherever it stands; among shops, and panels kept at their depth, place decides.
SHOP_DEPTH = 59


def obj(name, pos=(0, 0, 0), comps=None, children=None, active=True, scale=None, rotation=None):
    o = {"name": name, "position": list(pos)}
    if not active:
        o["active"] = False
    if scale:
        o["scale"] = list(scale)
    if rotation:
        o["rotation"] = list(rotation)
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o


def sprite(s, w, h, depth, kind=None, color=None, pivot=None):
    c = {"type": "UISprite", "atlas": ATLAS, "sprite": s, "width": w, "height": h, "depth": depth}
    if kind:
        c["spriteType"] = kind
    if color:
        c["color"] = color
    if pivot:
        c["pivot"] = pivot
    return c


def label(text, size, depth, w, h, color=CREAM, align="Center", effect="Outline"):
    c = {"type": "UILabel", "text": text, "fontSize": size, "depth": depth, "width": w, "height": h, "color": color,
         "alignment": align}
    if effect:
        c["effect"] = effect
    return c


def texture(w, h, depth):
    return {"type": "UITexture", "width": w, "height": h, "depth": depth}


def collider(w, h):
    return {"type": "BoxCollider", "size": [w, h, 0]}


def message(fn):
    return {"type": "UIButtonMessage", "functionName": fn, "target": {"ref": "."}}


def button(name, pos, fn, text, w=150, h=50, size=22, depth=20, look="button", active=True):
    return obj(name, pos, [sprite(look, w, h, depth, "Sliced"), collider(w, h), message(fn),
                           {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}],
               [obj(name + "Text", (0, 0, 0), [label(text, size, depth + 2, w - 12, h - 10)])], active=active)


def grid(name, pos, cell_w, cell_h=0, vertical=False, children=None, sorted_=False, per_line=0):
    c = {"type": "UIGrid", "cellWidth": cell_w}
    if cell_h:
        c["cellHeight"] = cell_h
    if vertical:
        c["arrangement"] = "Vertical"
    if sorted_:
        c["sorted"] = True
    if per_line:
        c["maxPerLine"] = per_line
    return obj(name, pos, [c], children)


def text(name, pos, value, size=18, depth=30, w=160, h=26, color=CREAM, align="Center", active=True):
    return obj(name, pos, [label(value, size, depth, w, h, color, align)], active=active)


def item_cell(name, pos, depth=30, size=64, active=True):
    # An item: its frame, picture and count (held/need for a requirement).
    return obj(name, pos, [sprite("kuang2", size + 6, size + 6, depth, "Sliced")], [
        obj("Icon", (0, 0, 0), [texture(size, size, depth + 1)]),
        obj("Count", (0, -size // 2 - 2, 0), [label("", 14, depth + 3, size + 30, 20, "FFFFFF")]),
    ], active=active)


def stars(name, pos, count, spacing=22, depth=30, look="star", size=20):
    return obj(name, pos, [], [obj("S%d" % i, (i * spacing, 0, 0), [sprite(look, size, size, depth)])
                               for i in range(count)])


def dot(name, pos, depth=40, active=False):
    return obj(name, pos, [sprite("red_dot", 18, 18, depth)], active=active)


def save(folder, name, root):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".prefab.json"), "w", encoding="utf-8") as f:
        json.dump({"root": root}, f, indent=1, ensure_ascii=False)
        f.write("\n")


def popup_frame(name, w, h, caption, children, depth=60):
    # A pop-up of w x h over a dimmed screen, running script `name`: frame, title bar and the close button.
    return obj(name, (0, 0, 0), [{"type": "Panel", "depth": depth}, collider(960, 640), behaviour(name)], [
        obj("Blocker", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000090")]),
        obj("Frame", (0, 0, 0), [sprite("panel_bg", w, h, 1, "Sliced")]),
        obj("TitleBar", (0, h // 2 - 24, 0), [sprite("strip", 300, 40, 2, "Sliced")],
            [text("Caption", (0, 0, 0), caption, 22, 4, 280, 30, GOLD)]),
    ] + children + [button("CloseButton", (w // 2 - 60, h // 2 - 24, 0), "Close", "MSG_BOX_CLOSE", 90, 38, 16,
                           depth=6)])


def behaviour(script, **lists):
    c = {"type": "QoScirptBehaviour", "scriptFileName": script}
    for key, paths in lists.items():
        c[key] = [{"ref": p} for p in paths]
    return c
