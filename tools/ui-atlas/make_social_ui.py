#!/usr/bin/env python3
"""Writes the chat's templates (content/packages/Interface/social): PanelChat with its five channel tabs, locks,
unread badges, message list, input row, world hint, private target and emoticon grid; the message row OneChatBubble
and the grid cell OneChatEmote; the mailbox PanelMail, its row PanelMailList and the opened mail PanelMailDetail; the hall of fame
PanelGloryThrone and its figure OneThroneFigure; the log row OneLogRow; the head chooser's cell OneHeadChoiceCell; another
player's PanelPlayerDetail, PanelPlayerInfo and head cell OnePlayerHead; the rankings PanelRanking, OneRankInfo
and OneRankRow;
and the 27 emoticon effects "Expression_gif01.P".."27" the rows and the strip load
(content/packages/Effect/effects). The panels find their widgets by these paths (ChatPanels.cpp). Deterministic."""
import os

from template_parts import (CREAM, GOLD, GREY, behaviour, button, collider, label, message, obj, popup_frame, save,
                            sprite, text, texture)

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


def left_text(name, pos, value, size, depth, w, h, color):
    # A label that grows to the right of its position.
    return obj(name, pos, [dict(label(value, size, depth, w, h, color, "Left"), pivot="Left")])


def window(name, w, h, caption, depth, children, keep=False):
    # A window over the city: a blocker, its frame and title bar, its children and a close button.
    script = {"type": "QoScirptBehaviour", "scriptFileName": name}
    if keep:
        script["keepInMemory"] = True
    return obj(name, (0, 0, 0), [{"type": "Panel", "depth": depth}, collider(960, 640), script], [
        obj("Blocker", (0, 0, 0), [sprite("white", 960, 640, 0, color="00000090")]),
        obj("Frame", (0, 0, 0), [sprite("panel_bg", w, h, 1, "Sliced")]),
        obj("TitleBar", (0, h // 2 - 24, 0), [sprite("strip", 300, 40, 3, "Sliced")],
            [text("Caption", (0, 0, 0), caption, 22, 4, 280, 30, GOLD)]),
    ] + children + [button("CloseButton", (w // 2 - 60, h // 2 - 24, 0), "Close", "MSG_BOX_CLOSE", 90, 38, 16,
                           depth=6)])


def check_box(name, pos, caption, active=True):
    # A box ticked by a press; its label to the right.
    return obj(name, pos, [collider(150, 36), {"type": "UIToggle", "checkSprite": {"ref": name + "/Check"}}], [
        obj("Box", (-55, 0, 0), [sprite("check_bg", 30, 30, 24)]),
        obj("Check", (-55, 0, 0), [sprite("check", 30, 30, 25)]),
        text("Text", (15, 0, 0), caption, 18, 24, 100, 26, CREAM, "Left"),
    ], active=active)


# The mailbox: the unread counter, the list of mails (rows laid out by the panel in its sort order), claim-all,
# the delete button (its member switched by the delete mode) and the select-all box of delete mode.
save(OUT, "PanelMail", window("PanelMail", 760, 560, "MSG_MAIL_TITLE", 60, [
    obj("Bg", (0, 0, 0), [dict(texture(720, 440, 2), color="FFFFFF50")]),
    text("Counter", (-250, 226, 0), "", 18, 10, 220, 26, CREAM, "Left"),
    obj("Rows", (0, 4, 0), [{"type": "Panel", "depth": 62, "clipping": "SoftClip", "clipRange": [0, 0, 700, 420]},
                            {"type": "UIScrollView", "movement": "Vertical"}],
        [obj("Grid", (0, 152, 0))]),
    button("ClaimAllButton", (-200, -244, 0), "ClaimAll", "MSG_MAIL_CLAIM_ALL", 160, 44, 18, depth=10),
    button("DeleteButton", (200, -244, 0), "OnDeleteClick", "MSG_MAIL_DELETE", 160, 44, 18, depth=10,
           look="button_blue"),
    check_box("SelectAll", (30, -244, 0), "MSG_MAIL_SELECT_ALL", active=False),
], keep=True))

# One mail: envelope, title, sender and date, up to five attachment cells and the mark of more, the claim button
# or the taken stamp, and the select box of delete mode. A press elsewhere on the row opens the mail.
save(OUT, "PanelMailList", obj("PanelMailList", (0, 0, 0), [behaviour("PanelMailList")], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 680, 106, 10, "Sliced")]),
    # The envelope and the texts open the mail; the cells keep their own presses.
    obj("Tap", (-180, 0, 0), [collider(320, 106), message("OnRowClick")]),
    obj("Unread", (-295, 0, 0), [social("mail_closed", 60, 48, 12)], [
        obj("Seal", (0, -4, 0), [social("mail_seal", 16, 16, 13)])]),
    obj("Opened", (-295, 0, 0), [social("mail_open", 60, 48, 12)], active=False),
    left_text("Title", (-255, 28, 0), "", 20, 14, 250, 26, GOLD),
    left_text("Sender", (-255, 0, 0), "", 16, 14, 250, 22, CREAM),
    left_text("Date", (-255, -28, 0), "", 15, 14, 250, 22, GREY),
    # Five cells at 0.7 side by side between the texts and the claim button, the more mark under the last.
    obj("Cells", (10, 0, 0), [{"type": "UIGrid", "cellWidth": 57}]),
    text("More", (238, -42, 0), "MSG_MAIL_MORE", 18, 30, 40, 22, GOLD, active=False),
    button("ClaimButton", (304, 0, 0), "OnClaimClick", "MSG_MAIL_CLAIM", 70, 40, 16, depth=30),
    obj("Claimed", (300, 0, 0), [social("mail_taken", 76, 34, 30)],
        [text("Text", (0, 0, 0), "MSG_MAIL_CLAIMED", 16, 31, 72, 24, "FFFFFF")], active=False),
    obj("Select", (-220, 0, 0), [collider(44, 44), {"type": "UIToggle", "checkSprite": {"ref": "Select/Check"}}], [
        obj("Box", (0, 0, 0), [sprite("check_bg", 30, 30, 32)]),
        obj("Check", (0, 0, 0), [sprite("check", 30, 30, 33)]),
    ], active=False),
]))

