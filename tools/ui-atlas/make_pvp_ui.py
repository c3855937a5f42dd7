#!/usr/bin/env python3
"""Writes the arena's and the PvP result's templates (content/packages/Interface/pvp): PanelArena with its counters,
prices, own rank, reward marks, the horizontal strip of players and its buttons; the player row OneJingJiChangRank
with its rank badge, name, power and the figure's render texture; PanelPvpResult and PanelTourneyMatchResult. The
panels find their widgets by these paths. Deterministic."""
import os

from template_parts import (CREAM, GOLD, GREY, GREEN, behaviour, button, collider, grid, label, message, obj,
                            popup_frame, save, sprite, text, texture)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "packages", "Interface", "pvp")


def digits(name, pos, count, depth, spacing=18, size=(18, 26)):
    return obj(name, pos, [], [obj("Digits", (0, 0, 0), [], [
        obj("D%d" % i, (i * spacing, 0, 0), [sprite("0", size[0], size[1], depth)]) for i in range(count)])])


save(OUT, "PanelArena", obj("PanelArena", (0, 0, 0), [
    {"type": "Panel", "depth": 30}, collider(960, 640), behaviour("PanelArena"),
], [
    obj("Background", (0, 0, 0), [texture(960, 640, 0)]),
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 960, 640, 1, "Sliced", color="FFFFFFC0")]),
    text("Caption", (0, 292, 0), "MSG_ARENA_TITLE", 26, 50, 300, 34, GOLD),
    # The player: head, own rank and the day's counters.
    obj("HeadFrame", (-400, 230, 0), [sprite("head_frame", 76, 76, 10, "Sliced")]),
    obj("Head", (-400, 230, 0), [texture(64, 64, 11)]),
    text("RankCaption", (-290, 250, 0), "MSG_ARENA_RANK", 16, 30, 100, 22, GREY),
    digits("OwnRank", (-330, 218, 0), 5, 31),
    text("LeftCaption", (-130, 250, 0), "MSG_ARENA_LEFT", 16, 30, 140, 22, GREY),
    obj("Counters", (-130, 222, 0), [], [
        text("Left", (0, 0, 0), "", 22, 31, 100, 28, GREEN),
        obj("Cooldown", (110, 0, 0), [], [text("Caption", (0, 24, 0), "MSG_ARENA_COOLDOWN_CAPTION", 14, 31, 120, 20,
                                               GREY),
                                          text("Time", (0, 0, 0), "", 20, 31, 100, 26, CREAM)], active=False),
    ]),
    digits("ExtraFigure", (330, 250, 0), 3, 31),
    # The strip of players, best rank first.
    obj("Rows", (0, 10, 0), [{"type": "Panel", "depth": 34, "clipping": "SoftClip", "clipRange": [0, 0, 920, 360]},
                             {"type": "UIScrollView", "movement": "Horizontal"}],
        [obj("Grid", (-360, 0, 0), [{"type": "UIGrid", "cellWidth": 180}])]),
    # Refresh, clear the cool-down or buy challenges, with the price or the free refreshes.
    button("RefreshButton", (-330, -200, 0), "OnRefreshClicked", "MSG_ARENA_REFRESH", 150, 46, 20),
    button("ClearButton", (-330, -200, 0), "OnClearCooldownClicked", "MSG_ARENA_CLEAR", 150, 46, 20, active=False),
    button("BuyButton", (-330, -200, 0), "OnBuyChallengesClicked", "MSG_ARENA_BUY", 150, 46, 20, active=False),
    text("FreeRefresh", (-330, -240, 0), "", 15, 30, 200, 22, GREEN),
    obj("Price", (-330, -240, 0), [], [obj("Icon", (-30, 0, 0), [sprite("diamond", 22, 22, 31)]),
                                       text("Amount", (12, 0, 0), "", 18, 31, 60, 24, CREAM)], active=False),
    obj("WorshipAll", (-120, -200, 0), [sprite("button_blue", 150, 46, 20, "Sliced"), collider(150, 46),
                                        {"type": "UIButtonMessage", "functionName": "OnWorshipAllClicked",
                                         "target": {"ref": "."}}],
        [obj("WorshipAllText", (0, 0, 0), [{"type": "UILabel", "text": "MSG_ARENA_WORSHIP_ALL", "fontSize": 20,
                                             "depth": 22, "width": 138, "height": 36, "color": "FFCE7A",
                                             "alignment": "Center", "effect": "Outline"}])]),
    button("DeclarationButton", (80, -200, 0), "OpenDeclarationEdit", "MSG_ARENA_DECLARATION", 150, 46, 20,
           look="button_blue"),
    button("HelpButton", (280, -200, 0), "ShowHelp", "MSG_ARENA_RULES", 150, 46, 20, look="button_blue"),
    button("TopButton", (-330, -270, 0), "ShowTopList", "MSG_ARENA_TOP", 120, 40, 18, look="button_blue"),
    button("ShopButton", (-190, -270, 0), "OpenArenaShop", "MSG_ARENA_SHOP", 120, 40, 18, look="button_blue"),
    button("RankRewardsButton", (-50, -270, 0), "OpenRankRewards", "MSG_ARENA_RANK_REWARDS", 120, 40, 18,
           look="button_blue"),
    obj("RankRewardDot", (5, -252, 0), [sprite("red_dot", 18, 18, 40)], active=False),
    button("ScoreRewardsButton", (90, -270, 0), "OpenScoreRewards", "MSG_ARENA_SCORE_REWARDS", 120, 40, 18,
           look="button_blue"),
    obj("ScoreRewardDot", (145, -252, 0), [sprite("red_dot", 18, 18, 40)], active=False),
    button("HistoryButton", (230, -270, 0), "ShowHistory", "MSG_ARENA_HISTORY", 120, 40, 18, look="button_blue"),
    button("CloseButton", (420, 292, 0), "Close", "MSG_BOX_CLOSE", 100, 40, 18),
]))

