#!/usr/bin/env python3
"""Writes the guide's tables into content/packages/Csv/tables/: ST_Tutorial (one row for every row the step table
reaches), ST_GuideStory (the lines of each story the guide plays) and the guide's texts appended to
ST_Localization (rows of an earlier run are replaced in place). Deterministic; run it again after a change here."""
import csv
import glob
import io
import json
import os

import table_io

HERE = os.path.dirname(os.path.abspath(__file__))
TABLES = os.path.join(HERE, "../../content/packages/Csv/tables")
INTERFACE = os.path.join(HERE, "../../content/packages/Interface")


def control_rect(named):
    """The centre and collider size of a template's control, "panel:path", with the panel at the layout's centre
    (the places of the objects on the path summed; none of these templates scales them)."""
    panel, path = named.split(":", 1)
    found = glob.glob(os.path.join(INTERFACE, "**", panel + ".prefab.json"), recursive=True)
    if not found:
        raise SystemExit("no template " + panel)
    with open(found[0], encoding="utf-8") as f:
        prefab = json.load(f)
    node, x, y = prefab.get("root", prefab), 0.0, 0.0
    for name in path.split("/"):
        node = next((c for c in node.get("children", []) if c.get("name") == name), None)
        if node is None:
            raise SystemExit("no control " + named)
        position = node.get("position", [0, 0, 0])
        x, y = x + position[0], y + position[1]
    for component in node.get("components", []):
        if component.get("type") == "BoxCollider":
            width, height = component.get("size", [0, 0])[:2]
            return (round(x), round(y), round(width), round(height))
    raise SystemExit(named + " takes no press")


def panel_prefab(named):
    found = glob.glob(os.path.join(INTERFACE, "**", named.split(":", 1)[0] + ".prefab.json"), recursive=True)
    with open(found[0], encoding="utf-8") as f:
        return json.load(f)


def labels(named):
    """The rectangles of the labels a template control's panel shows from the start, the control's own aside."""
    panel, path = named.split(":", 1)
    rects = []
    def walk(node, x, y, at):
        if not node.get("active", True) or at == path or at.startswith(path + "/"):
            return
        for component in node.get("components", []):
            if component.get("type") == "UILabel":
                rects.append((x, y, component.get("width", 0), component.get("height", 0)))
        for child in node.get("children", []):
            position = child.get("position", [0, 0, 0])
            walk(child, x + position[0], y + position[1], (at + "/" if at else "") + child.get("name", ""))
    prefab = panel_prefab(named)
    root = prefab.get("root", prefab)
    for child in root.get("children", []):
        position = child.get("position", [0, 0, 0])
        walk(child, position[0], position[1], child.get("name", ""))
    return rects


def headings(named):
    """The rectangles (centre x, y, width, height) of the headings of a template control's panel: the labels of
    fixed text named "Title" or "Caption" at the panel's top or in its title bar, in a heading's size."""
    prefab = panel_prefab(named)
    rects = []
    for top in prefab.get("root", prefab).get("children", []):
        tx, ty = top.get("position", [0, 0, 0])[:2]
        candidates = [(top, tx, ty)]
        if top.get("name") == "TitleBar":
            candidates = [(c, tx + c.get("position", [0, 0, 0])[0], ty + c.get("position", [0, 0, 0])[1])
                          for c in top.get("children", [])]
        for node, x, y in candidates:
            if node.get("name") not in ("Title", "Caption") or not node.get("active", True):
                continue
            for component in node.get("components", []):
                if (component.get("type") == "UILabel" and str(component.get("text", "")).startswith("MSG_") and
                        component.get("fontSize", 0) >= 22):
                    rects.append((x, y, component.get("width", 0), component.get("height", 0)))
    return rects


def overlaps(a, b):
    return abs(a[0] - b[0]) * 2 < a[2] + b[2] and abs(a[1] - b[1]) * 2 < a[3] + b[3]


# The message box (620 x 150 about its place) with the portrait at its left end (150 x 150, 310 left and 23 up).
def box_rects(x, y):
    return [(x, y, 620, 150), (x - 310, y + 23, 150, 150)]


