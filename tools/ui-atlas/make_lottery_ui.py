#!/usr/bin/env python3
"""Writes the recruitment templates (content/packages/Interface/minigames): the recruit hall PanelHeroShowcase, the
draw panel PanelDrawLotsEvent with its atlas "DrawUi" (content/builtin/Interface/minigames: each kind's backdrop
"bg1"/"bg2", title plates "qiuqian1"/"qiuqian2", info tags "info1"/"info2"/"info4", draw buttons "qiuqian_once"/
"qiuqian_ten" and "quayKC_once"/"quayKC_the", the limited draw's ribbon "infoLimit"), the result panel PanelRecruit with its ten-card reel display (clips "dananshi" with
the events Stop1 .. Stop10 and "dananshiStop"), and the result's opening effect Archives_Map_eff
(content/packages/Effect/effects). The hall finds its widgets by its behaviour's lists, the other panels by these
paths. Deterministic."""
import copy
import json
import math
import os

from atlas_paint import framed_box
from make_campaign_atlas import Atlas, polygon
from table_io import item_row, merged, read, write
from widget_parts import (CITY, button, city_button, grid, label, node, panel, put_children, raise_depths, sprite,
                          texture, write_templates)

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "content", "packages", "Interface", "minigames")
EFFECTS = os.path.join(HERE, "..", "..", "content", "packages", "Effect", "effects")
ATLAS_OUT = os.path.join(HERE, "..", "..", "content", "builtin", "Interface", "minigames")
ICON = os.path.join(HERE, "..", "..", "content", "packages", "Interface", "items", "OneRewardIcon.prefab.json")
GOLD, CREAM, GREEN, RED = "F8D27A", "FFF2D0", "9CFF8A", "FF8A6A"
OUTLINE = "3A1408"


def home(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas="HomeUi", **kw)


def items(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas="ItemsUi", **kw)


def text(name, pos, value, size, w, h, depth=12, color=CREAM, align="Center", active=True):
    return label(name, pos, value, size, w, h, depth, align=align, effect=OUTLINE, color=color, active=active)


def close_button(pos=(440, 280, 0)):
    return button("CloseButton", pos, "X", "Close", w=56, h=48, spr="bt_red")


def message_button(name, pos, caption, function, w=150, h=50, spr="button", children=None, active=True):
    b = button(name, pos, caption, function, w=w, h=h, spr=spr)
    if children:
        b["children"] += children
    if not active:
        b["active"] = False
    return b


def reward_icon(name, pos, at, active=True):
    # The items package's reward icon, its behaviour and lists with it, as a nested cell at path `at` of the
    # template (the lists' paths are the template's).
    with open(ICON, encoding="utf-8") as f:
        root = copy.deepcopy(json.load(f)["root"])
    for component in root["components"]:
        for key in ("sprites", "labels", "texs", "grids", "gameObjects"):
            for ref in component.get(key, []):
                ref["ref"] = at + "/" + ref["ref"]
    root["name"] = name
    root["position"] = list(pos)
    if not active:
        root["active"] = False
    return root


def left(n):
    # A label placed by its left end.
    n["components"][0]["pivot"] = "Left"
    return n


def price(name, pos, icon_atlas_sprite, active=True):
    return node(name, pos, children=[
        items("Icon", (-40, 0, 0), icon_atlas_sprite, 30, 30, 14),
        text("Text", (60, 0, 0), "", 20, 140, 28, 14, GOLD, "Left"),
    ], active=active)


def token(name, pos, active=False):
    return node(name, pos, children=[
        texture("Icon", (-90, 0, 0), 30, 30, 14),
        text("Text", (0, 0, 0), "", 18, 150, 28, 14, CREAM, "Left"),
    ], active=active)


# ---- the recruit hall ----

# The featured general stands in the middle on its pedestal, between the coin and gold kinds' plates at the foot
# (the hall places those two at start); the limited kind's plate at the right, the next milestone at the left.
HALL_COIN_AT, HALL_GOLD_AT = (-278, -196, -10), (278, -196, -10)


def kind_button(name, pos, caption, function, help_function, extra=()):
    b = message_button(name, pos, caption, function, w=180, h=70, spr="button")
    b["children"] += [
        home("Mark", (78, 28, 0), "red_dot", 20, 20, 16, active=False),
        message_button("Help", (0, -56, 0), "MSG_DRAW_HELP", help_function, w=90, h=32, spr="button_blue"),
    ] + list(extra)
    return b


# The hall's widgets by list and index, as its class addresses them.
HALL_LISTS = {
    "texs": ["Bg", "Pedestal"],
    "gameObjects": ["Featured", "Featured/Model", "Featured/Desc", "Hint", "Help", "Kinds/Coin", "Kinds/Gold",
                    "Detail", "Milestone/Cell"],
    "labels": ["Featured/Name", "Featured/Desc", "Help/Text1", "Help/Text2", "Kinds/Gold/FirstTen", "Milestone/Name",
               "Milestone/Left"],
    "sprites": ["Kinds/Coin/Mark", "Kinds/Gold/Mark", "Featured/Type", "Featured/Aptitude", "Kinds/Gold/TokenMark"],
    "grids": ["Milestone/Cell", "Featured/Stars"],
}