# The opened mail: its title between two ornaments, its text, every attachment, claim or taken stamp, delete.
save(OUT, "PanelMailDetail", window("PanelMailDetail", 640, 460, "MSG_MAIL_DETAIL", 80, [
    text("Title", (0, 150, 0), "", 22, 84, 400, 30, GOLD),
    obj("OrnamentL", (-150, 150, 0), [social("mail_ornament", 48, 24, 84)]),
    obj("OrnamentR", (150, 150, 0), [social("mail_ornament", 48, 24, 84)], scale=(-1, 1, 1)),
    obj("Content", (-270, 112, 0), [dict(label("", 18, 84, 540, 140, CREAM, "Left", None), pivot="TopLeft",
                                         maxLineWidth=540)]),
    obj("Cells", (-240, -80, 0), [{"type": "UIGrid", "cellWidth": 80, "cellHeight": 80, "maxPerLine": 7}]),
    button("ClaimButton", (0, -190, 0), "OnClaimClick", "MSG_MAIL_CLAIM", 160, 44, 18, depth=86),
    obj("Claimed", (-120, -190, 0), [social("mail_taken", 110, 40, 86)],
        [text("Text", (0, 0, 0), "MSG_MAIL_CLAIMED", 18, 87, 100, 26, "FFFFFF")], active=False),
    button("DeleteButton", (120, -190, 0), "OnDeleteClick", "MSG_MAIL_DELETE", 160, 44, 18, depth=86,
           look="button_blue"),
]))

# The hall of fame over its picture: thirteen throne seats (the first for the first player, a side seat for the
# ranks from 100 on), a figure made on each seat by the panel, the rules and close buttons.
THRONE_SEATS = [(0, 170), (-180, 100), (180, 100), (-330, -10), (-110, -10), (110, -10), (330, -10),
                (-380, -150), (-190, -150), (0, -150), (190, -150), (380, -150), (-380, 190)]
