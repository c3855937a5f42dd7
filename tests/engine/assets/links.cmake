set(QO_TEST_LINKS PkgConfig::HTTPLIB qo_engine_anim)
