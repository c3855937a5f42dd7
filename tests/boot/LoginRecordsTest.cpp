// Gateway records and replies, the credential digest and the per-server account records.
#include <gtest/gtest.h>

#include "boot/PasswordHash.h"
#include "boot/ServerList.h"
#include "boot/UserSystem.h"
#include "core/Log.h"
#include "engine/PreferenceStore.h"

namespace boot {
namespace {

CacheQuery NothingCached() {
  return [](std::string_view, int32_t) { return false; };
}

bool LogHas(const core::LogSink::Capture& capture, std::string_view text) {
  return capture.Contains(text);
}

TEST(AssetContentTest, DescriptorFields) {
  struct Case {
    std::string text;
    bool parses;
    int32_t ver;
    uint32_t crc;
    bool bin;
    int64_t size;
    bool encrypt;
    std::string fileName;
  };
  const Case cases[] = {
      {"pkg/ui/ui.pack|12|0|4000000000|1048576", true, 12, 4000000000u, false, 1048576, false, "ui.pack"},
      {"pkg/ui/ui.pack|12|0|4000000000|1048576|1", true, 12, 4000000000u, false, 1048576, true, "ui.pack"},
      {"pkg/ui/ui.pack|12|0|4000000000|1048576|0", true, 12, 4000000000u, false, 1048576, false, "ui.pack"},
      {"http://h/a/b.pack|3|1|7|10|1|extra", true, 3, 7u, true, 10, true, "b.pack"},
      {"plain|1|2|3|4", true, 1, 3u, true, 4, false, "plain"},
      {"big.pack|1|0|3|3000000000", true, 1, 3u, false, 3000000000, false, "big.pack"},  // past 2 GiB
      {"pkg/ui/ui.pack|12|0|4000000000", false, 0, 0, false, 0, false, ""},
      {"pkg/ui/ui.pack|twelve|0|1|1", false, 0, 0, false, 0, false, ""},
      {"pkg/ui/ui.pack|1|0|5000000000|1", false, 0, 0, false, 0, false, ""},
      {"pkg/ui/ui.pack|1|0|1|-5", false, 0, 0, false, 0, false, ""},
      {"", false, 0, 0, false, 0, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    core::LogSink::Capture capture;
    auto content = CreateAssetContent(c.text, NothingCached(), "/built/");
    ASSERT_EQ(content.has_value(), c.parses);
    if (!c.parses) {
      EXPECT_TRUE(LogHas(capture, "format invalid url=" + c.text));
      continue;
    }
    EXPECT_EQ(content->ver, c.ver);
    EXPECT_EQ(content->crc, c.crc);
    EXPECT_EQ(content->bin, c.bin);
    EXPECT_EQ(content->size, c.size);
    EXPECT_EQ(content->isEncrypt, c.encrypt);
    EXPECT_EQ(content->fileName, c.fileName);
    EXPECT_FALSE(content->isCached);
  }
}

TEST(AssetContentTest, CachedFromBuiltInOrCache) {
  int asked = 0;
  CacheQuery cache = [&](std::string_view url, int32_t ver) {
    ++asked;
    return url == "a/x.pack" && ver == 2;
  };
  auto builtIn = CreateAssetContent("StreamingAssetsPath/Csv/csv.pack|1|0|1|1", cache, "/opt/qo/");
  ASSERT_TRUE(builtIn);
  EXPECT_TRUE(builtIn->isCached);
  EXPECT_EQ(builtIn->url, "/opt/qo/Csv/csv.pack");
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(CreateAssetContent("a/x.pack|2|0|1|1", cache, "")->isCached);
  EXPECT_FALSE(CreateAssetContent("a/x.pack|3|0|1|1", cache, "")->isCached);
  EXPECT_EQ(CreateAssetContent("a/x.pack|2|1|9|5", cache, "")->summary(),
            "x.packver2crc9binTruesize=5isCachedTrueurl=a/x.pack");
}

TEST(ServerInfoTest, ElementsServersAndScripts) {
  const std::string xml = R"(<?xml version="1.0"?>
<root><info><NoticeVersion>7</NoticeVersion><Notice>hello</Notice></info>
<HorseLight>one</HorseLight><HorseLight>two</HorseLight><Version>1.2.3</Version><Version>9</Version>
<ShowLoginName>1</ShowLoginName><needUpdate>0</needUpdate><needRemindDownloadSize>50</needRemindDownloadSize>
<Num>33</Num><Num2>abc</Num2><LatestInstaller>https://x/i.apk</LatestInstaller><ImagePath>http://img/</ImagePath>
<list>
 <Server><Server_IP>10.0.0.1</Server_IP><Server_Port>9001,9002</Server_Port><Server_Name>S1</Server_Name>
   <Server_State>1</Server_State><Server_Id>1</Server_Id></Server>
 <Server><Server_Id>3</Server_Id><Server_Name>S3</Server_Name><Server_Port>9003,x,70000</Server_Port></Server>
 <Server><Server_Id>1</Server_Id><Server_Name>S1b</Server_Name></Server>
 <Server><Server_Id>two</Server_Id><Server_Name>bad</Server_Name></Server>
</list>
<Cs><a>bad|1</a><b>cs/first.pack|4|1|10|20</b><c>cs/second.pack|5|1|10|20</c></Cs>
</root>)";
  core::LogSink::Capture capture;
  auto reply = ParseServerInfo(xml, NothingCached(), "");
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_FALSE(reply->maintain);
  EXPECT_EQ(reply->noticeVersion, 7);
  EXPECT_EQ(reply->notice, "hello");
  EXPECT_EQ(reply->horseLights, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(reply->version, "1.2.3");
  EXPECT_EQ(reply->needRemindDownloadSize, 50);
  EXPECT_EQ(reply->num, 33);
  EXPECT_FALSE(reply->num2);  // not an integer: skipped with an error
  EXPECT_TRUE(LogHas(capture, "Num2"));
  EXPECT_EQ(reply->latestInstaller, "https://x/i.apk");
  EXPECT_EQ(reply->imagePath, "http://img/");
  ASSERT_EQ(reply->servers.size(), 3u);  // the one with a bad id is skipped
  EXPECT_EQ(reply->servers[0]->Port, (std::vector<int32_t>{9001, 9002}));
  EXPECT_EQ(reply->servers[0]->Host, "10.0.0.1");
  EXPECT_EQ(reply->servers[1]->Port, (std::vector<int32_t>{9003}));
  EXPECT_EQ(reply->servers[1]->Host, "127.0.0.1");
  ASSERT_EQ(reply->scripts.size(), 1u);
  EXPECT_EQ(reply->scripts[0].url, "cs/first.pack");

  std::map<int32_t, ServerPtr> table;
  auto ordered = MergeServers(table, reply->servers);
  ASSERT_EQ(ordered.size(), 2u);
  EXPECT_EQ(ordered[0]->Id, 3);
  EXPECT_EQ(ordered[1]->HostName, "S1b");  // the later server of the same id wins
}

TEST(ServerInfoTest, MaintenanceStopsEverythingElse) {
  auto reply = ParseServerInfo("<r><Maintain>closed</Maintain><Server><Server_Id>1</Server_Id></Server></r>",
                               NothingCached(), "");
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->maintain, "closed");
  EXPECT_TRUE(reply->servers.empty());
}

TEST(ServerInfoTest, BrokenXmlIsAnError) {
  EXPECT_FALSE(ParseServerInfo("<r><Server>", NothingCached(), ""));
  EXPECT_FALSE(ParseServerInfo("", NothingCached(), ""));
  EXPECT_FALSE(ParseServerState("not xml", NothingCached(), ""));
}

TEST(ServerInfoTest, SelectionPrefersTheRememberedName) {
  std::map<int32_t, ServerPtr> table;
  std::vector<ServerPtr> servers;
  for (int id : {1, 3, 2}) {
    auto s = core::MakeRef<ServerList>();
    s->Id = id;
    s->HostName = "S" + std::to_string(id);
    servers.push_back(s);
  }
  auto ordered = MergeServers(table, servers);
  EXPECT_EQ(ChooseServer(ordered, "S2")->Id, 2);
  EXPECT_EQ(ChooseServer(ordered, "gone")->Id, 3);
  EXPECT_EQ(ChooseServer(ordered, "")->Id, 3);
  EXPECT_FALSE(ChooseServer({}, "S2"));
  // Servers the gateway no longer lists stay in the table.
  auto again = MergeServers(table, {servers[0]});
  EXPECT_EQ(again.size(), 3u);
}

TEST(ServerStateTest, PackagesByKindAndScripts) {
  const std::string xml = R"(<state>
<Cs><p>cs/a.pack|1|1|1|1</p></Cs><Cs><p>cs/b.pack|2|1|1|1</p></Cs>
<Csv><p>csv/t.pack|1|0|1|100</p><p>broken</p></Csv>
<Image><p>img/a.pack|1|0|1|200</p></Image><Image><p>img/b.pack|1|0|1|300</p></Image>
</state>)";
  auto reply = ParseServerState(
      xml, [](std::string_view url, int32_t) { return url == "img/a.pack"; }, "");
  ASSERT_TRUE(reply);
  EXPECT_FALSE(reply->failed);
  ASSERT_EQ(reply->scripts.size(), 2u);
  EXPECT_EQ(reply->scripts[1].url, "cs/b.pack");
  EXPECT_FALSE(reply->packages.contains(ContentPackageKind::Cs));
  EXPECT_FALSE(reply->packages.contains(ContentPackageKind::Interface));
  ASSERT_EQ(reply->packages.at(ContentPackageKind::Csv).size(), 1u);
  ASSERT_EQ(reply->packages.at(ContentPackageKind::Image).size(), 2u);
  EXPECT_EQ(reply->packages.at(ContentPackageKind::Image)[1].url, "img/b.pack");
  EXPECT_EQ(UncachedDownloadSize(reply->packages), 400);

