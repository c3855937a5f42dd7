#!/usr/bin/env python3
"""Writes the battle templates of content/packages/Interface/battle: the field PanelBattle (class BattleField), the
fighter BattleActor, the HUD icon and combination button, floating numbers, cut-ins, result pop-ups and the story
dialogue. Run it after changing a layout here. The widget lists of each template are in the order its class reads
them (see the classes in src/game/battle/scene)."""
import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../content/packages/Interface/battle")
EFFECTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../content/packages/Effect/effects")
ATLAS = "BattleUi"


def obj(name, pos=(0, 0, 0), comps=None, children=None, active=True, scale=None, euler=None):
    o = {"name": name, "position": list(pos)}
    if scale is not None:
        o["scale"] = list(scale)
    if euler is not None:
        o["rotation"] = list(euler)
    if not active:
        o["active"] = False
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o


def camera_tweens():
    return [{"type": "TweenPosition", "duration": 0.3, "enabled": False},
            {"type": "TweenScale", "from": [1, 1, 1], "to": [1.3, 1.3, 1.3], "duration": 0.3, "enabled": False}]


def sprite(name, w, h, depth, kind=None, color=None, fill=None, atlas=ATLAS, pivot=None):
    c = {"type": "UISprite", "atlas": atlas, "sprite": name, "width": w, "height": h, "depth": depth}
    if kind:
        c["spriteType"] = kind
    if color:
        c["color"] = color
    if fill is not None:
        c["spriteType"] = "Filled"
        c["fillDirection"] = "Horizontal"
        c["fillAmount"] = fill
    if pivot:
        c["pivot"] = pivot
    return c


def label(text, size, depth, w, h, color="FFFFFF", effect="Outline", align="Center", pivot=None):
    c = {"type": "UILabel", "text": text, "fontSize": size, "depth": depth, "width": w, "height": h,
         "color": color, "alignment": align}
    if effect:
        c["effect"] = effect
        c["effectColor"] = "200A00"
    if pivot:
        c["pivot"] = pivot
    return c


def texture(w, h, depth):
    return {"type": "UITexture", "width": w, "height": h, "depth": depth}


def grid(cell_w, cell_h=0, per_line=0, hide_inactive=True):
    return {"type": "UIGrid", "cellWidth": cell_w, "cellHeight": cell_h, "maxPerLine": per_line,
            "hideInactive": hide_inactive, "arrangement": "Horizontal"}


def collider(w, h):
    return {"type": "BoxCollider", "size": [w, h, 0]}


def message(fn):
    return {"type": "UIButtonMessage", "functionName": fn, "target": {"ref": "."}}


def fill_tween():
    # Driven by the classes (a fill tween each bar); idle until they start it.
    return {"type": "TweenFillAmount", "enabled": False}


def hud_slide(dy):
    # Idle until the scene plays it; group 2 keeps it out of the panel's entrance tweens.
    return {"type": "TweenPosition", "from": [0, dy, -50], "to": [0, 0, -50], "duration": 0.3, "method": "EaseOut",
            "tweenGroup": 2, "enabled": False}


def refs(*paths):
    return [{"ref": p} for p in paths]


def behaviour(cls, fps=None, keep=False, **lists):
    c = {"type": "QoScirptBehaviour", "scriptFileName": cls}
    if fps:
        c["scriptUpdateFPS"] = fps
    if keep:
        # Closing only hides the panel: it is made once and reused.
        c["keepInMemory"] = True
    for key, paths in lists.items():
        c[key] = refs(*paths)
    return c


def button(name, pos, fn, picture, w, h, depth, caption=None, size=20, children=None):
    kids = list(children or [])
    if caption is not None:
        kids.append(obj("Label", (0, 0, 0), [label(caption, size, depth + 3, w, h)]))
    return obj(name, pos, [sprite(picture, w, h, depth, kind="Sliced" if picture.startswith("btn_frame") else None),
                           collider(w, h), message(fn), {"type": "UIButtonScale", "pressedScale": [0.92, 0.92, 1]}],
               kids)


def save(name, root, folder=None):
    folder = folder or OUT
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".prefab.json"), "w") as out:
        json.dump({"root": root}, out, indent=1, ensure_ascii=False)
        out.write("\n")


