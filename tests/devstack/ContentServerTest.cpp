// Content server: packed files by index only, byte ranges, lengths, refusals of unknown and escaping names.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/Log.h"
#include "devstack/ContentServer.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/FileIo.h"
#include "tests/devstack/WirePeer.h"

namespace devstack {
namespace {

namespace fs = std::filesystem;
using engine::assets::ContentPackageKind;

// Replaces a file that is already there. The stream is a temporary, closed at the end of its
// statement, so the bytes can be read by a server opened right afterwards.
void WriteFile(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class ContentServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("qo-content-test-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    std::string big(200000, '\0');
    // The second term keeps the pattern from repeating every 256 bytes: byte 0 is 0, while byte
    // 256 is 1792 + 1, which is 1 in a char. A range served from an offset that is wrong by 256
    // would therefore differ.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
    WriteFile(root_ / "content/Csv/tables/ST_Item.csv", "id,Type\n1,2\n");
    WriteFile(root_ / "content/Image/ui/big.bin", big);
    WriteFile(root_ / "content/Image/ui/package.json", R"({"version": 3})");
    engine::assets::PackOptions options;
    options.content = root_ / "content";
    options.out = root_ / "out";
    // An address that is not this server's. The descriptors handed out later must carry the
    // running server's own address instead.
    options.baseUrl = "http://elsewhere.invalid/";
    // A fixed key is enough here: the tests look at how signatures are delivered and how long they
    // are, not at whether they verify.
    options.signingKey.fill(7);
    auto packed = engine::assets::PackContent(options);
    ASSERT_TRUE(packed) << packed.error();
    ASSERT_EQ(packed->size(), 2u);
    packed_ = *packed;
    // A file next to the packages that no descriptor names: never served.
    WriteFile(root_ / "out/secret.txt", "not content");
    // Lies one level above the served folder and is the target of the "../" requests.
    WriteFile(root_ / "secret.txt", "outside");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Opens the packed folder and starts serving on a free port, which is left in port_. Files a
  // test wants changed have to be changed before this call, since Open is what checks them. Null
  // when the folder cannot be opened, so callers assert on the result.
  std::unique_ptr<ContentServer> Started() {
    auto server = ContentServer::Open(root_ / "out");
    EXPECT_TRUE(server) << server.error();
    if (!server) return nullptr;
    auto port = (*server)->Start(0);
    EXPECT_TRUE(port) << port.error();
    port_ = port ? *port : 0;
    return std::move(*server);
  }

  std::string FileBytes(const std::string& relative) {
    // A file that cannot be read comes back as an empty string, which is why the range test first
    // asserts a minimum size.
    return engine::assets::ReadWholeFile(root_ / "out" / relative).value_or("");
  }

  fs::path root_;
  std::vector<engine::assets::PackedPackage> packed_;
  int port_ = 0;
};

TEST_F(ContentServerTest, DescriptorsAddressThisServerAndMatchThePackedFiles) {
  auto server = Started();
  ASSERT_TRUE(server);
  auto descriptors = server->Descriptors();
  ASSERT_EQ(descriptors.size(), 2u);
  const std::string base = "http://127.0.0.1:" + std::to_string(port_);
  // The server has to keep the packer's order, since entries are compared by position. Image/ui
  // gives base + "/Image/ui.pkg|3|0|crc|size".
  for (size_t i = 0; i < packed_.size(); ++i) {
    const auto& p = packed_[i];
    EXPECT_EQ(descriptors[i].kind, p.kind);
    EXPECT_EQ(descriptors[i].text, base + "/" + std::string(engine::assets::ContentPackageKindName(p.kind)) + "/" +
                                       p.name + ".pkg|" + std::to_string(p.version) + "|0|" + std::to_string(p.crc) +
                                       "|" + std::to_string(p.size));
  }
  // Index 1 is Image/ui, whose package.json sets the version to 3.
  EXPECT_EQ(packed_[1].version, 3);
}

TEST_F(ContentServerTest, ServesWholeFilesSignaturesAndRanges) {
  auto server = Started();
  ASSERT_TRUE(server);
  httplib::Client client("127.0.0.1", port_);
  const std::string whole = FileBytes("Image/ui.pkg");
  // The cases below reach up to byte 70000, so a small package would make them meaningless.
  ASSERT_GT(whole.size(), 100000u);

  auto full = client.Get("/Image/ui.pkg");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->status, 200);
  EXPECT_EQ(full->get_header_value("Content-Length"), std::to_string(whole.size()));
  // Compared inside EXPECT_TRUE so that a mismatch does not print two bodies of more than 100000
  // bytes.
  EXPECT_TRUE(full->body == whole);

  auto signature = client.Get("/Image/ui.pkg.sig");
  ASSERT_TRUE(signature);
  EXPECT_EQ(signature->status, 200);
  // An Ed25519 signature is 64 raw bytes; any text encoding of it would be longer.
  EXPECT_EQ(signature->body.size(), 64u);

  // The requested range as the header states it, with the first byte and the byte count that must
  // come back.
  struct RangeCase {
    std::string header;
    size_t from, length;
  };
  const size_t n = whole.size();
  // Both ends of a range count: "0-99" is 100 bytes. A missing end runs to the last byte, n - 1,
  // and "-10" asks for the last ten, starting at n - 10.
  const RangeCase cases[] = {
      {"bytes=0-99", 0, 100},
      {"bytes=1000-", 1000, n - 1000},  // a resumed download
      {"bytes=" + std::to_string(n - 1) + "-", n - 1, 1},
      {"bytes=-10", n - 10, 10},
      {"bytes=70000-70000", 70000, 1},
  };
  for (const auto& c : cases) {
    auto part = client.Get("/Image/ui.pkg", {{"Range", c.header}});
    ASSERT_TRUE(part) << c.header;
    EXPECT_EQ(part->status, 206) << c.header;
    EXPECT_EQ(part->get_header_value("Content-Length"), std::to_string(c.length)) << c.header;
    // The last position is from + length - 1, so the first case answers "bytes 0-99/" followed by
    // n.
    EXPECT_EQ(part->get_header_value("Content-Range"),
              "bytes " + std::to_string(c.from) + "-" + std::to_string(c.from + c.length - 1) + "/" + std::to_string(n))
        << c.header;
    EXPECT_TRUE(part->body == whole.substr(c.from, c.length)) << c.header;
  }
}

TEST_F(ContentServerTest, AnEmptySignatureFileIsAnEmptyAnswerThatEnds) {
  WriteFile(root_ / "out/Image/ui.pkg.sig", "");
  auto server = Started();
  ASSERT_TRUE(server);
  // A bare connection instead of the HTTP client, so that the test sees the exact bytes and
  // whether the server ends the answer by closing.
  stacktest::WirePeer peer(port_);
  const std::string request = "GET /Image/ui.pkg.sig HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  ASSERT_TRUE(peer.SendRaw(request.data(), request.size()));
  auto answer = peer.ReadUntilClosed(std::chrono::seconds(3));
  ASSERT_TRUE(answer) << "the answer never ended";
  EXPECT_TRUE(answer->starts_with("HTTP/1.1 200")) << *answer;
  EXPECT_NE(answer->find("Content-Length: 0\r\n"), std::string::npos) << *answer;
  // Nothing may follow the blank line that ends the headers, not even the marks of a chunked body.
  EXPECT_TRUE(answer->ends_with("\r\n\r\n")) << *answer;
}

TEST_F(ContentServerTest, UnsatisfiableRangeIsRefused) {
  auto server = Started();
  ASSERT_TRUE(server);
  httplib::Client client("127.0.0.1", port_);
  // The last valid offset is n - 1, so a range from n on is the first that cannot be met. The
  // refusal still tells the client the true length.
  const size_t n = FileBytes("Csv/tables.pkg").size();
  auto past = client.Get("/Csv/tables.pkg", {{"Range", "bytes=" + std::to_string(n) + "-"}});
  ASSERT_TRUE(past);
  EXPECT_EQ(past->status, 416);
  EXPECT_EQ(past->get_header_value("Content-Range"), "bytes */" + std::to_string(n));
  EXPECT_TRUE(past->body.empty());
  // Backwards, malformed, other units, several ranges at once (the cache never asks for those).
  for (const char* header : {"bytes=5-2", "bytes=abc", "items=0-1", "bytes=0-1,4-5"}) {
    // A range the server does not take is refused outright; it is not answered with the whole file
    // and status 200.
    auto odd = client.Get("/Csv/tables.pkg", {{"Range", header}});
    ASSERT_TRUE(odd) << header;
    EXPECT_EQ(odd->status, 416) << header;
    EXPECT_TRUE(odd->body.empty()) << header;
  }
}

TEST_F(ContentServerTest, OnlyIndexedNamesAreServed) {
  auto server = Started();
  ASSERT_TRUE(server);
  httplib::Client client("127.0.0.1", port_);
  // A path must match an indexed one exactly. Other case, a doubled or trailing slash, a missing
  // extension and encoded dots are all unknown names, and so is the index file itself.
  for (const char* path :
       {"/secret.txt", "/../secret.txt", "/Image/../secret.txt", "/Image/%2e%2e/secret.txt", "/descriptors.json",
        "/Image/ui", "/Image/", "/", "/image/ui.pkg", "//Image/ui.pkg", "/Image/ui.pkg/", "/Image/ui.pkg%00"}) {
    auto reply = client.Get(path);
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->status, 404) << path;
    // "outside" and "not content" are the texts of the two secret files, so a 404 that still
    // carried their bytes would fail here.
    EXPECT_EQ(reply->body.find("outside"), std::string::npos) << path;
    EXPECT_EQ(reply->body.find("not content"), std::string::npos) << path;
  }
}

TEST_F(ContentServerTest, RequestsUnderAnotherHostNameAreRefused) {
  auto server = Started();
  ASSERT_TRUE(server);
  httplib::Client client("127.0.0.1", port_);
  struct Case {
    const char* host;
    int status;
  };
  // A port after the name is ignored, but the name is compared as a whole:
  // "127.0.0.1.evil.example" only begins like an accepted one, and "[::1]evil" has something other
  // than a port after the bracket.
  const Case cases[] = {
      {"127.0.0.1", 200},       {"localhost:1234", 200},         {"[::1]:80", 200},  {"evil.example", 403},
      {"evil.example:80", 403}, {"127.0.0.1.evil.example", 403}, {"[::1]evil", 403}, {"", 403}};
  for (const auto& c : cases) {
    auto reply = client.Get("/Csv/tables.pkg", {{"Host", c.host}});
    ASSERT_TRUE(reply) << c.host;
    EXPECT_EQ(reply->status, c.status) << c.host;
  }
}

TEST_F(ContentServerTest, StaleOrMissingFilesAreLeftOutWithAnError) {
  // A package changed after packing, and one whose signature is gone.
  WriteFile(root_ / "out/Csv/tables.pkg", "changed");
  fs::remove(root_ / "out/Image/ui.pkg.sig");
  // Capturing has to begin before Open, which is where the files are checked and the errors
  // logged.
  core::LogSink::Capture capture;
  auto server = ContentServer::Open(root_ / "out");
  // Packages that fail their check do not make Open fail: the server comes up with none to serve.
  ASSERT_TRUE(server) << server.error();
  EXPECT_TRUE((*server)->packages().empty());
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "/Csv/tables.pkg: file differs from its descriptor"));
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "/Image/ui.pkg: package or signature file missing"));
  // Still listed, so that a client asks for them and hears they are not there rather than going on without them.
  ASSERT_TRUE((*server)->Start(0));
  const auto listed = (*server)->Descriptors();
  ASSERT_EQ(listed.size(), 2u);
  // The port is whatever follows the last colon of the base address. It is read from there because
  // this test starts the server itself and port_ stays 0.
  httplib::Client client("127.0.0.1", std::stoi((*server)->BaseUrl().substr((*server)->BaseUrl().rfind(':') + 1)));
  for (const auto& descriptor : listed) {
    // The address is the text before the first bar; taking the base off its front leaves the path
    // to request.
    const std::string url = descriptor.text.substr(0, descriptor.text.find('|'));
    auto reply = client.Get(url.substr((*server)->BaseUrl().size()));
    ASSERT_TRUE(reply) << url;
    EXPECT_EQ(reply->status, 404) << url;
  }
  (*server)->Stop();
}

