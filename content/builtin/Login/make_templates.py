#!/usr/bin/env python3
# Writes the login scene and the login pop-up and row templates; run it after changing their layout here.
import json, os
B = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

def obj(name, pos=None, comps=None, children=None, active=True):
    o = {"name": name}
    if not active: o["active"] = False
    if pos is not None: o["position"] = list(pos)
    o["components"] = comps or []
    if children: o["children"] = children
    return o

def sprite(s, w, h, depth, color=None, kind=None, atlas="Login"):
    c = {"type": "UISprite", "atlas": atlas, "sprite": s, "width": w, "height": h, "depth": depth}
    if kind: c["spriteType"] = kind
    if color: c["color"] = color
    return c

def label(text, size, depth, w, h, color=None, effect=None, align=None):
    c = {"type": "UILabel", "text": text, "fontSize": size, "depth": depth, "width": w, "height": h}
    if color: c["color"] = color
    if effect: c["effect"] = effect
    if align: c["alignment"] = align
    return c

def collider(w, h): return {"type": "BoxCollider", "size": [w, h, 0]}
def message(fn, target=""): return {"type": "UIButtonMessage", "functionName": fn, "target": {"ref": target}}
def button(name, pos, fn, text, w, h, size, depth=10, target=""):
    return obj(name, pos, [sprite("button", w, h, depth, kind="Sliced"), collider(w, h), message(fn, target),
                           {"type": "UIButtonScale", "pressedScale": [0.95, 0.95, 1]}],
               [obj("Label", (0, 0, 0), [label(text, size, depth + 2, w - 16, h - 10, "FFF2D0", "Outline", "Center")])])

def behaviour(cls, extra=None):
    c = {"type": "QoScirptBehaviour", "scriptFileName": cls}
    c.update(extra or {})
    return c

