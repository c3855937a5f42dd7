set(QO_TEST_LINKS qo_game_protocol)
