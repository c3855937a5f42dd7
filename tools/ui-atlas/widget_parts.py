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


def behaviour(name, lists, tick=0, keep=False):
    # The panel behaviour running script `name`, with its widget lists and its updates a second.
    c = {"type": "QoScirptBehaviour", "scriptFileName": name}
    if keep:
        # Closed without removal, the panel is hidden and kept, to be shown again as it was.
        c["keepInMemory"] = True
    if tick:
        c["scriptUpdateFPS"] = tick
    for key in ("sprites", "labels", "texs", "grids", "gameObjects"):
        if lists.get(key):
            c[key] = refs(lists[key])
    return c


def panel(name, depth, size, lists, children, script=None, tick=0, cell=False, keep=False):
    comps = []
    if cell:
        # A cell or row draws inside the panel it is made under, above that panel's own backgrounds.
        raise_depths(children, 20)
    else:
        comps.append({"type": "Panel", "depth": depth})
    if size:
        comps.append({"type": "BoxCollider", "size": [size[0], size[1], 0]})
    comps.append(behaviour(script or name, lists, tick, keep))
    return {"root": {"name": name, "components": comps, "children": children}}


def cell_panel(*args, **kwargs):
    return panel(*args, cell=True, **kwargs)


def clicker(w, h, function, target="."):
    # What makes a widget of w x h a button: its collider and the message it sends to `target`'s behaviour.
    return [{"type": "BoxCollider", "size": [w, h, 0]},
            {"type": "UIButtonMessage", "functionName": function, "target": {"ref": target}}]


def pressed_clicker(w, h, function, target="."):
    # The same, the widget shrinking a little while pressed.
    return clicker(w, h, function, target) + [{"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}]


def backdrop(w, h, spr="panel_bg", atlas="HomeUi"):
    return sprite("Bg", (0, 0, 0), spr, w, h, 1, atlas=atlas, sliced=True)


def fill_from_left(n):
    # A bar's fill grows from its left edge (where it is placed): every "Fill" sprite below `n`.
    if n.get("name") == "Fill":
        for c in n.get("components", []):
            if c.get("type") == "UISprite":
                c["pivot"] = "Left"
    for child in n.get("children", []):
        fill_from_left(child)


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

# Where the city's feature buttons stand (960 x 640 layout), clear of the five places of the line-up's figures
# (slots 5, 1, 2, 4 and 6 from the left, each figure about 150 wide, from its plate 60 below its place to its head
# about 220 above it, the level and stars 10 below it): a row above the figures' heads and below the bars, a column
# in the gap between the leftmost figure and the leader, and one place under the raised figure of slot 2, between the
# plates of its neighbours. The row keeps inside the 853 units a 4:3 screen shows.
CITY_BUTTON_SIZE = (92, 40)
CITY_PLACES = {
    "Recruit": (-377, 86), "Campaign": (-280, 86), "Quests": (-183, 86), "Challenge": (-86, 86), "Arena": (11, 86),
    "KingElection": (-183, 42), "RankedSeason": (-183, -2), "Alliance": (-183, -46), "LuckyWheel": (-183, -90),
    "FortuneWheel": (-183, -134), "Monopoly": (-183, -178), "WhackAMole": (-183, -222),
    "ProtectionFee": (113, -224),
}


def city_button(name, function, text, children=None):
    # A feature button of the main city at its place, in the size all of them share.
    w, h = CITY_BUTTON_SIZE
    x, y = CITY_PLACES[name]
    return {"name": name, "position": [x, y, 0], "components": [
        {"type": "UISprite", "atlas": "HomeUi", "sprite": "button", "spriteType": "Sliced", "width": w,
         "height": h, "depth": 4},
        {"type": "BoxCollider", "size": [w, h, 0]},
        {"type": "UIButtonMessage", "functionName": function, "target": {"ref": "."}}],
        "children": [{"name": name + "Text", "position": [0, 0, 0], "components": [
            {"type": "UILabel", "text": text, "fontSize": 20, "depth": 6, "width": w - 6, "height": 28,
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


def move_children(path, places):
    # Moves the template's children named in `places` there, keeping their z and everything else: name -> (x, y),
    # or (x, y, width, height) to size the child's widget as well.
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    for c in doc["root"].get("children", []):
        if c.get("name") in places:
            place = places[c["name"]]
            c["position"] = [place[0], place[1], (c.get("position") or [0, 0, 0])[2]]
            widget = next((w for w in c.get("components", []) if "width" in w), None)
            if len(place) == 4 and widget:
                widget["width"], widget["height"] = place[2], place[3]
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")
