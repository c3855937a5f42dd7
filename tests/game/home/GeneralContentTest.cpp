// The content ./run packs for the generals the stack gives or offers: the character table loads cleanly, and each
// general has a model that is a packed actor (not the default stand-in) whose skeleton has the main screen's idle
// poses, and a head picture in the image package.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "boot/ResourceHost.h"
#include "boot/SkeletonDataAsset.h"
#include "boot/SkeletonRenderer.h"
#include "client/CheckoutContent.h"
#include "core/Log.h"
#include "devstack/GameWorld.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/FileIo.h"
#include "game/protocol/PartnerDisplay.h"
#include "game/protocol/PartnerPictures.h"
#include "net/CsvTable.h"

namespace {

namespace fs = std::filesystem;
using core::Value;

constexpr int32_t kKeyNumber = 4242;

class GeneralContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = fs::temp_directory_path() / ("qo-general-content-" + std::to_string(::getpid()));
    engine::assets::PackOptions options;
    options.content = clienttest::CheckoutContentFolder();
    options.out = out_;
    options.baseUrl = "http://127.0.0.1:1/";
    options.scrambleKeyNumber = kKeyNumber;
    options.signingKey.fill(5);
    auto packed = engine::assets::PackContent(options);
    ASSERT_TRUE(packed) << packed.error();
    app::QoMain::gGlobal().SetInt("Num", kKeyNumber);
    for (const auto& package : *packed) {
      auto bytes = engine::assets::ReadWholeFile(
          out_ / std::string(engine::assets::ContentPackageKindName(package.kind)) / (package.name + ".pkg"));
      ASSERT_TRUE(bytes) << bytes.error();
      auto opened = engine::assets::Package::Open(std::move(*bytes), package.url);
      ASSERT_TRUE(opened) << opened.error();
      boot::QoResourceManager::RegisterPackage(*opened, package.kind);
    }
    boot::ResourceHost::InstallTableSources();
  }
  void TearDown() override {
    net::CsvTable::SetSources({}, {});
    boot::QoResourceManager::ResetClassState();
    for (const char* table : {"ST_Char", "ST_CharOpen", "ST_VipList", "ST_ActorRelicGuanXiao"})
      app::QoMain::gGlobal().gCsvs.erase(std::string(table));
    fs::remove_all(out_);
  }

  // Every table value the stack's content names as a general: open generals and the VIP list's generals.
  static void AddListed(std::set<int32_t>& ids, std::string_view table, std::string_view column) {
    auto& global = app::QoMain::gGlobal();
    global.loadCsv(table, table == "ST_VipList" ? "vip" : "id");
    auto csv = global.GetCsvTable(table);
    ASSERT_NE(csv, nullptr) << table;
    for (const std::string& row : csv->RowKeys()) {
      auto list = global.GetCsvIntList(table, row, column);
      ASSERT_TRUE(list) << table << " " << row << ": " << list.error();
      ids.insert(list->begin(), list->end());
    }
  }

  fs::path out_;
};

TEST_F(GeneralContentTest, StackGeneralsHaveModelsAndHeadPictures) {
  auto& global = app::QoMain::gGlobal();
  {
    core::LogSink::Capture log;
    global.loadCsv("ST_Char", "id");
    EXPECT_EQ(log.Count(core::LogLevel::Error), 0u) << log.Texts().front();
    EXPECT_EQ(log.Count(core::LogLevel::Warning), 0u) << log.Texts().front();
  }
  ASSERT_NE(global.GetCsvTable("ST_Char"), nullptr);

  // A new player's lineup and generals, the two leaders role creation offers, and the tables' generals.
  auto world = devstack::GameWorld::Open("");
  ASSERT_TRUE(world) << world.error();
  auto player = world.value()->PlayerFor("content");
  ASSERT_TRUE(player) << player.error();
  std::set<int32_t> ids = {1003, 1023};
  auto account = world.value()->Record(player.value(), devstack::kind::Account);
  ASSERT_TRUE(account && account->IsMap());
  const Value* lineup = account->AsMap().Get("lineup");
  ASSERT_TRUE(lineup && lineup->IsList());
  for (const Value& id : lineup->AsList()) ids.insert(id.ToInt32().value_or(0));
  auto partners = world.value()->Records(player.value(), devstack::kind::Partner);
  ASSERT_TRUE(partners) << partners.error();
  for (const Value& p : partners.value()) {
    ids.insert(p.AsMap().Get("partnerId")->ToInt32().value_or(0));
    // The main screen sums the lineup's power: every general the stack gives carries its own.
    const Value* power = p.AsMap().Get("power");
    EXPECT_TRUE(power && power->ToInt32().value_or(0) > 0) << p.DebugString();
  }
  // The account's head value names a general of its own, as the client decodes it.
  const Value* head = account->AsMap().Get("headIcon");
  ASSERT_TRUE(head);
  const int32_t headGeneral = game::protocol::DecodeAppearance(head->ToInt32().value_or(0)).general;
  EXPECT_TRUE(ids.contains(headGeneral)) << head->DebugString();
  AddListed(ids, "ST_CharOpen", "charIds");
  AddListed(ids, "ST_VipList", "partnerIds");
  AddListed(ids, "ST_ActorRelicGuanXiao", "partnerId");

  const auto columns = game::protocol::CharColumnsFromGlobal();
  auto packedImage = [](const std::string& name) {
    for (const auto& package : boot::QoResourceManager::abImages)
      if (package->Contains(name, engine::assets::AssetType::Texture)) return true;
    return false;
  };
  core::LogSink::Capture log;
  for (int32_t id : ids) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(columns.text(id, "name").empty());
    // As a new player's generals stand on the main screen: promotion grade, look and title 0.
    const std::string model = game::protocol::GetModelNameForWeapon(columns, id, 0, 0, 0, 0);
    EXPECT_FALSE(model.empty());
    EXPECT_NE(model, "general");
    auto prefab = boot::QoResourceManager::LoadActor(model);
    ASSERT_NE(prefab, nullptr) << model;
    auto* renderer = prefab->prototype().GetComponent<boot::SkeletonRenderer>();
    ASSERT_TRUE(renderer && renderer->skeletonDataAsset) << model;
    auto skeleton = renderer->skeletonDataAsset->GetSkeletonData(false, "");
    ASSERT_NE(skeleton, nullptr) << model;
    for (const char* idle : {"relex", "relex3", "relex4", "relex5", "relex6"})
      EXPECT_NE(skeleton->FindAnimation(idle), nullptr) << model << " " << idle;
    for (std::string_view column : {"CharHead", "headicon"}) {
      std::string file = columns.text(id, column);
      ASSERT_GT(file.size(), 4u) << column;
      EXPECT_EQ(file.substr(file.size() - 4), ".png");
      EXPECT_TRUE(packedImage(file.substr(0, file.size() - 4))) << file;
    }
  }
  EXPECT_EQ(log.Count(core::LogLevel::Error), 0u) << log.Texts().front();
}

}  // namespace