# ---- the fighter ----
# objects: 0 model holder, 1 buff anchor, 2 ground bar, 3 HP fill, 4 effect anchor, 5 low-HP marker, 6 energy fill,
# 7 shield fill, 8 info bar, 9 attachment anchor; labels: 0 name; sprites: 0 shadow, 1 hidden marker.
# The bar's face is turned so that the bar, once laid on the ground (65, 0, 210 / 150), lies flat and level.
bar_face = obj("Face", (0, 0, 0), [], [
    obj("Shadow", (0, 4, 2), [sprite("shadow", 110, 44, 1)]),
    obj("HpBack", (0, -14, 0), [sprite("hp_bg", 84, 12, 2, kind="Sliced")]),
    obj("HpFill", (-40, -14, 0), [sprite("hp_fill", 80, 8, 3, fill=0.5, pivot="Left"), fill_tween()]),
    obj("LowHp", (-52, -14, 0), [sprite("low_hp", 12, 12, 4)], active=False),
    obj("EnergyFill", (-40, -24, 0), [sprite("combo_fill", 80, 6, 3, fill=0.0, pivot="Left"), fill_tween()]),
    obj("ShieldBar", (0, -5, 0), [sprite("hp_bg", 84, 8, 2, kind="Sliced")], [
        obj("ShieldFill", (-40, 0, 0), [sprite("shield_fill", 80, 5, 3, fill=1.0, pivot="Left"), fill_tween()])],
        active=False),
], euler=(0, 0, 150))
fighter = obj("Actor", (0, 0, 0), [
    {"type": "Panel", "depth": 120},
    behaviour("BattleActor", sprites=["GroundBar/Face/Shadow", "Marker"], labels=["InfoBar/Name"],
              gameObjects=["ModelHolder", "BuffAnchor", "GroundBar", "GroundBar/Face/HpFill", "EffectAnchor",
                           "GroundBar/Face/LowHp", "GroundBar/Face/EnergyFill", "GroundBar/Face/ShieldBar/ShieldFill",
                           "InfoBar", "AttachAnchor"]),
], [
    obj("GroundBar", (0, 0, 10), [{"type": "Panel", "depth": 110}, {"type": "TweenAlpha", "from": 1, "to": 1,
                                                                     "duration": 0.3, "enabled": False}], [bar_face]),
    obj("ModelHolder", (0, 0, 0), []),
    obj("BuffAnchor", (0, 50, -10), []),
    obj("EffectAnchor", (0, 60, -10), []),
    obj("AttachAnchor", (0, 0, 0), []),
    obj("InfoBar", (0, 150, -20), [], [
        obj("Plate", (0, 0, 0), [sprite("name_plate", 120, 24, 20, kind="Sliced")]),
        obj("Name", (0, 0, -1), [label("", 18, 22, 116, 22, "FFFFFF")])], active=False),
    obj("Marker", (0, 130, 0), [sprite("heti_mark", 14, 14, 25)], active=False),
])
save("BattleActor", fighter)

# ---- the HUD icon ----
# sprites: 0 frame, 1-3 diamonds, 4 kind badge, 5 inner frame, 6-7 diamonds, 8 combination mark;
# objects: 0 HP fill, 1 rage fill, 2 diamond row, 3 effect anchor, 4 head holder, 5 combination fill, 6 its effects;
# labels: 0 HP, 1 rage; textures: 0 head; grids: 0 stars 1-4, 1 stars 5-7, 2 level digits.
diamonds = [obj("D" + str(i), (0, 0, 0), [sprite("zuan1", 10, 12, 18)]) for i in range(5)]
icon = obj("OneBattlePartnerIcon", (0, 0, 0), [
    behaviour("OneBattlePartnerIcon",
              sprites=["Frame", "Diamonds/D0", "Diamonds/D1", "Diamonds/D2", "Type", "Inner", "Diamonds/D3",
                       "Diamonds/D4", "ComboMark"],
              gameObjects=["Bars/HpFill", "Bars/RageFill", "Diamonds", "Effects", "Head", "Bars/Combo/ComboFill",
                           "ComboEffects"],
              labels=["Bars/HpText", "Bars/RageText"], texs=["Head"],
              grids=["Stars", "HighStars", "Level"]),
    collider(90, 120),
    {"type": "TweenScale", "from": [1, 1, 1], "to": [1.06, 1.06, 1], "duration": 0.5, "style": "PingPong",
     "enabled": False},
], [
    obj("Back", (0, 14, 0), [sprite("icon_bg", 84, 84, 1, kind="Sliced")]),
    obj("Head", (0, 14, 0), [texture(76, 76, 2)]),
    obj("Inner", (0, 14, 0), [sprite("BattleFrame0", 80, 80, 3, kind="Sliced", color="FFFFFF60")]),
    obj("Frame", (0, 14, 0), [sprite("BattleFrame0", 88, 88, 4, kind="Sliced")]),
    obj("Type", (-34, 48, 0), [sprite("type0", 18, 18, 6)]),
    obj("Level", (24, 20, 0), [grid(9)], [obj("L" + str(i), (0, 0, 0), [sprite(str(i), 10, 14, 7)], scale=(0.6, 0.6, 1))
                                         for i in range(3)]),
    obj("Stars", (-30, -20, 0), [grid(12)], [obj("S" + str(i), (0, 0, 0), [sprite("star", 12, 12, 7)])
                                            for i in range(4)]),
    obj("HighStars", (-30, -20, 0), [grid(12)], [obj("S" + str(i), (0, 0, 0), [sprite("star_red", 12, 12, 8)])
                                                for i in range(3)]),
    obj("Diamonds", (-18, 54, 0), [grid(9)], [obj("D" + str(i), (0, 0, 0), [sprite("zuan1", 8, 10, 18)])
                                             for i in range(5)]),
    obj("ComboMark", (34, 48, 0), [sprite("heti_mark", 14, 14, 6)]),
    obj("Bars", (0, -36, 0), [], [
        obj("HpBack", (0, 0, 0), [sprite("hp_bg", 88, 12, 5, kind="Sliced")]),
        obj("HpFill", (-42, 0, 0), [sprite("hp_fill", 84, 8, 6, fill=1.0, pivot="Left"), fill_tween()]),
        obj("HpText", (0, 0, -1), [label("", 11, 9, 86, 13, "FFFFFF")]),
        obj("RageBack", (0, -12, 0), [sprite("hp_bg", 88, 12, 5, kind="Sliced")]),
        obj("RageFill", (-42, -12, 0), [sprite("rage_fill", 84, 8, 6, fill=0.0, pivot="Left"), fill_tween()]),
        obj("RageText", (0, -12, -1), [label("0/100", 11, 9, 86, 13, "FFF4C0")]),
        obj("Combo", (0, -22, 0), [], [
            obj("ComboBack", (0, 0, 0), [sprite("hp_bg", 88, 8, 5, kind="Sliced")]),
            obj("ComboFill", (-42, 0, 0), [sprite("combo_fill", 84, 5, 6, fill=0.0, pivot="Left"), fill_tween()])]),
    ]),
    obj("Effects", (0, 14, -5), []),
    obj("ComboEffects", (0, -58, -5), []),
])
save("OneBattlePartnerIcon", icon)

