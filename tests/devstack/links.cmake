# The stack tests drive it with the client's own classes and pack their content with the content packer.
qo_all_modules(QO_TEST_LINKS)
