#!/usr/bin/env python3
"""Writes the king's tournament's templates (content/packages/Interface/pvp): PanelKingTournamentEntry with its phase
title and countdown, the last champion (head, name, level, alliance, VIP digits), the overview of stage rows, the
round view and bet popup places, shop, rules and close buttons; PanelKingTournamentStatus, one stage row with its
entrance text, state word or sprite, progress bar and its two buttons. The panels find their widgets by these
paths. Deterministic."""
import os

from template_parts import (CREAM, GOLD, GREY, GREEN, behaviour, button, collider, label, message, obj, save, sprite,
                            text, texture)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Interface", "pvp")


def ticking(script, fps=2):
    c = behaviour(script)
    c["scriptUpdateFPS"] = fps
    return c


def filled(s, w, h, depth):
    c = sprite(s, w, h, depth)
    c.update({"spriteType": "Filled", "fillDirection": "Horizontal", "fillAmount": 0})
    return c


save(OUT, "PanelKingTournamentEntry", obj("PanelKingTournamentEntry", (0, 0, 0), [
    {"type": "Panel", "depth": 30}, collider(960, 640), ticking("PanelKingTournamentEntry")], [
    obj("Background", (0, 0, 0), [texture(960, 640, 0)]),
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 960, 640, 1, "Sliced", color="FFFFFFC0")]),
    obj("TitleBar", (0, 284, 0), [sprite("strip", 520, 48, 2, "Sliced")],
        [text("Caption", (-330, 0, 0), "MSG_TOURNEY_CAPTION", 22, 4, 160, 30, GOLD)]),
    text("Title", (40, 284, 0), "", 22, 5, 360, 30, CREAM),
    obj("Countdown", (0, 244, 0), [label("", 18, 5, 520, 26, CREAM)], active=False),
    # The last champion, or the words that there is none yet.
    obj("Champion", (-300, 90, 0), [collider(280, 300), message("OpenWinnerCard")], [
        obj("Bg", (0, 0, 0), [sprite("row_bg", 280, 300, 10, "Sliced")]),
        text("Caption", (0, 128, 0), "MSG_TOURNEY_CHAMPION", 20, 12, 240, 28, GOLD),
        obj("HeadFrame", (0, 50, 0), [sprite("head_frame", 104, 104, 11, "Sliced")]),
        obj("Head", (0, 50, 0), [texture(92, 92, 12)]),
        text("Name", (0, -24, 0), "", 20, 13, 240, 28, CREAM),
        text("Level", (-50, -60, 0), "", 16, 13, 120, 24, GREY),
        text("Alliance", (0, -96, 0), "", 16, 13, 240, 24, GREEN),
        obj("Vip", (0, -60, 0), [], [obj("Tens", (40, -6, -3), [sprite("1", 18, 26, 14)], active=False),
                                     obj("Units", (56, -6, -3), [sprite("0", 18, 26, 14)])]),
    ], active=False),
    obj("NoChampion", (-300, 90, 0), [], [
        obj("Bg", (0, 0, 0), [sprite("row_bg", 280, 300, 10, "Sliced")]),
        text("Caption", (0, 128, 0), "MSG_TOURNEY_CHAMPION", 20, 12, 240, 28, GOLD),
        obj("Crown", (0, 40, 0), [sprite("badge", 80, 80, 11)]),
        text("Words", (0, -50, 0), "MSG_TOURNEY_NO_CHAMPION", 18, 12, 240, 60, GREY),
    ]),
    # The overview's five stage rows; the round view and the bet popup take the same place when shown.
    obj("Overview", (140, 0, 0), [behaviour("TourneyOverviewView")], [obj("Rows", (0, 178, 0), [])]),
    obj("RoundView", (140, 0, 0), [], [text("Caption", (0, 200, 0), "", 20, 20, 400, 28, GOLD)], active=False),
    obj("BetPopup", (0, 0, 0), [], [], active=False),
    button("ShopButton", (-360, -250, 0), "OpenShop", "MSG_TOURNEY_SHOP", 140, 46, 20, look="button_blue"),
    button("HelpButton", (-210, -250, 0), "ShowHelp", "MSG_TOURNEY_RULES", 140, 46, 20, look="button_blue"),
    button("CloseButton", (410, 284, 0), "Close", "MSG_BOX_CLOSE", 100, 40, 18),
]))

save(OUT, "PanelKingTournamentStatus", obj("PanelKingTournamentStatus", (0, 0, 0), [
    ticking("PanelKingTournamentStatus")], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 600, 84, 20, "Sliced")]),
    text("Entrance", (-160, 16, 0), "", 18, 22, 260, 26, GOLD, "Left"),
    obj("StateWord", (70, 16, 0), [label("", 18, 22, 140, 26, GREEN)], active=False),
    obj("StateSprite", (70, 14, 0), [sprite("notopen", 40, 40, 22)], active=False),
    obj("Bar", (-70, -20, 0), [sprite("bar_bg", 300, 14, 21, "Sliced")],
        [obj("Fill", (0, 0, 0), [filled("bar_fill", 296, 10, 22)])]),
    obj("OverGroup", (240, 18, 0), [], [
        button("Bets", (0, 0, 0), "OnOpenBets", "MSG_TOURNEY_BETS", 100, 34, 16, depth=24, look="button_blue")],
        active=False),
    obj("Action", (240, -20, 0), [], [
        button("Enter", (0, 0, 0), "OnOpenRound", "MSG_TOURNEY_ENTER", 100, 34, 16, depth=24, look="bt")],
        active=False),
]))