TEST_F(ContentServerTest, BadIndexFailsClearly) {
  // Two outcomes are told apart. An index that cannot be read as a list of packages fails Open,
  // while one bad entry in a readable list is left out and logged.
  struct Case {
    const char* json;
    const char* logged;  // nullptr: Open itself fails
  };
  const Case cases[] = {
      {"{", nullptr},
      {R"({"packages": 3})", nullptr},
      {R"({"packages": [{"kind": "Image", "name": "../x", "version": 1, "crc": 1, "size": 1}]})",
       "unsafe package name ../x"},
      {R"({"packages": [{"kind": "Nope", "name": "x", "version": 1, "crc": 1, "size": 1}]})", "unknown kind Nope"},
      {R"({"packages": [{"kind": "Image", "name": "ui", "version": 1, "crc": -1, "size": 1}]})",
       "version, crc or size missing"},
  };
  for (const auto& c : cases) {
    // Overwrites the previous round's index. The capture is new in each round too, so a message
    // from an earlier case cannot satisfy a later one.
    WriteFile(root_ / "out/descriptors.json", c.json);
    core::LogSink::Capture capture;
    auto server = ContentServer::Open(root_ / "out");
    if (!c.logged) {
      EXPECT_FALSE(server) << c.json;
      continue;
    }
    ASSERT_TRUE(server) << c.json;
    EXPECT_TRUE((*server)->packages().empty()) << c.json;
    EXPECT_TRUE(capture.Contains(core::LogLevel::Error, c.logged)) << c.json;
  }
  fs::remove(root_ / "out/descriptors.json");
  EXPECT_FALSE(ContentServer::Open(root_ / "out"));
}

