# The rules and panels of the arena, and the road test against the local stack in-process.
set(QO_TEST_LINKS qo_game_pvp qo_game_protocol qo_client qo_devstack qo_content_packer)
set(QO_TEST_SOURCES ui/UiTestSupport.cpp)
