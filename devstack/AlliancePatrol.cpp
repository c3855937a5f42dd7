// The alliance patrol on the game server. The tables ally_patrols (one patrol an alliance: route, start, cheer
// progress, questions, the phase its members were last told), ally_patrol_members (each member's score, last
// answer and dice) and ally_patrol_answers (one answer a member and question) keep it. The phases follow the clock
// from the start; the quiz's table questions are judged by the table's right key, the generated ones by the
// alliance's own records.
#include "devstack/AlliancePatrol.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "devstack/CommandHelpers.h"
#include "devstack/HomeCommands.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/SqlStatement.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/AllianceRules.h"
#include "game/rules/AllianceWarRules.h"
#include "game/rules/CommandIds.h"

namespace devstack {

using core::Value;
namespace war = game::rules::allywar;
namespace code = game::rules::allywar::cmd;

namespace {

// Sent as "func" in each reply built here; the subFunc beside it tells the client which message it
// is.
constexpr int32_t kFamily = game::rules::ReplyFunc::kCB_AllyPatrolSystem;
constexpr std::string_view kRoutes = "ST_AllyHuoDongXunLuo", kQuestions = "ST_AllyHuoDongAnswer";
// The state of a finished patrol. Checks for a running patrol compare with it, and Step's query
// holds the same 6 as a literal, so the two must change together.
constexpr int32_t kEnded = 6;
// Has the same value as kCoinsReward but lives in another list: this one goes into dropItemIds,
// the other into the rewards that GrantRewards pays.
constexpr int32_t kCheerCounter = 1;  // the drops' counter key: cheers given
constexpr int32_t kCoinsReward = 1;

// The save functions insert by position, so a column added or moved here has to be matched in
// their VALUES lists. The primary keys carry rules too: one patrol row an alliance lets a new
// patrol replace the old one, and the three-part key of ally_patrol_answers is what stops a second
// answer to a question.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS ally_patrols(ally_id INTEGER PRIMARY KEY, route INTEGER NOT NULL, "
    "start INTEGER NOT NULL, progress INTEGER NOT NULL, cheers INTEGER NOT NULL, questions TEXT NOT NULL, "
    "told_state INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS ally_patrol_members(ally_id INTEGER NOT NULL, player INTEGER NOT NULL, "
    "score INTEGER NOT NULL, last_question INTEGER NOT NULL, last_answer INTEGER NOT NULL, dice INTEGER NOT NULL, "
    "PRIMARY KEY(ally_id, player));"
    "CREATE TABLE IF NOT EXISTS ally_patrol_answers(ally_id INTEGER NOT NULL, player INTEGER NOT NULL, "
    "question INTEGER NOT NULL, PRIMARY KEY(ally_id, player, question));";

int64_t Now() {
  return core::WallClock::Default().NowUnixSeconds();
}

Value Reply(int32_t subFunc) {
  return Table({{"func", Value(kFamily)}, {"subFunc", Value(subFunc)}});
}

// One row of ally_patrols. The current phase is not kept here; it is worked out from start and the
// clock whenever it is needed.
struct Patrol {
  int64_t ally = 0;
  int32_t route = 0;
  // start is in Unix seconds. progress grows by the route's addValue up to its maxValue, while
  // cheers counts the paid cheers, so the two are not interchangeable.
  int64_t start = 0, progress = 0, cheers = 0;
  // Question ids in ascending order without repeats; the place in this list, counted from 1, is
  // the question's number in the quiz schedule.
  std::vector<int64_t> questions;
  // The phase last announced to the members. Step compares it with the phase by the clock and
  // sends an update only when they differ.
  int32_t toldState = 0;
};

// One member's row for the current patrol. lastAnswer holds the right answer to lastQuestion, not
// what the player sent, and dice 0 means not thrown yet.
struct Member {
  int64_t score = 0, lastQuestion = 0, lastAnswer = 0, dice = 0;
};

}  // namespace

// Holds the state shared by the commands and the clock step. Patrols themselves live only in the
// world's database, so each command loads its copy, changes it and saves it back.
struct AlliancePatrol::Impl {
  std::shared_ptr<const CsvFolderTables> tables;
  Settings settings;
  // May be empty; every use checks for that and then counts the members as offline, so nothing is
  // pushed to them.
  std::function<bool(int64_t)> isOnline;
  std::mutex lock;
  // Worlds whose tables exist already, known by address and guarded by lock.
  std::set<const GameWorld*> prepared;
  // The second of the last Step. Atomic because StepDue reads it without taking a lock.
  std::atomic<int64_t> checkedSecond{0};