# ---- the combination button: its face drifts down to the trigger line ----
combo = obj("OneComboSkillButton", (0, 40, 0), [
    {"type": "Panel", "depth": 160}, behaviour("OneComboSkillButton", fps=30, gameObjects=["Face"]), collider(80, 80),
], [
    obj("Face", (0, 220, 0), [sprite("btn_combo", 72, 72, 2),
                              {"type": "TweenPosition", "from": [0, 220, 0], "to": [0, 60, 0], "duration": 6}], [
        obj("Caption", (0, -46, -1), [label("合体技", 18, 4, 90, 22, "FFE890")])]),
])
save("OneComboSkillButton", combo)

# ---- floating numbers ----
# OneHurtNumber: objects 0-2 tags; grids 0 digits, 1 tags; sprites 0-9 digits.
hurt = obj("OneHurtNumber", (0, 0, 0), [
    {"type": "Panel", "depth": 150},
    behaviour("OneHurtNumber", sprites=["Rise/Digits/N" + str(i) for i in range(10)],
              gameObjects=["Rise/Tags/Crit", "Rise/Tags/Block", "Rise/Tags/Pierce"],
              grids=["Rise/Digits", "Rise/Tags"]),
], [
    obj("Rise", (0, 0, 0), [{"type": "TweenPosition", "from": [0, 0, 0], "to": [0, 50, 0], "duration": 0.6,
                             "method": "EaseOut"},
                            {"type": "TweenScale", "from": [1.6, 1.6, 1], "to": [1, 1, 1], "duration": 0.2},
                            {"type": "TweenAlpha", "from": 1, "to": 0, "duration": 0.5, "delay": 1.4}], [
        obj("Digits", (-40, 0, 0), [grid(20)], [obj("N" + str(i), (0, 0, 0), [sprite("hurt0", 22, 30, 3)],
                                                    active=False) for i in range(10)]),
        obj("Tags", (-10, 0, 0), [grid(26)], [
            obj("Crit", (0, 0, 0), [sprite("tag_crit", 26, 26, 4)], active=False),
            obj("Block", (0, 0, 0), [sprite("tag_block", 26, 26, 4)], active=False),
            obj("Pierce", (0, 0, 0), [sprite("tag_pierce", 26, 26, 4)], active=False)], active=False),
    ]),
])
save("OneHurtNumber", hurt)
heal = obj("HealNumberPopup", (0, 0, 0), [
    {"type": "Panel", "depth": 150}, behaviour("HealNumberPopup", grids=["Rise/Digits"]),
], [
    obj("Rise", (0, 0, 0), [{"type": "TweenPosition", "from": [0, 0, 0], "to": [0, 50, 0], "duration": 0.8,
                             "method": "EaseOut"},
                            {"type": "TweenAlpha", "from": 1, "to": 0, "duration": 0.5, "delay": 1.4}], [
        obj("Digits", (0, 0, 0), [grid(18)], [obj("N" + str(i), (0, 0, 0), [sprite("heal0", 20, 28, 3)],
                                                  active=False) for i in range(10)])]),
])
save("HealNumberPopup", heal)
# OneBattleStatBar: sprite 0 caption; grid 0 digits (bare digit sprites).
stat = obj("OneBattleStatBar", (0, 0, 0), [
    {"type": "Panel", "depth": 155}, behaviour("OneBattleStatBar", sprites=["Caption"], grids=["Digits"]),
], [
    obj("Caption", (-60, 0, 0), [sprite("ZongShangHai", 96, 28, 2)]),
    obj("Digits", (0, 0, 0), [grid(15)], [obj("N" + str(i), (0, 0, 0), [sprite("0", 16, 22, 3)], active=False)
                                          for i in range(12)]),
])
save("OneBattleStatBar", stat)
reel = obj("BattleDigitReel", (0, 0, 0), [
    {"type": "Panel", "depth": 150},
    behaviour("BattleDigitReel", sprites=["R" + str(i) for i in range(10)]),
], [obj("R" + str(i), (0, 0, 0), [sprite(str(i), 16, 22, 3),
                                  {"type": "TweenPosition", "from": [0, -20, 0], "to": [0, 20, 0], "duration": 0.1},
                                  {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.05}], active=False)
    for i in range(10)])
save("BattleDigitReel", reel)
buff_name = obj("OneBuffNamePopup", (0, 0, 0), [
    {"type": "Panel", "depth": 152}, behaviour("OneBuffNamePopup", labels=["Rise/Name"]),
], [obj("Rise", (0, 0, 0), [{"type": "TweenPosition", "from": [0, 0, 0], "to": [0, 40, 0], "duration": 1},
                            {"type": "TweenAlpha", "from": 1, "to": 0, "duration": 0.4, "delay": 0.8}], [
    obj("Back", (0, 0, 0), [sprite("name_plate", 120, 26, 1, kind="Sliced", color="FFFFFFC0")]),
    obj("Name", (0, 0, -1), [label("", 18, 3, 116, 24, "8CF0FF")])])])
