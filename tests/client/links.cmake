# The road test starts the local stack in-process, on content packed by the content packer.
set(QO_TEST_LINKS qo_devstack qo_content_packer)
