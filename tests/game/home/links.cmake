# The road test runs the client against the local stack in-process.
set(QO_TEST_LINKS qo_game_protocol qo_client qo_devstack)
