# The road test runs the client against the local stack in-process, on content packed by the content packer.
set(QO_TEST_LINKS qo_game_protocol qo_client qo_devstack qo_content_packer)
set(QO_TEST_SOURCES ui/UiTestSupport.cpp)