def box_place(box_y, target, hand, named):
    """The message box's height: its default one unless that covers a heading of the target's panel; then one that
    covers none, keeps clear of the control and the hand and keeps the portrait and the text on the screen (the
    box's bottom edge may run under the screen's frame), covering the fewest of the panel's labels, the nearest."""
    if named.startswith("runtime: "):
        return box_y
    titles = headings(named)
    def covers(y):
        return sum(1 for r in box_rects(0, y) for t in titles if overlaps(r, t))
    if not covers(box_y):
        return box_y
    free = [y for y in range(-262, 223, 2)
            if not covers(y) and not any(overlaps(r, o) for r in box_rects(0, y) for o in (target, hand))]
    texts = labels(named)
    return min(free, key=lambda y: (sum(1 for r in box_rects(0, y) for t in texts if overlaps(r, t)),
                                    abs(y - box_y))) if free else box_y

ROWS = (list(range(10, 14)) + list(range(20, 26)) + list(range(30, 35)) + list(range(40, 44)) + list(range(50, 55)) +
        list(range(60, 63)) + list(range(70, 74)) + list(range(80, 83)) + list(range(90, 95)) +
        list(range(100, 106)) + list(range(110, 114)) + list(range(120, 124)) + list(range(130, 133)) +
        list(range(140, 143)) + [150, 151, 160, 161] + list(range(170, 174)) + [180, 181, 190, 191, 192, 200] +
        list(range(210, 213)) + [220, 221] + list(range(230, 233)) + list(range(240, 243)) +
        list(range(250, 253)) + list(range(260, 263)) + [280, 281] + list(range(290, 300)) + [310, 311, 320, 321] +
        list(range(940, 945)))