save("OneBuffNamePopup", buff_name)
drop = obj("OneBattleDropItem", (0, 0, 0), [
    {"type": "Panel", "depth": 140}, behaviour("OneBattleDropItem", sprites=["Bag"]),
], [obj("Bag", (0, 0, 0), [sprite("drop_bag", 40, 40, 2)])])
save("OneBattleDropItem", drop)

# ---- cut-ins ----
# PanelSpecialSkillCutIn: sprites 0-1 backgrounds; labels 0 skill name, 1 its shadow; texture 0 full picture.
special = obj("PanelSpecialSkillCutIn", (0, 0, -300), [
    {"type": "Panel", "depth": 400},
    behaviour("PanelSpecialSkillCutIn", sprites=["Sweep", "SweepLow"], labels=["Name", "NameShadow"],
              texs=["Picture"]),
], [
    obj("Shade", (0, 0, 0), [sprite("panel_dark", 1400, 760, 0, kind="Sliced", color="00000090")]),
    obj("Sweep", (0, 30, 0), [sprite("bg-red", 1400, 300, 1, kind="Sliced"),
                             {"type": "TweenPosition", "from": [-900, 30, 0], "to": [0, 30, 0], "duration": 0.25}]),
    obj("SweepLow", (0, -150, 0), [sprite("bg-red", 1400, 60, 1, kind="Sliced", color="FFFFFFA0")]),
    obj("Picture", (-180, 40, 0), [texture(420, 420, 3),
                                   {"type": "TweenPosition", "from": [-700, 40, 0], "to": [-180, 40, 0],
                                    "duration": 0.3, "method": "EaseOut"}]),
    obj("NameShadow", (184, 16, 0), [label("", 64, 4, 520, 80, "000000", effect=None)]),
    obj("Name", (180, 20, 0), [label("", 64, 5, 520, 80, "FFF2B0"),
                               {"type": "TweenScale", "from": [2.2, 2.2, 1], "to": [1, 1, 1], "duration": 0.25}]),
])
save("PanelSpecialSkillCutIn", special)
combo_cut = obj("PanelComboSkillCutIn", (0, 0, -300), [
    {"type": "Panel", "depth": 400},
    behaviour("PanelComboSkillCutIn", labels=["Name"], texs=["Left", "Right", "Middle/Head"]),
], [
    obj("Shade", (0, 0, 0), [sprite("panel_dark", 1400, 760, 0, kind="Sliced", color="000000A0")]),
    obj("Sweep", (0, 0, 0), [sprite("bg-blue", 1400, 320, 1, kind="Sliced")]),
    obj("Left", (-260, 10, 0), [texture(240, 240, 3),
                                {"type": "TweenPosition", "from": [-800, 10, 0], "to": [-260, 10, 0],
                                 "duration": 0.3, "method": "EaseOut"}]),
    obj("Right", (260, 10, 0), [texture(240, 240, 3),
                                {"type": "TweenPosition", "from": [800, 10, 0], "to": [260, 10, 0],
                                 "duration": 0.3, "method": "EaseOut"}]),
    obj("Middle", (0, 40, -1), [], [obj("Head", (0, 0, 0), [texture(220, 220, 4)])], active=False),
    obj("Name", (0, -130, -2), [label("", 56, 6, 600, 70, "FFF2B0"),
                                {"type": "TweenScale", "from": [2.4, 2.4, 1], "to": [1, 1, 1], "duration": 0.3}]),
])
save("PanelComboSkillCutIn", combo_cut)
# The scene loads both cut-ins by effect name (their message keys name them): the effect package carries them too.
save("PanelSpecialSkillCutIn", special, EFFECTS)
save("PanelComboSkillCutIn", combo_cut, EFFECTS)
heti = obj("OneHeTiSkillEffect", (0, 0, -200), [behaviour("OneHeTiSkillEffect", gameObjects=["Stage"])],
           [obj("Stage", (0, 0, 0), [])])
save("OneHeTiSkillEffect", heti)


# ---- result pop-ups ----
def popup(name, title, lines, picture="victory_banner", extra=None):
    kids = [obj("Shade", (0, 0, 0), [sprite("panel_dark", 1400, 760, 0, kind="Sliced", color="000000B0")]),
            obj("Window", (0, 0, 0), [sprite("panel_dark", 560, 340, 1, kind="Sliced")]),
            obj("Banner", (0, 160, -1), [sprite(picture, 360, 96, 2)], [
                obj("Title", (0, 6, -1), [label(title, 36, 4, 300, 44, "FFF6D8")])])]
    paths = []
    for i, (caption, y) in enumerate(lines):
        kids.append(obj("Caption" + str(i), (-120, y, -1), [label(caption, 24, 3, 200, 32, "E8D8B8", align="Right")]))
        kids.append(obj("Value" + str(i), (90, y, -1), [label("", 30, 3, 220, 36, "FFE070", align="Left")]))
        paths.append("Value" + str(i))
    kids += extra or []
    kids.append(obj("Hint", (0, -140, -1), [label("MSG_BATTLE_TAP_TO_CLOSE", 20, 3, 400, 26, "C8B8A0", effect=None)]))
    return obj(name, (0, 0, -400), [{"type": "Panel", "depth": 500}, collider(2000, 2000),
                                    behaviour(name, labels=paths, grids=["Rewards"])],
               kids + ([] if any(k["name"] == "Rewards" for k in kids) else [obj("Rewards", (0, -70, -1), [grid(90)])]))


