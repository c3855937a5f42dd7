# The road test starts the local stack in-process.
set(QO_TEST_LINKS qo_devstack)