# Where a row points, in the 960 x 640 layout (centre x, y, width, height), and what that control is: "panel:path"
# under the panel's template (its place read from the template), "runtime: ..." for a control the panel builds as it
# runs (the road tests press those). Every row points at a control.
TEMPLATE_TARGETS = {
    "menu": "BottomMenuPanel:Generals",
    "campaign": "MainCityPanel:Campaign",
    "formation": "BottomMenuPanel:Formation",
    "develop": "BottomMenuPanel:Develop",
    "arena": "MainCityPanel:Arena",
    "alliance": "MainCityPanel:Alliance",
    "fight": "PanelStageDetail:Fight",
    # Line 0: the recruit hall from the city, its coin draw, one draw, and the draw's result closed.
    "recruit": "MainCityPanel:Recruit",
    "coin draw": "PanelHeroShowcase:Kinds/Coin",
    "draw once": "PanelDrawLotsEvent:Once",
    "draw closed": "PanelRecruit:AgainBar/Close",
    # Line 6: the new general's showcase and the generals list closed.
    "obtained closed": "PanelGeneralObtained:CloseButton",
    "list closed": "PanelPartnerList:CloseButton",
    # Line 8's fight: its auto switch.
    "auto": "PanelBattle:Bottom/AutoButton",
    # The generals menu's tabs (tab 1 the level page of line 12, 2 the stars of line 9, 3 the skills of line 10, 4
    # the followers of line 54) and their actions.
    "level tab": "PanelPartnerMenu:Tabs/Tab1",
    "star tab": "PanelPartnerMenu:Tabs/Tab2",
    "skill tab": "PanelPartnerMenu:Tabs/Tab3",
    "follower tab": "PanelPartnerMenu:Tabs/Tab4",
    "auto level": "PanelPartnerMenu:LevelPage/AutoLevelButton",
    "star up": "PanelPartnerMenu:StarPage/StarUpButton",
    "skill up": "PanelPartnerMenu:SkillPage/SkillUpButton",
    # Line 103: the menu's second sub-menu (the general's look).
    "sub menu": "PanelPartnerMenu:SideButtons/SubMenuButton1",
    # Line 14: the elite chapters, and an elite stage's fight (its stage pop-up).
    "elite": "PanelChapterSelect:Buttons/Elite",
    "elite fight": "PanelChapterStages:Info/Open/Fight",
    # The development panel: line 15's promotion, line 57's awakening.
    "equip promote": "PanelPartnerDevelop:StrengthenView/Promotion/PromoteButton",
    "awaken tab": "PanelPartnerDevelop:Tabs/TabAwaken",
    "awaken": "PanelPartnerDevelop:AwakenView/AwakenButton",
    # The arena's reward lines (52, 53).
    "score rewards": "PanelArena:ScoreRewardsButton",
    "score claim": "PanelArenaScoreReward:ClaimButton",
    "rank rewards": "PanelArena:RankRewardsButton",
    # Line 100: the alliance's activities page and its quests.
    "ally activities": "PanelAllyMain:Tabs/ActivitiesTab",
    "ally quest": "PanelAllyMain:Activities/Quest",
    # Line 50: the leader's growth quests from the generals list.
    "growth": "PanelPartnerList:GrowthButton",
    # Line 51's first arena bout: the line-up's fight and the bout's result closed; line 53's rank rewards closed.
    "formation fight": "PanelFormation:FightButton",
    "bout closed": "PanelPvpResult:CloseButton",
    "rank rewards closed": "PanelArenaRankReward:CloseButton",
    # Line 11: the seven-day event from the activity bar.
    "seven day": "ActivityBarPanel:SevenDay",
    # Line 59, the martial souls: the activity bar's entry, the catalogue and the skill-book entry of the soul
    # screen (placed there by the screen itself), the catalogue's action and its close.
    "souls": "ActivityBarPanel:Souls",
    "soul catalogue": "PanelHeroWuHun:CatalogueButton",
    "soul books": "PanelHeroWuHun:SkillBook",
    "catalogue action": "PanelSoulSkillBook:Action",
    "catalogue closed": "PanelSoulSkillBook:CloseButton",
    # Line 3 after the follower: the promotion page and its promotion.
    "promotion tab": "PanelPartnerMenu:Tabs/Tab0",
    "promote": "PanelPartnerMenu:PromotionPage/PromoteButton",
    # Line 9 after the star-up: its result closed, the menu closed, back to the campaign.
    "star result closed": "PopupStarUpResult:CloseButton",
    "menu closed": "PanelPartnerMenu:CloseButton",
    # Line 13: the equipment strengthened from the development panel.
    "strengthen": "PanelPartnerDevelop:StrengthenView/StrengthenButton",
    "strengthen all": "PanelPartnerDevelop:StrengthenView/OneClickButton",
    # The daily quests (line 16) and their growth page (line 58).
    "quests": "MainCityPanel:Quests",
    "growth quests": "PanelDailyQuest:Tabs/GrowthTab",
    "quests closed": "PanelDailyQuest:CloseButton",
    # The challenge hub (lines 56 and 60) and the tiers' challenge.
    "challenges": "MainCityPanel:Challenge",
    "tier challenge": "PanelChallengeTiers:Challenge/ChallengeButton",
    # Line 103: the general's look in the second sub-menu, closed.
    "sub menu closed": "PanelPartnerSubMenu:CloseButton",
}
TARGETS = {
    **{key: (control_rect(named), named) for key, named in TEMPLATE_TARGETS.items()},
    "card": ((-300, 20, 240, 360), "runtime: PanelChapterSelect:Strip/Cards/OneChapter1000 (the first chapter's card)"),
    "first stage": ((-330, -110, 100, 100),
                    "runtime: PanelCampaignChapters:Drag/Pages/OneChapter1000/Normal/OneFuBen10001 (at its Image_Pos)"),
    "second stage": ((-160, 50, 100, 100), "runtime: PanelCampaignChapters:Drag/Pages/OneChapter1000/Normal/"
                                           "OneFuBen10002 (at its Image_Pos)"),
    "third stage": ((10, -80, 100, 100),
                    "runtime: PanelCampaignChapters:Drag/Pages/OneChapter1000/Normal/OneFuBen10003 (at its Image_Pos)"),
    "fourth stage": ((180, 70, 100, 100),
                     "runtime: PanelCampaignChapters:Drag/Pages/OneChapter1000/Normal/OneFuBen10004 (at its Image_Pos)"),
    # Line 14: the elite page opens on the first chapter; its first stage opens the stage detail (where the elite
    # page, whose layer stands apart from the normal one's, shows the node).
    "first elite stage": ((-299, -36, 100, 100), "runtime: PanelCampaignChapters:Drag/Pages/OneChapter1000/"
                                                 "EliteLayer/Nodes/OneFuBen20001 (its Image_Pos on the elite page)"),
    "ultimate": ((0, -250, 100, 100),
                 "runtime: PanelBattle's skill icon of the general at position 2 (OneBattlePartnerIcon); placed by "
                 "the guide"),
    "combination": ((235, -250, 84, 84),
                    "runtime: the combination mark over the fighter at position 1 (OneComboSkillButton); placed by "
                    "the guide"),
    # (placed on the leader at run time; the message box goes above the generals standing low on the city)
    "leader": ((0, -46, 100, 120),
               "runtime: the leader standing on the main city (MainCityPanel's leaderHeads); placed by the guide"),
    "star gift": ((370, -268, 56, 48), "PanelCampaignChapters:Gift3/GiftSprite3"),
    "gift claim": ((0, -130, 160, 52), "PopupChestRewards:Claim"),
    "rewards close": ((0, -190, 140, 46), "PanelGetRewardsShow:CloseButton"),
    "victory": ((0, -160, 400, 60), "PanelBattle:VictoryWindow/Shade"),
    "seven day claim": ((336, -7, 120, 44), "runtime: PanelSevenDayEvent:TaskHolder/TaskView/Tasks (day 1's "
                                             "first tab: its first task row's Button)"),
    "challenge": ((-360, -148, 120, 34),
                  "runtime: a rival's challenge (the Action of a OneJingJiChangRank row in PanelArena:Rows/Grid); "
                  "found by the guide (the first cell's place until then)"),
    # Line 6: the general whose fragments now summon him (where the list puts him depends on the roster; the
    # first card of the not-owned list, beside one owned general, until found).
    "summon": ((40, 65, 176, 220),
               "runtime: a general of PanelPartnerList:Scroll/NotOwned (OneMainPartner) whose fragments summon him; "
               "found by the guide"),
    # Line 7's line-up: the generals' cards of the picker not in the line-up yet (the first two cards' places).
    "first pick": ((275, 165, 290, 84),
                   "runtime: a card of PanelFormation:Picker/Scroll/Grid (OneFormatPartner) not in the line-up; found "
                   "by the guide"),
    "second pick": ((275, 75, 290, 84),
                    "runtime: the next card of PanelFormation:Picker/Scroll/Grid (OneFormatPartner) not in the "
                    "line-up; found by the guide"),
    # Line 59: the beasts' level-up buttons of the soul screen (OneWuHunBeast under PanelHeroWuHun:Beasts), placed by
    # the screen; the catalogue's first book, found by the guide.
    **{"beast %d" % b: ((x, y, 100, 38),
                        "runtime: the level-up of beast %d (OneWuHunBeast under PanelHeroWuHun:Beasts/Beast%d); placed "
                        "by PanelHeroWuHun" % (b, b))
       for b, (x, y) in enumerate([(81, 136), (396, 136), (81, -6), (396, -6)])},
    "first book": ((-377, 200, 84, 84),
                   "runtime: the first book of PanelSoulSkillBook:Catalogue/Clip/Grid (OneSoulSkillCell); found by "
                   "the guide"),
    # The challenge hub's cards, laid out by its grid: the tiers first, the underground hall second.
    "tiers card": ((-300, -10, 280, 440),
                   "runtime: PanelChallengeHub:Cards/OneChallengeEntry0 (the tiers' card); found by the guide"),
    "hall card": ((0, -10, 280, 440),
                  "runtime: PanelChallengeHub:Cards/OneChallengeEntry1 (the underground hall's card); found by the "
                  "guide"),
}
# Line 0 recruits; lines 1, 2, 4 and 8 fight the first four stages (the same road each time: the campaign gate,
# the first card, the stage, its fight, the fight's own step, the victory).
# Rows whose control has what the player should read just above it (the gift's items over its claim): the hand
# points up at it from below.
HAND_BELOW = {61}
ROW_TARGET = {10: "recruit", 11: "coin draw", 12: "draw once", 13: "draw closed",
              20: "campaign", 21: "card", 22: "first stage", 23: "fight", 24: "ultimate", 25: "victory",
              30: "card", 31: "second stage", 32: "fight", 33: "combination", 34: "victory",
              50: "campaign", 51: "card", 52: "third stage", 53: "fight", 54: "victory",
              90: "campaign", 91: "card", 92: "fourth stage", 93: "fight", 94: "auto",
              # The generals lines start at the leader standing on the city and go on in the menu's tab; line 5
              # claims the first chapter's star gift; the later lines start at their feature's entry on the main
              # screen.
              40: "leader", 100: "leader", 110: "leader", 120: "leader", 280: "leader",
              101: "star tab", 102: "star up", 111: "skill tab", 112: "skill up", 113: "skill up",
              121: "level tab", 122: "auto level", 281: "follower tab", 320: "sub menu",
              # Line 3 sets a follower first: the followers' page.
              41: "follower tab",
              60: "star gift", 61: "gift claim", 62: "rewards close",
              70: "menu", 72: "obtained closed", 73: "list closed", 80: "formation",
              140: "elite", 141: "first elite stage", 142: "elite fight", 150: "develop", 151: "equip promote",
              170: "arena", 171: "challenge", 172: "formation fight", 173: "bout closed", 192: "rank rewards closed",
              180: "score rewards", 181: "score claim", 190: "arena", 191: "rank rewards",
              # Line 11: the seven-day event opened, a task claimed, its rewards closed (the guide closes the
              # event), then the generals from the bottom menu and their list closed.
              940: "seven day", 941: "seven day claim", 942: "rewards close", 943: "menu", 944: "list closed",
              210: "alliance", 211: "ally activities", 212: "ally quest",
              230: "develop", 231: "awaken tab", 232: "awaken", 310: "menu", 311: "growth",
              71: "summon", 81: "first pick", 82: "second pick",
              42: "promotion tab", 43: "promote", 103: "star result closed", 104: "menu closed", 105: "campaign",
              123: "menu closed", 130: "develop", 131: "strengthen", 132: "strengthen all",
              160: "quests", 161: "quests closed", 200: "alliance", 220: "challenges", 221: "hall card",
              240: "quests", 241: "growth quests", 242: "quests closed",
              250: "challenges", 251: "tiers card", 252: "tier challenge",
              260: "alliance", 261: "ally activities", 262: "ally quest", 321: "sub menu closed",
              290: "souls", 291: "beast 0", 292: "beast 1", 293: "beast 2", 294: "beast 3", 295: "soul catalogue",
              296: "first book", 297: "catalogue action", 298: "catalogue closed", 299: "soul books"}