# A player of the strip: the row takes taps itself (the player's detail), its button challenges or worships.
save(OUT, "OneJingJiChangRank", obj("OneJingJiChangRank", (0, 0, 0), [collider(170, 340),
                                                                       behaviour("OneJingJiChangRank")], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 170, 340, 36, "Sliced")]),
    obj("Ring", (-58, 140, 0), [sprite("quan1", 40, 40, 37)], active=False),
    obj("Badge", (-58, 140, 0), [sprite("top1", 34, 34, 38)], active=False),
    text("RankBig", (-58, 140, 0), "", 18, 39, 40, 24, CREAM),
    text("Rank", (-50, 140, 0), "", 20, 39, 60, 26, GOLD),
    obj("Worships", (40, 140, 0), [], [obj("Icon", (-20, 0, 0), [sprite("star", 18, 18, 38)]),
                                        text("Count", (12, 0, 0), "", 16, 39, 50, 22, CREAM)]),
    obj("ModelFrame", (0, 20, 0), [], [obj("Model", (0, 0, 0), [texture(160, 200, 38)])], active=False),
    obj("Anchor", (0, 0, 0)),
    text("Name", (0, -102, 0), "", 15, 40, 164, 40, CREAM),
    text("Caption", (-30, -130, 0), "", 14, 40, 70, 20, GREY),
    digits("Power", (0, -130, 0), 6, 40, 12, (12, 17)),
    obj("Lower", (0, 140, 0), [], [obj("Line", (0, -14, 0), [sprite("white", 120, 2, 37, color="B8A89060")])]),
    button("Action", (0, -158, 0), "OnActionClicked", "MSG_ARENA_CHALLENGE", 120, 34, 16, depth=41, look="bt"),
    obj("Own", (0, -158, 0), [sprite("plate", 120, 30, 41, "Sliced", "3A2A1ACC")],
        [text("Text", (0, 0, 0), "MSG_ARENA_OWN", 16, 42, 110, 24, GOLD)], active=False),
]))


