# The rules and panels of the arena, and the road test against the local stack in-process.
set(QO_TEST_LINKS qo_game_pvp qo_game_protocol qo_client qo_devstack qo_content_packer)
set(QO_TEST_SOURCES ui/UiTestSupport.cpp)
# The two-client country war runs about two minutes of real time (its west client in a child process).
set(QO_TEST_LONG "CountryWarTwoClientsTest.*")
