set(QO_TEST_LINKS qo_engine_ui)