def result_popup(name, script, with_words):
    children = [
        obj("Blocker", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000090")]),
        obj("Frame", (0, 0, 0), [sprite("panel_bg", 620, 420, 1, "Sliced")]),
    ]
    if with_words:
        children += [obj("Word", (0, 165, 0), [sprite("win", 180, 60, 10)]),
                     obj("OtherWord", (-214, 90, 0), [sprite("lose", 90, 30, 10)], scale=(0.6, 0.6, 1)),
                     text("LeftName", (-150, 110, 0), "", 20, 20, 220, 26, GOLD),
                     text("LeftFigure", (-150, 84, 0), "", 16, 20, 120, 22, CREAM),
                     text("RightName", (150, 110, 0), "", 20, 20, 220, 26, GOLD),
                     text("RightFigure", (150, 84, 0), "", 16, 20, 120, 22, CREAM),
                     obj("Bonus", (0, 40, 0), [], [text("Caption", (-40, 0, 0), "MSG_ARENA_RANK_UP", 16, 20, 100, 22,
                                                        GREY),
                                                   text("Amount", (30, 0, 0), "", 18, 20, 60, 24, GREEN),
                                                   obj("Marker", (70, 0, 0), [sprite("green", 18, 18, 21)],
                                                       active=False)]),
                     button("ShareButton", (200, -170, 0), "OpenShare", "MSG_SHARE", 110, 40, 16, look="button_blue",
                            active=False)]
    else:
        children += [text("RoundTitle", (0, 175, 0), "", 24, 20, 400, 30, GOLD),
                     text("MatchLine", (0, 135, 0), "", 18, 20, 520, 26, CREAM),
                     text("WinnerName", (-150, 95, 0), "", 20, 20, 220, 26, GOLD),
                     text("LoserName", (150, 95, 0), "", 20, 20, 220, 26, GREY)]
    # Grid 0 holds the player's team (the winner's in a watched match), grid 1 the other; each row says whose.
    first, second = ("MSG_PVP_OWN_TEAM", "MSG_PVP_RIVAL_TEAM") if with_words else ("MSG_PVP_WINNER_TEAM",
                                                                                  "MSG_PVP_LOSER_TEAM")
    children += [
        text("LeftCaption", (-240, -10, 0), first, 16, 20, 100, 22, GREY),
        obj("LeftTeam", (-150, -10, 0), [{"type": "UIGrid", "cellWidth": 66}]),
        text("RightCaption", (-240, -100, 0), second, 16, 20, 100, 22, GREY),
        obj("RightTeam", (-150, -100, 0), [{"type": "UIGrid", "cellWidth": 66}]),
        button("CloseButton", (0, -170, 0), "OnPanelClick", "MSG_BOX_CLOSE", 140, 44, 20),
    ]
    save(OUT, name, obj(name, (0, 0, 0), [{"type": "Panel", "depth": 300}, collider(960, 640), behaviour(script)],
                        children))


result_popup("PanelPvpResult", "PanelPvpResult", True)
result_popup("PanelTourneyMatchResult", "PanelTourneyMatchResult", False)

# The king election: both camps side by side, each a column of candidate rows over its coffers.
def camp_column(name, x, caption):
    return obj(name, (x, 0, 0), [sprite("strip", 420, 470, 10, "Sliced")], [
        text("Caption", (0, 210, 0), caption, 22, 30, 300, 30, GOLD),
        obj("Grid", (0, 150, 0), [{"type": "UIGrid", "cellWidth": 400, "cellHeight": 76, "arrangement": "Vertical"}]),
        text("Coffers", (0, -215, 0), "", 16, 30, 380, 22, CREAM),
    ])


save(OUT, "PanelKingElection", obj("PanelKingElection", (0, 0, 0), [
    {"type": "Panel", "depth": 30}, collider(960, 640), behaviour("PanelKingElection")], [
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 960, 640, 1, "Sliced")]),
    text("Caption", (0, 292, 0), "MSG_KING_TITLE", 26, 50, 300, 34, GOLD),
    text("Rule", (0, 258, 0), "MSG_KING_RULE", 15, 50, 800, 22, GREY),
    camp_column("East", -220, "MSG_KING_EAST"),
    camp_column("West", 220, "MSG_KING_WEST"),
    button("RefreshButton", (300, 292, 0), "Refresh", "MSG_KING_REFRESH", 100, 40, 18, look="button_blue"),
    button("CloseButton", (410, 292, 0), "Close", "MSG_BOX_CLOSE", 100, 40, 18),
]))

save(OUT, "PanelKingCandidates", obj("PanelKingCandidates", (0, 0, 0), [behaviour("PanelKingCandidates")], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 396, 70, 20, "Sliced")]),
    obj("Badge", (-168, 0, 0), [sprite("badge", 34, 34, 21)]),
    text("Position", (-168, 0, 0), "", 18, 22, 34, 24, CREAM),
    text("Name", (-70, 12, 0), "", 18, 22, 150, 24, GOLD, "Left"),
    text("SecondText", (-70, -14, 0), "", 14, 22, 150, 20, GREY, "Left"),
    text("VotesCaption", (40, 12, 0), "MSG_KING_VOTES", 14, 22, 70, 20, GREY),
    text("Votes", (40, -12, 0), "", 18, 22, 70, 24, CREAM),
    text("SecondCount", (95, -12, 0), "", 14, 22, 40, 20, GREY),
    button("VoteButton", (150, 0, 0), "OnVoteClick", "MSG_KING_VOTE", 80, 40, 16, depth=24, look="bt"),
]))