  // Makes the tables on the first call for a world and returns at once later. The world's lock is
  // taken before the own one; code that needs both must keep this order or risk a deadlock. A
  // world is noted only after its tables were made, so a failed attempt is tried again on the next
  // call.
  core::Status Ready(GameWorld& world) {
    std::lock_guard worldLock(world.Lock());
    std::lock_guard guard(lock);
    if (prepared.count(&world)) return {};
    if (auto made = world.CreateTables(kSchema); !made) return made;
    prepared.insert(&world);
    return {};
  }

  int32_t StateAt(const Patrol& p, int64_t now) const { return war::PatrolState(now, p.start, settings.answerTimes); }
  // The quiz opens when the second phase ends, hence index 1 of the phase ends. Answer takes
  // answers in state 3, the phase that begins there.
  int64_t QuizStart(const Patrol& p) const { return war::PatrolPhaseEnds(p.start, settings.answerTimes)[1]; }

  // ---- the tables ----
  static std::optional<Patrol> PatrolOf(GameWorld& world, int64_t ally) {
    SqlStatement s(world.Database(),
                   "SELECT route, start, progress, cheers, questions, told_state FROM ally_patrols WHERE ally_id = ?1");
    s.Bind(1, ally);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    Patrol p;
    p.ally = ally;
    p.route = static_cast<int32_t>(s.Int(0));
    p.start = s.Int(1);
    p.progress = s.Int(2);
    p.cheers = s.Int(3);
    p.questions = SplitInts(s.Text(4));
    p.toldState = static_cast<int32_t>(s.Int(5));
    return p;
  }
  // Writes the whole row, replacing the alliance's earlier one. A caller must therefore pass a
  // fully loaded or fully filled Patrol, since a field left at its default overwrites the stored
  // value.
  static core::Status SavePatrol(GameWorld& world, const Patrol& p) {
    SqlStatement s(world.Database(), "INSERT OR REPLACE INTO ally_patrols VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    s.Bind(1, p.ally).Bind(2, int64_t{p.route}).Bind(3, p.start).Bind(4, p.progress).Bind(5, p.cheers);
    s.Bind(6, JoinInts(p.questions)).Bind(7, int64_t{p.toldState});
    return s.Done("ally_patrols");
  }
  // A member without a row gets all zeros, which reads as no score, no answer and dice not thrown.
  // The row first appears with the member's first saved answer or throw.
  static Member MemberOf(GameWorld& world, int64_t ally, int64_t player) {
    SqlStatement s(world.Database(),
                   "SELECT score, last_question, last_answer, dice FROM ally_patrol_members WHERE ally_id = ?1 AND "
                   "player = ?2");
    s.Bind(1, ally).Bind(2, player);
    Member m;
    if (s.Step() == SQLITE_ROW) {
      m.score = s.Int(0);
      m.lastQuestion = s.Int(1);
      m.lastAnswer = s.Int(2);
      m.dice = s.Int(3);
    }
    return m;
  }
  static core::Status SaveMember(GameWorld& world, int64_t ally, int64_t player, const Member& m) {
    SqlStatement s(world.Database(), "INSERT OR REPLACE INTO ally_patrol_members VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    s.Bind(1, ally).Bind(2, player).Bind(3, m.score).Bind(4, m.lastQuestion).Bind(5, m.lastAnswer).Bind(6, m.dice);
    return s.Done("ally_patrol_members");
  }
  // Gives 0 for a missing or unreadable account as well as for a player in no alliance; callers
  // treat both as no alliance.
  static int64_t AllyOf(GameWorld& world, int64_t player) {
    auto account = world.Record(player, kind::Account);
    return account && account.value().IsMap() ? IntOf(account.value(), game::rules::account::allyId) : 0;
  }
  struct AllyMember {
    int64_t player = 0;
    int32_t position = 0;
  };
  static std::vector<AllyMember> MembersOf(GameWorld& world, int64_t ally) {
    SqlStatement s(world.Database(),
                   "SELECT player_id, position FROM alliance_members WHERE ally_id = ?1 ORDER BY position, player_id");
    s.Bind(1, ally);
    std::vector<AllyMember> out;
    while (s.Step() == SQLITE_ROW) out.push_back({s.Int(0), static_cast<int32_t>(s.Int(1))});
    return out;
  }
  // An alliance without a row counts as level 0, so it fails any route that asks for level 1 or
  // more.
  static int32_t AllyLevel(GameWorld& world, int64_t ally) {
    SqlStatement s(world.Database(), "SELECT level FROM alliances WHERE ally_id = ?1");
    s.Bind(1, ally);
    return s.Step() == SQLITE_ROW ? static_cast<int32_t>(s.Int(0)) : 0;
  }
  static std::string NickOf(GameWorld& world, int64_t player) {
    auto account = world.Record(player, kind::Account);
    const Value* nick =
        account && account.value().IsMap() ? account.value().AsMap().Get(game::rules::account::nickName) : nullptr;
    return nick && nick->IsString() ? nick->AsString() : std::string();
  }
  // The alliance as the generated questions see it: leader, level, members (leader first).
  static war::QuizAlliance QuizView(GameWorld& world, int64_t ally) {
    war::QuizAlliance view;
    view.level = AllyLevel(world, ally);
    for (const AllyMember& m : MembersOf(world, ally)) {
      // Only the first member found in the leader's position is taken, which keeps the answer
      // single even if the table held two.
      if (m.position == game::rules::ally::kLeader && view.leaderId == 0) {
        view.leaderId = m.player;
        view.leaderName = NickOf(world, m.player);
      }
      view.members.push_back({m.player, NickOf(world, m.player)});
    }
    return view;
  }

  int64_t RouteInt(int32_t route, std::string_view column) const {
    return tables ? tables->GetInt(kRoutes, std::to_string(route), column) : 0;
  }
  // A route counts as existing only if its table row has a name.
  bool RouteExists(int32_t route) const {
    return tables && !tables->GetText(kRoutes, std::to_string(route), "name").empty();
  }
  // The questions of a patrol: table questions and the alliance's own, in an order the start decides.
  std::vector<int64_t> PickQuestions(int64_t start) const {
    std::vector<int64_t> pool;
    if (const net::CsvTable* table = tables ? tables->Table(kQuestions) : nullptr)
      for (const std::string& key : table->RowKeys()) {
        int64_t id = 0;
        // A key that does not start with a number leaves id at 0 and is dropped by the next check.
        // Ids from kQuizLeader up are kept out too, because RightAnswer takes every such id for a
        // generated question.
        std::from_chars(key.data(), key.data() + key.size(), id);
        if (id > 0 && id < war::kQuizLeader) pool.push_back(id);
      }
    // These four are added whatever the table holds, so the pool is never empty and the modulo
    // below never divides by zero.
    for (int32_t id : {war::kQuizLeader, war::kQuizLevel, war::kQuizMemberName, war::kQuizMemberCount})
      pool.push_back(id);
    std::vector<int64_t> out;
    const size_t n = pool.size();
    // Walks the pool in steps of 7 from a place the start decides. With 24 questions and start 100
    // the places are 100 % 24 = 4, then 11, 18, 1 and 8. The same start over the same pool gives
    // the same choice.
    for (size_t i = 0; i < n && out.size() < static_cast<size_t>(settings.questionCount); ++i)
      out.push_back(pool[(static_cast<size_t>(start) + i * 7) % n]);
    // Sorting puts repeats side by side, as std::unique needs. It also means that the start
    // decides which questions are asked but not their order, and that the list can be shorter than
    // questionCount.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }
  // Generated questions are judged by the alliance as it is at the moment of the call, so a change
  // of leader, level or members during the quiz changes the right answer. A result of 0 means
  // there is no answer key.
  int64_t RightAnswer(GameWorld& world, int64_t ally, int64_t question) const {
    if (question >= war::kQuizLeader)
      return war::GeneratedRightAnswer(static_cast<int32_t>(question), QuizView(world, ally));
    return tables ? tables->GetInt(kQuestions, std::to_string(question), "answer") : 0;
  }

  // ---- replies ----
  void AddDrops(const Patrol& p, Value& reply) const {
    // The two lists run in parallel: the number at a place belongs to the id at the same place.
    // The first pair is the cheer count.
    std::vector<int64_t> ids{kCheerCounter}, nums{p.cheers};
    if (tables)
      for (int64_t item : tables->GetIntList(kRoutes, std::to_string(p.route), "items"))
        if (item > 2) {
          ids.push_back(item);
          // Each item starts at one and gains one per full 1000 of progress: 0 gives 1, 999 gives
          // 1 and 2500 gives 3.
          nums.push_back(1 + p.progress / 1000);
        }
    reply.AsMap().Set("dropItemIds", Int64List(ids));
    reply.AsMap().Set("dropItemNums", Int64List(nums));
    reply.AsMap().Set("SayIds", Value::MakeList());
    reply.AsMap().Set("SayTypes", Value::MakeList());
  }
  // Lists every member of the alliance, online or not, and names the offline ones again in
  // OfflineIds. Only the group's key differs between the messages: "NetGroup" in Info,
  // "NewNetGroup" in Update.
  void AddMembers(GameWorld& world, const Patrol& p, Value& reply, std::string_view groupKey) const {
    Value group = Value::MakeList();
    std::vector<int64_t> offline;
    for (const AllyMember& m : MembersOf(world, p.ally)) {
      auto account = world.Record(m.player, kind::Account);
      const Value acc = account ? account.value() : Value();
      group.AsList().push_back(Table({{"RPCNetID", Value("5270," + std::to_string(m.player))},
                                      {"ClassID", Value(0)},
                                      {"accountId", Value(m.player)},
                                      {"nickName", Value(NickOf(world, m.player))},
                                      {"appearance", Value(IntOf(acc, game::rules::account::headIcon) / 10000)},
                                      {"tipId", Value(0)}}));
      if (!isOnline || !isOnline(m.player)) offline.push_back(m.player);
    }
    reply.AsMap().Set(groupKey, group);
    reply.AsMap().Set("OfflineIds", Int64List(offline));
  }
  // The full picture for one player, sent on request and after Select. It mixes the alliance's
  // patrol with that player's own score, last answer and dice, so it cannot be built once and sent
  // to several members.
  Value Info(GameWorld& world, const Patrol& p, int64_t player) const {
    const Member m = MemberOf(world, p.ally, player);
    const int32_t state = StateAt(p, Now());
    Value reply = Reply(code::kCB_AllyPatrolInfo);
    reply.AsMap().Set("lastAnswerId", Value(m.lastQuestion));
    reply.AsMap().Set("lastAnswer", Value(m.lastAnswer));
    reply.AsMap().Set("sumAnswer", Value(m.score));
    // Set in states 4 and 5 while the player has not thrown. Dice and the popup request test the
    // same condition, so a change to one has to reach the others.
    reply.AsMap().Set("IsShowSaiZi", Value(state >= 4 && state < kEnded && m.dice == 0 ? 1 : 0));
    reply.AsMap().Set("GuWu", Value(p.progress));
    reply.AsMap().Set("AllyHuoDongState", Value(state));
    reply.AsMap().Set("XunLuoId", Value(p.route));
    reply.AsMap().Set("AllyAnswerIds", Int64List(p.questions));
    reply.AsMap().Set("StartTime", Value(p.start));
    reply.AsMap().Set("AnswerTimes", Int64List(settings.answerTimes));
    AddDrops(p, reply);
    AddMembers(world, p, reply, "NetGroup");
    return reply;
  }
  // The short form for changes during a patrol. Route, questions and times are fixed at the start
  // and left out; progress shows only through the drop counts.
  Value Update(GameWorld& world, const Patrol& p, int64_t player) const {
    const Member m = MemberOf(world, p.ally, player);
    const int32_t state = StateAt(p, Now());
    Value reply = Reply(code::kCB_AllyPatrolUpdate);
    reply.AsMap().Set("sumAnswer", Value(m.score));
    reply.AsMap().Set("IsShowSaiZi", Value(state >= 4 && state < kEnded && m.dice == 0 ? 1 : 0));
    reply.AsMap().Set("AllyHuoDongState", Value(state));
    AddDrops(p, reply);
    AddMembers(world, p, reply, "NewNetGroup");
    return reply;
  }
  // 5273 to the online members but the command's player.
  void TellMembers(CommandContext& c, const Patrol& p) const {
    for (const AllyMember& m : MembersOf(c.world, p.ally))
      if (m.player != c.playerId && isOnline && isOnline(m.player)) c.Push(m.player, Update(c.world, p, m.player));
  }

  // ---- commands ----
  core::Status Refuse(CommandContext& c, int32_t ret) {
    c.Error(ret);
    return {};
  }
  // The player's alliance and its patrol (running or ended).
  std::optional<Patrol> OwnPatrol(CommandContext& c) {
    const int64_t ally = AllyOf(c.world, c.playerId);
    return ally > 0 ? PatrolOf(c.world, ally) : std::nullopt;
  }

  // Checks everything first, then takes the price, clears the last patrol's rows and stores the
  // new patrol. The refusals all come before the first save, so a refused Select changes nothing.
  core::Status Select(CommandContext& c) {
    const int32_t route = c.Int("XunLuoId");
    if (!c.Misfit().empty()) return {};
    const int64_t ally = AllyOf(c.world, c.playerId);
    if (ally < 1) return Refuse(c, kRetPatrolNone);
    int32_t position = -1;
    for (const AllyMember& m : MembersOf(c.world, ally))
      if (m.player == c.playerId) position = m.position;
    if (!game::rules::ally::MayManage(position)) return Refuse(c, kRetPatrolNoRight);
    if (!RouteExists(route) || AllyLevel(c.world, ally) < RouteInt(route, "lv")) return Refuse(c, kRetPatrolRoute);
    const int64_t now = Now();
    // An ended patrol does not block a new one; its row is simply replaced further down.
    if (auto running = PatrolOf(c.world, ally); running && StateAt(*running, now) < kEnded)
      return Refuse(c, kRetPatrolRunning);
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    const int64_t money = RouteInt(route, "money"), gmoney = RouteInt(route, "gmoney");
    Value& acc = account.value();
    // A route costs coins or diamonds, not both. With money 5000 and gmoney 20 only the 5000 coins
    // are taken; diamonds count only when money is below 1, and with both at 0 the route is free.
    if (money >= 1) {
      if (IntOf(acc, game::rules::account::money) < money) return Refuse(c, kRetPatrolCost);
      SetInt(acc, game::rules::account::money, IntOf(acc, game::rules::account::money) - money);
    } else if (gmoney > 0 && !TakeDiamonds(acc, gmoney)) {
      return Refuse(c, kRetPatrolCost);
    }
    if (auto saved = SaveAccount(c, acc, Changes({kChangeCoins, kChangeDiamonds})); !saved) return saved;
    // Scores and dice belong to one patrol. A row left from the last one would carry its score
    // over and block the new throw.
    SqlStatement clear(c.world.Database(), "DELETE FROM ally_patrol_members WHERE ally_id = ?1");
    clear.Bind(1, ally);
    if (auto done = clear.Done("ally_patrol_members"); !done) return done;
    // Answers are keyed by question id without the patrol's start, so an old row would refuse the
    // same question if it came up again.
    SqlStatement answers(c.world.Database(), "DELETE FROM ally_patrol_answers WHERE ally_id = ?1");
    answers.Bind(1, ally);
    if (auto done = answers.Done("ally_patrol_answers"); !done) return done;
    Patrol p;
    p.ally = ally;
    p.route = route;
    p.start = now;
    p.questions = PickQuestions(now);
    // The members hear of this phase right below, so it is stored as told and Step stays quiet
    // until the next one.
    p.toldState = StateAt(p, now);
    if (auto saved = SavePatrol(c.world, p); !saved) return saved;
    c.Reply(Info(c.world, p, c.playerId));
    TellMembers(c, p);
    return {};
  }

  core::Status Answer(CommandContext& c) {
    const int32_t id = c.Int("id");
    const int32_t answer = c.Int("answer");
    if (!c.Misfit().empty()) return {};
    auto p = OwnPatrol(c);
    if (!p) return Refuse(c, kRetPatrolNone);
    // Read once, so the phase, the current question and its end are all judged at the same moment.
    const int64_t now = Now();
    // Only the question shown now, inside its answer time.
    std::vector<war::QuizQuestion> schedule;
    // The schedule is not stored but rebuilt from the quiz's start and the question list, with
    // question numbers counted from 1.
    for (size_t k = 0; k < p->questions.size(); ++k)
      schedule.push_back(
          war::QuestionTimes(QuizStart(*p), static_cast<int32_t>(k + 1), static_cast<int32_t>(p->questions[k])));
    // A number from 1, or below 1 when no question is on; hence the test before the index is
    // lowered by one.
    const int32_t current = StateAt(*p, now) == 3 ? war::CurrentQuestion(schedule, now) : 0;
    // The end time is exclusive: with eTime 1000 an answer at 999 counts and one at 1000 is late.
    if (current < 1 || schedule[static_cast<size_t>(current - 1)].id != id ||
        now >= schedule[static_cast<size_t>(current - 1)].eTime)
      return Refuse(c, kRetPatrolLate);
    // The row is written before the answer is judged, so a wrong answer uses up the member's one
    // try as well.
    SqlStatement once(c.world.Database(), "INSERT OR IGNORE INTO ally_patrol_answers VALUES(?1, ?2, ?3)");
    once.Bind(1, p->ally).Bind(2, c.playerId).Bind(3, int64_t{id});
    if (auto done = once.Done("ally_patrol_answers"); !done) return done;
    // An ignored insert changes no rows, which marks a repeated answer. The count belongs to the
    // connection's latest write, so no other write may come between the insert and this line.
    if (sqlite3_changes(c.world.Database()) == 0) return Refuse(c, kRetPatrolAnswered);
    const int64_t right = RightAnswer(c.world, p->ally, id);
    // Without an answer key right is 0, and the first test keeps a sent 0 from scoring.
    const bool ok = right != 0 && right == answer;
    Member m = MemberOf(c.world, p->ally, c.playerId);
    if (ok) m.score += settings.rightScore;
    m.lastQuestion = id;
    m.lastAnswer = right;
    if (auto saved = SaveMember(c.world, p->ally, c.playerId, m); !saved) return saved;
    Value reply = Reply(code::kCB_AllyQuizAnswer);
    reply.AsMap().Set("AnswerId", Value(id));
    reply.AsMap().Set("Answer", Value(right));
    reply.AsMap().Set("sumAnswer", Value(m.score));
    reply.AsMap().Set("OK", Value(ok ? 1 : 0));
    c.Reply(reply);
    return {};
  }

  // Takes diamonds from one player to raise the progress of the whole alliance, in any phase
  // before the end.
  core::Status Cheer(CommandContext& c) {
    auto p = OwnPatrol(c);
    if (!p || StateAt(*p, Now()) >= kEnded) return Refuse(c, kRetPatrolNone);
    const int64_t price = RouteInt(p->route, "useGMoney"), add = RouteInt(p->route, "addValue"),
                  most = RouteInt(p->route, "maxValue");
    // Tested before the payment, so nobody pays for a cheer that could add nothing.
    if (p->progress >= most) return Refuse(c, kRetPatrolFull);
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    if (!TakeDiamonds(account.value(), price)) return Refuse(c, kRetPatrolCost);
    if (auto saved = SaveAccount(c, account.value(), Changes({kChangeDiamonds})); !saved) return saved;
    // Capped at the route's maximum: 4900 plus 300 with a maximum of 5000 gives 5000. A negative
    // addValue counts as 0, so a cheer never lowers the progress.
    p->progress = std::min(most, p->progress + std::max<int64_t>(0, add));
    p->cheers += 1;
    if (auto saved = SavePatrol(c.world, *p); !saved) return saved;
    Value reply = Reply(code::kCB_AllyPatrolCheer);
    reply.AsMap().Set("GuWu", Value(p->progress));
    reply.AsMap().Set("Msg", Value("MSG_ALLY_PATROL_CHEERED"));
    c.Reply(reply);
    TellMembers(c, *p);
    return {};
  }

  // One throw a member and patrol, open in states 4 and 5. The face is added to the score and also
  // pays coins.
  core::Status Dice(CommandContext& c) {
    auto p = OwnPatrol(c);
    if (!p) return Refuse(c, kRetPatrolNone);
    const int32_t state = StateAt(*p, Now());
    Member m = MemberOf(c.world, p->ally, c.playerId);
    if (state < 4 || state >= kEnded || m.dice != 0) return Refuse(c, kRetPatrolNoDice);
    // The face depends only on the patrol's start and the player, so the same pair gives the same
    // face however often it is worked out. The unsigned products wrap around by definition,
    // without overflow trouble.
    const uint64_t mix = static_cast<uint64_t>(p->start) * 0x9E3779B97F4A7C15ull ^
                         static_cast<uint64_t>(c.playerId) * 0xC2B2AE3D27D4EB4Full;
    // The shift drops the low bits, which in a product depend only on the low bits of the factors.
    // The remainder is 0 to 5 and the added one makes it 1 to 6, so a stored throw is never the 0
    // that means not thrown.
    m.dice = static_cast<int64_t>((mix >> 29) % 6) + 1;
    m.score += m.dice;
    if (auto saved = SaveMember(c.world, p->ally, c.playerId, m); !saved) return saved;
    // 500 coins a pip: a 4 pays 2000. The reply repeats this sum below, so both places must agree.
    const std::vector<int32_t> ids{kCoinsReward}, counts{static_cast<int32_t>(m.dice * 500)};
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    if (auto granted = GrantRewards(c, account.value(), ids, counts); !granted) return granted;
    Value reply = Reply(code::kCB_AllyPatrolDice);
    reply.AsMap().Set("saizi", Value(m.dice));
    reply.AsMap().Set("sumAnswer", Value(m.score));
    reply.AsMap().Set("reward_items", Int64List({kCoinsReward}));
    reply.AsMap().Set("reward_nums", Int64List({m.dice * 500}));
    c.Reply(reply);
    return {};
  }

  // Announces phase changes that come from the clock alone. It covers the patrols of all alliances
  // in the world, not just that of the command's player.
  core::Status Step(CommandContext& c) {
    if (auto ready = Ready(c.world); !ready) return ready;
    // Noted before the work, so StepDue stays false for the rest of this second even if a save
    // below fails.
    checkedSecond = Now();
    // Once the end has been told, told_state is 6 and the patrol drops out of this query. The ids
    // are collected first because the loop below writes to the same table.
    SqlStatement s(c.world.Database(), "SELECT ally_id FROM ally_patrols WHERE told_state < 6");
    std::vector<int64_t> allies;
    while (s.Step() == SQLITE_ROW) allies.push_back(s.Int(0));
    for (int64_t ally : allies) {
      auto p = PatrolOf(c.world, ally);
      if (!p) continue;
      const int32_t state = StateAt(*p, Now());
      // If several phases passed since the last step, say from 2 to 4, the members get one update
      // with the phase of now.
      if (state == p->toldState) continue;
      p->toldState = state;
      if (auto saved = SavePatrol(c.world, *p); !saved) return saved;
      for (const AllyMember& m : MembersOf(c.world, ally))
        if (m.player == c.playerId || (isOnline && isOnline(m.player))) {
          // The command's player gets a reply and is told even when isOnline does not list them;
          // the others get a push.
          if (m.player == c.playerId)
            c.Reply(Update(c.world, *p, m.player));
          else
            c.Push(m.player, Update(c.world, *p, m.player));
        }
    }
    return {};
  }
};

AlliancePatrol::AlliancePatrol(std::shared_ptr<const CsvFolderTables> tables, Settings settings,
                               std::function<bool(int64_t)> isOnline)
    : impl_(std::make_shared<Impl>()) {
  impl_->tables = std::move(tables);
  impl_->settings = std::move(settings);
  impl_->isOnline = std::move(isOnline);
}

// A cheap test that needs no lock or database: false while the clock still shows the second of the
// last Step, true as soon as it shows another.
bool AlliancePatrol::StepDue() const {
  return Now() != impl_->checkedSecond.load();
}

core::Status AlliancePatrol::Step(CommandContext& c) {
  return impl_->Step(c);
}

core::Status AlliancePatrol::Serve(CommandContext& c, int32_t func) {
  // The handlers read and write the patrol tables straight away, so these must exist before any of
  // them runs.
  if (auto ready = impl_->Ready(c.world); !ready) return ready;
  switch (func) {
    case code::kSendAllyPatrolInfoRequest: {
      auto p = impl_->OwnPatrol(c);
      if (!p) return impl_->Refuse(c, kRetPatrolNone);
      c.Reply(impl_->Info(c.world, *p, c.playerId));
      return {};
    }
    case code::kSendAllyPatrolSelect:
      return impl_->Select(c);
    case code::kSendAllyQuizAnswer:
      return impl_->Answer(c);
    case code::kSendAllyPatrolCheer:
      return impl_->Cheer(c);
    // Here a missing patrol, a wrong phase or a throw already made is no error: the request simply
    // gets no reply.
    case code::kSendAllyPatrolPopupRequest: {
      auto p = impl_->OwnPatrol(c);
      if (p && impl_->StateAt(*p, Now()) >= 4 && impl_->StateAt(*p, Now()) < kEnded &&
          impl_->MemberOf(c.world, p->ally, c.playerId).dice == 0)
        c.Reply(Reply(code::kCB_AllyPatrolPopup));
      return {};
    }
    case code::kSendAllyPatrolDice:
      return impl_->Dice(c);
    default:
      return impl_->Refuse(c, kRetUnknownCommand);
  }
}

// Each handler holds a shared pointer, so the patrol lives as long as the command table keeps its
// handlers. Step is not registered here; it has to be called separately, with StepDue as its test.
void RegisterAlliancePatrolCommands(CommandTable& table, std::shared_ptr<AlliancePatrol> patrol) {
  for (int32_t func : {code::kSendAllyPatrolInfoRequest, code::kSendAllyQuizAnswer, code::kSendAllyPatrolCheer,
                       code::kSendAllyPatrolPopupRequest, code::kSendAllyPatrolSelect, code::kSendAllyPatrolDice})
    table.Register(func, [patrol, func](CommandContext& c) { return patrol->Serve(c, func); });
}

}  // namespace devstack