save(OUT, "PanelGloryThrone", obj("PanelGloryThrone", (0, 0, 0), [
    {"type": "Panel", "depth": 50}, collider(960, 640),
    dict(behaviour("PanelGloryThrone", gameObjects=["Seats/Seat%d" % i for i in range(len(THRONE_SEATS))]),
         keepInMemory=True),
], [
    obj("Backdrop", (0, 0, 0), [sprite("white", 960, 640, 0, color="1A0E08FF")]),
    obj("Bg", (0, 0, 0), [texture(960, 640, 1)]),
    obj("TitleBar", (0, 285, 0), [sprite("strip", 320, 44, 3, "Sliced")],
        [text("Caption", (0, 0, 0), "MSG_GLORY_TITLE", 24, 4, 300, 32, GOLD)]),
    obj("Seats", (0, 0, 0), [], [
        obj("Seat%d" % i, (x, y, 0), [], [obj("Plate", (0, -38, 0), [sprite("strip", 150, 34, 5, "Sliced",
                                                                          color="C89A50FF")])])
        for i, (x, y) in enumerate(THRONE_SEATS)]),
    button("RulesButton", (300, 285, 0), "OpenRules", "MSG_GLORY_RULES", 100, 38, 16, depth=6, look="button_blue"),
    button("CloseButton", (410, 285, 0), "Close", "MSG_BOX_CLOSE", 90, 38, 16, depth=6),
]))

# A player on a throne seat: head in its frame, the rank badge, name and level.
save(OUT, "OneThroneFigure", obj("OneThroneFigure", (0, 0, 0), [behaviour("OneThroneFigure")], [
    obj("Frame", (0, 6, 0), [sprite("kuang2", 78, 78, 10, "Sliced")]),
    obj("Head", (0, 6, 0), [texture(70, 70, 11)]),
    obj("Badge", (-32, 38, 0), [sprite("red_dot", 28, 28, 13)],
        [text("Rank", (0, 0, 0), "", 14, 14, 28, 20, "FFFFFF")]),
    text("Name", (0, -36, 0), "", 16, 12, 140, 22, GOLD),
    text("Level", (0, -54, 0), "", 14, 12, 140, 20, CREAM),
]))

# A log row: three figures, each in its caption, and the entry's age.
save(OUT, "OneLogRow", obj("OneLogRow", (0, 0, 0), [behaviour("OneLogRow")], [
    obj("Bg", (0, 0, 0), [sprite("row_bg", 560, 40, 4, "Sliced")]),
    text("Value1", (-200, 0, 0), "", 17, 5, 140, 26, CREAM, "Left"),
    text("Value2", (-60, 0, 0), "", 17, 5, 140, 26, CREAM, "Left"),
    text("Value3", (80, 0, 0), "", 17, 5, 140, 26, CREAM, "Left"),
    text("Age", (200, 0, 0), "", 15, 5, 150, 24, GREY, "Right"),
]))

# A cell of the head chooser: a general's head and the box of the chooser's radio group.
save(OUT, "OneHeadChoiceCell", obj("OneHeadChoiceCell", (0, 0, 0), [
    collider(100, 100), {"type": "UIToggle", "checkSprite": {"ref": "Check"}},
    behaviour("OneHeadChoiceCell", texs=["Picture"]),
], [
    obj("Frame", (0, 0, 0), [sprite("kuang2", 100, 100, 5, "Sliced")]),
    obj("Picture", (0, 0, 0), [texture(92, 92, 6)]),
    obj("Box", (32, -32, 0), [sprite("check_bg", 30, 30, 7)]),
    obj("Check", (32, -32, 0), [sprite("check", 30, 30, 8)]),
]))

def digits(name, pos, count, depth, grid=True, units_first=False):
    # Digit sprites of the battle atlas ("0".."9"), filled by the panels; a cell that fills the units first has its
    # first sprite on the right.
    comps = [{"type": "UIGrid", "cellWidth": 16}] if grid else []
    step = -16 if units_first else 16
    return obj(name, pos, comps, [obj("D%d" % i, (i * step, 0, 0), [dict(sprite("0", 16, 22, depth), atlas="BattleUi")])
                                  for i in range(count)])


def friend_button(pos, fn):
    # The add-friend button: its label has the name the popups recolour.
    return obj("AddFriendButton", pos, [sprite("button", 130, 44, 20, "Sliced"), collider(130, 44), message(fn),
                                        {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}],
               [obj("Label_jiahaoyou", (0, 0, 0), [label("MSG_PLAYER_ADD_FRIEND", 18, 22, 118, 32)])])


