#!/usr/bin/env python3
"""The rules pop-ups: one framed window with a title, a scrolling text and a close button. PopupHelpText is the
shared one (its text is chosen by SetData); the feature help windows are the same window with their text already in
place, so opening them by name is enough."""
import os

from template_parts import CREAM, GOLD, behaviour, button, collider, label, obj, save, sprite

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "content", "packages", "Interface", "home")
W, H = 640, 480
TEXT_W, TEXT_H = 560, 330


def help_window(name, title="", text=""):
    return obj(name, (0, 0, 0), [{"type": "Panel", "depth": 90}, collider(960, 640),
                                 behaviour("PopupHelpText", labels=["TitleBar/Caption", "Body/Text"],
                                           gameObjects=["Body"])], [
        obj("Blocker", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000090")]),
        obj("Frame", (0, 0, 0), [sprite("panel_bg", W, H, 1, "Sliced")]),
        obj("TextBg", (0, -14, 0), [sprite("bar_bg", TEXT_W + 24, TEXT_H + 20, 2, "Sliced")]),
        obj("TitleBar", (0, H // 2 - 26, 0), [sprite("strip", 300, 42, 3, "Sliced")],
            [obj("Caption", (0, 0, 0), [label(title, 22, 4, 280, 30, GOLD)])]),
        # The text scrolls inside its clip; its label grows downwards from the clip's top.
        obj("Body", (0, -14, 0), [{"type": "Panel", "depth": 91, "clipping": "SoftClip",
                                   "clipRange": [0, 0, TEXT_W, TEXT_H]},
                                  {"type": "UIScrollView", "movement": "Vertical", "disableDragIfFits": True},
                                  collider(TEXT_W, TEXT_H)], [
            obj("Text", (-TEXT_W // 2, TEXT_H // 2, 0),
                [dict(label(text, 17, 5, TEXT_W, TEXT_H, CREAM, "Left", None), pivot="TopLeft",
                      overflow="ResizeHeight")]),
        ]),
        button("CloseButton", (0, -H // 2 + 34, 0), "Close", "MSG_BOX_CLOSE", 140, 44, 18, depth=6),
    ])


save(OUT, "PopupHelpText", help_window("PopupHelpText"))
for name, stem in [("PanelAllyWarHelp", "MSG_HELP_ALLY_WAR"), ("PanelWhackAMoleHelp", "MSG_HELP_WHACK"),
                   ("PanelProtectionFeeHelp", "MSG_HELP_FEE"), ("PanelFortuneWheelRules", "MSG_HELP_FORTUNE")]:
    save(OUT, name, help_window(name, stem + "_TITLE", stem + "_TEXT"))


# The small prompts opened by name: a framed message with its buttons.
def prompt_window(name, title, text, buttons):
    return obj(name, (0, 0, 0), [{"type": "Panel", "depth": 90}, collider(960, 640), behaviour(name)], [
        obj("Blocker", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000090")]),
        obj("Frame", (0, 0, 0), [sprite("panel_bg", 460, 260, 1, "Sliced")]),
        obj("TitleBar", (0, 104, 0), [sprite("strip", 260, 40, 3, "Sliced")],
            [obj("Caption", (0, 0, 0), [label(title, 22, 4, 240, 30, GOLD)])]),
        obj("Text", (0, 10, 0), [label(text, 18, 4, 400, 110, CREAM)]),
    ] + buttons)


INTERFACE = os.path.join(HERE, "..", "..", "content", "packages", "Interface")
save(os.path.join(INTERFACE, "items"), "PanelTopUpPrompt", prompt_window(
    "PanelTopUpPrompt", "MSG_TOP_UP_PROMPT_TITLE", "MSG_TOP_UP_PROMPT_TEXT", [
        button("TopUpButton", (-90, -90, 0), "TopUp", "MSG_TOP_UP_PROMPT_GO", 150, 44, 18, depth=6),
        button("CloseButton", (90, -90, 0), "Close", "MSG_BOX_CANCEL", 150, 44, 18, depth=6)]))
save(os.path.join(INTERFACE, "pvp"), "PopupShare", prompt_window(
    "PopupShare", "MSG_SHARE_TITLE", "", [
        button("CloseButton", (0, -90, 0), "Close", "MSG_BOX_CLOSE", 150, 44, 18, depth=6)]))