save("PanelBattleResultSimple", popup("PanelBattleResultSimple", "战斗结果", [("MSG_BATTLE_RESULT_COUNT", 40),
                                                                           ("MSG_BATTLE_RESULT_RATIO", -10)]))
save("PopupBattleResultSimple", popup("PopupBattleResultSimple", "战斗奖励", []))
save("PanelBossDamageResult", popup("PanelBossDamageResult", "伤害统计", [("MSG_BOSS_DAMAGE_SHARE", 40),
                                                                        ("MSG_BOSS_DAMAGE_TOTAL", -10)]))
save("PanelBattleWinLose", popup("PanelBattleWinLose", "战斗结束", [("MSG_BATTLE_RESULT_VALUE", 20)]))

# OneBattlePartnerWin: sprites 0 background, 1 frame, 2-4 and 6-7 diamonds, 5 experience badge; label 0 text;
# texture 0 head; objects 0 diamond row, 1-7 stars, 8 level digits.
win_row = obj("OneBattlePartnerWin", (0, 0, 0), [
    behaviour("OneBattlePartnerWin",
              sprites=["Back", "Frame", "Row/D0", "Row/D1", "Row/D2", "ExpBadge", "Row/D3", "Row/D4"],
              labels=["Text"], texs=["Head"],
              gameObjects=["Row"] + ["Stars/S" + str(i) for i in range(7)] + ["Level"]),
], [
    obj("Back", (0, 0, 0), [sprite("bg6", 84, 84, 1, kind="Sliced")]),
    obj("Head", (0, 0, 0), [texture(76, 76, 2)]),
    obj("Frame", (0, 0, 0), [sprite("Frame0", 88, 88, 3, kind="Sliced")]),
    obj("Row", (-20, 40, 0), [grid(11)], [obj("D" + str(i), (0, 0, 0), [sprite("zuan1", 10, 12, 5)])
                                         for i in range(5)]),
    obj("Stars", (-36, -34, 0), [grid(12)], [obj("S" + str(i), (0, 0, 0), [sprite("star", 12, 12, 5)])
                                            for i in range(7)]),
    obj("Level", (26, 30, 0), [grid(10)], [obj("L" + str(i), (0, 0, 0), [sprite(str(i), 12, 16, 6)])
                                          for i in range(3)]),
    obj("ExpBadge", (-24, -65, -20), [sprite("tag_crit", 18, 18, 6)]),
    obj("Text", (20, -65, -20), [label("", 16, 6, 120, 20, "FFE890")]),
])
save("OneBattlePartnerWin", win_row)

grade = obj("PanelScoreGradeResult", (0, 0, -400), [
    {"type": "Panel", "depth": 500},
    behaviour("PanelScoreGradeResult", sprites=["Grade", "Chests/C0/Box", "Chests/C1/Box", "Chests/C2/Box",
                                                "Grade2", "Grade3"],
              labels=["Score", "Money"], gameObjects=["Chests/C0", "Chests/C1", "Chests/C2"]),
    {"type": "TweenScale", "from": [0.6, 0.6, 1], "to": [1, 1, 1], "duration": 0.25},
], [
    obj("Shade", (0, 0, 0), [sprite("panel_dark", 1400, 760, 0, kind="Sliced", color="000000B0")]),
    obj("Window", (0, 0, 0), [sprite("panel_dark", 560, 380, 1, kind="Sliced")]),
    obj("Grade", (0, 0, -10), [sprite("D", 96, 96, 4)]),
    obj("Grade2", (-35, -6, -10), [sprite("S", 80, 80, 3)], active=False),
    obj("Grade3", (-64, -6, -10), [sprite("S", 64, 64, 3)], active=False),
    obj("Score", (0, 120, -1), [label("", 40, 4, 300, 48, "FFE070")]),
    obj("Money", (0, -90, -1), [label("", 24, 4, 300, 30, "FFFFFF")]),
    obj("Chests", (0, -140, -1), [], [obj("C" + str(i), (-120 + 120 * i, 0, 0), [], [
        obj("Box", (0, 0, 0), [sprite("chapterGift", 48, 44, 5)])]) for i in range(3)]),
    button("CloseButton", (250, 160, -2), "Close", "btn_round", 44, 44, 8, "X", 22),
])
save("PanelScoreGradeResult", grade)

# ---- the story dialogue: labels 0 speaker, 1 text; texture 0 speaker's head ----
dialogue = obj("StoryDialoguePanel", (0, 0, -500), [
    {"type": "Panel", "depth": 450}, collider(2000, 2000),
    behaviour("StoryDialoguePanel", labels=["Box/Speaker", "Box/Text"], texs=["Box/Head"]),
], [
    obj("Box", (0, -210, 0), [sprite("dialog_bg", 860, 170, 1, kind="Sliced")], [
        obj("Head", (-350, 20, -1), [texture(120, 120, 3)]),
        obj("Speaker", (-120, 52, -1), [label("", 26, 4, 300, 32, "8A3A10", effect=None, align="Left")]),
        obj("Text", (60, -10, -1), [label("", 24, 4, 640, 90, "3A2410", effect=None, align="Left")]),
        obj("Next", (380, -60, -1), [label(">>", 20, 4, 40, 24, "8A3A10", effect=None)]),
    ]),
])
save("StoryDialoguePanel", dialogue)