# Each row says what the player does at that step, in the voice of the general whose head the box shows (the
# sworn brother of the mirrored box calls the player "大哥"); every row has its own text, so its own voice.
TEXTS = {
    10: ("主公，先去招募一位武将吧！", "My lord, recruit a general first!"),
    21: ("打开第一章，黄巾贼就在前方。", "Open the first chapter: the Yellow Turbans are ahead."),
    22: ("点击第一关，查看敌情。", "Tap the first stage to scout the enemy."),
    23: ("大哥，点击出战，迎战黄巾贼！", "Brother, tap Fight to face the Yellow Turbans!"),
    24: ("怒气已满，点击武将释放必杀技！", "The rage is full: tap the general to unleash his ultimate!"),
    25: ("首战告捷！点击继续。", "The first battle is won! Tap to go on."),
    40: ("点击主公的武将，去安排助战。", "Tap your general to give him a follower."),
    50: ("主公，点击征战，再攻下一座关卡！", "My lord, tap the campaign to take the next stage!"),
    51: ("打开第一章，第三关在等着你。", "Open the first chapter: the third stage awaits."),
    52: ("点击第三关，击破敌军营寨！", "Tap the third stage to break the enemy camp!"),
    53: ("大哥，出战第三关，我来助你！", "Brother, fight the third stage: I am with you!"),
    54: ("第三关拿下！点击继续。", "The third stage is taken! Tap to go on."),
    60: ("大哥，星数够了，点击领取星级宝箱！", "Brother, you have the stars: open the star chest!"),
    61: ("点击领取宝箱里的奖励。", "Tap to claim the chest's rewards."),
    62: ("奖励已入囊中，点击关闭。", "The rewards are in your bag: tap to close."),
    70: ("点击武将，看看能召唤谁。", "Tap Generals to see whom you can summon."),
    80: ("点击布阵，让新武将上阵。", "Tap Formation to put the new general in the line-up."),
    90: ("主公，点击征战，攻打第四关！", "My lord, tap the campaign to attack the fourth stage!"),
    91: ("打开第一章，继续进军。", "Open the first chapter and march on."),
    92: ("点击第四关，让新阵容一试身手。", "Tap the fourth stage to try the new line-up."),
    93: ("大哥，点击出战，攻下第四关！", "Brother, tap Fight to take the fourth stage!"),
    100: ("点击主公的武将，去给他升星。", "Tap your general to raise his stars."),
    110: ("点击主公的武将，去升级他的技能。", "Tap your general to raise his skills."),
    113: ("大哥，再升一次技能！", "Brother, raise the skill once more!"),
    120: ("点击主公的武将，去提升他的等级。", "Tap your general to raise his level."),
    150: ("点击培养，去提升装备品质。", "Tap Develop to raise your equipment's quality."),
    151: ("大哥，点击进阶，让装备更上一层！", "Brother, tap Promote to raise the equipment a step!"),
    170: ("竞技场开启了，点击这里挑战天下英雄！", "The arena is open: tap here to challenge the realm's heroes!"),
    190: ("点击竞技场，看看排名奖励。", "Tap the arena to see the rank rewards."),
    210: ("点击联盟，去看看联盟活动。", "Tap the alliance to see its activities."),
    230: ("点击培养，去觉醒你的武将。", "Tap Develop to awaken your general."),
    280: ("点击主公的武将，去看看他的羁绊。", "Tap your general to see his followers."),
    310: ("点击武将，查看主公的成长任务。", "Tap Generals to see your growth quests."),
    20: ("点击征战，开始你的第一场战斗！", "Tap the campaign to start your first battle!"),
    30: ("选择第一章，开始你的征程！", "Choose the first chapter to begin your journey!"),
    31: ("点击关卡，查看详情。", "Tap the stage to see its details."),
    32: ("点击出战！", "Tap to fight!"),
    33: ("释放合体技，击溃敌军！", "Use the combination skill to rout the enemy!"),
    34: ("胜利！点击继续。", "Victory! Tap to go on."),
    11: ("铜钱招募，首次免费！", "Recruit with coins: the first draw is free!"),
    12: ("点击招募一次。", "Tap to recruit once."),
    13: ("招募完成！点击关闭。", "Recruited! Tap to close."),
    72: ("新武将加入！点击关闭。", "A new general joins you! Tap to close."),
    73: ("关闭武将列表，继续征程。", "Close the generals list to go on."),
    94: ("开启自动战斗！", "Turn on auto battle!"),
    101: ("点击升星页。", "Open the stars page."),
    102: ("点击升星，让武将更强！", "Raise the general's stars!"),
    111: ("点击技能页。", "Open the skills page."),
    112: ("点击升级技能！", "Raise a skill!"),
    121: ("点击等级页。", "Open the level page."),
    122: ("一键升级武将！", "Level the general up at once!"),
    140: ("精英关卡已开启！", "The elite stages are open!"),
    141: ("挑战第一个精英关卡。", "Take on the first elite stage."),
    142: ("精英关卡掉落更好的装备，出战！", "Elite stages drop better gear: fight!"),
    180: ("查看积分奖励。", "See the score rewards."),
    181: ("领取积分奖励！", "Claim the score reward!"),
    191: ("查看排名奖励。", "See the rank rewards."),
    211: ("查看联盟活动。", "See the alliance's activities."),
    212: ("联盟任务在这里。", "The alliance quests are here."),
    231: ("点击觉醒页。", "Open the awakening page."),
    232: ("点击觉醒！", "Awaken!"),
    281: ("点击羁绊页。", "Open the followers page."),
    171: ("挑战一位对手！", "Challenge a rival!"),
    172: ("布阵完毕，出战！", "The line-up is ready: fight!"),
    173: ("战斗结束，点击关闭。", "The bout is over: tap to close."),
    192: ("排名越高，奖励越多。点击关闭。", "The higher your rank, the better the rewards. Tap to close."),
    41: ("为武将安排一位助战武将。", "Give your general a follower."),
    320: ("点击形象，看看武将的风采。", "Tap Look to see your general's appearance."),
    311: ("主公成长任务在这里。", "Your growth quests are here."),
    940: ("七日狂欢开启了，快去看看！", "The seven-day event is on: have a look!"),
    941: ("完成任务，领取奖励！", "Finish a task and claim its reward!"),
    942: ("奖励到手！点击关闭。", "The reward is yours! Tap to close."),
    943: ("每天都有新任务，去培养武将吧。", "New tasks every day: go and train your generals."),
    944: ("武将已培养，关闭列表吧。", "Your generals are trained: close the list."),
    71: ("碎片已足够，召唤这位武将！", "The fragments are enough: summon this general!"),
    81: ("点击武将，让他上阵。", "Tap a general to put him in the line-up."),
    82: ("再让一位武将上阵。", "Put one more general in the line-up."),
    290: ("武魂已开启，点击这里。", "The martial souls are open: tap here."),
    291: ("激活青龙。", "Activate the azure dragon."),
    292: ("激活白虎。", "Activate the white tiger."),
    293: ("激活玄武。", "Activate the black tortoise."),
    294: ("激活朱雀。", "Activate the vermilion bird."),
    295: ("查看技能书图鉴。", "Open the skill-book catalogue."),
    296: ("选择一本技能书。", "Choose a skill book."),
    297: ("技能书的来源在这里。", "Here is where the book comes from."),
    298: ("关闭图鉴。", "Close the catalogue."),
    299: ("用技能书为武将学习技能。", "Skill books teach the general its skills."),
    42: ("助战已安排！再看看进阶页。", "The follower is set! Now open the promotion page."),
    43: ("点击进阶，让主公更强！", "Promote your leader to make him stronger!"),
    103: ("升星成功！点击关闭。", "The stars rose! Tap to close."),
    104: ("关闭武将界面。", "Close the generals screen."),
    105: ("继续征战吧！", "Back to the campaign!"),
    123: ("升级完成！关闭武将界面。", "Levelled up! Close the generals screen."),
    130: ("装备可以强化了，点击这里。", "Your equipment can be strengthened: tap here."),
    131: ("点击强化装备。", "Tap to strengthen the equipment."),
    132: ("一键强化，省时省力！", "Strengthen it all at once!"),
    160: ("每日任务开启了，点击这里。", "The daily quests are open: tap here."),
    161: ("每天完成任务领取奖励。点击关闭。", "Finish quests every day for rewards. Tap to close."),
    200: ("联盟开启了，点击这里。", "The alliance is open: tap here."),
    220: ("挑战玩法开启了，点击这里。", "The challenges are open: tap here."),
    221: ("地下斗场开启了！", "The underground hall is open!"),
    240: ("打开每日任务。", "Open the daily quests."),
    241: ("成长任务在这里，完成领取丰厚奖励。", "The growth quests are here: finish them for rich rewards."),
    242: ("点击关闭。", "Tap to close."),
    250: ("打开挑战玩法。", "Open the challenges."),
    251: ("进入层级挑战。", "Enter the tier challenge."),
    252: ("点击挑战！", "Tap to challenge!"),
    260: ("打开联盟。", "Open the alliance."),
    261: ("联盟活动更新了，点击查看。", "The alliance's activities are new: have a look."),
    262: ("点击联盟任务，为联盟出一份力。", "Tap the alliance quests to do your part."),
    321: ("这就是武将的风采。点击关闭。", "This is your general's look. Tap to close."),
}
STORIES = {
    1: [(1001, "黄巾四起，天下大乱。", "The Yellow Turbans rise; the realm falls into chaos.", 0),
        (1002, "大哥，我等正当招兵买马！", "Brother, now is the time to raise an army!", 1)],
    2: [(1003, "兵马已备，去看看我们的武将吧。", "The troops are ready; let us see our generals.", 0)],
    10: [(1002, "前方便是敌军营寨！", "The enemy camp lies ahead!", 1),
         (1001, "随我杀敌！", "Follow me into battle!", 0)],
}
for n in list(range(3, 10)) + [11, 12, 13] + list(range(16, 28)) + [29, 30, 31, 35]:
    STORIES[n] = [(1001, "主公，新的挑战已经到来。", "My lord, a new challenge awaits.", 0)]

