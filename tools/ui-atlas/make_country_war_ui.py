"""Writes the country war's camp pop-up OneCountryWarSides (content/packages/Interface/pvp): the player's own camp and
the other side by side with their emblems, a caption by the player's camp, the change of camp and two closes. The
panel binds its widgets through the behaviour's lists in the order given here. Deterministic."""
import os

from template_parts import (CREAM, GOLD, behaviour, button, collider, obj, save, sprite, text)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Interface", "pvp")


def camp(name, x, caption):
    return obj(name, (x, 40, 0), [], [
        obj("Plate", (0, 0, 0), [sprite("panel_bg", 200, 170, 2, "Sliced")]),
        text("Side", (0, 62, 0), caption, 16, 4, 180, 24, GOLD),
        obj("Emblem", (0, 6, 0), [sprite("east", 64, 64, 5)]),
        text("Name", (0, -52, 0), "", 22, 5, 180, 30, CREAM),
    ])


# Between the player info (60) and the typed confirmation it opens (70).
save(OUT, "OneCountryWarSides", obj("OneCountryWarSides", (0, 0, 0), [
    {"type": "Panel", "depth": 65}, collider(960, 640),
    behaviour("OneCountryWarSides", labels=["Own/Name", "Other/Name", "Caption"],
              sprites=["Own/Emblem", "Other/Emblem"])], [
    obj("Blocker", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000090")]),
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 560, 400, 1, "Sliced")]),
    text("Title", (0, 168, 0), "MSG_COUNTRY_SIDES_TITLE", 24, 4, 320, 32, GOLD),
    camp("Own", -130, "MSG_COUNTRY_SIDES_OWN"),
    camp("Other", 130, "MSG_COUNTRY_SIDES_OTHER"),
    text("Caption", (0, -88, 0), "", 17, 4, 480, 48, CREAM),
    button("ChangeButton", (-90, -160, 0), "OpenChangeSide", "MSG_PLAYER_INFO_SIDE", 150, 46, 20, depth=6),
    button("CloseButton", (90, -160, 0), "Close", "MSG_BOX_CLOSE", 130, 46, 20, depth=6),
    button("CornerClose", (250, 170, 0), "CloseSides", "X", 50, 44, 20, depth=6),
]))
