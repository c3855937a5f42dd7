// HTTPS: a loopback TLS server with a certificate made for the test, trusted only when the client is told to.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/http/HttpClient.h"
#include "engine/http/TestServer.h"

namespace engine::http {
namespace {

using testing::Eventually;
using testing::TestServer;

// A self-signed P-256 certificate for 127.0.0.1, written as PEM files into a fresh folder.
class Certificate {
 public:
  Certificate() {
    // mkdtemp writes the folder's name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/qo-https-XXXXXX";
    folder_ = ::mkdtemp(pattern);
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    // The version field counts from zero: 2 means X.509 version 3, the one that has extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from a minute ago until an hour from now, so it already holds at the first handshake.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, which together with signing by its own key makes the
    // certificate self-signed.
    X509_set_issuer_name(certificate, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    // Clients match an IP address in the URL against the subject alternative name. CA:TRUE lets
    // the certificate act as its own authority when it is given as caFile.
    for (auto [id, value] :
         {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, id, value);
      // X509_add_ext stores a copy, so the extension is still owned here and is freed right after.
      X509_add_ext(certificate, extension, -1);
      X509_EXTENSION_free(extension);
    }
    // The signature covers names, dates, key and extensions, so it comes after all of them.
    X509_sign(certificate, key, EVP_sha256());
    FILE* file = std::fopen(certificateFile().c_str(), "w");
    PEM_write_X509(file, certificate);
    std::fclose(file);
    file = std::fopen(keyFile().c_str(), "w");
    PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(file);
    X509_free(certificate);
    EVP_PKEY_free(key);
  }
  ~Certificate() { std::filesystem::remove_all(folder_); }

  std::string certificateFile() const { return folder_ + "/cert.pem"; }
  std::string keyFile() const { return folder_ + "/key.pem"; }

 private:
  std::string folder_;
};

core::Ref<WebRequest> Finished(core::Ref<WebRequest> request) {
  EXPECT_TRUE(Eventually([&] { return request->isDone(); })) << request->url();
  return request;
}

class HttpsTest : public ::testing::Test {
 protected:
  HttpClient::Options Trusting() const {
    HttpClient::Options options;
    options.caFile = certificate_.certificateFile();
    return options;
  }

  // Declared before the server, whose initialiser reads both file paths. In reverse order the
  // server stops first and the folder is removed after it.
  Certificate certificate_;
  TestServer server_{certificate_.certificateFile(), certificate_.keyFile()};
};

TEST_F(HttpsTest, TrustedCertificateFetches) {
  ASSERT_TRUE(server_.secure());
  HttpClient client(Trusting());
  auto request = Finished(client.Get(server_.Url("/ok")));
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->text(), "hello \xe4\xb8\x89");
  auto posted = Finished(client.Post(server_.Url("/echo"), {{"k", "v w"}}));
  EXPECT_EQ(posted->text(), "application/x-www-form-urlencoded\nk=v+w");
}

TEST_F(HttpsTest, UntrustedCertificateIsRefused) {
  // Same server and same page as in the test above. Only the missing caFile differs, so the
  // failure comes from the trust check, before a body is sent.
  HttpClient client;  // the system's trust store knows nothing of the test's certificate
  auto request = Finished(client.Get(server_.Url("/ok")));
  EXPECT_TRUE(request->failed());
  EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
  EXPECT_TRUE(request->bytes().empty());
}

TEST_F(HttpsTest, NoRedirectFromHttpsToPlainHttp) {
  TestServer plain;
  // The plain server really answers "/ok" with "hello", so the absence of that word shows that the
  // client did not follow the redirect.
  server_.SetRedirectTarget(plain.Url("/ok"));
  HttpClient client(Trusting());
  auto request = Finished(client.Get(server_.Url("/redirect-away")));
  EXPECT_TRUE(request->failed());
  EXPECT_EQ(request->text().find("hello"), std::string::npos);
}

}  // namespace
}  // namespace engine::http