# ---- the field ----
# objects: 0 map holder, 1 fighter layer, 2 top HUD, 3 bottom HUD, 4 icon grid holder, 5 combination button,
# 6 speed button, 7 auto button, 8 skip button, 9 leave button, 10 combination tip, 11 victory window,
# 12 the layer behind the fight (its backdrop), 13 defeat window, 14 turn and wave, 15 side plates, 16 boss banner,
# 17 kind-2 marker, 18 cut-in layer, 19 experience grid holder, 20 reward grid holder;
# labels: 0 left name, 1 right name, 2 left caption, 3 right caption, 4 turn, 5 wave, 6 speed, 7 skip countdown,
# 8 left power, 9 right power, 10 tip text, 11 victory reward 1, 12 victory reward 2, 13 VIP bonus, 14 defeat text;
# sprites: 0 left HP fill, 1 right HP fill, 2 speed caption ("LabelImg"), 3 auto check, 4-6 victory stars;
# textures: 0 map, 1 the combination backdrop; grids: 0 icon grid, 1 reward grid, 2 star row, 3 experience grid.
def side(name, x, flip):
    # A side plate is a panel of its own (PanelTournamentLineup): name, head in its battle frame with the quality
    # diamonds, level digits or a caption, the tournament title and top-three tip; the HP bar is the scene's.
    sign = -1 if flip else 1
    align = "Left" if not flip else "Right"
    return obj(name, (x, 286, 0), [behaviour("PanelTournamentLineup")], [
        obj("Plate", (0, 0, 0), [sprite("side_bar_bg", 330, 44, 10, kind="Sliced")]),
        obj("InnerFrame", (sign * -150, 0, -1), [sprite("BattleFrame2", 50, 50, 11, kind="Sliced", color="FFFFFF60")]),
        obj("Head", (sign * -150, 0, -1), [texture(52, 52, 12)]),
        obj("Frame", (sign * -150, 0, -2), [sprite("BattleFrame2", 56, 56, 13, kind="Sliced")]),
        obj("Diamonds", (sign * -150 - 18, -30, -2), [grid(9)], [obj("D" + str(i), (0, 0, 0),
                                                                     [sprite("zuan1", 8, 10, 14)]) for i in range(5)]),
        obj("Name", (sign * -30, 8, -1), [label("", 18, 14, 180, 22, "FFFFFF", align=align)]),
        obj("Title", (sign * -30, 30, -1), [sprite("chenghao1", 60, 22, 15)], active=False),
        obj("TitleBack", (sign * -30, 30, 0), [sprite("name_plate", 70, 24, 13, kind="Sliced")], active=False),
        obj("Tip", (sign * 30, 30, -1), [label("", 14, 15, 160, 18, "FFD040", align=align)]),
        # The level row sits in its holder: the plate puts the row at (1, 0, 0) before it fills the digits.
        obj("Level", (sign * 112, 8, -1), [], [obj("Digits", (1, 0, 0), [grid(11)], [
            obj("Lv", (-16, 0, 0), [label("Lv", 14, 14, 24, 18, "FFE070")])] +
            [obj("D" + str(i), (0, 0, 0), [sprite("0", 11, 15, 14)]) for i in range(3)])]),
        obj("Caption", (sign * 120, 8, -1), [label("MSG_BATTLE_PLATE_STAGE", 16, 14, 70, 20, "FFE070")],
            active=False),
        obj("Highlight", (0, 0, -3), [sprite("side_bar_bg", 336, 50, 16, kind="Sliced", color="FFF0A060")],
            active=False),
        obj("HpBack", (sign * 30, -10, -1), [sprite("hp_bg", 230, 12, 11, kind="Sliced")]),
        obj("HpFill", (sign * -84, -10, -1), [sprite("side_bar_fill", 228, 9, 12, fill=1.0,
                                                     pivot="Left" if not flip else "Right"), fill_tween()]),
        obj("Power", (sign * 30, -10, -2), [label("", 12, 15, 200, 14, "FFFFFF")]),
    ])


