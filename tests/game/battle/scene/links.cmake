# The HUD tests draw the checkout's battle templates with the packed actors, effects and pictures; the road test runs
# the client against the local stack in-process.
set(QO_TEST_LINKS qo_game_home qo_game_protocol qo_client qo_devstack qo_content_packer)
set(QO_TEST_SOURCES ui/UiTestSupport.cpp)