# Another player's detail: side, level and title, four figures and two texts, head, VIP digits and badge, the team,
# and the friend and chat buttons. A chat line's tap opens it over the chat window, and a team head opens another
# player's general over it: its depth lies between the two.
save(OUT, "PanelPlayerDetail", window("PanelPlayerDetail", 620, 440, "MSG_PLAYER_DETAIL_TITLE", 85, [
    obj("HeadFrame", (-220, 110, 0), [sprite("kuang2", 108, 108, 72, "Sliced")]),
    obj("Head", (-220, 110, 0), [texture(100, 100, 73)]),
    obj("Side", (-270, 160, 0), [sprite("east", 30, 30, 75)]),
    obj("Badge", (-180, 40, 0), [sprite("vip20", 40, 22, 75)], active=False),
    obj("VipHolder", (-262, 40, 0), [], [digits("Vip", (0, 0, 0), 2, 75)]),
    left_text("Title", (-150, 150, 0), "", 22, 74, 380, 30, GOLD),
    left_text("FigureA", (-150, 118, 0), "", 18, 74, 180, 24, CREAM),
    left_text("FigureB", (40, 118, 0), "", 18, 74, 180, 24, CREAM),
    left_text("FigureC", (-150, 90, 0), "", 18, 74, 180, 24, CREAM),
    left_text("FigureD", (40, 90, 0), "", 18, 74, 180, 24, CREAM),
    left_text("TextA", (-150, 62, 0), "", 17, 74, 380, 24, GREY),
    left_text("TextB", (-150, 34, 0), "", 17, 74, 380, 24, GREY),
    obj("TeamBg", (0, -60, 0), [sprite("row_bg", 580, 120, 2, "Sliced")]),  # under the general cells
    obj("Teams", (-230, -60, 0), [{"type": "UIGrid", "cellWidth": 92}]),
    friend_button((-90, -170, 0), "OnAddFriend"),
    button("ChatButton", (90, -170, 0), "OnChat", "MSG_PLAYER_CHAT", 130, 44, 18, depth=20, look="button_blue"),
]))

# The same player from the alliance's list: camp, VIP, name and three figures, the alliance, head and team, and
# the leaders' management menu and kick.
MANAGE = [("Leader", "OnMakeLeader", "MSG_ALLY_POSITION_0"), ("Second", "OnMakeSecond", "MSG_ALLY_POSITION_1"),
          ("Rank2", "OnMakeRank2", "MSG_ALLY_POSITION_2"), ("Rank3", "OnMakeRank3", "MSG_ALLY_POSITION_3"),
          ("Rank4", "OnMakeRank4", "MSG_ALLY_POSITION_4"), ("Rank5", "OnMakeRank5", "MSG_ALLY_POSITION_5"),
          ("Office", "OnMakeOffice", "MSG_PLAYER_MAKE_OFFICE")]
save(OUT, "PanelPlayerInfo", window("PanelPlayerInfo", 620, 440, "MSG_PLAYER_DETAIL_TITLE", 70, [
    obj("HeadFrame", (-220, 110, 0), [sprite("kuang2", 108, 108, 72, "Sliced")]),
    obj("Head", (-220, 110, 0), [texture(100, 100, 73)]),
    obj("Camp", (-270, 160, 0), [sprite("east", 30, 30, 75)]),
    digits("Vip", (-236, 40, 0), 2, 75, grid=False),
    left_text("Name", (-150, 150, 0), "", 22, 74, 380, 30, GOLD),
    left_text("Level", (-150, 118, 0), "", 18, 74, 180, 24, CREAM),
    left_text("Value", (40, 118, 0), "", 18, 74, 180, 24, CREAM),
    left_text("Power", (-150, 90, 0), "", 18, 74, 180, 24, CREAM),
    left_text("Group", (-150, 62, 0), "", 18, 74, 380, 24, CREAM),
    obj("TeamBg", (0, -60, 0), [sprite("row_bg", 580, 120, 2, "Sliced")]),  # under the general cells
    obj("Teams", (-230, -60, 0), [{"type": "UIGrid", "cellWidth": 92}]),
    friend_button((-210, -170, 0), "OnAddFriend"),
    button("ChatButton", (-70, -170, 0), "OnChat", "MSG_PLAYER_CHAT", 120, 44, 18, depth=20, look="button_blue"),
    button("ManageButton", (70, -170, 0), "OnManage", "MSG_PLAYER_MANAGE", 120, 44, 18, depth=20),
    button("KickButton", (210, -170, 0), "OnKick", "MSG_PLAYER_KICK", 120, 44, 18, depth=20, look="button_blue"),
    obj("Manage", (180, 20, 0), [collider(200, 400)], [
        obj("Bg", (0, 0, 0), [sprite("panel_bg", 200, 400, 90, "Sliced")]),
    ] + [button(n, (0, 150 - i * 46, 0), fn, caption, 170, 40, 16, depth=92) for i, (n, fn, caption) in enumerate(MANAGE)]
      + [button("CloseButton", (0, -180, 0), "OnManageClose", "MSG_BOX_CLOSE", 120, 34, 16, depth=92,
                look="button_blue")], active=False),
]))