victory = obj("VictoryWindow", (0, 30, -600), [{"type": "Panel", "depth": 600}], [
    # A tap anywhere on the window continues, once its hint shows.
    obj("Shade", (0, 0, 0), [sprite("panel_dark", 1400, 760, 0, kind="Sliced", color="000000A0"),
                             collider(1400, 760), message("OnResultContinue")]),
    obj("Backdrop", (0, -21, 0), [sprite("panel_dark", 780, 375, 1, kind="Sliced")]),
    obj("Banner", (0, 190, -1), [sprite("victory_banner", 420, 110, 3)], [
        obj("Title", (0, 8, -1), [label("MSG_BATTLE_VICTORY", 44, 5, 360, 54, "FFF6D8")])]),
    obj("Stars", (0, 120, -1), [grid(70)], [obj("Star" + str(i), (0, 0, 0), [sprite("star", 56, 56, 4)])
                                           for i in range(3)]),
    obj("Gain1", (-300, 62, -1), [sprite("tag_crit", 22, 22, 4)], [
        obj("Amount", (60, 0, 0), [label("", 22, 5, 100, 26, "FFE070", align="Left")])]),
    obj("Gain2", (-110, 62, -1), [sprite("tag_block", 22, 22, 4)], [
        obj("Amount", (60, 0, 0), [label("", 22, 5, 100, 26, "FFE070", align="Left")])]),
    obj("ExpGrid", (39, -21, -1), [grid(110)]),
    obj("RewardBack", (-406, -100, -1), [sprite("panel_dark", 200, 90, 2, kind="Sliced")], active=False),
    obj("Rewards", (-100, -100, -20), [grid(80)]),
    obj("Vip", (0, -150, -1), [label("", 18, 5, 400, 22, "FFD040")], active=False),
    obj("Hint", (0, -190, -1), [label("MSG_BATTLE_TAP_TO_CONTINUE", 20, 5, 400, 26, "E0D0B0", effect=None)],
        active=False),
    # The player's experience: level digits, the bar with gained total over need, the gain and a level-up mark.
    obj("Exp", (250, 62, -1), [], [
        obj("Caption", (-128, 0, 0), [label("MSG_BATTLE_LEVEL", 18, 5, 40, 24, "FFE070")]),
        obj("Level", (-100, 0, 0), [grid(15)], [obj("Digit" + str(i), (0, 0, 0), [sprite("0", 16, 22, 5)])
                                                for i in range(3)]),
        obj("Back", (20, 0, 0), [sprite("hp_bg", 150, 16, 4, kind="Sliced")]),
        obj("Fill", (-53, 0, -1), [sprite("combo_fill", 146, 10, 5, fill=0.0, pivot="Left")]),
        obj("Text", (20, 0, -2), [label("", 14, 7, 150, 18, "FFFFFF")]),
        obj("Gain", (20, -22, 0), [label("", 16, 5, 160, 20, "A0FF80")]),
        obj("LevelUp", (20, 22, 0), [label("MSG_BATTLE_LEVEL_UP", 16, 6, 120, 20, "FFAE00")], active=False),
    ], active=False),
    # Offered while the hub's share switch is on: the share panel again.
    button("Share", (330, -190, -2), "ShowSharePrompt", "btn_frame", 100, 44, 6, "MSG_BATTLE_SHARE", 18),
], active=False)
defeat = obj("DefeatWindow", (0, 30, -600), [{"type": "Panel", "depth": 600}], [
    obj("Shade", (0, 0, 0), [sprite("panel_dark", 1400, 760, 0, kind="Sliced", color="000000C0")]),
    obj("Backdrop", (0, -21, 0), [sprite("panel_dark", 700, 330, 1, kind="Sliced")]),
    obj("Banner", (0, 170, -1), [sprite("defeat_banner", 400, 104, 3)], [
        obj("Title", (0, 8, -1), [label("MSG_BATTLE_DEFEAT", 44, 5, 360, 54, "E8E8F0")])]),
    obj("Text", (0, 80, -1), [label("MSG_BATTLE_DEFEAT_HINT", 22, 5, 600, 60, "E8D8B8", effect=None)]),
    button("GoToGear", (-225, -30, -2), "GoToGear", "btn_frame", 130, 56, 6, "MSG_BATTLE_GO_GEAR", 20),
    button("GoToPartnerLevel", (-75, -30, -2), "GoToPartnerLevel", "btn_frame", 130, 56, 6, "MSG_BATTLE_GO_LEVEL", 20),
    button("GoToPartnerTab2", (75, -30, -2), "GoToPartnerTab2", "btn_frame", 130, 56, 6, "MSG_BATTLE_GO_STAR", 20),
    button("GoToRecruit", (225, -30, -2), "GoToRecruit", "btn_frame", 130, 56, 6, "MSG_BATTLE_GO_RECRUIT", 20),
    button("CloseResultStay", (0, -120, -2), "CloseResultStay", "btn_frame", 200, 60, 6, "MSG_BATTLE_CONFIRM", 24),
], active=False)
field = obj("BattleField", (0, 0, 0), [
    {"type": "Panel", "depth": 100},
    # The scene stays under the battle layer once made and is shown again for every fight.
    behaviour("BattleField", fps=30, keep=True,
              gameObjects=["Map", "Fighters", "Top", "Bottom", "Bottom/Icons", "Bottom/ComboButton",
                           "Bottom/SpeedButton", "Bottom/AutoButton", "Bottom/SkipButton", "Top/LeaveButton",
                           "ComboTip", "VictoryWindow", "Backdrop", "DefeatWindow", "Top/Turn", "Top/Sides",
                           "BossBanner", "Top/WatchMarker", "CutIns", "VictoryWindow/ExpGrid",
                           "VictoryWindow/Rewards"],
              labels=["Top/Sides/Left/Name", "Top/Sides/Right/Name", "Top/Sides/Left/Caption",
                      "Top/Sides/Right/Caption", "Top/Turn/TurnText", "Top/Turn/WaveText",
                      "Bottom/SpeedButton/Label", "Bottom/SkipButton/Countdown", "Top/Sides/Left/Power",
                      "Top/Sides/Right/Power", "ComboTip/Text", "VictoryWindow/Gain1/Amount",
                      "VictoryWindow/Gain2/Amount", "VictoryWindow/Vip", "DefeatWindow/Text"],
              sprites=["Top/Sides/Left/HpFill", "Top/Sides/Right/HpFill", "Bottom/SpeedButton/LabelImg",
                       "Bottom/AutoButton/Check", "VictoryWindow/Stars/Star0", "VictoryWindow/Stars/Star1",
                       "VictoryWindow/Stars/Star2"],
              texs=["Map", "ComboBack/Picture"],
              grids=["Bottom/Icons", "VictoryWindow/Rewards", "VictoryWindow/Stars", "VictoryWindow/ExpGrid"]),
], [
    obj("Backdrop", (0, 0, 100), [sprite("panel_dark", 1400, 760, -2, kind="Sliced", color="101010FF")]),
    # The camera's focus moves and scales the map and the fighter layer by their own tweens (their durations here).
    obj("Map", (0, 0, 50), [texture(1280, 720, -1), *camera_tweens()]),
    # The combination skill's backdrop over the map: its picture and effect, shown while a combination plays.
    obj("ComboBack", (0, 0, 40), [], [obj("Picture", (0, 0, 0), [texture(1280, 720, 0)])], active=False),
    obj("Fighters", (0, -100, 0), camera_tweens()),
    # The two HUD bars slide in when the fight starts ("ready go"); the scene resets them at each fight's start.
    obj("Top", (0, 0, -50), [hud_slide(120)], [
        obj("Sides", (0, 0, 0), [], [side("Left", -255, False), side("Right", 255, True)]),
        obj("Vs", (0, 290, -1), [sprite("vs", 50, 40, 16)]),
        obj("Turn", (0, 250, -1), [], [
            obj("TurnBack", (0, 0, 0), [sprite("name_plate", 130, 26, 12, kind="Sliced")]),
            obj("TurnText", (0, 0, -1), [label("1/30", 18, 14, 120, 22, "FFFFFF")]),
            obj("WaveText", (0, -26, -1), [label("", 16, 14, 140, 20, "FFE070")])]),
        button("LeaveButton", (440, 220, -1), "LeaveBattle", "btn_round", 52, 52, 14, "MSG_BATTLE_LEAVE", 16),
        obj("WatchMarker", (-400, 220, -1), [label("MSG_BATTLE_WATCHING", 18, 14, 160, 22, "FFD040")], active=False),
    ]),
    obj("Bottom", (0, 0, -50), [hud_slide(-140)], [
        obj("IconBar", (-40, -262, 2), [sprite("panel_dark", 700, 124, 8, kind="Sliced", color="FFFFFFB0")]),
        obj("Icons", (-380, -262, 0), [grid(104)]),
        button("ComboButton", (235, -250, 0), "OnComboButton", "btn_combo", 84, 84, 14, "MSG_BATTLE_COMBO", 16),
        button("SpeedButton", (420, -250, 0), "OnSpeedButton", "btn_round_blue", 60, 60, 14, None, 16,
               [obj("LabelImg", (0, 0, -1), [sprite("X3", 40, 24, 16)]),
                obj("Label", (0, -40, -1), [label("X3", 16, 16, 60, 20, "FFFFFF")])]),
        button("AutoButton", (330, -250, 0), "OnAutoButton", "btn_round_blue", 60, 60, 14, None, 16,
               [obj("Check", (0, 4, -1), [sprite("auto_off", 30, 30, 16)]),
                obj("Label", (0, -40, -1), [label("MSG_BATTLE_AUTO", 16, 16, 80, 20, "FFFFFF")])]),
        button("SkipButton", (440, 150, 0), "OnSkipButton", "btn_round", 60, 60, 14, "MSG_BATTLE_SKIP", 16,
               [obj("Countdown", (0, -40, -1), [label("", 16, 16, 60, 20, "FFE070")]),
                # The restriction marker: the skip needs a privilege this account lacks.
                obj("Restricted", (22, 22, -2), [sprite("lock", 22, 22, 18)], active=False)]),
    ]),
    obj("ComboTip", (0, -150, -60), [sprite("panel_dark", 360, 60, 30, kind="Sliced")], [
        obj("Text", (0, 0, -1), [label("", 18, 32, 340, 50, "FFFFFF")])], active=False),
    obj("BossBanner", (0, 100, -70), [sprite("defeat_banner", 400, 100, 40, color="FF8080FF")], [
        obj("Text", (0, 6, -1), [label("MSG_BATTLE_BOSS", 40, 42, 360, 50, "FFF0D0")])], active=False),
    obj("CutIns", (0, 0, -300), []),
    # The full-screen cover the wave change and the combination skill fade in and out (clear until then).
    obj("Cover", (0, 0, -250), [{"type": "Panel", "depth": 450, "alpha": 0},
                                sprite("panel_dark", 1400, 760, 0, kind="Sliced", color="020202FF"),
                                {"type": "TweenAlpha", "from": 0, "to": 0, "duration": 0.3, "enabled": False}]),
    # The extra HUD mark other panels show and hide by name.
    obj("Marker", (-420, 200, -60), [sprite("heti_mark", 28, 28, 30)], active=False),
    victory,
    defeat,
    # The tip of a pressed reward icon: the item's coloured name and its description.
    obj("ItemTip", (0, 60, -700), [sprite("panel_dark", 420, 110, 650, kind="Sliced"),
                                   {"type": "TweenScale", "from": [0.8, 0.8, 1], "to": [1, 1, 1],
                                    "duration": 0.15, "tweenGroup": 0}], [
        obj("Name", (0, 28, -1), [label("", 22, 652, 380, 28, "FFFFFF")]),
        obj("Desc", (0, -16, -1), [label("", 18, 652, 390, 50, "E8D8B8", effect=None)])], active=False),
])
save("PanelBattle", field)
