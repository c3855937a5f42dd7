#!/usr/bin/env python3
"""Writes the chat's templates (content/packages/Interface/social): PanelChat with its five channel tabs, locks,
unread badges, message list, input row, world hint, private target and emoticon grid; the message row OneChatBubble
and the grid cell OneChatEmote; and the 27 emoticon effects "Expression_gif01.P".."27" the rows and the strip load
(content/packages/Effect/effects). The panels find their widgets by these paths (ChatPanels.cpp). Deterministic."""
import os

from template_parts import CREAM, GOLD, GREY, behaviour, button, collider, label, message, obj, save, sprite, text

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages")
OUT = os.path.join(ROOT, "Interface", "social")
EFFECTS = os.path.join(ROOT, "Effect", "effects")
INK = "FFF2D0"


def social(s, w, h, depth, kind=None, color=None, pivot=None):
    return dict(sprite(s, w, h, depth, kind, color, pivot), atlas="SocialUi")


def tab(name, pos, caption, handler, lock=None):
    children = [obj("On", (0, 0, 0), [social("chat_tab_on", 150, 44, 84, "Sliced")]),
                text("Text", (0, 0, 0), caption, 20, 86, 140, 36, "E1A591")]
    if lock:
        # Over the tab while its channel is closed: the press tells why instead of ticking.
        children.append(obj("Lock", (0, 0, 0), [sprite("white", 150, 44, 88, color="20202090"), collider(150, 44),
                                                message(lock)], active=False))
    return obj(name, pos, [social("chat_tab", 150, 44, 83, "Sliced"), collider(150, 44),
                           {"type": "UIToggle", "group": 61, "checkSprite": {"ref": "Tabs/%s/On" % name},
                            "value": name == "World"}], children)


def badge(name, pos):
    return obj(name, pos, [sprite("red_dot", 24, 24, 90)], [
        obj("Count", (0, 0, 0), [label("", 14, 91, 24, 20, "FFFFFF")])], active=False)


save(OUT, "PanelChat", obj("PanelChat", (0, 0, 0), [
    {"type": "Panel", "depth": 80}, collider(960, 640),
    {"type": "QoScirptBehaviour", "scriptFileName": "PanelChat", "keepInMemory": True},
], [
    obj("Blocker", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000080")]),
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 900, 620, 1, "Sliced")]),
    obj("ListFrame", (0, 5, 0), [sprite("panel_bg", 836, 416, 2, "Sliced", color="A08870FF")]),
    text("Caption", (-380, 292, 0), "MSG_CHAT_TITLE", 24, 10, 120, 32, GOLD),
    obj("Tabs", (0, 255, 0), [], [
        tab("World", (-320, 0, 0), "MSG_CHAT_TAB_WORLD", "OnWorldTab"),
        tab("Area", (-160, 0, 0), "MSG_CHAT_TAB_AREA", "OnAreaTab", "OnLockedAreaTab"),
        tab("Ally", (0, 0, 0), "MSG_CHAT_TAB_ALLY", "OnAllyTab", "OnLockedAllyTab"),
        tab("Private", (160, 0, 0), "MSG_CHAT_TAB_PRIVATE", "OnPrivateTab"),
        tab("System", (320, 0, 0), "MSG_CHAT_TAB_SYSTEM", "OnSystemTab"),
    ]),
    badge("AllyBadge", (66, 272, 0)),
    badge("PrivateBadge", (226, 272, 0)),
    # The list: the scroll view moves up as rows pile up, its clip the other way, so the window stays put.
    obj("Rows", (0, 5, 0), [{"type": "Panel", "depth": 82, "clipping": "SoftClip", "clipRange": [0, 0, 820, 404]},
                            {"type": "UIScrollView", "movement": "Vertical"}],
        [obj("Content", (0, 185, 0))]),
    # The input row: field, emoticon button, world hint with its price, send button; the private target below.
    obj("InputRow", (0, 0, 0), [], [
        obj("Input", (-395, -235, 0), [collider(460, 42), {"type": "UIInput", "label": "InputRow/Input/Text",
                                                               "maxChars": 120}], [
            obj("Bg", (230, 0, 0), [social("chat_input", 460, 42, 20, "Sliced", color="3A2A20FF")]),
            obj("Text", (8, 0, 0), [dict(label("MSG_CHAT_INPUT_HINT", 20, 22, 440, 30, INK, "Left", None),
                                         pivot="Left", overflow="ClampContent")]),
        ]),
        obj("EmoteButton", (100, -235, 0), [social("face01", 40, 40, 20), collider(44, 44), message("ShowEmoticons"),
                                             {"type": "UIButtonScale", "pressedScale": [0.9, 0.9, 1]}]),
        obj("SendButton", (360, -235, 0), [sprite("button", 120, 46, 20, "Sliced"), collider(120, 46),
                                            message("Send"), {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}],
            [obj("SendButtonText", (0, 0, 0), [label("MSG_CHAT_SEND", 22, 22, 108, 36)])]),
    ]),
    obj("HintRow", (0, -235, 0), [], [
        obj("WorldHint", (204, 0, -15), [label("", 16, 24, 150, 40, CREAM)], [
            obj("Price", (-26, 0, 0), [sprite("diamond", 22, 22, 24)], active=False)]),
        obj("Target", (-215, -34, -15), [dict(label("", 20, 24, 300, 24, "FFE150", "Left"), pivot="Left")]),
    ]),
    button("VipButton", (250, 292, 0), "OpenVip", "MSG_CHAT_VIP", 90, 36, 18, 20, look="button_blue"),
    button("CloseButton", (390, 292, 0), "Close", "MSG_BOX_CLOSE", 100, 36, 18),
    # The emoticon grid over the list, hidden until the emoticon button opens it.
    obj("Emotes", (0, -60, 0), [], [
        obj("Bg", (0, 0, 0), [sprite("panel_bg", 540, 200, 92, "Sliced")]),
        obj("Grid", (-224, 56, 0), [{"type": "UIGrid", "cellWidth": 56, "cellHeight": 56, "maxPerLine": 9}]),
    ], active=False),
    obj("Previews", (0, -190, 0)),
    # Measures text widths only: far off screen.
    obj("Measure", (20000, 0, -15), [dict(label("", 20, 1, 16, 24, INK, "Left", None), overflow="ResizeFreely")]),
]))