# A head cell: the head in its frame and the VIP digits; a press opens the player's card.
save(OUT, "OnePlayerHead", obj("OnePlayerHead", (0, 0, 0), [collider(90, 90), behaviour("OnePlayerHead"),
                                                           {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}], [
    obj("Frame", (0, 0, 0), [sprite("kuang2", 90, 90, 20, "Sliced")]),
    obj("Head", (0, 0, 0), [texture(82, 82, 21)]),
    digits("Vip", (30, -32, 0), 2, 23, grid=False, units_first=True),
]))

def rank_tab(name, x, caption, on=False, group="Tabs"):
    return obj(name, (x, 0, 0), [social("chat_tab", 120, 42, 83, "Sliced"), collider(120, 42),
                                 {"type": "UIToggle", "group": 62, "checkSprite": {"ref": "%s/%s/On" % (group, name)},
                                  "value": on}],
               [obj("On", (0, 0, 0), [social("chat_tab_on", 120, 42, 84, "Sliced")]),
                text("Text", (0, 0, 0), caption, 18, 86, 112, 34, "E1A591")])


def rank_tabs(name, types, on, active=True):
    return obj(name, (-312, 236, 0), [], [rank_tab("T%d" % t, i * 125, "MSG_RANK_TAB_%d" % t, t == on, name)
                                          for i, t in enumerate(types)], active=active)


# The rankings: the type tabs, the first-placed header, the column headings, the list and the player's own row.
save(OUT, "PanelRanking", window("PanelRanking", 880, 600, "MSG_RANK_TITLE", 60, [
    obj("Bg", (0, 0, 0), [dict(texture(840, 560, 2), color="FFFFFF40")]),
    # The main tabs; the challenges', the two sides' and two types' own tabs show when the panel opens on them.
    rank_tabs("Tabs", [1, 2, 3, 4, 5, 7], 1),
    rank_tabs("ChallengeTabs", [8, 9, 10, 11], None, active=False),
    rank_tabs("SideTabs", [15, 16], None, active=False),
    rank_tabs("OwnTabs22", [22], None, active=False),
    rank_tabs("OwnTabs255", [255], None, active=False),
    obj("First", (-280, 80, 0), [], [
        obj("Plate", (0, 0, 0), [social("ban2_paihangbang", 260, 250, 61, "Sliced")]),
        obj("HeadFrame", (0, 40, 0), [sprite("kuang2", 108, 108, 62, "Sliced")]),
        obj("Head", (0, 40, 0), [texture(100, 100, 63)]),
        obj("Medal", (0, 112, 0), [social("1", 72, 30, 64)]),
        text("Name", (0, -30, 0), "", 20, 64, 240, 26, GOLD),
        text("Ally", (0, -58, 0), "", 16, 64, 240, 22, CREAM),
        text("Side", (-60, -86, 0), "", 16, 64, 100, 22, CREAM),
        digits("Vip", (30, -86, 0), 2, 64),
        obj("Badge", (80, -86, 0), [sprite("vip20", 40, 22, 64)], active=False),
        obj("Click", (0, 0, 0), [collider(260, 250), message("OnFirstClick")]),
    ]),
    obj("Headers", (110, 190, 0), [], [
        obj("Player", (0, 0, 0), [sprite("strip", 540, 34, 61, "Sliced")]),
        obj("Ally", (0, 0, 0), [sprite("strip", 540, 34, 61, "Sliced", color="B0C0FFFF")], active=False),
        text("Heading2", (-120, 0, 0), "", 17, 64, 160, 24, GOLD),
        text("Heading3", (70, 0, 0), "", 17, 64, 120, 24, GOLD),
        text("Heading4", (200, 0, 0), "", 17, 64, 120, 24, GOLD),
    ]),
    # The list ends above the own row, which shows a list row at its full size inside the window's frame.
    obj("Rows", (110, -20, 0), [{"type": "Panel", "depth": 66, "clipping": "SoftClip", "clipRange": [0, 23, 560, 334]},
                                {"type": "UIScrollView", "movement": "Vertical"}], [obj("Grid", (0, 150, 0))]),
    obj("OwnRow", (110, -222, 0), [], [obj("Frame", (0, 0, 0), [sprite("strip", 560, 112, 60, "Sliced",
                                                                     color="FFE0A0FF")])]),
]))