  auto failed = ParseServerState("faild", NothingCached(), "");
  ASSERT_TRUE(failed);
  EXPECT_TRUE(failed->failed);
}

TEST(PasswordHashTest, KnownDigests) {
  EXPECT_EQ(PasswordHash::Sha1Base64(""), "2jmj7l5rSw0yVb/vlWAYkK/YBwk=");
  EXPECT_EQ(PasswordHash::Md5Base64(""), "1B2M2Y8AsgTpgAmY7PhCfg==");
  EXPECT_EQ(PasswordHash::Sha1Base64("abc"), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
  EXPECT_EQ(PasswordHash::Md5Base64("abc"), "kAFQmDzST7DWlj99KOF/cg==");
  // Worked out with an independent implementation of the same combination.
  EXPECT_EQ(PasswordHash::HashCredentials("player01", "secret"), "u2P6Ikk2Qzhhxorbu7vtxlAaTwk=");
  EXPECT_EQ(PasswordHash::HashCredentials("", ""), "liXoL3namWFW3eGhlobuKDlAmBo=");
  // Lengths count UTF-16 units, not bytes.
  EXPECT_EQ(PasswordHash::HashCredentials("张三", "密码12"), "kT7Pd0j6z+/D/gyv+ukB0yu/W0g=");
}

TEST(PasswordHashTest, SaltIsASetting) {
  std::string standard = PasswordHash::HashCredentials("a", "b");
  PasswordHash::SetSalt("other");
  EXPECT_NE(PasswordHash::HashCredentials("a", "b"), standard);
  PasswordHash::SetSalt(PasswordHash::kDefaultSalt);
  EXPECT_EQ(PasswordHash::HashCredentials("a", "b"), standard);
}

TEST(UserSystemTest, LoadSkipsMalformedAndRepeatedEntries) {
  auto store = engine::PreferenceStore::OpenInMemory();
  ASSERT_TRUE(
      store->SetString("LoginedAccountLvAndHeadiconch_7", "1:30:5:2:3,2:10:7:0:1,1:99:9:9:9,4:1:2:3,x:1:1:1:1"));
  UserSystem::LoadFrom(*store, "ch_7");
  EXPECT_EQ(UserSystem::mUid, "ch_7");
  ASSERT_EQ(UserSystem::loginedAccountLvAndHeadicon.size(), 2u);
  EXPECT_EQ(*UserSystem::Find(1), "30:5:2:3");
  EXPECT_EQ(*UserSystem::Find(2), "10:7:0:1");
  EXPECT_EQ(UserSystem::Find(4), nullptr);

  UserSystem::Record(*store, 2, 31, 7, 0, 1);
  EXPECT_EQ(store->GetString("LoginedAccountLvAndHeadiconch_7"), "1:30:5:2:3,2:31:7:0:1");
  UserSystem::Record(*store, 5, 1, 1, 1, 1);
  EXPECT_EQ(store->GetString("LoginedAccountLvAndHeadiconch_7"), "1:30:5:2:3,2:31:7:0:1,5:1:1:1:1");

  // Another account starts empty and never sees the first one's records.
  UserSystem::LoadFrom(*store, "ch_8");
  EXPECT_TRUE(UserSystem::loginedAccountLvAndHeadicon.empty());
  int32_t level = 0, head = 0, grade = 0, stars = 0;
  EXPECT_TRUE(UserSystem::ParseRecord("31:7:0:1", level, head, grade, stars));
  EXPECT_EQ(level, 31);
  EXPECT_EQ(stars, 1);
  EXPECT_FALSE(UserSystem::ParseRecord("31:7:0", level, head, grade, stars));
  UserSystem::Clear();
}

}  // namespace
}  // namespace boot