# ---------------- the arena's rewards, records, declaration and rules ----------------
def list_view(pos, w, h, cell_w, cell_h, depth, per_line=0):
    return obj("Rows", pos, [{"type": "Panel", "depth": depth, "clipping": "SoftClip", "clipRange": [0, 0, w, h]},
                             {"type": "UIScrollView", "movement": "Vertical"}],
               [grid("Grid", (-cell_w // 2 if per_line else 0, h // 2 - cell_h // 2, 0), cell_w, cell_h, vertical=not per_line,
                     sorted_=True, per_line=per_line)])


# The day's score: its rows, one per threshold, and one button claiming every reached one.
save(OUT, "PanelArenaScoreReward", popup_frame("PanelArenaScoreReward", 640, 500,
                                               "MSG_ARENA_SCORE_REWARDS", [
    text("ScoreCaption", (-200, 176, 0), "MSG_ARENA_SCORE_TODAY", 16, 10, 140, 22, GREY),
    text("Score", (-110, 176, 0), "", 20, 10, 60, 26, GREEN),
    list_view((0, -10, 0), 600, 330, 600, 74, 62),
    button("ClaimButton", (0, -214, 0), "OnClaimClicked", "MSG_ARENA_CLAIM_ALL", 180, 44, 18, depth=10),
]))
save(OUT, "OneArenaScoreReward", obj("OneArenaScoreReward", (0, 0, 0), [behaviour("OneArenaScoreReward")], [
    # The reward cells (depths 21 to 28) draw over the row's background and under its texts.
    obj("Bg", (0, 0, 0), [sprite("row_bg", 590, 70, 10, "Sliced")]),
    text("Caption", (-200, 0, 0), "", 17, 65, 170, 24, GOLD, "Left"),
    text("Rule", (0, 0, 0), "", 16, 65, 560, 24, CREAM, active=False),
    obj("Cells", (-40, 0, 0), [{"type": "UIGrid", "cellWidth": 92}], scale=(0.8, 0.8, 1)),
    text("State", (240, 0, 0), "", 15, 65, 100, 22, CREAM),
    obj("Claimed", (240, 0, 0), [sprite("check", 30, 30, 66)], active=False),
]))

# The best-rank rewards: a row a threshold, the row itself claims.
save(OUT, "PanelArenaRankReward", popup_frame("PanelArenaRankReward", 660, 520,
                                              "MSG_ARENA_RANK_REWARDS", [
    text("Hint", (0, 196, 0), "MSG_ARENA_RANK_REWARD_HINT", 15, 10, 560, 22, GREY),
    list_view((0, -20, 0), 620, 400, 620, 80, 62),
]))
# The row takes its tap itself (the behaviour's OnPanelClick).
save(OUT, "OneArenaRankReward", obj("OneArenaRankReward", (0, 0, 0), [collider(610, 76),
                                                                     behaviour("OneArenaRankReward")], [
    obj("Bg", (0, 0, 0), [sprite("bgcolor_1", 606, 74, 10, "Sliced")]),
    text("Caption", (-210, 0, 0), "", 17, 65, 170, 24, GOLD, "Left"),
    obj("Cells", (-50, 0, 0), [{"type": "UIGrid", "cellWidth": 92}], scale=(0.8, 0.8, 1)),
    text("State", (250, 0, 0), "", 15, 65, 100, 22, CREAM),
    obj("Claimed", (250, 0, 0), [sprite("check", 30, 30, 66)], active=False),
    obj("Glow", (0, 0, 0), [], active=False),
]))

# The fight records, newest first, in two columns; the whack-a-mole's run logs use it too, over that panel, so it
# draws above the panels it opens on.
save(OUT, "ListBuilderTwoGrids", popup_frame("ListBuilderTwoGrids", 860, 520,
                                             "MSG_ARENA_HISTORY", [
    list_view((0, -14, 0), 820, 420, 410, 96, 302, per_line=2),
    text("Empty", (0, 0, 0), "MSG_ARENA_NO_RECORDS", 18, 10, 400, 26, GREY, active=False),
], depth=300))
save(OUT, "OneArenaRecord", obj("OneArenaRecord", (0, 0, 0), [behaviour("OneArenaRecord")], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 400, 90, 63, "Sliced")]),
    obj("HeadFrame", (-160, 0, 0), [sprite("head_frame", 70, 70, 64, "Sliced")]),
    obj("Head", (-160, 0, 0), [texture(60, 60, 65)]),
    obj("Result", (150, 22, 0), [sprite("win", 72, 24, 66)]),
    text("Name", (-110, 24, 0), "", 17, 66, 150, 24, GOLD, "Left"),
    text("Level", (-110, 0, 0), "", 14, 66, 80, 20, CREAM, "Left"),
    obj("Vip", (-10, 0, 0), [], [obj("Tens", (0, 0, 0), [sprite("vip1", 16, 22, 66)]),
                                 obj("Units", (16, 0, 0), [sprite("vip0", 16, 22, 66)])]),
    text("PowerCaption", (-110, -24, 0), "MSG_ARENA_POWER", 14, 66, 50, 20, GREY, "Left"),
    text("Power", (-50, -24, 0), "", 14, 66, 90, 20, CREAM, "Left"),
    text("RankCaption", (60, -24, 0), "MSG_ARENA_RANK", 14, 66, 70, 20, GREY, "Left"),
    text("Rank", (130, -24, 0), "", 14, 66, 60, 20, CREAM, "Left"),
    text("Ago", (130, 0, 0), "", 13, 66, 150, 20, GREY),
]))