hall = panel("PanelHeroShowcase", 60, (960, 640), HALL_LISTS, [
    texture("Bg", (0, 0, 0), 960, 640, 1),
    texture("Pedestal", (0, -150, 0), 320, 110, 3),
    text("Title", (0, 285, 0), "MSG_HALL_TITLE", 32, 300, 40, 12, GOLD),
    node("Featured", (0, 0, 0), children=[
        # Tapped on the general's body, which stands up from its feet at the holder.
        node("Model", (0, -150, -10), [{"type": "BoxCollider", "size": [200, 200, 0], "center": [0, 80, 0]},
                                       {"type": "UIButtonMessage", "functionName": "AttackDemo",
                                        "target": {"ref": "."}}]),
        text("Name", (0, 160, 0), "", 28, 240, 36, 14, GOLD),
        home("Type", (-130, 160, 0), "type1", 28, 28, 14),
        home("Aptitude", (130, 160, 0), "r", 36, 20, 14),
        grid("Stars", (-66, 126, 0), cell_w=22, children=[home("S%d" % i, (i * 22, 0, 0), "Star", 20, 20, 14)
                                                         for i in range(7)]),
        text("Desc", (0, -232, 0), "", 18, 320, 26, 14, CREAM, active=False),
    ]),
    text("Hint", (0, 92, 0), "MSG_HALL_TAP_HINT", 18, 300, 24, 16, GREEN, active=False),
    node("Kinds", (0, 0, 0), children=[
        kind_button("Coin", HALL_COIN_AT, "MSG_DRAW_TITLE_COIN", "OpenCoinDraw", "ShowCoinHelp"),
        kind_button("Gold", HALL_GOLD_AT, "MSG_DRAW_TITLE_GOLD", "OpenGoldDraw", "ShowGoldHelp", [
            items("TokenMark", (-78, 28, 0), "jifenQuan", 24, 24, 16, active=False),
            text("FirstTen", (0, -88, 0), "MSG_DRAW_FIRST_TEN", 16, 260, 22, 16, GREEN, active=False),
        ]),
        kind_button("Limit", (300, 60, 0), "MSG_DRAW_TITLE_LIMIT", "OpenLimitedDraw", "ShowLimitedHelp"),
    ]),
    node("Milestone", (-300, 60, 0), children=[
        home("Back", (0, 0, 0), "row_bg", 320, 80, 4, sliced=True),
        grid("Cell", (-110, 0, -5)),
        text("Name", (60, 14, 0), "", 18, 190, 24, 12, GOLD, "Left"),
        text("Left", (60, -14, 0), "", 16, 190, 22, 12, CREAM, "Left"),
    ]),
    # The general's detail layer over the pedestal, which the hall keeps hidden.
    node("Detail", (0, -40, -30), children=[
        home("Back", (0, 0, 0), "panel_bg", 420, 300, 30, sliced=True),
    ]),
    node("Help", (0, 0, -40), children=[
        home("Back", (0, 0, 0), "panel_bg", 560, 260, 40, sliced=True),
        text("Text1", (0, 50, 0), "", 20, 500, 80, 42, CREAM),
        text("Text2", (0, -50, 0), "", 18, 500, 80, 42, GREEN),
    ], active=False),
    close_button(),
], tick=10)


# ---- the lucky wheel's pool ----

# The wheel's special slot is item 888, the pool of gold the spins feed: its cell and tip show it as the gold it pays.
header, existing = read("ST_Item")
write("ST_Item", header, merged(existing, [item_row(header, 888, "奖池", "幸运转盘的奖池，抽中者独得池中全部元宝", 0, 5, 1,
                                                   extra={"icon": "item900.png", "sort": 900, "showType": 0})]))


# ---- the draw panel ----

# Per kind: coins in bronze and amber, gold in crimson and rose; the first-general tag in jade; the limited ribbon
# in violet.
COIN_LOOK = ((150, 100, 50), (80, 48, 20), (240, 200, 110))
GOLD_LOOK = ((160, 50, 70), (80, 16, 30), (250, 170, 190))


def ring(r_out, r_in, colour, alpha=255):
    # A band between two radii (fractions of the sprite's half size), smooth at both edges.
    def paint(px, py, w, h):
        d = math.hypot(px - w / 2, py - h / 2) / (min(w, h) / 2)
        px_size = 2 / min(w, h)
        a = max(0.0, min(1.0, (r_out - d) / px_size + 0.5)) * max(0.0, min(1.0, (d - r_in) / px_size + 0.5))
        return (*colour, a * alpha)
    return paint


def radial(r, inner, outer, alpha=255):
    # A disc of radius r (a fraction of the half size) shading from `inner` at the centre to `outer` at its edge.
    def paint(px, py, w, h):
        d = math.hypot(px - w / 2, py - h / 2) / (min(w, h) / 2)
        t = min(1.0, d / r)
        a = max(0.0, min(1.0, (r - d) * min(w, h) / 2 + 0.5))
        return (*(inner[i] + (outer[i] - inner[i]) * t for i in range(3)), a * alpha)
    return paint


def soft_glow(colour, peak=230):
    def paint(px, py, w, h):
        d = math.hypot(px - w / 2, py - h / 2) / (min(w, h) / 2)
        return (*colour, max(0.0, 1 - d) ** 1.6 * peak)
    return paint


def studs(n, r, size, colour):
    # n round studs on a circle of radius r, each `size` across (fractions of the half size).
    def paint(px, py, w, h):
        half = min(w, h) / 2
        for k in range(n):
            a = 2 * math.pi * k / n
            cx, cy = w / 2 + math.cos(a) * r * half, h / 2 + math.sin(a) * r * half
            d = math.hypot(px - cx, py - cy) / half
            if d < size:
                return (*colour, max(0.0, min(1.0, (size - d) * half + 0.5)) * 255)
        return (0, 0, 0, 0)
    return paint