# The voice clips content-gen speaks from each row's Chinese text (the names of TutorialKeys.h).
TUTORIAL_VOICE = "voice_tutorial_%d"
STORY_VOICE = "voice_story_%d_%d"

COLUMNS = ["id", "Pos", "offscale", "IsAlpha", "delay", "IsShowMessage", "CharIco", "MessageMirror", "MessageX",
           "MessageY", "Txt", "HandX", "HandY", "HandRZ", "CPX", "CPY", "CPWidth", "CPHeight", "sound",
           "dalaySound", "Target"]


def write_csv(name, header, rows):
    out = io.StringIO()
    w = csv.writer(out, lineterminator="\n", quoting=csv.QUOTE_NONE, escapechar="\\")
    w.writerow(header)
    w.writerows(rows)
    with open(os.path.join(TABLES, name), "w", encoding="utf-8") as f:
        f.write(out.getvalue())


tutorial = []
texts = {}
for r in ROWS:
    if r not in ROW_TARGET:
        raise SystemExit("row %d points at nothing" % r)
    (x, y, w, h), control = TARGETS[ROW_TARGET[r]]
    # The message box sits on the half of the screen away from the target.
    box_y = 180 if y < 0 else -200
    # In a fight the top one stands lower, under the fight's side bars and round counter.
    if box_y > 0 and ("PanelBattle" in control or "OneComboSkillButton" in control):
        box_y = 160
    mirrored = 1 if x > 200 else 0
    key = "MSG_TUTORIAL_%d" % r
    if r not in TEXTS:
        raise SystemExit("row %d says nothing" % r)
    texts[key] = TEXTS[r]
    # The hand stands above its control pointing down, or below one at the top of the screen turned to point up
    # at it; on a control as tall as the screen (a card) it points down at the control's middle. Its fingertip is
    # the hand's origin plus its bob (8 to 24 units along the finger): the origin sits 14 units inside the edge, so
    # the finger dips into the control and rises just clear of it.
    below = h <= 400 and (y > 200 or r in HAND_BELOW)
    hand_y = y if h > 400 else y - h / 2 + 14 if below else y + h / 2 - 14
    # The hand's picture (96 square) stands 48 beyond its origin along the finger and bobs 24 further.
    hand_rect = (x, hand_y - 60 if below else hand_y + 60, 96, 120)
    box_y = box_place(box_y, (x, y, w, h), hand_rect, control)
    tutorial.append([r, 0, 0, 0, 0, 1, "head1002.png" if mirrored else "head1001.png", mirrored, 0, box_y, key,
                     x, hand_y, 180 if below else 0, x, y, w, h, TUTORIAL_VOICE % r, 0,
                     control])