# The declaration dialog: the text other players read on the player's card.
save(OUT, "PanelArenaDeclarationEdit", popup_frame("PanelArenaDeclarationEdit", 560, 300,
                                                   "MSG_ARENA_DECLARATION", [
    text("Hint", (0, 70, 0), "MSG_ARENA_DECLARATION_HINT", 15, 10, 480, 22, GREY),
    obj("Input", (0, 10, 0), [sprite("bar_bg", 460, 60, 8, "Sliced"), collider(460, 60),
                              {"type": "UIInput", "label": "Input/Text", "maxChars": 40}],
        [obj("Text", (0, 0, 0), [label("", 18, 10, 440, 50, "FFFFFF", "Center")])]),
    button("ConfirmButton", (0, -90, 0), "OnConfirmClicked", "MSG_BOX_OK", 160, 44, 18, depth=10),
]))

save(OUT, "PopupArenaRules", popup_frame("PopupArenaRules", 640, 460, "MSG_ARENA_RULES", [
    obj("Text", (-280, 150, 0), [dict(label("MSG_ARENA_RULES_TEXT", 16, 10, 560, 320, CREAM, "Left", None),
                                      pivot="TopLeft")]),
]))


# ---------------- the ranked season ----------------
def vip_digits(name, pos, depth):
    return obj(name, pos, [{"type": "UIGrid", "cellWidth": 16}],
               [obj("D%d" % i, (i * 16, 0, 0), [sprite("0", 14, 20, depth)]) for i in range(2)])


save(OUT, "PanelRankedSeason", obj("PanelRankedSeason", (0, 0, 0), [
    {"type": "Panel", "depth": 30}, collider(960, 640), behaviour("PanelRankedSeason")], [
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 960, 640, 1, "Sliced")]),
    text("Caption", (0, 292, 0), "MSG_PAIWEISAI_TITLE", 26, 50, 300, 34, GOLD),
    text("SeasonEnd", (0, 258, 0), "", 16, 50, 500, 22, CREAM),
    # The player's own title.
    obj("Own", (-330, 150, 0), [sprite("strip", 260, 150, 10, "Sliced")], [
        text("Caption", (0, 55, 0), "MSG_PAIWEISAI_OWN", 16, 30, 200, 22, GREY),
        obj("Title", (-70, -5, 0), [sprite("title1", 40, 40, 31)]),
        text("TitleText", (30, 5, 0), "", 20, 31, 160, 26, GOLD),
        text("Points", (30, -25, 0), "", 16, 31, 160, 22, CREAM),
    ]),
    # The top ten with their titles, and the same ten with the season's rewards of their ranks.
    obj("Top", (90, 70, 0), [sprite("strip", 560, 380, 10, "Sliced")], [
        text("Caption", (0, 175, 0), "MSG_PAIWEISAI_TOP", 18, 30, 200, 24, GOLD),
        obj("View", (0, -10, 0), [{"type": "Panel", "depth": 34, "clipping": "SoftClip",
                                   "clipRange": [0, 0, 540, 330]}, {"type": "UIScrollView", "movement": "Vertical"}],
            [obj("Grid", (0, 140, 0), [{"type": "UIGrid", "cellWidth": 540, "cellHeight": 66,
                                        "arrangement": "Vertical"}])]),
    ]),
    obj("Rewards", (-330, -80, 0), [sprite("strip", 260, 290, 10, "Sliced")], [
        text("Caption", (0, 125, 0), "MSG_PAIWEISAI_REWARDS", 16, 30, 220, 22, GOLD),
        obj("View", (0, -10, 0), [{"type": "Panel", "depth": 34, "clipping": "SoftClip",
                                   "clipRange": [0, 0, 250, 240]}, {"type": "UIScrollView", "movement": "Vertical"}],
            [obj("Grid", (0, 75, 0), [{"type": "UIGrid", "cellWidth": 250, "cellHeight": 90,
                                       "arrangement": "Vertical"}])]),
    ]),
    button("FightButton", (-20, -220, 0), "OnFightClicked", "MSG_PAIWEISAI_FIGHT", 170, 50, 22),
    button("LogsButton", (170, -220, 0), "OnLogsClicked", "MSG_PAIWEISAI_LOGS", 150, 46, 20, look="button_blue"),
    button("SeasonRewardButton", (340, -220, 0), "OnSeasonRewardClicked", "MSG_PAIWEISAI_SEASON_REWARD", 170, 46,
           18, look="button_blue"),
    button("CloseButton", (420, 292, 0), "Close", "MSG_BOX_CLOSE", 100, 40, 18),
]))

