# The login screens' headless tests share the panel framework's fixture.
set(QO_TEST_SOURCES ui/UiTestSupport.cpp)