def ticks(n, r_out, r_in, width, colour):
    # n short strokes pointing at the centre between two radii.
    def paint(px, py, w, h):
        half = min(w, h) / 2
        dx, dy = px - w / 2, py - h / 2
        d = math.hypot(dx, dy) / half
        if d < r_in or d > r_out:
            return (0, 0, 0, 0)
        a = math.atan2(dy, dx) % (2 * math.pi / n)
        off = min(a, 2 * math.pi / n - a) * d * half
        return (*colour, max(0.0, min(1.0, width - off + 0.5)) * 255)
    return paint


def draw_atlas():
    a = Atlas("DrawUi", 512, 1024)
    for n, (top, bottom, edge) in enumerate([COIN_LOOK, GOLD_LOOK], start=1):
        a.place("bg%d" % n, 64, 64, [framed_box(top, bottom, edge, 14, 4)], 18)
        a.place("qiuqian%d" % n, 240, 44, [framed_box(edge, top, bottom, 18, 3),
                                            polygon([(0.04, 0.5), (0.1, 0.2), (0.1, 0.8)], bottom, bottom, 1),
                                            polygon([(0.96, 0.5), (0.9, 0.2), (0.9, 0.8)], bottom, bottom, 1)])
        a.place("info%d" % n, 80, 140, [framed_box(top, bottom, edge, 10, 3),
                                         polygon([(0.5, 0.08), (0.8, 0.2), (0.5, 0.32), (0.2, 0.2)], edge, bottom,
                                                 1.5)])
    a.place("info4", 80, 140, [framed_box((60, 150, 110), (20, 70, 50), (170, 250, 200), 10, 3),
                               polygon([(0.5, 0.08), (0.8, 0.2), (0.5, 0.32), (0.2, 0.2)], (250, 230, 120),
                                       (20, 70, 50), 1.5)])
    for prefix, (top, bottom, edge), ten in (("qiuqian", COIN_LOOK, "ten"), ("quayKC", GOLD_LOOK, "the")):
        a.place(prefix + "_once", 64, 40, [framed_box(edge, top, bottom, 12, 3)], 16)
        a.place(prefix + "_" + ten, 64, 40, [framed_box((255, 236, 150), edge, bottom, 12, 3)], 16)
    a.place("infoLimit", 120, 40, [framed_box((190, 140, 250), (90, 40, 160), (240, 220, 255), 12, 3),
                                   polygon([(0.0, 0.0), (0.12, 0.5), (0.0, 1.0)], (60, 20, 110), (60, 20, 110), 1),
                                   polygon([(1.0, 0.0), (0.88, 0.5), (1.0, 1.0)], (60, 20, 110), (60, 20, 110), 1)],
            18)
    # Drawn at the sizes they are shown: the pool's seal on the draw panel, the result's glow, the opening ring.
    a.place("poolSeal", 240, 240, [radial(0.98, (250, 214, 120), (150, 90, 30)), ring(0.98, 0.93, (90, 40, 20)),
                                   radial(0.8, (120, 34, 46), (50, 10, 22)), ring(0.8, 0.76, (250, 220, 140)),
                                   ticks(48, 0.9, 0.84, 1.2, (120, 60, 20)), studs(8, 0.87, 0.035, (255, 244, 200))])
    a.place("resultGlow", 240, 240, [soft_glow((250, 214, 120))])
    a.place("openRing", 360, 360, [ring(0.99, 0.95, (250, 214, 120)), ring(0.86, 0.84, (250, 230, 170), 200),
                                   ticks(24, 0.94, 0.87, 2.0, (250, 214, 120)),
                                   studs(12, 0.9, 0.025, (255, 248, 220))])
    # The lucky wheel's highlight over the slot it stopped on; the vote's phase ribbons.
    a.place("slotHighlight", 110, 110, [soft_glow((255, 236, 160), 160), ring(0.97, 0.86, (255, 226, 120)),
                                        ring(0.8, 0.76, (255, 248, 220), 200)])
    for name, (top, bottom, edge) in (("votingRibbon", ((250, 214, 120), (170, 110, 30), (255, 244, 200))),
                                      ("resultRibbon", ((220, 70, 60), (120, 20, 20), (250, 214, 120)))):
        a.place(name, 200, 40, [framed_box(top, bottom, edge, 12, 3),
                                polygon([(0.0, 0.0), (0.08, 0.5), (0.0, 1.0)], (40, 16, 10), (40, 16, 10), 1),
                                polygon([(1.0, 0.0), (0.92, 0.5), (1.0, 1.0)], (40, 16, 10), (40, 16, 10), 1)], 18)
    a.write(ATLAS_OUT)


def drawui(name, pos, spr, w, h, depth, **kw):
    return sprite(name, pos, spr, w, h, depth, atlas="DrawUi", **kw)


def draw_button(name, pos, caption, function, spr, children):
    b = message_button(name, pos, caption, function, w=220, h=70, children=children)
    b["components"][0].update({"atlas": "DrawUi", "sprite": spr})
    return b