save(OUT, "OneRankedTitle", obj("OneRankedTitle", (0, 0, 0), [collider(530, 62), behaviour("OneRankedTitle"),
                                                             message("ShowPlayerCard")], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 530, 62, 35, "Sliced")]),
    obj("Badge", (-240, 0, 0), [sprite("1", 18, 26, 37)]),
    obj("HeadFrame", (-195, 0, 0), [sprite("head_frame", 54, 54, 36, "Sliced")]),
    obj("Head", (-195, 0, 0), [texture(46, 46, 37)]),
    text("Name", (-100, 12, 0), "", 17, 38, 130, 24, GOLD, "Left"),
    text("Level", (-100, -14, 0), "", 14, 38, 70, 20, CREAM, "Left"),
    text("Server", (-30, -14, 0), "", 14, 38, 80, 20, GREY, "Left"),
    vip_digits("Vip", (40, 12, 0), 38),
    obj("Title", (110, 0, 0), [sprite("title1", 40, 40, 38)]),
    text("TitleText", (190, 10, 0), "", 16, 38, 120, 22, GOLD),
    text("Stars", (190, -14, 0), "", 14, 38, 80, 20, CREAM),
]))

save(OUT, "OneRankedTitleReward", obj("OneRankedTitleReward", (0, 0, 0), [behaviour("OneRankedTitleReward")], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 246, 86, 10, "Sliced")]),
    obj("Badge", (-105, 20, 0), [sprite("1", 18, 26, 37)]),
    text("RankText", (-105, 20, 0), "", 18, 38, 30, 24, CREAM),
    text("Name", (-15, 24, 0), "", 15, 38, 140, 20, GOLD, "Left"),
    text("TitleText", (-15, 4, 0), "", 13, 38, 140, 18, CREAM, "Left"),
    obj("Cells", (-70, -22, 0), [{"type": "UIGrid", "cellWidth": 90}], scale=(0.42, 0.42, 1)),
]))

save(OUT, "PanelRankedHistory", popup_frame("PanelRankedHistory", 640, 460,
                                            "MSG_PAIWEISAI_LOGS", [
    list_view((0, -14, 0), 600, 360, 600, 52, 62),
    text("Empty", (0, 0, 0), "MSG_PAIWEISAI_NO_LOGS", 18, 10, 400, 26, GREY, active=False),
]))
save(OUT, "OneRankedHistory", obj("OneRankedHistory", (0, 0, 0), [behaviour("OneRankedHistory")], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 590, 48, 63, "Sliced")]),
    text("Name", (-90, 0, 0), "", 16, 65, 380, 24, CREAM, "Left"),
    text("TitleText", (200, 0, 0), "", 14, 65, 180, 20, GREY),
]))


# ---------------- the friend duel ----------------
def friends_tab(name, pos, caption, on=False):
    return obj(name, pos, [sprite("tab", 150, 44, 40, "Sliced"), collider(150, 44),
                           {"type": "UIToggle", "group": 71, "checkSprite": {"ref": "Tabs/%s/On" % name}, "value": on}],
               [obj("On", (0, 0, 0), [sprite("tab_on", 150, 44, 41, "Sliced")]),
                text("Text", (0, 0, 0), caption, 18, 42, 140, 36),
                obj("Badge", (66, 16, 0), [sprite("red_dot", 24, 24, 43)],
                    [text("Count", (0, 0, 0), "", 13, 44, 24, 18, CREAM)], active=False)])