def save(path, root, atlases=None):
    doc = {}
    if atlases: doc["atlases"] = atlases
    doc["root"] = root
    full = os.path.join(B, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    json.dump(doc, open(full, "w"), indent=1, ensure_ascii=False)
    open(full, "a").write("\n")

# ---- the Login scene ----
server_box = obj("ServerBox", (0, -110, 0), [sprite("frame", 440, 70, 4, kind="Sliced"), collider(440, 70),
                                              message("OnClickServerList")], [
    obj("selectServerStateIcon", (-186, 0, 0), [sprite("stateLight1", 20, 20, 6)]),
    obj("selectServerPrefixName", (-112, 0, 0), [label("", 24, 6, 110, 30, "F6D68A")]),
    obj("selectServerName", (34, 0, 0), [label("", 28, 6, 190, 34, "FFFFFF", "Outline", "Center")]),
    obj("selectServerState", (170, 0, 0), [label("", 18, 6, 80, 24, "C8B496")]),
    obj("ChangeHint", (0, -52, 0), [label("点击选择服务器", 18, 6, 240, 24, "E8D8B8", align="Center")]),
])
main_panel = obj("panelMainGo", (0, 0, 0), [], [
    server_box,
    button("EnterButton", (0, -220, 0), "OnClickEnterGame", "进入游戏", 260, 76, 32),
    button("AccountButton", (400, 270, 0), "OnClickAccount", "MSG_LOGIN_NAME_HEAD", 120, 50, 24),
    button("SwitchButton", (400, 210, 0), "OnClickSwitchAccount", "切换账号", 120, 50, 22),
])
scene = obj("LoginUIRoot", None, [{"type": "UIRoot"},
                                 behaviour("QoPanelKTLogin", {"scriptUpdateFPS": 100})], [
    # The dusk picture over a dark base that wider screens see at their sides.
    obj("Background", (0, 0, 0), [sprite("white", 1280, 720, 0, "2A1810")], [
        obj("Picture", (0, 0, 0), [{"type": "UITexture", "width": 960, "height": 640, "depth": 1,
                                    "image": "Interface/LoginBackground.png"}]),
        obj("Frame", (0, 0, 0), [sprite("Frame4", 944, 624, 2, kind="Sliced", color="FFFFFFA0")]),
    ]),
    main_panel,
    obj("noticeGo", (0, 60, 0), [sprite("frame", 520, 300, 20, kind="Sliced")], [
        obj("notice", (0, 0, 0), [label("", 20, 22, 480, 260, "FFFFFF")])], active=False),
    obj("verNew", (380, -290, 0), [label("", 18, 5, 180, 24, "B8A890")]),
    obj("downloadAndLoading", (0, 0, 0), [], active=False),
    # The first screen, shown from the start until the first script is done (it then fades out backwards): a dark
    # card with the title over everything else of the login screen, and the splash picture when one is loaded.
    obj("goFirst", (0, 0, -2), [{"type": "Panel", "depth": 30}, collider(1280, 720),
                                {"type": "TweenAlpha", "from": 0, "to": 1, "duration": 0.3, "tweenGroup": 1}], [
        obj("Base", (0, 0, 0), [sprite("white", 1280, 720, 38, "0E0906")]),
        obj("Frame", (0, 0, 0), [sprite("Frame4", 944, 624, 39, kind="Sliced", color="FFFFFF70")]),
        obj("texFirst", (0, 0, 0), [{"type": "UITexture", "width": 960, "height": 640, "depth": 40}], active=False),
        obj("Title", (0, 30, 0), [label("群雄逐鹿", 72, 42, 520, 96, "F6D68A", "Outline", "Center")]),
        obj("Hint", (0, -230, 0), [label("正在准备……", 22, 42, 320, 30, "C8B496", align="Center")]),
    ]),
])
save("Login.json", scene, ["Login/login.atlas.json"])

# ---- the server list ----
def scroll_panel(name, pos, clip, grid_name, cell_h, cell_w=0):
    gcomp = {"type": "UIGrid", "cellHeight": cell_h, "sorted": True, "hideInactive": True, "arrangement": "Vertical"}
    if cell_w: gcomp["cellWidth"] = cell_w
    return obj(name, pos, [{"type": "Panel", "depth": 62, "clipping": "SoftClip", "clipRange": clip},
                           {"type": "UIScrollView", "movement": "Vertical"}],
               [obj(grid_name, (0, clip[3] / 2 - cell_h / 2 - 8, 0), [gcomp])])

server_list = obj("PanelServerList", (0, 0, 0), [
    {"type": "Panel", "depth": 60}, collider(960, 640),
    behaviour("PanelServerList", {"scriptUpdateFPS": 100,
               "labels": [{"ref": "Header"}],
               "grids": [{"ref": "Tabs/TabGrid"}, {"ref": "Rows/RowGrid"}],
               "gameObjects": [{"ref": "Tabs"}, {"ref": "Rows"}]}),
], [
    obj("Shade", (0, 0, 0), [sprite("white", 1280, 720, 0, "000000B0")]),
    obj("Window", (0, 0, 0), [sprite("frame", 860, 580, 1, kind="Sliced")]),
    obj("Header", (143, 235, 0), [label("", 26, 4, 400, 34, "F8D27A", "Outline", "Center")]),
    obj("TitleBar", (-300, 235, 0), [label("选择服务器", 28, 4, 220, 36, "FFFFFF", "Outline")]),
    button("CloseButton", (385, 250, 0), "OnClickClose", "X", 56, 56, 28),
    scroll_panel("Tabs", (-300, -30, 0), [0, 0, 200, 480], "TabGrid", 64),
    scroll_panel("Rows", (143, -40, -5), [0, 0, 590, 480], "RowGrid", 84, 290),
])
# The row grid lays rows out two per line.
server_list["children"][-1]["children"][0]["components"][0]["maxPerLine"] = 2
server_list["children"][-1]["children"][0]["components"][0]["arrangement"] = "Horizontal"
server_list["children"][-1]["children"][0]["position"] = [-145, 190, 0]
save("Interface/PanelServerList.prefab.json", server_list)

tab = obj("OneServerSelect", (0, 0, 0), [collider(190, 58), message("OnClick"),
                                          behaviour("OneServerSelect")], [
    obj("Back", (0, 0, 0), [sprite("box", 190, 58, 70, kind="Sliced")]),
    obj("Select", (0, 0, 0), [sprite("check", 190, 58, 71, kind="Sliced"),
                             {"type": "UIToggle", "checkSprite": {"ref": "Select"}}]),
    obj("Caption", (0, 0, 0), [label("", 22, 73, 180, 30, "DDBCA9", align="Center")]),
])
save("Static/Prefab/OneServerSelect.prefab.json", tab)

stars = [obj("s%d" % i, (i * 11 - 33, 0, 0), [sprite("star", 11, 11, 78)]) for i in range(7)]
digits = [obj("d%d" % i, (0, 0, 0), [sprite("number0", 12, 18, 79)]) for i in range(3)]
# The player's block on the row's right half: the head in its grade frame with the grade diamonds set in the
# frame's top edge, the stars beside the server id and the level digits under the head (the code places the grid
# at y -29 inside the block), all inside the row's border.
row = obj("OneServerInfo", (0, 0, 0), [collider(280, 76), message("OnClick"), behaviour("OneServerInfo")], [
    obj("Back", (0, 0, 0), [sprite("box", 280, 76, 70, kind="Sliced")]),
    obj("Select", (0, 0, 0), [sprite("check", 280, 76, 71, kind="Sliced"),
                             {"type": "UIToggle", "checkSprite": {"ref": "Select"}}]),
    obj("StateIcon", (-118, 14, 0), [sprite("stateLight0", 18, 18, 74)]),
    obj("Id", (-62, 14, 0), [label("", 20, 74, 90, 26, "F6D68A", align="Left")]),
    obj("Name", (-40, -16, 0), [label("", 22, 74, 150, 28, "FFFFFF", align="Left")]),
    obj("SelfInfo", (70, 4, 0), [], [
        obj("Head", (44, 8, 0), [{"type": "UITexture", "width": 36, "height": 36, "depth": 80}]),
        obj("Frame", (44, 8, 0), [sprite("Frame0", 44, 44, 76, kind="Sliced")]),
        obj("zuan01", (32, 26, 0), [sprite("zuan1", 10, 10, 77)], active=False),
        obj("zuan02", (44, 26, 0), [sprite("zuan1", 10, 10, 77)], active=False),
        obj("zuan03", (56, 26, 0), [sprite("zuan1", 10, 10, 77)], active=False),
        obj("Star", (-30, 10, 0), [], stars),
        obj("LvGrid", (-40, -29, 0), [{"type": "UIGrid", "cellWidth": 13, "hideInactive": True}], digits),
    ]),
])
save("Static/Prefab/OneServerInfo.prefab.json", row)

# ---- the account panel ----
def page(name, x, children):
    return obj(name, (x, 0, 0), [], children)

def inp(name, pos, hint, password=False, where=""):
    c = {"type": "UIInput", "label": where + name + "/Label", "defaultText": hint}
    if password: c["password"] = True
    return obj(name, pos, [sprite("box", 300, 46, 64, kind="Sliced"), collider(300, 46), c],
               [obj("Label", (0, 0, 0), [label("", 22, 66, 280, 30, "FFFFFF", align="Left")])])

login_page = page("LoginPage", 0, [
    obj("AccountHead", (-200, 60, 0), [label("MSG_LOGIN_NAME_HEAD", 22, 64, 80, 28, "F6D68A")]),
    inp("ipLoginAccount", (0, 60, 0), "MSG_ACCOUNT_TIPS", where="Clip/Strip/LoginPage/"),
    obj("cbLoginSelect", (176, 60, 0), [sprite("check", 40, 40, 64, kind="Sliced"), collider(40, 40),
                                        {"type": "UIToggle", "optionCanBeNone": True}]),
    obj("PasswordHead", (-200, 0, 0), [label("MSG_LOGIN_PWD_HEAD", 22, 64, 80, 28, "F6D68A")]),
    inp("ipLoginPassword", (0, 0, 0), "MSG_PASSWORD_TIPS", True, where="Clip/Strip/LoginPage/"),
    button("goLoginButtonLogin", (-85, -68, 0), "OnClickLoginLogin", "MSG_GAME_MENU_NOTICE", 150, 50, 22, 64),
    button("goLoginButtonChangePW", (85, -68, 0), "OnClickLoginPassword", "修改密码", 150, 50, 22, 64),
    button("goLoginButtonBind", (-85, -124, 0), "OnClickLoginBind", "绑定账号", 150, 50, 22, 64),
    button("goLoginButtonAuto", (85, -124, 0), "OnClickLoginRegister", "注册账号", 150, 50, 22, 64),
    obj("goAccountListbox", (0, -20, -5), [sprite("frame", 300, 160, 90, kind="Sliced")], [
        obj("gridAccountList", (0, 60, 0), [{"type": "UIGrid", "cellHeight": 40, "hideInactive": True}])],
        active=False),
])
register_page = page("RegisterPage", -500, [
    inp("ipRegisterAccount", (0, 70, 0), "MSG_ACCOUNT_TIPS", where="Clip/Strip/RegisterPage/"),
    inp("ipRegisterPW1", (0, 14, 0), "MSG_PASSWORD_TIPS", True, where="Clip/Strip/RegisterPage/"),
    inp("ipRegisterPW2", (0, -42, 0), "MSG_PASSWORD_TIPS", True, where="Clip/Strip/RegisterPage/"),
    button("RegisterButton", (-90, -110, 0), "OnClickRegisterRegister", "注册", 150, 50, 22, 64),
    button("BindButton", (90, -110, 0), "OnClickRegisterBind", "绑定", 150, 50, 22, 64),
])
password_page = page("PasswordPage", 500, [
    inp("ipPasswordAccount", (0, 90, 0), "MSG_ACCOUNT_TIPS", where="Clip/Strip/PasswordPage/"),
    inp("ipPasswordOld", (0, 38, 0), "MSG_PASSWORD_TIPS", True, where="Clip/Strip/PasswordPage/"),
    inp("ipPasswordNew1", (0, -14, 0), "MSG_PASSWORD_TIPS", True, where="Clip/Strip/PasswordPage/"),
    inp("ipPasswordNew2", (0, -66, 0), "MSG_PASSWORD_TIPS", True, where="Clip/Strip/PasswordPage/"),
    button("ChangeButton", (0, -124, 0), "OnClickPasswordChange", "修改密码", 170, 50, 22, 64),
])
user = obj("PanelUser", (0, 0, 0), [{"type": "Panel", "depth": 60}, collider(960, 640), behaviour("PanelUser")], [
    obj("Shade", (0, 0, 0), [sprite("white", 1280, 720, 0, "000000B0")]),
    obj("Window", (0, 0, 0), [sprite("frame", 560, 400, 61, kind="Sliced")]),
    obj("spriteTitle", (0, 160, 0), [sprite("white", 1, 1, 62)]),
    obj("Title", (0, 160, 0), [label("MSG_LOGIN_TITLE", 28, 63, 300, 36, "F8D27A", "Outline", "Center")]),
    obj("goBack", (-230, 160, 0), [sprite("button", 70, 44, 64, kind="Sliced"), collider(70, 44),
                                   message("OnClickBack")],
        [obj("Label", (0, 0, 0), [label("<", 26, 66, 50, 30, "FFF2D0")])], active=False),
    button("CloseButton", (255, 175, 0), "OnClickClose", "X", 50, 50, 26, 64),
    obj("Clip", (0, -10, 0), [{"type": "Panel", "depth": 63, "clipping": "SoftClip", "clipRange": [0, 0, 500, 320]}], [
        obj("Strip", (0, 0, 0), [{"type": "TweenPosition", "duration": 0.25, "from": [0, 0, 0], "to": [0, 0, 0]}],
            [login_page, register_page, password_page])]),
])
save("Interface/PanelUser.prefab.json", user)

account = obj("OneAccountHis", (0, 0, 0), [collider(280, 36), message("OnClick"), behaviour("OneAccountHis")], [
    obj("Name", (-20, 0, 0), [label("", 20, 92, 220, 28, "FFFFFF", align="Left")]),
    obj("Delete", (120, 0, 0), [sprite("button", 32, 32, 92, kind="Sliced"), collider(32, 32),
                                message("OnClickDelete", "")],
        [obj("Label", (0, 0, 0), [label("X", 18, 94, 24, 24, "FFF2D0")])]),
])
save("Static/Prefab/OneAccountHis.prefab.json", account)

# ---- the download and loading screen ----
loading = obj("PanelDownloadAndLoading", (0, 0, 0), [{"type": "Panel", "depth": 40},
                                                      behaviour("PanelDownloadAndLoading", {"scriptUpdateFPS": 100})], [
    # The built-in picture stays when the image server's background cannot be fetched.
    obj("Background", (0, 0, 0), [{"type": "UITexture", "width": 960, "height": 640, "depth": 0,
                                   "image": "LoginBackground.png"}]),
    obj("Shade", (0, 0, 0), [sprite("white", 1280, 720, 1, "1E120C60")]),
    obj("Caption", (0, -150, 0), [label("MSG_LOADING_TIPS_LOADING", 24, 5, 500, 30, "F6D68A", "Outline", "Center")]),
    obj("BarBack", (0, -200, 0), [sprite("barBack", 720, 30, 3, kind="Sliced")]),
    # The fill comes before its bar: fields are applied in document order, and the bar takes the fill's full
    # width when its foreground is set.
    obj("BarFill", (-356, -200, 0), [dict(sprite("bar", 712, 22, 4, kind="Sliced"), pivot="Left")]),
    obj("Bar", (0, -200, 0), [{"type": "UIProgressBar", "foreground": {"ref": "BarFill"}, "value": 0}]),
    obj("ProgressLabel", (0, -246, 0), [label("", 20, 5, 500, 54, "FFFFFF", "Outline", "Center")]),
    obj("Tip", (0, -290, 0), [label("", 20, 5, 760, 28, "E0C8A0", align="Center")]),
])
save("Interface/PanelDownloadAndLoading.prefab.json", loading)

# ---- the download confirmation ----
confirm = obj("PanelConfrimUpdate", (0, 0, 0), [{"type": "Panel", "depth": 80}, collider(960, 640),
                                               behaviour("PanelConfrimUpdate", {"labels": [{"ref": "Question"}]})], [
    obj("Shade", (0, 0, 0), [sprite("white", 1280, 720, 0, "000000A0")]),
    obj("Window", (0, 0, 0), [sprite("frame", 520, 280, 81, kind="Sliced")]),
    obj("Title", (0, 100, 0), [label("MSG_TIPS", 28, 83, 300, 36, "F8D27A", "Outline", "Center")]),
    obj("Question", (0, 20, 0), [label("", 24, 83, 460, 90, "FFFFFF", align="Center")]),
    button("OkButton", (-110, -80, 0), "OnClickOK", "继续", 170, 56, 26, 84),
    button("CancelButton", (110, -80, 0), "OnClickCancel", "退出", 170, 56, 26, 84),
])
save("Interface/PanelConfrimUpdate.prefab.json", confirm)

# ---- the message boxes (one button, and confirm with two) ----
# Their window and button plates come from this atlas, registered by the login scene before any box can show.
def box_label(text, size, depth, extra=None):
    c = {"type": "UILabel", "text": text, "fontSize": size, "depth": depth, "overflow": "ResizeFreely"}
    c.update(extra or {})
    return c

def box_button(name, x, text):
    return obj(name, (x, -100, 0), [sprite("button", 180, 60, 4, kind="Sliced"), collider(180, 60),
                                    {"type": "UIButton"}],
               [obj("Label", (0, 0, 0), [box_label(text, 24, 6, {"color": "FFF2D0", "effect": "Outline"})])])

def message_box(name, buttons, behaviour_fields, with_pictures):
    content = [obj("Msg", (0, 0, 0), [box_label("", 24, 5, {"width": 460, "height": 32, "overflow": "ResizeHeight",
                                                            "multiLine": True})])]
    title = [obj("Title", (0, 110, 0), [box_label("", 28, 5, {"color": "F8D27A", "effect": "Outline"})])]
    if with_pictures:
        content.append(obj("Picture", (0, 0, 0), active=False))
        title.append(obj("TitlePicture", (0, 110, 0), active=False))
    children = [obj("Shade", (0, 0, 0), [sprite("white", 1280, 720, 0, "000000A0")]),
                obj("Window", (0, 0, 0), [sprite("frame", 540, 320, 1, kind="Sliced")])]
    children += title + [obj("Content", (0, 20, 0), [], content)] + buttons
    root = obj(name, None, [{"type": "Panel", "depth": 2000}, collider(2000, 2000),
                            dict({"type": name}, **behaviour_fields)], children)
    save("Prefab/UI/%s.prefab.json" % name, root)

message_box("MessageBox", [box_button("BtnOk", 0, "MSG_BUTTON_CONFIRM")],
            {"labels": [{"ref": "Title"}, {"ref": "Content/Msg"}, {"ref": "BtnOk/Label"}],
             "gameObjects": [{"ref": "Content"}, {"ref": "BtnOk"}]}, False)
message_box("MessageBox2", [box_button("BtnOk", -120, "MSG_BUTTON_CONFIRM"),
                            box_button("BtnCancel", 120, "MSG_BUTTON_CANCEL")],
            {"labels": [{"ref": "Title"}, {"ref": "Content/Msg"}, {"ref": "BtnOk/Label"}, {"ref": "BtnCancel/Label"}],
             "gameObjects": [{"ref": "Content"}, {"ref": "BtnOk"}, {"ref": "BtnCancel"}, {"ref": "TitlePicture"},
                             {"ref": "Content/Picture"}]}, True)