TEST_F(ContentServerTest, ServesThePicturesUnderImagesAndNothingElseThere) {
  WriteFile(root_ / "out/images/Loading/loading1.jpg", "a picture");
  WriteFile(root_ / "out/images/Loading/bad name.jpg", "a name outside the alphabet");
  WriteFile(root_ / "out/images/.hidden.png", "hidden");
  WriteFile(root_ / "out/images/notes.txt", "not a picture");
  // Has to exist before Started opens the folder, or the errors counted below would be missed.
  core::LogSink::Capture log;
  auto server = Started();
  ASSERT_TRUE(server);
  EXPECT_EQ(server->imageCount(), 1u);
  EXPECT_EQ(server->ImageBaseUrl(), "http://127.0.0.1:" + std::to_string(port_) + "/images/");
  EXPECT_EQ(log.Count(core::LogLevel::Error), 3u);  // the three files left out
  httplib::Client client("127.0.0.1", port_);
  auto picture = client.Get("/images/Loading/loading1.jpg");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->body, "a picture");
  // The first three name files that do exist in the images folder but were left out when it was
  // opened; the next two try to climb out of it, and the last asks for the folder itself.
  for (const char* path : {"/images/Loading/bad%20name.jpg", "/images/notes.txt", "/images/.hidden.png",
                           "/images/../secret.txt", "/images/Loading/../../secret.txt", "/images/"}) {
    auto refused = client.Get(path);
    ASSERT_TRUE(refused) << path;
    EXPECT_EQ(refused->status, 404) << path;
  }
  // Without pictures the server names no image address, and the gateway sends none.
  fs::remove_all(root_ / "out/images");
  auto bare = ContentServer::Open(root_ / "out");
  ASSERT_TRUE(bare);
  EXPECT_EQ((*bare)->ImageBaseUrl(), "");
}

}  // namespace
}  // namespace devstack