write_csv("ST_Tutorial.csv", COLUMNS, tutorial)

story = []
for n in sorted(STORIES):
    for i, (speaker, zh, en, right) in enumerate(STORIES[n], 1):
        key = "MSG_GUIDE_STORY_%d_%d" % (n, i)
        texts[key] = (zh, en)
        story.append([n * 100 + i, speaker, key, right, STORY_VOICE % (n, i)])
write_csv("ST_GuideStory.csv", ["id", "speaker", "text", "right", "voice"], story)

texts.update({
    "MSG_STORY_TAP_ON": ("点击继续", "Tap to go on"),
    "MSG_OPENING_STORY_INTRO": ("东汉末年，朝政腐败，天灾连年。黄巾起义席卷天下，群雄并起，逐鹿中原。",
                                "Late Han: the court is rotten, famine spreads, and heroes rise."),
    "MSG_OPENING_STORY_CAPTION_1": ("乱世将至", "An age of chaos begins"),
    "MSG_OPENING_STORY_CAPTION_2": ("英雄集结", "The heroes gather"),
    "MSG_OPENING_STORY_LINE": ("大哥，乱世已至，我等当匡扶汉室！", "Brother, chaos is upon us: we must save the Han!"),
    "MSG_OPENING_STORY_FIXED_2": ("点击屏幕继续", "Tap the screen to go on"),
    "MSG_OPENING_STORY_FIXED_3": ("你的传奇，由此开始", "Your legend starts here"),
    "MSG_OPENING_STORY_FIXED_4": ("点击跳过", "Tap to skip"),
})
for n in range(9):
    texts["MSG_OPENING_STORY_NOTE_%d" % n] = ("烽烟四起", "Smoke rises over the land")