draw_atlas()
draw = panel("PanelDrawLotsEvent", 70, (960, 640), {}, [
    home("Shade", (0, 0, 0), "white", 1280, 720, 0, color="000000A0"),
    texture("Bg", (0, 0, 0), 788, 492, 2),
    drawui("Backdrop", (0, 0, 0), "bg2", 820, 520, 1, sliced=True),
    drawui("Title", (0, 215, 0), "qiuqian2", 300, 48, 11, sliced=True,
           children=[text("Text", (0, 0, 0), "", 28, 280, 40, 12, GOLD)]),
    drawui("Info", (350, -158, -5), "info2", 80, 140, 11),
    text("InfoText", (180, 120, 0), "", 18, 320, 60, 12, CREAM),
    drawui("LimitMark", (0, 215, 0), "infoLimit", 280, 48, 11, sliced=True, active=False,
           children=[text("Text", (0, 0, 0), "MSG_DRAW_TITLE_LIMIT", 28, 240, 40, 12, GOLD)]),
    node("Normal", (-180, 40, 0), children=[drawui("Ring", (0, 0, 0), "poolSeal", 240, 240, 4)]),
    text("Pool", (-180, 40, 0), "MSG_DRAW_INFO_POOL", 19, 180, 60, 12, GOLD),
    node("Limit", (-180, 40, 0), children=[
        node("Art", (0, 0, 0), children=[
            # The general's picture at twice its drawn size.
            texture("Featured", (0, 10, 0), 192, 192, 5),
            texture("NamePicture", (-150, 40, 0), 60, 200, 6),
            texture("Picture1", (150, 90, 0), 90, 90, 6),
            texture("Picture2", (150, -10, 0), 90, 90, 6),
        ]),
        text("Name", (0, -130, 0), "", 24, 260, 30, 12, GOLD),
        text("End", (390, 110, 0), "", 18, 300, 24, 12, CREAM),
        # The ribbon the limited kind moves its guarantee text onto, at the foot of its picture.
        drawui("GuaranteeRibbon", (-145.2, -320, 0), "infoLimit", 300, 40, 11, sliced=True),
    ], active=False),
    node("Countdown", (-180, -120, 0), children=[text("Text", (0, 0, 0), "", 20, 200, 26, 12, GREEN)]),
    text("Guarantee", (180, 40, 0), "", 18, 320, 26, 12, GOLD, active=False),
    node("Luck", (180, 0, 0), children=[
        home("Back", (0, 0, 0), "bar_bg", 240, 20, 10, sliced=True),
        sprite("Bar", (0, 0, 0), "bar_fill", 236, 16, 11, atlas="HomeUi",
               extra=[]),
        text("Text", (0, 0, 0), "", 16, 100, 20, 13, CREAM),
    ], active=False),
    text("ListPrice", (290, -60, 0), "", 16, 80, 20, 12, "B8A890", active=False),
    draw_button("Once", (-120, -180, 0), "MSG_DRAW_ONCE", "DrawOnce", "quayKC_once", [
        home("Mark", (96, 28, 0), "red_dot", 20, 20, 16, active=False),
        price("Price", (0, -48, 0), "money"),
        token("Token", (0, -48, 0)),
    ]),
    draw_button("Ten", (180, -180, 0), "MSG_DRAW_TEN", "DrawTen", "quayKC_the", [
        home("Mark", (96, 28, 0), "red_dot", 20, 20, 16, active=False),
        price("Price", (0, -48, 0), "money"),
        token("Token", (0, -48, 0)),
        node("InfoBox", (0, 62, 0), children=[
            home("Back", (0, 0, 0), "row_bg", 240, 30, 14, sliced=True),
            text("Text", (0, 0, 0), "", 16, 230, 24, 15, GREEN),
        ], active=False),
    ]),
    text("HalfHint", (180, -110, 0), "MSG_DRAW_FIRST_TEN", 16, 260, 22, 12, GREEN, active=False),
    message_button("Catalogue", (-330, 200, 0), "MSG_DRAW_CATALOGUE", "OpenCatalogue", w=120, h=40, spr="button_blue"),
    close_button((380, 220, 0)),
], tick=10)
# The luck bar fills from the left.
for child in draw["root"]["children"]:
    if child["name"] == "Luck":
        bar = child["children"][1]["components"][0]
        bar["type"] = "UISprite"
        bar["fillDirection"] = "Horizontal"
        bar["spriteType"] = "Filled"
        bar["fillAmount"] = 0


# ---- the result panel and its reel display ----

def card_clip():
    # The reveal: the cards turned up one after another (0.25 s apart), each turn an event Stop n.
    curves, events = [], []
    for n in range(1, 11):
        t = 0.3 + 0.25 * (n - 1)
        path = "Cards/Card%d" % n
        curves.append({"path": path, "property": "active", "keys": [[0, 0], [t, 1]]})
        curves.append({"path": path, "property": "scale.x", "keys": [[0, 0.2], [t, 0.2], [t + 0.15, 1]]})
        events.append({"time": t + 0.15, "function": "Stop%d" % n})
    reveal = {"name": "dananshi", "length": 0.3 + 0.25 * 9 + 0.3, "curves": curves, "events": events}
    # The end pose: every card up at once, and the tenth card's event so a skip also ends with the finish buttons.
    end = {"name": "dananshiStop", "length": 0.05,
           "curves": [{"path": "Cards/Card%d" % n, "property": key, "keys": [[0, 1], [0.05, 1]]}
                      for n in range(1, 11) for key in ("active", "scale.x")],
           "events": [{"time": 0.05, "function": "Stop10"}]}
    return {"type": "Animation", "playAutomatically": False, "defaultClip": "dananshi", "clips": [reveal, end]}