# One ranking entry: its rank (medal or number), side, name, the type's two columns, badge and tip; the own
# highlight; or, made so, the load-more row.
save(OUT, "OneRankInfo", obj("OneRankInfo", (0, 0, 0), [collider(540, 105), behaviour("OneRankInfo")], [
    obj("Bg", (0, 0, 0), [social("chat_bubble", 540, 105, 67, "Sliced")]),
    obj("Pressed", (0, 0, 0), [sprite("white", 540, 105, 68, color="FFFFFF30")], active=False),
    obj("Content", (0, 0, 0), [], [
        obj("Own", (0, 0, 0), [sprite("strip", 540, 105, 68, "Sliced", color="70FF7060")], active=False),
        obj("RankPicture", (-225, 0, 0), [social("1", 72, 30, 70)]),
        text("RankNumber", (-225, 0, 0), "", 24, 70, 80, 30, GOLD),
        obj("Side", (-160, 22, 0), [sprite("east", 26, 26, 70)]),
        text("SideText", (-160, -12, 0), "", 14, 70, 60, 20, GREY),
        text("Name", (-40, 16, 0), "", 18, 70, 180, 24, CREAM),
        text("Tip", (-40, -16, 0), "", 14, 70, 180, 20, GREY),
        obj("Badge", (-120, 16, 0), [sprite("vip20", 40, 22, 71)], active=False),
        obj("General", (80, 0, 0), [], active=False),  # the general ranking's head cell
        text("Col3", (80, 0, 0), "", 18, 70, 120, 24, CREAM),
        text("Col4", (205, 0, 0), "", 18, 70, 120, 24, GOLD),
    ]),
    obj("LoadMore", (0, 0, 0), [], [text("Text", (0, 0, 0), "MSG_RANK_LOAD_MORE", 20, 70, 300, 28, GOLD)],
        active=False),
]))

# A simple ranking row: rank, name, caption, alliance and figure over a banded background.
save(OUT, "OneRankRow", obj("OneRankRow", (0, 0, 0), [behaviour("OneRankRow")], [
    obj("Bg", (0, 0, 0), [sprite("white", 520, 40, 4, color="FFFFFF3C")]),
    text("Rank", (-220, 0, 0), "", 18, 5, 60, 24, GOLD),
    text("Name", (-110, 0, 0), "", 17, 5, 140, 24, CREAM),
    text("Caption", (20, 0, 0), "", 15, 5, 100, 22, GREY),
    text("Ally", (120, 0, 0), "", 15, 5, 100, 22, CREAM),
    text("Figure", (215, 0, 0), "", 16, 5, 100, 22, GOLD),
]))


# Another player's or an alliance's card: side, head or flag, the name line and rank over three views (a player or
# alliance with figures and declaration; a line-up with power, alliance, VIP, badge and the generals' cells, the
# friend and chat buttons; the ranked title over the line-up).
save(OUT, "PopupInfoCard", popup_frame("PopupInfoCard", 600, 420, "MSG_INFO_CARD_TITLE", [
    obj("HeadFrame", (-210, 100, 0), [sprite("head_frame", 100, 100, 3, "Sliced")]),
    obj("Head", (-210, 100, 0), [texture(90, 90, 4)]),
    obj("Side", (-262, 150, 0), [sprite("east", 30, 30, 6)]),
    text("SideText", (-210, 36, 0), "", 15, 5, 100, 22, GREY),
    left_text("Name", (-140, 130, 0), "", 22, 5, 300, 30, GOLD),
    text("Rank", (190, 130, 0), "", 18, 5, 160, 24, CREAM),
    obj("PlayerView", (0, 0, 0), [], [
        left_text("AllyLine", (-140, 100, 0), "", 16, 5, 300, 22, CREAM),
        left_text("NameLine", (-140, 72, 0), "", 16, 5, 300, 22, CREAM),
        left_text("FigureA", (-260, 0, 0), "", 17, 5, 170, 24, CREAM),
        left_text("FigureB", (-80, 0, 0), "", 17, 5, 170, 24, CREAM),
        left_text("FigureC", (100, 0, 0), "", 17, 5, 170, 24, CREAM),
        obj("DeclarationBg", (0, -90, 0), [sprite("row_bg", 540, 110, 2, "Sliced")]),
        left_text("Declaration", (-255, -90, 0), "", 16, 5, 510, 90, GREY),
    ], active=False),
    obj("LineupView", (0, 0, 0), [], [
        left_text("BattlePower", (-140, 100, 0), "", 16, 5, 160, 22, CREAM),
        left_text("Power", (30, 100, 0), "", 16, 5, 200, 22, CREAM),
        left_text("Alliance", (-140, 72, 0), "", 16, 5, 320, 22, GREY),
        obj("VipMark", (-140, 44, 0), [sprite("vip0", 36, 20, 5)]),
        digits("Vip", (-108, 44, 0), 2, 6),
        obj("Badge", (-50, 44, 0), [sprite("vip20", 44, 24, 6)], active=False),
        obj("Other", (230, 60, 0), [sprite("red_dot", 20, 20, 6)], active=False),
        obj("LineupBar", (0, -60, 0), [sprite("strip", 540, 130, 3, "Sliced")], [
            text("Caption", (0, 50, 0), "MSG_INFO_CARD_LINEUP", 16, 4, 200, 22, GREY),
            obj("Lineup", (-200, -10, 0), [{"type": "UIGrid", "cellWidth": 80, "cellHeight": 90}]),
        ]),
        friend_button((-90, -170, 0), "PopupInfoCard.AddFriend"),
        button("ChatButton", (90, -170, 0), "PopupInfoCard.OpenChat", "MSG_PLAYER_CHAT", 130, 44, 18, depth=20,
               look="button_blue"),
    ], active=False),
    obj("RankedView", (0, 0, 0), [], [
        left_text("Server", (120, 72, 0), "", 16, 5, 150, 22, CREAM),
        obj("Title", (222, 30, 0), [texture(56, 56, 6)], active=False),
        text("TitleText", (120, 30, 0), "", 17, 5, 160, 24, GOLD),
    ], active=False),
], depth=120))