# The pointing hand's pictures (drawn by content-gen), on a control and on a fighter.
texts["MSG_GUIDE_HAND"] = ("guide_hand.png", "guide_hand.png")
texts["MSG_GUIDE_HAND_FIGHTER"] = ("guide_hand_fighter.png", "guide_hand_fighter.png")
texts["MSG_GROWTH_QUEST_ALLY_LEVEL"] = ("联盟20级开放", "The alliance opens at level 20")
texts["MSG_GROWTH_QUEST_CHALLENGE_LEVEL"] = ("挑战18级开放", "Challenges open at level 18")
texts["MSG_GROWTH_QUEST_LEVEL_LOW"] = ("等级不足", "Your level is too low")
texts["MSG_RELIC_CLOSES_IN"] = ("距离关闭：", "Closes in ")
texts["MSG_GROWTH_QUEST_GO"] = ("前往", "Go")
texts["MSG_GROWTH_QUEST_CLAIM"] = ("领取", "Claim")
texts["MSG_GROWTH_QUEST_NO_JUMP"] = ("进行中", "Ongoing")
# The relic chapters: name, opening-time text, weekdays (1 Monday ... 7 Sunday) and rank.
RELIC_CHAPTERS = [(1, "剑冢", "周一、三、五、日开放", "1|3|5|7", 1), (2, "枪林", "周二、四、六、日开放", "2|4|6|7", 2),
                  (3, "弓阁", "周六、日开放", "6|7", 3)]
write_csv("ST_RelicChapter.csv", ["type", "name", "openTime", "weeks", "rank"], [list(r) for r in RELIC_CHAPTERS])
# The stack's refusals of a guide report.
texts["MSG_CB_SENDCOMMAN_ERROR120"] = ("指引进度无效", "The guide step is not valid")
texts["MSG_CB_SENDCOMMAN_ERROR121"] = ("指引标记无效", "The guide mark is not valid")
texts["MSG_CB_SENDCOMMAN_ERROR122"] = ("没有这个成长任务", "There is no such growth quest")
texts["MSG_CB_SENDCOMMAN_ERROR123"] = ("奖励已经领取", "The reward was claimed already")
texts["MSG_CB_SENDCOMMAN_ERROR124"] = ("任务尚未完成", "The quest is not done yet")
table_io.put_texts(texts)
