set(QO_TEST_LINKS PkgConfig::HTTPLIB OpenSSL::SSL OpenSSL::Crypto)