# The tower's recommended line-up: head, name, level, power, VIP digits, the floor's digits and the generals.
save(OUT, "PopupPlayerCard", popup_frame("PopupPlayerCard", 520, 340, "MSG_PLAYER_CARD_TITLE", [
    obj("HeadFrame", (-180, 70, 0), [sprite("head_frame", 96, 96, 3, "Sliced")]),
    obj("Head", (-180, 70, 0), [texture(86, 86, 4)]),
    left_text("Name", (-110, 100, 0), "", 20, 5, 240, 28, GOLD),
    left_text("Level", (-110, 70, 0), "", 16, 5, 120, 22, CREAM),
    left_text("Power", (10, 70, 0), "", 16, 5, 160, 22, CREAM),
    obj("VipMark", (-110, 40, 0), [sprite("vip0", 36, 20, 5)]),
    obj("Vip", (-80, 40, 0), [], [obj("Units", (12, 0, -5), [dict(sprite("0", 16, 22, 6), atlas="BattleUi")]),
                                  obj("Tens", (6, 0, -5), [dict(sprite("0", 16, 22, 6), atlas="BattleUi")],
                                      active=False)]),
    text("FloorCaption", (120, 40, 0), "MSG_PLAYER_CARD_FLOOR", 15, 5, 90, 22, GREY),
    digits("Floor", (170, 40, 0), 3, 6),
    obj("GeneralsBar", (0, -70, 0), [sprite("strip", 480, 120, 3, "Sliced")]),
    obj("Generals", (-180, -70, 0), [{"type": "UIGrid", "cellWidth": 80, "cellHeight": 90}]),
], depth=120))

