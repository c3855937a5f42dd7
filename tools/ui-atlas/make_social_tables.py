#!/usr/bin/env python3
"""Writes the chat's table ST_ChatGif (content/packages/Csv/tables: one row per emoticon: the code the emoticon
button puts into the input, a second code also typed in upper case, the "/g" + two digits the line carries, the
effect the grid shows) and the social screens' texts into ST_Localization (rows of an earlier run are replaced).
Deterministic; run it again after a change here."""
import os

from table_io import TABLES, put_texts, write

# The emoticons' names as the input shows them, and their short typed forms.
NAMES = ["微笑", "难过", "无语", "大笑", "委屈", "得意", "偷笑", "生气", "坏笑", "开心", "伤心", "发呆", "憨笑",
         "抓狂", "鄙视", "奸笑", "怒视", "不屑", "惊讶", "哭泣", "呆住", "调皮", "纠结", "愤怒", "斜眼", "冷漠",
         "哼"]
rows = []
for n, name in enumerate(NAMES, start=1):
    rows.append([n, "[%s]" % name, "/e%02d" % n, "/g%02d" % n, "Expression_gif%02d.P" % n])
write("ST_ChatGif", ["id", "code", "code2", "name", "effect"], rows)

texts = {}
# The chat panel: caption, tabs, input, hints and refusals.
texts["MSG_CHAT_TITLE"] = ("聊天", "Chat")
texts["MSG_CHAT_TAB_WORLD"] = ("世界", "World")
texts["MSG_CHAT_TAB_AREA"] = ("区域", "Area")
texts["MSG_CHAT_TAB_ALLY"] = ("联盟", "Alliance")
texts["MSG_CHAT_TAB_PRIVATE"] = ("私聊", "Private")
texts["MSG_CHAT_TAB_SYSTEM"] = ("系统", "System")
for area in range(0, 10):
    texts["MSG_CHAT_AREACHANNEL%d" % area] = ("%d区" % area, "Area %d" % area)
texts["MSG_CHAT_SEND"] = ("发送", "Send")
texts["MSG_CHAT_INPUT_HINT"] = ("点击输入聊天内容", "Tap to write a line")
texts["MSG_CHAT_VIP"] = ("特权", "VIP")
texts["MSG_CHAT_EMPTY"] = ("请输入聊天内容", "Write something first")
texts["MSG_CHAT_WORLD_LEVEL"] = ("{0}级开启世界聊天", "World chat opens at level {0}")
texts["MSG_CHAT_FREE_LOW"] = ("畅聊中：世界发言免费", "Free chat: world lines cost nothing")
texts["MSG_CHAT_FREE_MID"] = ("畅聊中：世界发言免费", "Free chat: world lines cost nothing")
texts["MSG_CHAT_FREE_HIGH"] = ("畅聊中：世界发言免费", "Free chat: world lines cost nothing")
texts["MSG_CHAT_FREE_LEFT"] = ("今日免费发言：{0}", "Free lines today: {0}")
texts["MSG_CHAT_NO_TARGET"] = ("请选择私聊对象", "Choose whom to write to")
texts["MSG_CHAT_WORLD_LOCKED"] = ("暂时无法在世界频道发言", "You cannot write on the world channel")
texts["MSG_CHAT_NO_DIAMONDS"] = ("今日免费发言已用完，每条需要5钻石，是否充值？",
                                 "Today's free lines are used up; each costs 5 diamonds. Recharge?")
texts["MSG_BUTTON_RECHARGE"] = ("充值", "Recharge")
texts["MSG_CHAT_NO_ALLY"] = ("你还没有加入联盟", "You are not in an alliance")
texts["MSG_CHAT_AREA_LOCKED"] = ("5级开启区域频道", "The area channel opens at level 5")
# The rows: the name part, the line formats by channel, the emoticon's room and the day texts.
texts["MSG_CHAT_NAME_FORMAT"] = ("[FFE070]{0}[-]：", "[FFE070]{0}[-]: ")
texts["MSG_CHAT_LINE_FORMAT"] = ("[FFE070]{0}[-]：{1}", "[FFE070]{0}[-]: {1}")
texts["MSG_CHAT_ALLY_LINE_FORMAT"] = ("[80C0FF]【{0}】[-][FFE070]{1}[-]：{2}",
                                      "[80C0FF]({0})[-] [FFE070]{1}[-]: {2}")
texts["MSG_CHAT_PRIVATE_TO_FORMAT"] = ("[E0A0FF]你对{0}说：[-]{1}", "[E0A0FF]To {0}: [-]{1}")
texts["MSG_CHAT_PRIVATE_FROM_FORMAT"] = ("[E0A0FF]{0}对你说：[-]{1}",
                                         "[E0A0FF]{0} to you: [-]{1}")
