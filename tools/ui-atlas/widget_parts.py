"""The widget builders the template writers share: nodes, sprites, labels, textures, buttons, grids and panels with
their behaviour's ordered widget lists."""
import json
import os


def node(name, pos=(0, 0, 0), components=None, children=None, active=True):
    n = {"name": name, "position": list(pos)}
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def sprite(name, pos, spr, w, h, depth, atlas="ItemsUi", sliced=False, color=None, children=None, active=True,
           extra=None, pivot=None):
    c = {"type": "UISprite", "atlas": atlas, "sprite": spr, "width": w, "height": h, "depth": depth}
    if sliced:
        c["spriteType"] = "Sliced"
    if color:
        c["color"] = color
    if pivot:
        c["pivot"] = pivot
    return node(name, pos, [c] + (extra or []), children, active)


def label(name, pos, text, size, w, h, depth=8, align="Center", effect=None, active=True, color=None):
    c = {"type": "UILabel", "text": text, "fontSize": size, "depth": depth, "width": w, "height": h,
         "alignment": align}
    if effect:
        c["effect"] = "Outline"
        c["effectColor"] = effect
    if color:
        c["color"] = color
    return node(name, pos, [c], active=active)


def texture(name, pos, w, h, depth):
    return node(name, pos, [{"type": "UITexture", "width": w, "height": h, "depth": depth}])


def button(name, pos, text, function, w=140, h=46, spr="button", atlas="HomeUi", press=None, release=None,
           size=22):
    comps = [{"type": "UISprite", "atlas": atlas, "sprite": spr, "spriteType": "Sliced", "width": w, "height": h,
              "depth": 6},
             {"type": "BoxCollider", "size": [w, h, 0]}]
    if function:
        comps.append({"type": "UIButtonMessage", "functionName": function, "target": {"ref": "."}})
    if press:
        comps.append({"type": "UIButtonMessage", "functionName": press, "trigger": "OnPress", "target": {"ref": "."}})
    if release:
        comps.append({"type": "UIButtonMessage", "functionName": release, "trigger": "OnRelease",
                      "target": {"ref": "."}})
    return node(name, pos, comps, [label(name + "Text", (0, 0, 0), text, size, w - 10, h - 10, 9, effect="3A1408")])


def grid(name, pos, cell_w=0, cell_h=0, per_line=0, children=None, vertical=False, sorted_=False):
    c = {"type": "UIGrid"}
    if vertical:
        c["arrangement"] = "Vertical"
    if sorted_:
        c["sorted"] = True
    if cell_w:
        c["cellWidth"] = cell_w
    if cell_h:
        c["cellHeight"] = cell_h
    if per_line:
        c["maxPerLine"] = per_line
    return node(name, pos, [c], children)


def refs(paths):
    return [{"ref": p} for p in paths]


def raise_depths(nodes, by):
    for n in nodes:
        for c in n.get("components", []):
            if "depth" in c and c["type"] != "Panel":
                c["depth"] += by
        raise_depths(n.get("children", []), by)


def panel(name, depth, size, lists, children, script=None, tick=0, cell=False, keep=False):
    behaviour = {"type": "QoScirptBehaviour", "scriptFileName": script or name}
    if keep:
        # Closed without removal, the panel is hidden and kept, to be shown again as it was.
        behaviour["keepInMemory"] = True
    if tick:
        behaviour["scriptUpdateFPS"] = tick
    for key in ("sprites", "labels", "texs", "grids", "gameObjects"):
        if lists.get(key):
            behaviour[key] = refs(lists[key])
    comps = []
    if cell:
        # A cell or row draws inside the panel it is made under, above that panel's own backgrounds.
        raise_depths(children, 20)
    else:
        comps.append({"type": "Panel", "depth": depth})
    if size:
        comps.append({"type": "BoxCollider", "size": [size[0], size[1], 0]})
    comps.append(behaviour)
    return {"root": {"name": name, "components": comps, "children": children}}


def cell_panel(*args, **kwargs):
    return panel(*args, cell=True, **kwargs)


def backdrop(w, h, spr="panel_bg", atlas="HomeUi"):
    return sprite("Bg", (0, 0, 0), spr, w, h, 1, atlas=atlas, sliced=True)


def write_templates(folder, templates, version=1):
    # Each template as <name>.prefab.json, and the package's description.
    os.makedirs(folder, exist_ok=True)
    for name, doc in templates.items():
        with open(os.path.join(folder, name + ".prefab.json"), "w", encoding="utf-8") as f:
            json.dump(doc, f, ensure_ascii=False, indent=1)
            f.write("\n")
    with open(os.path.join(folder, "package.json"), "w") as f:
        f.write('{"version": %d}\n' % version)


# The main city template, whose feature buttons several writers own one or a few of.
CITY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Interface",
                    "home", "MainCityPanel.prefab.json")


def city_button(name, position, function, text, children=None):
    # A feature button of the main city, in the size all of them share.
    return {"name": name, "position": list(position), "components": [
        {"type": "UISprite", "atlas": "HomeUi", "sprite": "button", "spriteType": "Sliced", "width": 132,
         "height": 56, "depth": 4},
        {"type": "BoxCollider", "size": [132, 56, 0]},
        {"type": "UIButtonMessage", "functionName": function, "target": {"ref": "."}}],
        "children": [{"name": name + "Text", "position": [0, 0, 0], "components": [
            {"type": "UILabel", "text": text, "fontSize": 24, "depth": 6, "width": 124, "height": 32,
             "alignment": "Center", "effect": "Outline", "effectColor": "2A1408", "color": "FFE6A0"}]}] +
        (children or [])}


def put_children(path, nodes):
    # Writes `nodes` into the template at `path` by name: a child of that name is replaced where it stands, a new
    # one goes last; the other children are left as they are, so a second run changes nothing.
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    children = doc["root"].setdefault("children", [])
    where = {c.get("name"): i for i, c in enumerate(children)}
    for n in nodes:
        if n["name"] in where:
            children[where[n["name"]]] = n
        else:
            children.append(n)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")