# Another player's general: the model over its backgrounds, name, type, rarity, stars and power digits on the left;
# aptitude, speed, power and eleven figures, six relations, the skill rows and the equipment on the right; buttons
# that step to the previous and next general of that player; the relations in full and the view explained.
STATS = ["MSG_OTHER_GENERAL_STAT_%d" % i for i in range(11)]
save(OUT, "PanelOtherPartnerDetail", obj("PanelOtherPartnerDetail", (0, 0, 0), [
    {"type": "Panel", "depth": 90}, collider(960, 640), behaviour("PanelOtherPartnerDetail")], [
    obj("Blocker", (0, 0, 0), [sprite("white", 960, 640, 0, color="000000C0")]),
    obj("Frame", (0, 0, 0), [sprite("panel_bg", 920, 600, 1, "Sliced")]),
    obj("Bg", (-230, 10, 0), [texture(420, 520, 2)]),
    obj("Dragon", (-230, 10, 0), [dict(texture(420, 520, 3), color="FFFFFF60")]),
    obj("ModelHolder", (-230, -40, 0)),
    obj("NamePlate", (-230, 238, 0), [sprite("strip", 320, 44, 5, "Sliced")]),
    text("Name", (-230, 238, 0), "", 22, 6, 300, 30, CREAM),
    obj("Type", (-370, 238, 0), [sprite("type1", 30, 30, 6)]),
    obj("Rarity", (-90, 238, 0), [sprite("ssr", 50, 26, 6)]),
    obj("Stars", (-300, 200, 0), [], [obj("S%d" % i, (i * 22, 0, 0), [sprite("star", 20, 20, 6)]) for i in range(7)]),
    obj("PowerBar", (-230, -220, 0), [sprite("strip", 300, 40, 5, "Sliced")],
        [text("Caption", (-110, 0, 0), "MSG_OTHER_GENERAL_POWER", 16, 6, 70, 24, GOLD)]),
    obj("PowerGrid", (108, -220, 0), [], [obj("D%d" % i, (i * 16 - 330, 0, 0), [dict(sprite("0", 16, 22, 7), atlas="BattleUi")])
                                          for i in range(10)]),
    button("PrevButton", (-410, 0, 0), "PanelOtherPartnerDetail.ShowPrevious", "MSG_OTHER_GENERAL_PREV", 60, 80, 22,
           depth=20, look="button_blue"),
    button("NextButton", (-50, 0, 0), "PanelOtherPartnerDetail.ShowNext", "MSG_OTHER_GENERAL_NEXT", 60, 80, 22,
           depth=20, look="button_blue"),
    obj("InfoBg", (210, 10, 0), [sprite("row_bg", 440, 540, 2, "Sliced")]),
    left_text("AptitudeCaption", (10, 250, 0), "MSG_OTHER_GENERAL_APTITUDE", 16, 5, 70, 22, GOLD),
    left_text("Aptitude", (80, 250, 0), "", 16, 5, 60, 22, CREAM),
    left_text("SpeedCaption", (150, 250, 0), "MSG_OTHER_GENERAL_SPEED", 16, 5, 70, 22, GOLD),
    left_text("Speed", (220, 250, 0), "", 16, 5, 60, 22, CREAM),
    left_text("PowerCaption", (10, 222, 0), "MSG_OTHER_GENERAL_POWER", 16, 5, 60, 22, GOLD),
    left_text("PowerLabel", (80, 222, 0), "", 16, 5, 120, 22, CREAM),
    obj("Stats", (10, 186, 0), [], [
        obj("S%d" % i, ((i % 3) * 140, -(i // 3) * 28, 0), [], [
            left_text("Caption", (0, 0, 0), key, 15, 5, 70, 22, GREY),
            left_text("Value", (70, 0, 0), "", 15, 5, 70, 22, CREAM)]) for i, key in enumerate(STATS)]),
    left_text("RelationsCaption", (10, 70, 0), "MSG_OTHER_GENERAL_RELATIONS", 16, 5, 120, 22, GOLD),
    obj("Relations", (10, 42, 0), [], [left_text("R%d" % i, ((i % 3) * 140, -(i // 3) * 28, 0), "", 15, 5, 130, 22, GREY)
                                       for i in range(6)]),
    left_text("SkillsCaption", (10, -16, 0), "MSG_OTHER_GENERAL_SKILLS", 16, 5, 120, 22, GOLD),
    obj("Skills", (120, -60, 0), [{"type": "UIGrid", "cellWidth": 200, "cellHeight": 50, "maxPerLine": 2}],
        scale=(0.7, 0.7, 1)),
    obj("Rows", (30, -110, 0), [{"type": "UIGrid", "cellWidth": 52}]),  # the martial-soul row
    left_text("EquipsCaption", (10, -162, 0), "MSG_OTHER_GENERAL_EQUIPS", 16, 5, 120, 22, GOLD),
    obj("EquipHolder", (352, 0, 0), [], [obj("Equips", (-142, -206, -20), [{"type": "UIGrid", "cellWidth": 58}])]),
    button("RelationsButton", (360, 70, 0), "OpenRelations", "MSG_OTHER_GENERAL_RELATIONS", 110, 32, 15, depth=20,
           look="button_blue"),
    button("HelpButton", (320, 270, 0), "OpenHelp", "?", 44, 38, 22, depth=20, look="button_blue"),
    button("CloseButton", (400, 270, 0), "Close", "MSG_BOX_CLOSE", 90, 38, 16, depth=20),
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