cards = node("Cards", (0, 30, 0), children=[
    reward_icon("Card%d" % (n + 1), (-300 + 150 * (n % 5), 90 - 180 * (n // 5), 0), "Reels/Cards/Card%d" % (n + 1),
                active=False) for n in range(10)])
reels = node("Reels", (0, 0, 0), [card_clip(), {"type": "QoScirptBehaviour", "scriptFileName": "PanelSlotReels"}], [
    cards,
    # The finish buttons: done, or the same ten draws again with the draw's bonus caption.
    node("Finish", (0, -250, 0), children=[
        text("Caption", (0, 40, 0), "MSG_DRAW_FINISHED", 20, 300, 26, 12, GOLD),
        text("AgainCaption", (0, 12, 0), "", 16, 420, 22, 12, CREAM),
        message_button("Again", (110, -30, 0), "MSG_DRAW_AGAIN_BUTTON", "Again", w=150, h=46, spr="bt1"),
    ], active=False),
], active=False)

# The single draw's item: a record card (OneRecordForward) handing the result record to its reward icon, shown
# large on a plate with its frame by quality, count and name.
card_icon = reward_icon("Icon", (0, 10, -5), "ItemResult/Icon")
card_icon["scale"] = [1.6, 1.6, 1]
item_card = node("ItemResult", (0, 60, -10), [{"type": "QoScirptBehaviour", "scriptFileName": "OneRecordForward",
                                                 "gameObjects": [{"ref": "ItemResult/Icon"}]}], [
    home("Plate", (0, 0, 0), "panel_bg", 260, 300, 4, sliced=True),
    sprite("Glow", (0, 10, 0), "resultGlow", 240, 240, 5, atlas="DrawUi"),
    text("Caption", (0, 120, 0), "MSG_DRAW_ITEM_GOT", 22, 220, 30, 12, GOLD),
    card_icon,
], active=False)

result = panel("PanelRecruit", 80, (960, 640), {}, [
    home("Shade", (0, 0, 0), "white", 1280, 720, 0, color="000000D0"),
    node("Effect", (0, 40, -20)),
    item_card,
    node("GeneralResult", (0, 20, -10), children=[text("Pieces", (0, -250, 0), "", 20, 400, 26, 95, GREEN)],
         active=False),
    reels,
    # The skipped draw's frames; the top one carries the bonus caption.
    node("SkipFrames", (0, 0, 0), children=[home("Top", (0, 300, 0), "strip", 960, 30, 2, sliced=True),
                                            home("Bottom", (0, -300, 0), "strip", 960, 30, 2, sliced=True),
                                            text("Caption", (0, 300, 0), "", 16, 500, 22, 12, CREAM)],
         active=False),
    node("Milestone", (-300, 250, 0), children=[
        texture("Icon", (-60, 0, 0), 48, 48, 12),
        text("Text", (70, 0, 0), "", 16, 200, 40, 12, GOLD, "Left"),
    ], active=False),
    node("AgainBar", (0, -270, 0), children=[
        home("Back", (0, 0, 0), "row_bg", 640, 70, 3, sliced=True),
        # The caption over the price, both between the close and again buttons.
        text("Caption", (-20, 16, 0), "", 16, 380, 22, 12, CREAM),
        # The price text is centred on its place: just right of the currency icon for a price, raised over the
        # token icon for a token text, further right for the longer discount text.
        node("Price", (-40, -16, 0), children=[
            items("Icon", (-24, 0, 0), "gmoney", 26, 26, 14),
            texture("Token", (-76, 0, 0), 26, 26, 14),
            text("Text", (14, 0, 0), "", 20, 300, 26, 14, GOLD),
        ]),
        message_button("Again", (250, 0, 0), "MSG_DRAW_AGAIN_BUTTON", "Again", w=130, h=50, spr="bt1"),
        message_button("Close", (-270, 0, 0), "MSG_DRAW_CLOSE", "Close", w=90, h=44, spr="button_blue"),
    ], active=False),
    message_button("SkipButton", (380, -280, 0), "MSG_DRAW_SKIP", "Skip", w=110, h=44, spr="button_blue"),
    close_button((440, 290, 0)),
])
# The finish buttons close the result.
reels["children"][1]["children"].append(message_button("Done", (-110, -30, 0), "MSG_DRAW_CLOSE", "Close", w=150, h=46))


# ---- the lucky wheel ----

def wheel_slots():
    # Slot k sits (k - 1) x 30 degrees counter-clockwise from the top, so turning the wheel by -(k - 1) x 30 brings
    # it under the pointer.
    out = []
    for k in range(1, 13):
        a = math.radians((k - 1) * 30)
        out.append(node("Slot%d" % k, (round(-170 * math.sin(a), 1), round(170 * math.cos(a), 1), -5)))
    return out


def broadcast_list(pos, width, depth, scroll_bar=False):
    # The other players' lines: newest on top (rows named by a falling counter, sorted), three in view; with a scroll
    # bar at the right edge the view scrolls through the rest.
    view = [{"type": "Panel", "depth": depth, "clipping": "SoftClip", "clipRange": [0, 0, width, 64]}]
    children = [items("Back", (0, 0, 0), "panel_light", width + 10, 70, 3, sliced=True)]
    if scroll_bar:
        view.append({"type": "UIScrollView", "movement": "Vertical",
                     "verticalScrollBar": {"ref": "Broadcasts/ScrollBar"}})
        children.append(home("ScrollBar", (width // 2 + 12, 0, 0), "bar_bg", 8, 64, 4, sliced=True,
                             extra=[{"type": "UIScrollBar", "foreground": {"ref": "Broadcasts/ScrollBar/Thumb"},
                                     "fillDirection": "BottomToTop", "value": 0}],
                             children=[home("Thumb", (0, 0, -1), "bar_fill", 8, 30, 5, sliced=True)]))
    children.append(node("View", (0, 0, -1), view, children=[
        node("Rows", (0, 20, 0), [{"type": "UIGrid", "arrangement": "Vertical", "cellHeight": 20, "sorted": True}])]))
    return node("Broadcasts", pos, children=children)


wheel_panel = panel("PanelLuckyWheel", 75, (960, 640), {}, [
    home("Shade", (0, 0, 0), "white", 1280, 720, 0, color="000000B0"),
    home("Frame", (0, 0, 0), "panel_bg", 900, 600, 1, sliced=True),
    texture("TitlePicture", (-120, 265, 0), 300, 60, 3),
    text("Title", (-120, 265, 0), "MSG_WHEEL_TITLE", 28, 300, 36, 12, GOLD),
    node("Wheel", (-120, 0, 0), [{"type": "TweenEulerAngle", "duration": 2.8, "from": [0, 0, 0], "to": [0, 0, -1440],
                                  "method": "EaseInOut", "enabled": False}], [
        texture("Bg", (0, 0, 0), 420, 420, 3),
        node("Slots", (0, 0, 0), children=wheel_slots()),
    ]),
    home("Pointer", (-120, 215, 0), "select_arrow", 40, 40, 30),
    drawui("Highlight", (-120, 150, 0), "slotHighlight", 110, 110, 29, active=False),
    texture("Right", (300, 20, 0), 300, 460, 2),
    texture("BottomPicture", (300, -225, 0), 300, 40, 3),
    node("Jackpot", (300, 200, 0), children=[
        text("Caption", (0, 20, 0), "MSG_WHEEL_JACKPOT", 20, 260, 26, 12, CREAM),
        text("Text", (0, -10, 0), "", 28, 260, 34, 12, GOLD)]),
    # The slots' two caption lists, a line for each prize slot, made by the panel.
    node("Captions", (300, 150, 0), children=[grid("First", (-70, 0, 0), cell_h=22, vertical=True),
                                              grid("Second", (70, 0, 0), cell_h=22, vertical=True)]),
    text("Tokens", (300, -130, 0), "", 18, 260, 24, 12, CREAM),
    node("Idle", (0, 0, 0), children=[
        # The price line under the button: the free text from the line's start, or the token icon and "1" right
        # of it; both come out near the middle under the button.
        message_button("Once", (200, -190, 0), "MSG_WHEEL_ONCE", "SpinOnce", w=150, h=56, children=[
            node("Cost", (-25, -30, 0), children=[
                left(text("Price", (0, -11, 0), "", 18, 120, 24, 14, GOLD, "Left")),
                texture("Token", (40, -11, 0), 26, 26, 14)])]),
        message_button("Ten", (390, -190, 0), "MSG_WHEEL_TEN", "SpinTen", w=150, h=56),
    ]),
    node("Spinning", (0, 0, 0), children=[
        text("Ordinal", (300, -160, 0), "", 20, 200, 26, 12, GOLD, active=False),
        message_button("Skip", (300, -200, 0), "MSG_DRAW_SKIP", "SkipSpins", w=150, h=50, spr="button_blue"),
    ], active=False),
    broadcast_list((-120, -258, 0), 420, 80, scroll_bar=True),
    home("PoolPattern", (0, 0, 0), "row_on", 125, 60, 4, sliced=True, active=False),
    message_button("Info", (-390, 250, 0), "MSG_DRAW_HELP", "ToggleInfoBox", w=90, h=36, spr="button_blue"),
    node("InfoBox", (-120, 0, -40), children=[
        home("Back", (0, 0, 0), "panel_bg", 460, 220, 40, sliced=True),
        text("Text", (0, 0, 0), "MSG_WHEEL_RULES", 18, 420, 180, 42, CREAM)], active=False),
    close_button((420, 270, 0)),
])

# ---- the fortune wheel ----

def reel(n, x):
    # Seven cells a cell height (60) apart, cell k carrying the digit k + 1; the drawn digit stops at the third row.
    return node("Reel%d" % n, (x, 150, -5), children=[
        node("Cell%d" % k, (0, -60 * k, 0), children=[home("Digit", (0, 0, 0), str(k + 1), 40, 56, 20)])
        for k in range(7)])


def raised(n, by):
    # A control drawn (and hit) above the overlay it sits on.
    raise_depths([n], by)
    return n


fortune_wheel_view = [
    texture("MachineBack", (-120, 20, 0), 440, 320, 1),
    texture("Machine", (-120, 20, 0), 420, 300, 2),
    text("Title", (-120, 270, 0), "MSG_FORTUNE_TITLE", 30, 300, 40, 12, GOLD),
    home("Window", (-120, 30, 0), "row_on", 300, 70, 4, sliced=True),
    # The reels show five rows through the machine's window, the drawn digit in the middle one.
    node("Reels", (-120, 0, 0), [{"type": "Panel", "depth": 76, "clipping": "SoftClip",
                                  "clipRange": [0, 30, 400, 290]}],
         children=[reel(1, -90), reel(2, 0), reel(3, 90)]),
    node("SpinEffect", (-120, 30, 0), children=[drawui("Glow", (0, 0, 0), "resultGlow", 320, 320, 3)], active=False),
    node("Lights", (-120, -250, 0), children=[
        home("Idle", (0, 0, 0), "yellow", 300, 12, 5),
        home("Spin", (0, 0, 0), "red", 300, 12, 5, active=False)]),
    node("Jackpot", (300, 200, 0), children=[
        text("Caption", (0, 40, 0), "MSG_WHEEL_JACKPOT", 22, 260, 28, 12, CREAM),
        node("Digits", (-70, 0, 0), children=[home("D%d" % k, (20 * k, 0, 0), "0", 18, 30, 14, active=False)
                                             for k in range(8)])]),
    text("Countdown", (300, 120, 0), "", 18, 300, 24, 12, GREEN, active=False),
    text("FreeText", (300, -40, 0), "MSG_FORTUNE_FREE", 20, 300, 26, 12, GREEN),
    message_button("Spin1", (230, -110, 0), "MSG_FORTUNE_SPIN1", "SpinWithFirstTicket", w=150, h=56, children=[
        text("Count", (0, -44, 0), "", 16, 150, 22, 14, CREAM),
        text("Cost", (10, 44, 0), "", 16, 150, 22, 14, GOLD),
        dict(node("Ticket", (-42, 44, -2), [{"type": "Panel", "depth": 74}]), scale=[0.3, 0.3, 1]),
        home("FreeMark", (64, 24, 0), "red_dot", 20, 20, 16)]),
    message_button("Spin2", (390, -110, 0), "MSG_FORTUNE_SPIN2", "SpinWithSecondTicket", w=150, h=56, children=[
        text("Count", (0, -44, 0), "", 16, 150, 22, 14, CREAM),
        text("Cost", (10, 44, 0), "", 16, 150, 22, 14, GOLD),
        dict(node("Ticket", (-42, 44, -2), [{"type": "Panel", "depth": 74}]), scale=[0.3, 0.3, 1])]),
    broadcast_list((320, 40, 0), 280, 73),
    message_button("Skip", (310, -220, 0), "MSG_DRAW_SKIP", "SkipSpin", w=130, h=46, spr="button_blue"),
]

showcase_row = panel("OneFortuneShowcaseRow", 0, (300, 72), {}, [
    home("Back", (0, 0, 0), "row_bg", 340, 72, 1, sliced=True),
    text("Shows", (-95, 0, 0), "", 22, 140, 30, 6, GOLD),
    node("Cells", (20, 0, 0)),
    text("Pays", (125, 0, 0), "", 16, 110, 24, 6, CREAM, "Left"),
], cell=True)

rank_row = panel("OneFortuneRankRow", 0, (400, 38), {}, [
    home("Back", (0, 0, 0), "row_bg", 400, 38, 1, sliced=True),
    text("Place", (-170, 0, 0), "", 18, 50, 24, 6, GOLD),
    text("Name", (-40, 0, 0), "", 18, 200, 24, 6, CREAM, "Left"),
    text("Score", (160, 0, 0), "", 18, 90, 24, 6, GREEN, "Right"),
], cell=True)

fortune = panel("PanelFortuneWheel", 72, (960, 640), {}, [
    texture("Bg", (0, 0, 0), 960, 640, 1),
    # The wheel's own widgets in one view, which the ranking replaces.
    node("WheelView", (0, 0, 0), children=fortune_wheel_view),
] + [
    # The overlays are panels of their own, drawn above the wheel with the rows made in them.
    node("Showcase", (0, 0, -30), [{"type": "Panel", "depth": 90}], children=[
        home("Frame", (0, 0, 0), "panel_bg", 460, 420, 1, sliced=True,
             extra=[{"type": "BoxCollider", "size": [460, 420, 0]}]),
        text("Caption", (0, 180, 0), "MSG_FORTUNE_PRIZES", 22, 260, 28, 4, GOLD),
        node("Rows", (0, 120, -5)),
        raised(message_button("Close", (0, -180, 0), "MSG_DRAW_CLOSE", "TogglePrizes", w=130, h=44,
                              spr="button_blue"), 20)],
         active=False),
    node("RankView", (0, 0, -20), [{"type": "Panel", "depth": 89}], children=[
        home("Frame", (0, -10, 0), "panel_bg", 560, 520, 1, sliced=True,
             extra=[{"type": "BoxCollider", "size": [560, 520, 0]}]),
        texture("Picture", (0, -10, -1), 540, 500, 2),
        text("Title", (0, 225, 0), "MSG_FORTUNE_RANK_TITLE", 26, 300, 34, 4, GOLD),
        text("MyRank", (-140, 185, 0), "", 18, 220, 24, 4, CREAM, "Left"),
        text("MyScore", (120, 185, 0), "", 18, 220, 24, 4, GREEN, "Left"),
        # Every ranked player gets a row: ten in view, the rest scrolled to.
        node("List", (0, -12, -1), [{"type": "Panel", "depth": 91, "clipping": "SoftClip",
                                     "clipRange": [0, 0, 420, 360]},
                                    {"type": "UIScrollView", "movement": "Vertical"},
                                    {"type": "BoxCollider", "size": [420, 360, 0]}],
             children=[node("Rows", (0, 162, -5))]),
        raised(message_button("Back", (0, -240, 0), "MSG_FORTUNE_WHEEL_TAB", "ShowWheelTab", w=150, h=46,
                              spr="button_blue"), 20),
    ], active=False),
    message_button("RankTab", (-400, 200, 0), "MSG_FORTUNE_RANK_TAB", "ShowRankTab", w=110, h=40, spr="button_blue"),
    message_button("PrizeTab", (-400, 150, 0), "MSG_FORTUNE_PRIZES", "TogglePrizes", w=110, h=40, spr="button_blue"),
    message_button("HelpButton", (-400, 100, 0), "MSG_DRAW_HELP", "ShowHelp", w=110, h=40, spr="button_blue"),
    close_button((430, 280, 0)),
], tick=30)

# ---- the general vote ----

candidate = panel("OneVoteCandidateRow", 0, (200, 56), {}, [
    home("Back", (0, 0, 0), "row_bg", 200, 56, 1, sliced=True),
    home("Selected", (0, 0, 0), "row_on", 204, 60, 2, sliced=True, active=False),
    text("Name", (-30, 0, 0), "", 20, 120, 26, 6, GOLD, "Left"),
    text("Count", (70, 0, 0), "", 18, 60, 24, 6, CREAM, "Right"),
], cell=True)

vote = panel("PanelHeroVote", 66, (960, 640), {}, [
    texture("Bg", (0, 0, 0), 960, 640, 1),
    text("Title", (0, 285, 0), "MSG_VOTE_TITLE", 30, 300, 40, 12, GOLD),
    text("Countdown", (0, 250, 0), "", 18, 400, 24, 12, GREEN),
    node("General", (-250, 0, 0), children=[
        texture("Dragon", (0, 20, 0), 320, 320, 2),
        node("Model", (0, -140, -10)),
        text("Name", (0, 200, 0), "", 26, 220, 34, 14, GOLD),
        home("Type", (-120, 200, 0), "type1", 28, 28, 14),
        home("Aptitude", (120, 200, 0), "r", 36, 20, 14),
        node("Stars", (-66, 170, 0), children=[home("S%d" % i, (i * 22, 0, 0), "Star", 20, 20, 14) for i in range(7)]),
    ]),
    home("VoteFrame", (200, -10, 0), "panel_bg", 480, 440, 3, sliced=True, active=False),
    drawui("VotingBanner", (200, 210, 0), "votingRibbon", 240, 44, 5, sliced=True, active=False,
           children=[text("Text", (0, 0, 0), "MSG_VOTE_VOTING", 22, 200, 30, 6, "3A1408")]),
    drawui("ResultBanner", (200, 210, 0), "resultRibbon", 240, 44, 5, sliced=True, active=False,
           children=[text("Text", (0, 0, 0), "MSG_VOTE_RESULT", 22, 200, 30, 6, GOLD)]),
    node("Voting", (200, 0, 0), children=[
        text("XRCaption", (-110, 140, 0), "MSG_VOTE_XR", 20, 200, 26, 12, GOLD),
        text("SSRCaption", (110, 140, 0), "MSG_VOTE_SSR", 20, 200, 26, 12, GOLD),
        grid("XR", (-110, 100, -5), cell_h=62, vertical=True),
        grid("SSR", (110, 100, -5), cell_h=62, vertical=True),
        message_button("VoteButton", (0, -180, 0), "MSG_VOTE_BUTTON", "Vote", w=160, h=54),
    ], active=False),
    # The pack rows (OneEventDiscountRow, 300 x 100 at 0.9) in a column under the caption.
    node("Results", (200, 0, 0), children=[text("Caption", (0, 180, 0), "MSG_VOTE_RESULTS", 20, 400, 40, 12, CREAM),
                                           grid("Rows", (0, 110, -5), cell_h=96, vertical=True)],
         active=False),
    node("Gifts", (200, 0, 0), children=[text("Caption", (0, 180, 0), "MSG_VOTE_GIFTS", 20, 400, 40, 12, CREAM),
                                         grid("Rows", (0, 110, -5), cell_h=96, vertical=True)],
         active=False),
    node("Leaders", (-250, -240, 0), children=[
        text("First", (0, 12, 0), "", 18, 360, 24, 12, CREAM),
        text("Second", (0, -14, 0), "", 18, 360, 24, 12, CREAM)]),
    text("MyVotes", (200, -255, 0), "", 18, 420, 24, 12, GREEN),
    message_button("HelpButton", (-400, 270, 0), "MSG_DRAW_HELP", "ToggleHelp", w=90, h=36, spr="button_blue"),
    node("Help", (0, 0, -40), children=[
        home("Back", (0, 0, 0), "panel_bg", 520, 240, 40, sliced=True),
        text("Text", (0, 0, 0), "MSG_VOTE_RULES", 18, 480, 200, 42, CREAM)], active=False),
    close_button((430, 280, 0)),
], tick=5)

write_templates(OUT, {"PanelHeroShowcase": hall, "PanelDrawLotsEvent": draw, "PanelRecruit": result,
                      "PanelLuckyWheel": wheel_panel, "PanelFortuneWheel": fortune,
                      "OneFortuneShowcaseRow": showcase_row, "OneFortuneRankRow": rank_row,
                      "PanelHeroVote": vote, "OneVoteCandidateRow": candidate})

# The opening effect: a turning glow and the single draw's reward icon, scripted by PanelRecruitResult.
effect = {"root": {"name": "Archives_Map_eff", "components": [
    {"type": "Animation", "playAutomatically": False, "defaultClip": "open", "clips": [
        {"name": "open", "length": 3.0, "curves": [
            {"path": "Ring", "property": "rotation.z", "keys": [[0, 0], [3, -360]]},
            {"path": "Ring", "property": "alpha", "keys": [[0, 0], [0.5, 1], [2.6, 1], [3, 0]]},
            {"path": "Icon", "property": "scale.x", "keys": [[0, 0], [2.4, 0], [2.8, 1.2], [3, 1]]},
            {"path": "Icon", "property": "scale.y", "keys": [[0, 0], [2.4, 0], [2.8, 1.2], [3, 1]]}]}]},
    {"type": "QoScirptBehaviour", "scriptFileName": "PanelRecruitResult"}], "children": [
    sprite("Ring", (0, 0, 0), "openRing", 360, 360, 6, atlas="DrawUi"),
    sprite("Core", (0, 0, 0), "white", 200, 200, 5, atlas="HomeUi", color="F8D27A60"),
    reward_icon("Icon", (0, 0, -5), "Icon"),
]}}
os.makedirs(EFFECTS, exist_ok=True)
with open(os.path.join(EFFECTS, "Archives_Map_eff.prefab.json"), "w", encoding="utf-8") as f:
    json.dump(effect, f, ensure_ascii=False, indent=1)
    f.write("\n")

# The main screen's recruit hall, wheel and board buttons, at their places among the city's feature buttons.
put_children(CITY, [city_button("Recruit", "OpenRecruitHall", "MSG_HALL_TITLE"),
                    city_button("LuckyWheel", "OpenLuckyWheel", "MSG_WHEEL_TITLE"),
                    city_button("FortuneWheel", "OpenFortuneWheel", "MSG_FORTUNE_TITLE"),
                    city_button("Monopoly", "OpenMonopoly", "MSG_BOARD_TITLE")])
