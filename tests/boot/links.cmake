# The login screens test compiles the panel framework's shared fixture in.
set(QO_TEST_SOURCES ui/UiTestSupport.cpp)
