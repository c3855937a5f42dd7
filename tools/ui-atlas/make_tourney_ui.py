#!/usr/bin/env python3
"""Writes the king's tournament's templates (content/packages/Interface/pvp): PanelKingTournamentEntry with its phase
title and countdown, the last champion (head, name, level, alliance, VIP digits), the overview of stage rows, the
round view and bet popup places, shop, rules and close buttons; PanelKingTournamentStatus, one stage row with its
entrance text, state word or sprite, progress bar and its two buttons; OneTourneyFighter, one figure slot. The panels
find their widgets by these paths. Deterministic."""
import os

from template_parts import (CREAM, GOLD, GREY, GREEN, behaviour, button, collider, label, message, obj, save, sprite,
                            text, texture)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Interface", "pvp")


def aimed(node, ref):
    # A button of a child view: its message goes to that view's behaviour, not the template's root.
    for c in node["components"]:
        if c.get("type") == "UIButtonMessage":
            c["target"] = {"ref": ref}
    return node


def aimed_message(fn):
    return {"type": "UIButtonMessage", "functionName": fn, "target": {"ref": "BetPopup"}}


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
    # The podium of the last tournament's first three stands under the champion's card, the figures at 0.85.
    obj("Overview", (140, 0, 0), [behaviour("TourneyOverviewView")], [
        obj("Rows", (0, 178, 0), []),
        obj("Podium", (-440, -140, -2), [], scale=(0.85, 0.85, 1)),
    ]),
    obj("RoundView", (140, 0, 0), [behaviour("TourneyRoundView")], [
        obj("Bg", (0, 0, 0), [sprite("panel_bg", 620, 470, 18, "Sliced")]),
        text("Caption", (0, 208, 0), "", 22, 20, 400, 30, GOLD),
        obj("Rows", (0, 140, 0), []),
        aimed(button("BackButton", (250, 208, 0), "Back", "MSG_TOURNEY_BACK", 90, 34, 16, depth=22,
                     look="button_blue"), "RoundView"),
    ], active=False),
    obj("BetPopup", (0, 0, -20), [{"type": "Panel", "depth": 60}, behaviour("PopupTournamentBet")], [
        obj("Blocker", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000090"), collider(960, 640)]),
        obj("Frame", (0, 0, 0), [sprite("panel_bg", 440, 320, 1, "Sliced")]),
        text("Title", (0, 130, 0), "MSG_TOURNEY_BET_TITLE", 22, 4, 300, 30, GOLD),
        text("Target", (0, 92, 0), "", 18, 4, 380, 26, CREAM),
        obj("MoneyTab", (-80, 50, 0), [sprite("buttonH", 130, 40, 3, "Sliced"), collider(130, 40),
                                       aimed_message("SelectMoney")],
            [text("Text", (0, 0, 0), "MSG_TOURNEY_BET_MONEY", 18, 5, 120, 28, CREAM)]),
        obj("VoucherTab", (80, 50, 0), [sprite("buttonL", 130, 40, 3, "Sliced"), collider(130, 40),
                                        aimed_message("SelectVoucher")],
            [text("Text", (0, 0, 0), "MSG_TOURNEY_BET_VOUCHER", 18, 5, 120, 28, CREAM)]),
        text("AmountCaption", (-120, -4, 0), "", 18, 4, 120, 26, GREY),
        obj("Amount", (40, -4, 0), [sprite("bar_bg", 160, 40, 3, "Sliced"), collider(160, 40),
                                    {"type": "UIInput", "label": "BetPopup/Amount/Text", "maxChars": 4}],
            [obj("Text", (0, 0, 0), [label("1", 20, 5, 140, 30, CREAM)])]),
        obj("CurrencyIcon", (140, -4, 0), [sprite("money", 24, 24, 5)]),
        text("UnitHint", (0, -44, 0), "MSG_TOURNEY_BET_UNIT", 15, 4, 360, 22, GREY),
        aimed(button("ConfirmButton", (-80, -110, 0), "Confirm", "MSG_TOURNEY_BET_CONFIRM", 130, 44, 18, depth=6),
              "BetPopup"),
        aimed(button("CloseButton", (80, -110, 0), "Close", "MSG_BOX_CLOSE", 130, 44, 18, depth=6,
                     look="button_blue"), "BetPopup"),
    ], active=False),
    button("ShopButton", (-360, -250, 0), "OpenShop", "MSG_TOURNEY_SHOP", 140, 46, 20, look="button_blue"),
    button("HelpButton", (-210, -250, 0), "ShowHelp", "MSG_TOURNEY_RULES", 140, 46, 20, look="button_blue"),
    button("CloseButton", (410, 284, 0), "Close", "MSG_BOX_CLOSE", 100, 40, 18),
]))

