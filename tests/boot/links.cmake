# The login screens test runs on the panel framework's shared fixture.
set(QO_TEST_SOURCES ui/UiTestSupport.cpp)