texts["MSG_CHAT_SYSTEM_NAMED_FORMAT"] = ("[FF8A6A]【系统】[-]{0}：{1}", "[FF8A6A](System)[-] {0}: {1}")
texts["MSG_CHAT_SYSTEM_FORMAT"] = ("[FF8A6A]【系统】[-]{0}", "[FF8A6A](System)[-] {0}")
texts["MSG_CHAT_EMOTE_GAP"] = (" ", " ")
texts["MSG_CHAT_STRIP_EMOTE_GAP"] = (" ", " ")
texts["MSG_CHAT_TODAY"] = ("今天 ", "Today ")
texts["MSG_CHAT_YESTERDAY"] = ("昨天 ", "Yesterday ")
texts["MSG_CHAT_TWO_DAYS_AGO"] = ("前天 ", "2 days ago ")
texts["MSG_CHAT_DAYS_AGO"] = ("{0}天前 ", "{0} days ago ")
# The stack's refusals of a chat line (the others came with the chat's stack).
texts["MSG_CB_SENDCOMMAN_ERROR455"] = ("今日免费发言已用完，钻石不足", "The free lines are used up and the diamonds do not cover the price")
# The friends' tips and the stack's refusals.
texts["MSG_FRIEND_APPLY_TIP"] = ("好友申请已发送", "Your friend request was sent")
texts["MSG_FRIEND_ACCEPT_TIP"] = ("已添加为好友", "You are friends now")
texts["MSG_CB_SENDCOMMAN_ERROR456"] = ("找不到该玩家", "There is no such player")
texts["MSG_CB_SENDCOMMAN_ERROR457"] = ("好友数量已达上限", "Your friends list is full")
texts["MSG_CB_SENDCOMMAN_ERROR458"] = ("对方的好友申请已满", "That player has too many requests waiting")
texts["MSG_CB_SENDCOMMAN_ERROR459"] = ("没有可处理的好友申请", "There is no such request or friend")
texts["MSG_CB_SENDCOMMAN_ERROR460"] = ("今日已赠送或领取", "Today's gifts are given or collected already")
texts["MSG_CB_SENDCOMMAN_ERROR461"] = ("请求无效", "The request is not valid")
# The friends window.
for key, zh, en in [
        ("MSG_FRIEND_TAB_FRIENDS", "好友", "Friends"), ("MSG_FRIEND_TAB_RECOMMEND", "添加好友", "Find"),
        ("MSG_FRIEND_TAB_APPLICATIONS", "好友申请", "Requests"), ("MSG_FRIEND_TAB_DUELS", "切磋", "Duels"),
        ("MSG_FRIEND_COUNT", "好友：", "Friends:"), ("MSG_FRIEND_GIFTS_TODAY", "今日领取：", "Collected:"),
        ("MSG_FRIEND_APPLICATIONS", "申请数：", "Requests:"), ("MSG_FRIEND_DUEL_HINT", "向好友发起切磋或回应邀请",
                                                                "Invite a friend to a duel or answer one"),
        ("MSG_FRIEND_GIVE_ALL", "一键赠送", "Give all"), ("MSG_FRIEND_COLLECT_ALL", "一键领取", "Collect all"),
        ("MSG_FRIEND_DELETE", "删除好友", "Remove"), ("MSG_FRIEND_DELETE_CONFIRM", "确认删除", "Confirm"),
        ("MSG_FRIEND_SEARCH_HINT", "输入玩家名字", "A player's name"), ("MSG_FRIEND_SEARCH", "搜索", "Search"),
        ("MSG_FRIEND_REFRESH", "换一批", "Others"), ("MSG_FRIEND_APPLY_ALL", "一键申请", "Ask all"),
        ("MSG_FRIEND_ACCEPT_ALL", "全部同意", "Accept all"), ("MSG_FRIEND_REFUSE_ALL", "全部拒绝", "Refuse all"),
        ("MSG_FRIEND_GIVE", "赠送体力", "Give"), ("MSG_FRIEND_GIVEN", "已赠送", "Given"),
        ("MSG_FRIEND_COLLECT", "领取体力", "Collect"), ("MSG_FRIEND_APPLY", "申请", "Ask"),
        ("MSG_FRIEND_APPLIED", "已申请", "Asked"), ("MSG_FRIEND_ACCEPT", "同意", "Accept"),
        ("MSG_FRIEND_REFUSE", "拒绝", "Refuse"), ("MSG_FRIEND_LOAD_MORE", "加载更多", "More"),
        ("MSG_FRIEND_NOTHING_TO_GIVE", "今日已向所有好友赠送体力", "Every friend got a gift today"),
        ("MSG_FRIEND_NOTHING_TO_COLLECT", "没有可领取的体力", "No gift waits"),
        ("MSG_FRIEND_NONE_SELECTED", "请选择要删除的好友", "Choose the friends to remove"),
        ("MSG_FRIEND_APPLY_FULL", "好友申请已满", "The requests list is full"),
        ("MSG_FRIEND_NOBODY", "没有可处理的玩家", "Nobody to ask or answer"),
        ("MSG_FRIEND_EMPTY_FRIENDS", "还没有好友，去添加吧", "No friends yet: find some"),
        ("MSG_FRIEND_EMPTY_APPLICATIONS", "没有新的好友申请", "No requests"),
        ("MSG_FRIEND_EMPTY_DUELS", "还没有可以切磋的好友", "No friend to duel yet")]:
    texts[key] = (zh, en)
# The table is read line by line: a text keeps no ASCII comma or quote.
texts = {k: (zh.replace(",", "，"), en.replace(",", ";").replace('"', "'")) for k, (zh, en) in texts.items()}

put_texts(texts)