def friends_list(name, pos, h):
    return obj(name, pos, [{"type": "Panel", "depth": 62, "clipping": "SoftClip", "clipRange": [0, 0, 760, h]},
                           {"type": "UIScrollView", "movement": "Vertical"}],
               [grid("Grid", (0, h // 2 - 36, 0), 760, 72, vertical=True, sorted_=True)], active=False)


# The friends window: four tabs over their lists, the counts, each tab's tools; the duel list keeps its old paths.
save(OUT, "PanelFriends", popup_frame("PanelFriends", 820, 580, "MSG_FRIENDS_TITLE", [
    obj("Tabs", (0, 216, 0), [], [
        friends_tab("Friends", (-240, 0, 0), "MSG_FRIEND_TAB_FRIENDS", True),
        friends_tab("Recommend", (-80, 0, 0), "MSG_FRIEND_TAB_RECOMMEND"),
        friends_tab("Applications", (80, 0, 0), "MSG_FRIEND_TAB_APPLICATIONS"),
        friends_tab("Duels", (240, 0, 0), "MSG_FRIEND_TAB_DUELS"),
    ]),
    friends_list("FriendRows", (0, -10, 0), 380),
    friends_list("PlayerRows", (0, -30, 0), 340),
    friends_list("ApplyRows", (0, -10, 0), 380),
    dict(friends_list("Rows", (0, -10, 0), 380)),
    text("Empty", (0, 0, 0), "MSG_FRIENDS_NONE", 18, 10, 400, 26, GREY, active=False),
    obj("Badge", (306, 232, 0), [sprite("red_dot", 26, 26, 45)], [text("Text", (0, 0, 0), "", 14, 46, 26, 20, CREAM)],
        active=False),
    obj("FriendGroup", (0, -232, 0), [], [
        text("FriendCaption", (-350, 0, 0), "MSG_FRIEND_COUNT", 16, 10, 80, 22, GREY, "Left"),
        text("FriendCount", (-270, 0, 0), "", 18, 10, 80, 24, GREEN, "Left"),
        text("GiftsCaption", (-180, 0, 0), "MSG_FRIEND_GIFTS_TODAY", 16, 10, 110, 22, GREY, "Left"),
        text("GiftsToday", (-70, 0, 0), "", 18, 10, 60, 24, GREEN, "Left"),
    ]),
    # The own number others search by, under its caption.
    text("PlayerNumberCaption", (-340, 262, 0), "MSG_PLAYER_INFO_NUMBER", 14, 10, 60, 20, GREY, "Left"),
    text("PlayerNumber", (-264, 262, 0), "", 14, 10, 140, 20, CREAM, "Left"),
    obj("FriendTools", (0, -232, 0), [], [
        button("GiveAllButton", (40, 0, 0), "OnGiveAll", "MSG_FRIEND_GIVE_ALL", 120, 40, 16, depth=20),
        button("CollectAllButton", (170, 0, 0), "OnCollectAll", "MSG_FRIEND_COLLECT_ALL", 120, 40, 16, depth=20),
        button("DeleteButton", (300, 0, 0), "OnDeleteMode", "MSG_FRIEND_DELETE", 110, 40, 16, depth=20,
               look="button_blue"),
        button("DeleteConfirmButton", (300, 0, 0), "OnDeleteConfirm", "MSG_FRIEND_DELETE_CONFIRM", 110, 40, 16,
               depth=20, active=False),
    ]),
    obj("PlayerTools", (0, 170, 0), [], [
        obj("NameInput", (-220, 0, 0), [sprite("plate", 260, 36, 20, "Sliced", "2A1E16FF"), collider(260, 36),
                                        {"type": "UIInput", "label": "PlayerTools/NameInput/Text", "maxChars": 12}],
            [obj("Text", (0, 0, 0), [label("MSG_FRIEND_SEARCH_HINT", 16, 22, 240, 26, CREAM, "Left", None)])]),
        button("SearchButton", (-20, 0, 0), "OnSearch", "MSG_FRIEND_SEARCH", 100, 36, 16, depth=20),
        button("RefreshButton", (110, 0, 0), "OnRefreshRecommend", "MSG_FRIEND_REFRESH", 120, 36, 16, depth=20,
               look="button_blue"),
        button("ApplyAllButton", (260, 0, 0), "OnApplyAll", "MSG_FRIEND_APPLY_ALL", 130, 36, 16, depth=20),
    ], active=False),
    obj("ApplyGroup", (0, -232, 0), [], [
        text("ApplicationCaption", (-350, 0, 0), "MSG_FRIEND_APPLICATIONS", 16, 10, 100, 22, GREY, "Left"),
        text("ApplicationCount", (-250, 0, 0), "", 18, 10, 60, 24, GREEN, "Left"),
        button("AcceptAllButton", (170, 0, 0), "OnAcceptAll", "MSG_FRIEND_ACCEPT_ALL", 120, 40, 16, depth=20),
        button("RefuseAllButton", (300, 0, 0), "OnRefuseAll", "MSG_FRIEND_REFUSE_ALL", 110, 40, 16, depth=20,
               look="button_blue"),
    ], active=False),
    obj("DuelGroup", (0, -232, 0), [], [text("DuelCaption", (0, 0, 0), "MSG_FRIEND_DUEL_HINT", 16, 10, 500, 22,
                                             GREY)], active=False),
], depth=45))
# A friend, an application or a found player with its side and head picture; made so by the window, the list's
# load-more row.
save(OUT, "PanelFriendRow", obj("PanelFriendRow", (0, 0, 0), [behaviour("PanelFriendRow")], [
    obj("Body", (0, 0, 0), [], [
        obj("Bg", (0, 0, 0), [sprite("row_bg", 750, 66, 63, "Sliced")]),
        obj("Camp", (-350, 0, 0), [sprite("east", 30, 30, 64)]),
        obj("HeadFrame", (-290, 0, 0), [sprite("head_frame", 58, 58, 64, "Sliced")]),
        obj("Head", (-290, 0, 0), [texture(50, 50, 65)]),
        text("Name", (-126, 10, 0), "", 18, 65, 240, 26, GOLD, "Left"),
        text("Level", (-126, -16, 0), "", 14, 65, 240, 20, CREAM, "Left"),
        button("GiveButton", (150, 0, 0), "OnGive", "MSG_FRIEND_GIVE", 100, 38, 16, depth=66),
        text("Given", (150, 0, 0), "MSG_FRIEND_GIVEN", 15, 66, 100, 22, GREY, active=False),
        button("CollectButton", (270, 0, 0), "OnCollect", "MSG_FRIEND_COLLECT", 100, 38, 16, depth=66,
               look="button_blue", active=False),
        button("ApplyButton", (270, 0, 0), "OnApply", "MSG_FRIEND_APPLY", 100, 38, 16, depth=66, active=False),
        text("Applied", (270, 0, 0), "MSG_FRIEND_APPLIED", 15, 66, 100, 22, GREY, active=False),
        button("AcceptButton", (170, 0, 0), "OnAccept", "MSG_FRIEND_ACCEPT", 100, 38, 16, depth=66, active=False),
        button("RefuseButton", (290, 0, 0), "OnRefuse", "MSG_FRIEND_REFUSE", 90, 38, 16, depth=66, look="button_blue",
               active=False),
        obj("Select", (320, 0, 0), [sprite("check_bg", 34, 34, 66), collider(40, 40), message("OnSelect")],
            [obj("Check", (0, 0, 0), [sprite("check", 30, 30, 67)], active=False)], active=False),
    ]),
    button("LoadMore", (0, 0, 0), "OnLoadMore", "MSG_FRIEND_LOAD_MORE", 300, 44, 18, depth=66, active=False),
]))
save(OUT, "OneFriendDuelRow", obj("OneFriendDuelRow", (0, 0, 0), [behaviour("OneFriendDuelRow")], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 590, 64, 63, "Sliced")]),
    text("Name", (-160, 10, 0), "", 18, 65, 240, 26, GOLD, "Left"),
    text("Level", (-160, -16, 0), "", 14, 65, 240, 20, CREAM, "Left"),
    text("Invite", (40, 0, 0), "", 15, 65, 200, 22, GREEN),
    button("DuelButton", (220, 0, 0), "OnDuel", "MSG_DUEL_BUTTON", 110, 40, 16, depth=66),
    button("AcceptButton", (170, 0, 0), "OnAccept", "MSG_DUEL_ACCEPT", 90, 40, 16, depth=66, active=False),
    button("RefuseButton", (260, 0, 0), "OnRefuse", "MSG_DUEL_REFUSE", 80, 40, 16, look="button_blue", depth=66,
           active=False),
]))
save(OUT, "PopupDuelWaiting", obj("PopupDuelWaiting", (0, 0, 0), [
    {"type": "Panel", "depth": 90}, collider(960, 640), behaviour("PopupDuelWaiting")], [
    obj("Shade", (0, 0, 0), [sprite("white", 1280, 720, 0, color="00000090")]),
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 460, 260, 1, "Sliced")]),
    text("Caption", (0, 100, 0), "MSG_DUEL_WAITING_TITLE", 24, 3, 200, 32, GOLD),
    text("Text", (0, 40, 0), "", 20, 3, 400, 60, CREAM),
    text("TimeCaption", (-30, -20, 0), "MSG_DUEL_TIME_LEFT", 16, 3, 120, 22, GREY),
    text("TimeLeft", (60, -20, 0), "", 22, 3, 80, 28, GOLD),
    button("CancelButton", (0, -85, 0), "Cancel", "MSG_DUEL_CANCEL", 140, 46, 20, depth=4),
]))