def side(name, x, bet_fn, card_fn):
    sign = -1 if x < 0 else 1
    return obj(name, (x, 0, 0), [], [
        obj("HeadFrame", (sign * 50, 4, 0), [sprite("head_frame", 48, 48, 21, "Sliced"), collider(48, 48),
                                             message(card_fn)]),
        obj("Head", (sign * 50, 4, 0), [texture(40, 40, 22)]),
        obj("Camp", (sign * 50 - 18, 22, 0), [sprite("east", 16, 16, 23)]),
        obj("Won", (sign * 50 + 18, 22, 0), [sprite("over", 22, 22, 24)], active=False),
        text("Name", (-sign * 10, 20, 0), "", 14, 22, 84, 20, CREAM),
        text("Level", (-sign * 10, 2, 0), "", 12, 22, 84, 16, GREY),
        text("Power", (-sign * 10, -14, 0), "", 12, 22, 84, 16, GREEN),
        obj("MoneyIcon", (sign * 36 - 14, -28, 0), [sprite("money", 14, 14, 22)]),
        text("MoneyOdds", (sign * 36 + 8, -28, 0), "", 12, 22, 40, 16, GOLD),
        obj("VoucherIcon", (sign * 36 - 14, -42, 0), [sprite("jifenQuan", 14, 14, 22)]),
        text("VoucherOdds", (sign * 36 + 8, -42, 0), "", 12, 22, 40, 16, GOLD),
    ])


save(OUT, "PanelTourneyGroups", obj("PanelTourneyGroups", (0, 0, 0), [behaviour("PanelTourneyGroups")], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 296, 96, 20, "Sliced")]),
    text("Caption", (0, 36, 0), "", 13, 22, 90, 18, GOLD),
    obj("Decoration", (0, 0, 0), [sprite("strip", 40, 24, 21, "Sliced")],
        [text("Versus", (0, 0, 0), "MSG_TOURNEY_VERSUS", 14, 22, 40, 20, GOLD)], active=False),
    side("West", -70, "BetOnWest", "ShowWestCard"),
    side("East", 70, "BetOnEast", "ShowEastCard"),
    obj("WestBet", (-30, -36, 0), [], [button("Button", (0, 0, 0), "BetOnWest", "MSG_TOURNEY_BET", 52, 24, 12,
                                               depth=24, look="bt")], active=False),
    obj("EastBet", (30, -36, 0), [], [button("Button", (0, 0, 0), "BetOnEast", "MSG_TOURNEY_BET", 52, 24, 12,
                                              depth=24, look="bt")], active=False),
    obj("Stake", (-170, -32, 0), [], [obj("Icon", (-16, 0, 0), [sprite("money", 14, 14, 25)]),
                                      text("Amount", (12, 0, 0), "", 12, 25, 50, 16, CREAM)], active=False),
    obj("Watch", (0, -4, 0), [collider(36, 36), message("WatchMatch")],
        [obj("Face", (0, 0, 0), [sprite("zhibo", 36, 36, 24)])], active=False),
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

save(OUT, "PanelTourneyBet", obj("PanelTourneyBet", (0, 0, 0), [
    {"type": "Panel", "depth": 70}, collider(960, 640), behaviour("PanelTourneyBet")], [
    obj("Blocker", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000090")]),
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 760, 520, 1, "Sliced")]),
] + [text("T%d" % i, (-300 + 120 * i, 220, 0), "", 17, 4, 116, 26, GOLD) for i in range(6)] + [
    obj("Rows", (0, 170, 0), []),
    button("MyBetsButton", (-120, -225, 0), "ShowMyBets", "MSG_TOURNEY_MY_BETS", 150, 44, 18, depth=6,
           look="button_blue"),
    button("CloseButton", (120, -225, 0), "Close", "MSG_BOX_CLOSE", 150, 44, 18, depth=6),
]))

save(OUT, "OneTournamentRankRow", obj("OneTournamentRankRow", (0, 0, 0), [
    behaviour("OneTournamentRankRow"), collider(700, 50)], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 700, 50, 20, "Sliced")]),
    obj("Stripe", (0, 0, 0), [sprite("strip", 696, 46, 21, "Sliced", color="FFFFFF60")]),
] + [text("L%d" % i, (-300 + 140 * i + (20 if i else 0), 0, 0), "", 16, 22, 130, 24, CREAM) for i in range(5)]))

# One figure slot: the model stands on the anchor, the name and camp below it.
save(OUT, "OneTourneyFighter", obj("OneTourneyFighter", (0, 0, 0), [
    behaviour("OneTourneyFighter", labels=["Name"], sprites=["Camp"], gameObjects=["Anchor"]),
    collider(120, 170), message("OnPanelClick")], [
    obj("Base", (0, -52, 0), [sprite("row_bg", 110, 26, 10, "Sliced", color="FFFFFFA0")]),
    obj("Anchor", (0, -50, 0), []),
    obj("Camp", (-44, -74, 0), [sprite("east", 18, 18, 16)]),
    text("Name", (8, -74, 0), "", 15, 16, 96, 22, CREAM),
]))
