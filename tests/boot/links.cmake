# The login screens are checked with the shared panel fixture.
set(QO_TEST_SOURCES ui/UiTestSupport.cpp)
