#!/usr/bin/env python3
"""Writes the main screen's layout around the line-up's figures: the main city's feature buttons that no feature's
writer owns (content/packages/Interface/home/MainCityPanel.prefab.json; the others come from their features'
writers, all at their places of widget_parts.CITY_PLACES) and the place of its title, and the places of the activity bar's three entries that
stood on the figures (ActivityBarPanel.prefab.json). Deterministic; run it again after a change here."""
import os

from widget_parts import CITY, city_button, move_children, put_children

ACTIVITY_BAR = os.path.join(os.path.dirname(CITY), "ActivityBarPanel.prefab.json")

put_children(CITY, [
    city_button("Campaign", "OpenCampaign", "MSG_MAIN_CITY_CAMPAIGN"),
    city_button("Quests", "OpenQuests", "MSG_MAIN_CITY_QUEST"),
    city_button("Challenge", "OpenChallenge", "MSG_MAIN_CITY_CHALLENGE"),
    city_button("Arena", "OpenArena", "MSG_ARENA_ENTRY"),
    city_button("KingElection", "OpenKingElection", "MSG_KING_ENTRY"),
    city_button("RankedSeason", "OpenRankedSeason", "MSG_PAIWEISAI_ENTRY"),
    city_button("WhackAMole", "OpenWhackAMole", "MSG_WHACK_TITLE"),
    city_button("ProtectionFee", "OpenProtectionFee", "MSG_FEE_TITLE"),
])

# The city's title at the top, between the player's plate and the activity bar (the row of buttons is where it was).
move_children(CITY, {"TitlePlate": (43, 238, 62, 32), "Title": (43, 237, 60, 28)})

# The bar's grid of entries (four columns, x 131 to 425) goes on below the catalogue's row, above the figures of
# slots 4 and 6.
move_children(ACTIVITY_BAR, {"Race": (327, 146), "DayLogin": (327, 86), "Weekly": (425, 86)})