# One message: the side, title and badge in front, the text with its emoticons, the send time at the right.
save(OUT, "OneChatBubble", obj("OneChatBubble", (0, 0, 0), [dict(behaviour("OneChatBubble"), scriptUpdateFPS=1)], [
    obj("Bg", (0, 0, 0), [social("chat_bubble", 804, 30, 83, "Sliced")]),
    obj("Side", (-380, 2, -10), [sprite("east", 26, 26, 85)], active=False),
    obj("Title", (-280, 2, -10), [social("chenghao1", 81, 19, 85)], active=False),
    obj("Badge", (-280, 2, -10), [sprite("vip20", 40, 22, 85)], active=False),
    obj("Text", (-310, 8, -15), [dict(label("", 20, 86, 714, 24, INK, "Left", None), pivot="TopLeft",
                                      overflow="ResizeFreely", maxLineWidth=714)]),
    obj("Time", (400, 0, -15), [dict(label("", 14, 86, 160, 20, "D8C8A8", "Right", None), pivot="Right")]),
    obj("Measure", (20000, 0, -15), [dict(label("", 20, 1, 16, 24, INK, "Left", None), overflow="ResizeFreely")]),
    obj("Tap", (0, 0, 0), [collider(200, 30), message("OnPanelClick")]),
    obj("Emotes", (-298, 0, 0)),
]))

# A cell of the emoticon grid: its effect over a plate; a press (the behaviour's own click) puts its code into
# the input.
save(OUT, "OneChatEmote", obj("OneChatEmote", (0, 0, 0), [collider(52, 52), behaviour("OneChatEmote"),
                                                         {"type": "UIButtonScale", "pressedScale": [0.9, 0.9, 1]}], [
    obj("Bg", (0, 0, 0), [sprite("plate", 52, 52, 93, "Sliced", color="E8D8B8")]),
]))
with open(os.path.join(OUT, "package.json"), "w", encoding="utf-8") as f:
    f.write('{"version": 1}\n')

# The emoticons: a face that nods.
for n in range(1, 28):
    name = "Expression_gif%02d.P" % n
    save(EFFECTS, name, obj(name, (0, 0, 0), [], [
        obj("Face", (0, 0, 0), [social("face%02d" % n, 22, 22, 95),
                                {"type": "TweenScale", "from": [1, 1, 1], "to": [1.12, 1.12, 1], "duration": 0.6,
                                 "style": "PingPong"}]),
    ]))
