// The country war: its record in the world (the hour it belongs to, the half-seconds stepped, both bases, every
// actor), the commands of family 3280, and the war's course on the world clock.
#include "devstack/CountryWar.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/PvpCommands.h"
#include "devstack/ServerFight.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/CountryWarRules.h"
#include "net/DynNetObject.h"

namespace devstack {

using core::Value;
namespace cw = game::rules::countrywar;
namespace cf = game::rules::countrywar::field;
namespace acc = game::rules::account;
namespace code = game::rules::countrywar::cmd;

namespace {

// The family number that the war's own replies carry as "func"; Update and the camp change answer
// under other families.
constexpr int32_t kFamily = game::rules::ReplyFunc::kCB_CountryWarSystem;
// Steps are numbered as half-seconds of the world clock, not of the war. Step and Run turn seconds
// into steps with a plain "* 2", so this value cannot change without them.
constexpr double kStepSeconds = 0.5;
// Measured on each axis by itself, so the meeting area is a square and not a circle.
constexpr float kMeetDistance = 40;
// An actor that has not picked its line this long after its choice ended is sent down the middle.
constexpr int64_t kLineGraceSeconds = 5;
// The members of the stack's own record.
constexpr std::string_view kUid = "uid", kStart = "start", kStepped = "stepped", kClosed = "closed", kEast = "east",
                           kWest = "west", kEastNet = "eastNet", kWestNet = "westNet", kActors = "actors", kNet = "net",
                           kCamp = "camp", kTeam = "team", kStrengths = "strengths", kMaxima = "maxima", kLine = "line",
                           kState = "state", kX = "x", kY = "y", kEnd = "end", kName = "name", kLevel = "level",
                           kHead = "head", kLook = "look", kDamage = "damage";

// An entry that is no number reads 0 instead of being dropped, which keeps team, strengths and
// maxima lined up by index.
std::vector<int64_t> Longs(const Value& table, std::string_view name) {
  std::vector<int64_t> out;
  const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
  if (v && v->IsList())
    for (const Value& x : v->AsList()) out.push_back(net::DynNetObject::ToInt64(x).value_or(0));
  return out;
}
// This reader and the two after it give a neutral value for a missing member or one of another
// type, so an incomplete record still loads.
int64_t Long(const Value& table, std::string_view name) {
  const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
  return v ? net::DynNetObject::ToInt64(*v).value_or(0) : 0;
}
float Float(const Value& table, std::string_view name) {
  const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
  return v ? static_cast<float>(v->ToDouble().value_or(0)) : 0.0f;
}
std::string Text(const Value& table, std::string_view name) {
  const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
  return v && v->IsString() ? v->AsString() : std::string();
}

// The head of a war reply; the callers add their own members to it.
Value Reply(int32_t subFunc) {
  return Table({{"func", Value(kFamily)}, {"subFunc", Value(subFunc)}});
}

// The entries strengths[i] and maxima[i] belong to the general team[i]. The meaning of stateEnd
// depends on the state: the end of the line choice, or the end of the time out. The mask lives in
// memory during a run and is not stored.
struct Actor {
  int64_t uid = 0;
  std::string net;
  int32_t camp = cw::kEast;
  std::vector<int64_t> team, strengths, maxima;
  int32_t line = 2, state = cw::kInCamp;
  float x = 0, y = 0;
  int64_t stateEnd = 0;
  std::string name;
  int64_t level = 1, head = 0, look = 0;
  int64_t damage = 0;  // what the actor took from the other camp's base in this war
  std::string mask;    // set: its owner and the field's viewers are told
};

// The default is a closed war that started at 0, so a world without a record has nothing running
// until Current begins a war.
struct War {
  int64_t start = 0, stepped = 0;
  bool closed = true;
  int64_t east = 0, west = 0;
  std::string eastNet, westNet;
  std::vector<Actor> actors;

  // The pointer leads into the vector, so adding an actor makes it invalid.
  Actor* Find(int64_t uid) {
    for (Actor& a : actors)
      if (a.uid == uid) return &a;
    return nullptr;
  }
  // Returns a reference, so StepOnce can lower the value in place. A camp other than west gives
  // the east base.
  int64_t& BaseOf(int32_t camp) { return camp == cw::kWest ? west : east; }
};

// Reads back what WarValue wrote; a member added to one has to be added to the other under the
// same name.
War WarFrom(const Value& r) {
  War w;
  w.start = Long(r, kStart);
  w.stepped = Long(r, kStepped);
  w.closed = Long(r, kClosed) != 0;
  w.east = Long(r, kEast);
  w.west = Long(r, kWest);
  w.eastNet = Text(r, kEastNet);
  w.westNet = Text(r, kWestNet);
  const Value* list = r.IsMap() ? r.AsMap().Get(kActors) : nullptr;
  if (list && list->IsList())
    for (const Value& v : list->AsList()) {
      Actor a;
      a.uid = Long(v, kUid);
      a.net = Text(v, kNet);
      // Anything but west becomes east, so the rest of the code deals with two camps.
      a.camp = Long(v, kCamp) == cw::kWest ? cw::kWest : cw::kEast;
      a.team = Longs(v, kTeam);
      a.strengths = Longs(v, kStrengths);
      a.maxima = Longs(v, kMaxima);
      // Clamped because the line picks a path: a missing one reads 0 and becomes 1, one past the
      // last becomes the last.
      a.line = static_cast<int32_t>(std::clamp<int64_t>(Long(v, kLine), 1, cw::kLineCount));
      a.state = static_cast<int32_t>(Long(v, kState));
      a.x = Float(v, kX);
      a.y = Float(v, kY);
      a.stateEnd = Long(v, kEnd);
      a.name = Text(v, kName);
      a.level = Long(v, kLevel);
      a.head = Long(v, kHead);
      a.look = Long(v, kLook);
      a.damage = Long(v, kDamage);
      // An actor without a player or a net identity could not be found or addressed, so it is
      // dropped.
      if (a.uid > 0 && !a.net.empty()) w.actors.push_back(std::move(a));
    }
  return w;
}

// The mask is left out because Run has sent and cleared it before the war is saved. The record's
// own RPCNetID is not known here either; Save puts it back.
Value WarValue(const War& w) {
  Value list = Value::MakeList();
  for (const Actor& a : w.actors)
    list.AsList().push_back(Table({{kUid, Value(a.uid)},
                                   {kNet, Value(a.net)},
                                   {kCamp, Value(a.camp)},
                                   {kTeam, Int64List(a.team)},
                                   {kStrengths, Int64List(a.strengths)},
                                   {kMaxima, Int64List(a.maxima)},
                                   {kLine, Value(a.line)},
                                   {kState, Value(a.state)},
                                   {kX, Value(static_cast<double>(a.x))},
                                   {kY, Value(static_cast<double>(a.y))},
                                   {kEnd, Value(a.stateEnd)},
                                   {kName, Value(a.name)},
                                   {kLevel, Value(a.level)},
                                   {kHead, Value(a.head)},
                                   {kLook, Value(a.look)},
                                   {kDamage, Value(a.damage)}}));
  return Table({{kStart, Value(w.start)},
                {kStepped, Value(w.stepped)},
                {kClosed, Value(w.closed ? 1 : 0)},
                {kEast, Value(w.east)},
                {kWest, Value(w.west)},
                {kEastNet, Value(w.eastNet)},
                {kWestNet, Value(w.westNet)},
                {kActors, list}});
}

// The actor as the client's record; `mask` names what changed.
Value ActorRecord(const Actor& a, std::string_view mask) {
  // Integer percentages per slot: 30 of 120 gives 25. A slot whose maximum is missing or 0 shows 0
  // instead of dividing by it.
  std::vector<int64_t> percents;
  for (size_t i = 0; i < a.strengths.size(); ++i)
    percents.push_back(i < a.maxima.size() && a.maxima[i] > 0 ? a.strengths[i] * 100 / a.maxima[i] : 0);
  // The camp fills both side members and the name both name members. The state itself goes into
  // actorState, while the member called State carries the second at which it ends.
  Value r = Table({{"RPCNetID", Value(a.net)},
                   {"ClassID", Value(0)},
                   {cf::uid, Value(a.uid)},
                   {cf::actorUid, Value(a.uid)},
                   {cf::campSide, Value(a.camp)},
                   {cf::warSide, Value(a.camp)},
                   {cf::actorState, Value(a.state)},
                   {cf::warLine, Value(a.line)},
                   {cf::posX, Value(static_cast<double>(a.x))},
                   {cf::posY, Value(static_cast<double>(a.y))},
                   {cf::caption, Value(a.name)},
                   {cf::actorName, Value(a.name)},
                   {cf::level, Value(a.level)},
                   {cf::head, Value(a.head)},
                   {cf::appearance, Value(a.look)},
                   {cf::teamGenerals, Int64List(a.team)},
                   {cf::slotValues, Int64List(a.strengths)},
                   {cf::slotValuesFull, Int64List(a.maxima)},
                   {cf::slotPercents, Int64List(percents)},
                   {cf::State, Value(a.stateEnd)}});
  r.AsMap().Set(cf::PRCMask, Value(mask.empty() ? std::string("4,5,6") : std::string(mask)));
  return r;
}

// A base travels in the same kind of record as an actor, under a reserved uid. Run recognises that
// uid through cw::IsBase and looks for no owner behind it.
Value BaseRecord(const War& w, int32_t camp, int64_t full, std::string_view mask) {
  const cw::Point at = cw::BasePoint(camp);
  const int64_t value = camp == cw::kWest ? w.west : w.east;
  Value r = Table({{"RPCNetID", Value(camp == cw::kWest ? w.westNet : w.eastNet)},
                   {"ClassID", Value(0)},
                   {cf::uid, Value(camp == cw::kWest ? cw::kWestBase : cw::kEastBase)},
                   {cf::actorUid, Value(camp == cw::kWest ? cw::kWestBase : cw::kEastBase)},
                   {cf::campSide, Value(camp)},
                   {cf::warSide, Value(camp)},
                   {cf::actorState, Value(cw::kInCamp)},
                   {cf::warLine, Value(2)},
                   {cf::posX, Value(static_cast<double>(at.x))},
                   {cf::posY, Value(static_cast<double>(at.y))},
                   {cf::caption, Value("")},
                   {cf::appearance, Value(0)},
                   {cf::baseValue, Value(value)},
                   {cf::baseValueUnit, Value(1)},
                   {cf::baseValueMax, Value(full)},
                   {cf::baseCaptionValue, Value(value)},
                   {cf::baseCaptionUnit, Value(1)}});
  r.AsMap().Set(cf::PRCMask, Value(std::string(mask)));
  return r;
}

// Wraps a list of actor and base records into the general update reply, the form in which changes
// reach players who did not ask for them.
Value Update(Value records) {
  return Table({{"func", Value(game::rules::ReplyFunc::kCB_Update)},
                {"subFunc", Value(std::string(cw::kActorKind))},
                {"NetGroup", std::move(records)}});
}

}  // namespace

// The war itself is not kept here: it lives in the world's record and is loaded for each call. The
// lock guards the viewers, while steppedHalves is atomic so that StepDue needs no lock. The other
// members are set once by the constructor.
struct CountryWar::Impl {
  std::shared_ptr<ServerFights> fights;
  Settings settings;
  std::function<double()> now;
  std::function<bool(int64_t)> isOnline;
  std::mutex lock;
  std::set<int64_t> viewers;              // players whose field is open
  std::atomic<int64_t> steppedHalves{0};  // the half-seconds stepped so far (the pump's cheap check)

  // Without a clock the time stands at 0.
  double Now() const { return now ? now() : 0; }
  int64_t Start(double t) const { return cw::WarStart(static_cast<int64_t>(std::floor(t)), settings.startSecondOfDay); }

  // ---- the record ----
  static core::Result<War> Load(GameWorld& world) {
    // A world without the record gives the default war, which is closed; a failed read is passed
    // on as an error.
    auto stored = world.Record(kWorldOwner, kCountryWarKind);
    if (!stored) return core::Fail(stored.error());
    return stored.value().IsMap() ? WarFrom(stored.value()) : War{};
  }
  static core::Status Save(GameWorld& world, const War& w) {
    auto stored = world.Record(kWorldOwner, kCountryWarKind);
    if (!stored) return core::Fail(stored.error());
    // The first save adds the record, later ones replace it.
    if (!stored.value().IsMap()) {
      auto added = world.AddRecord(kWorldOwner, kCountryWarKind, WarValue(w));
      return added ? core::Status{} : core::Fail(added.error());
    }
    Value record = WarValue(w);
    // WarValue builds a fresh table, so the stored identity is carried over; without this line the
    // record would be saved without it.
    if (const Value* id = stored.value().AsMap().Get("RPCNetID")) record.AsMap().Set("RPCNetID", *id);
    return world.SaveRecord(kWorldOwner, kCountryWarKind, record);
  }

  // The war of the clock's hour: a new one begins with both bases full and an empty field.
  core::Status Current(CommandContext& c, War& w, double t) {
    const int64_t start = Start(t);
    // The war stays as it is when it already belongs to this start, and also before the start
    // computed from the clock.
    if (w.start == start || t < static_cast<double>(start)) return {};
    // A clock that was set back does not throw away a war that began later.
    if (w.start > start) return {};
    // The last war's actors and their damage go with it, so the shares of a war have to be read
    // before the next one begins.
    w = War{};
    w.start = start;
    // A war first noticed at 100.7 gets floor(201.4) = 201 and is stepped from half-second 202 on;
    // the time before that is not played afterwards.
    w.stepped = static_cast<int64_t>(std::floor(t / kStepSeconds));
    w.closed = false;
    w.east = w.west = settings.baseValue;
    for (std::string* net : {&w.eastNet, &w.westNet}) {
      auto made = c.world.NewIdentity();
      if (!made) return core::Fail(made.error());
      *net = made.value();
    }
    {
      // Players have to enter again to see the new field.
      std::lock_guard guard(lock);
      viewers.clear();
    }
    core::Logger::LogInfo("country war of " + std::to_string(start) + " begins");
    return {};
  }
  // Both tests are needed: a fallen base closes the war before its time, and the time can run out
  // before a step has closed it.
  bool Running(const War& w, double t) const {
    return !w.closed && cw::WarOpen(static_cast<int64_t>(std::floor(t)), w.start);
  }

  // ---- sending ----
  std::set<int64_t> Viewers() {
    // Hands out a copy, so that sending goes on without the lock.
    std::lock_guard guard(lock);
    return viewers;
  }
  void SendTo(CommandContext& c, const std::set<int64_t>& players, const Value& table) {
    for (int64_t p : players) {
      // The player whose command is running gets the table as a reply, the others as a push.
      // Without an isOnline function everybody counts as online.
      if (p == c.playerId)
        c.Reply(table);
      else if (!isOnline || isOnline(p))
        c.Push(p, table);
    }
  }
  // The changed records to every viewer but `except` (who has its own reply).
  void Broadcast(CommandContext& c, Value records, int64_t except) {
    // Nothing changed means no update at all, not an empty one.
    if (records.AsList().empty()) return;
    std::set<int64_t> to = Viewers();
    to.erase(except);
    for (int64_t p : to)
      if (p != c.playerId && (!isOnline || isOnline(p))) c.Push(p, Update(records));
  }

  // ---- the war's course ----
  core::Status Step(CommandContext& c) {
    // Loads the war, begins a new one if its time has come, plays the missing half-seconds and
    // saves. Commands and the clock's pump both come through here, so they advance the war in the
    // same way.
    auto loaded = Load(c.world);
    if (!loaded) return core::Fail(loaded.error());
    War& w = loaded.value();
    const double t = Now();
    // Remembered so that a war begun in this call is saved even when no half-second is due yet.
    const int64_t before = w.start;
    if (auto current = Current(c, w, t); !current) return current;
    // Capped at the war's last half-second, so a late call does not march anyone past the end.
    const int64_t to = std::min(static_cast<int64_t>(std::floor(t / kStepSeconds)), (w.start + cw::kWarSeconds) * 2);
    const bool due = !w.closed && to > w.stepped;
    if (due)
      if (auto run = Run(c, w, w.stepped, to); !run) return run;
    if (due || w.start != before) {
      // Taken as a maximum, so a clock that went back does not make steps play twice.
      w.stepped = std::max(w.stepped, to);
      if (auto saved = Save(c.world, w); !saved) return saved;
    }
    // Uses the clock's own half-second and not the capped one; otherwise StepDue would stay true
    // after the war's end.
    steppedHalves = std::max<int64_t>(steppedHalves.load(), static_cast<int64_t>(std::floor(t / kStepSeconds)));
    return {};
  }

  // Half-seconds `from` (exclusive) to `to`.
  core::Status Run(CommandContext& c, War& w, int64_t from, int64_t to) {
    // Derived from the war's start alone, so the fights of one war share a seed however its steps
    // are split over calls. The unsigned product may wrap.
    const uint64_t seed = static_cast<uint64_t>(w.start) * 0xD1B54A32D192ED03ull;
    const int64_t eastBefore = w.east, westBefore = w.west;
    int32_t endType = 0, winner = -1;
    // From 201 to 204 this plays 202, 203 and 204. After a pause the missed steps run one by one
    // in a single call, and the loop stops at the step that ends the war.
    for (int64_t h = std::max(from + 1, w.start * 2); h <= to && endType == 0; ++h) {
      const double t = static_cast<double>(h) * kStepSeconds;
      if (auto stepped = StepOnce(c, w, t, seed); !stepped) return stepped;
      // Tested before the time, so a base that falls in the very last half-second still decides
      // the war.
      if (w.east <= 0 || w.west <= 0) {
        endType = 1;
        winner = w.west <= 0 ? cw::kEast : cw::kWest;
      } else if (h >= (w.start + cw::kWarSeconds) * 2) {
        // At the hour's end the camp with more of its base left wins; equal values win for neither.
        endType = 2;
        winner = w.east == w.west ? -1 : (w.east > w.west ? cw::kEast : cw::kWest);
      }
    }
    // Changes are collected over the whole run, so an actor that changed in several steps is sent
    // once, as it stands at the end.
    Value changed = Value::MakeList();
    for (Actor& a : w.actors) {
      if (a.mask.empty()) continue;
      changed.AsList().push_back(ActorRecord(a, a.mask));
      a.mask.clear();
    }
    // The value from before the run is compared, so an untouched base is not sent.
    if (w.east != eastBefore) changed.AsList().push_back(BaseRecord(w, cw::kEast, settings.baseValue, "5"));
    if (w.west != westBefore) changed.AsList().push_back(BaseRecord(w, cw::kWest, settings.baseValue, "5"));
    // The owners hear their own actors' changes even with the field closed.
    std::set<int64_t> told = Viewers();
    for (const Value& r : changed.AsList()) {
      const int64_t owner = Long(r, cf::uid);
      // Viewers are left out here because the broadcast below carries the whole list, and a base
      // has no owner to tell.
      if (cw::IsBase(owner) || told.count(owner)) continue;
      Value own = Value::MakeList();
      own.AsList().push_back(r);
      SendTo(c, {owner}, Update(own));
    }
    Broadcast(c, changed, 0);
    // Comes after the updates, so the last changes are sent before the result.
    if (endType != 0) return End(c, w, winner, endType);
    return {};
  }

  core::Status StepOnce(CommandContext& c, War& w, double t, uint64_t seed) {
    // The distance an actor can cover in one half-second.
    const float reach = cw::kMarchSpeed * static_cast<float>(kStepSeconds);
    // Where each actor stood before the step: two foes who walked past each other within it met on the way.
    std::vector<std::pair<float, float>> before;
    before.reserve(w.actors.size());
    for (const Actor& a : w.actors) before.emplace_back(a.x, a.y);
    for (Actor& a : w.actors) {
      // With a choice ending at 1000 and 5 seconds of grace, the actor is sent off at 1005. Until
      // then the player's own choice is still accepted by Line.
      if (a.state == cw::kChoosingLine && t >= static_cast<double>(a.stateEnd + kLineGraceSeconds)) {
        a.line = 2;
        a.state = cw::kMarching;
        a.mask = "4,5";
      }
      if (!cw::Marches(a.state)) continue;
      // Moves x and y in place along the rest of the line and returns true on arrival. The last
      // argument of MarchPath gives the direction, since the two camps walk the same lines from
      // opposite ends.
      if (!game::rules::allywar::WalkPath(cw::MarchPath(a.x, a.y, a.line, a.camp == cw::kEast), reach, a.x, a.y))
        continue;
      // At the other camp's base: its value falls, and the actor is back in its camp to choose a line again.
      int64_t& base = w.BaseOf(a.camp == cw::kEast ? cw::kWest : cw::kEast);
      // A base of 30 hit for 50 loses 30: its value does not fall below 0, and the actor is
      // credited with what was really there.
      const int64_t taken = std::min(base, settings.baseDamage);
      base -= taken;
      a.damage += taken;
      const cw::Point home = cw::CampStart(a.camp);
      a.x = home.x;
      a.y = home.y;
      // Skips the camp state that Join asks for: the team stays as it is, and the player just
      // picks a line again.
      a.state = cw::kChoosingLine;
      // The time is rounded up to a whole second, so an arrival at 1000.5 starts its choice at
      // 1001 and the player loses none of it.
      a.stateEnd = static_cast<int64_t>(std::ceil(t)) + static_cast<int64_t>(cw::kLineChoiceSeconds);
      a.mask = "4,5";
    }
    // Enemies that meet fight, each pair once a step.
    for (size_t i = 0; i < w.actors.size(); ++i) {
      // The outer loop takes east actors and the inner one west actors, so a pair comes up once.
      // The indexes also lead into the earlier positions, so the actors must not be added to or
      // reordered during a step.
      Actor& x = w.actors[i];
      if (x.camp != cw::kEast || !cw::Marches(x.state)) continue;
      for (size_t j = 0; j < w.actors.size(); ++j) {
        Actor& y = w.actors[j];
        if (y.camp != cw::kWest || !cw::Marches(y.state)) continue;
        const bool near = std::fabs(x.x - y.x) <= kMeetDistance && std::fabs(x.y - y.y) <= kMeetDistance;
        // The sign of the horizontal distance flips when two actors pass each other. Before: 100
        // and 160, so -60; after: 155 and 105, so +50. The product is negative although neither
        // distance is within 40. The vertical distance has to be small both times, so actors on
        // lines far apart do not meet.
        const bool crossed = (before[i].first - before[j].first) * (x.x - y.x) < 0 &&
                             std::fabs(before[i].second - before[j].second) <= kMeetDistance &&
                             std::fabs(x.y - y.y) <= kMeetDistance;
        if (!near && !crossed) continue;
        if (auto fought = Fight(c, x, y, t, seed); !fought) return fought;
        // A beaten east actor meets nobody else; a winner may meet the next west actor in the same
        // step.
        if (!cw::Marches(x.state)) break;
      }
    }
    return {};
  }

  // Two actors fight: the battle engine plays the east team against the west one from the war's seed; the loser is
  // out, the winner marches on. Each online owner watches the fight in its battle scene.
  core::Status Fight(CommandContext& c, Actor& east, Actor& west, double t, uint64_t seed) {
    // East is passed first, whoever walked into whom, so firstWins means that the east team won.
    const FieldMeeting meeting =
        MeetOnField(c, fights.get(), settings.battleId, seed, t, {east.uid, east.team, east.strengths},
                    {west.uid, west.team, west.strengths}, "country war");
    const bool eastWins = meeting.firstWins;
    Actor& winner = eastWins ? east : west;
    Actor& loser = eastWins ? west : east;
    winner.state = cw::kMarchingOn;
    winner.mask = "4,5";
    loser.state = cw::kOut;
    // The current strengths drop to 0 while the maxima stay, because Reborn restores the team from
    // them.
    std::fill(loser.strengths.begin(), loser.strengths.end(), 0);
    // Reborn measures its waiting time against this second.
    loser.stateEnd = static_cast<int64_t>(std::ceil(t)) + settings.outSeconds;
    loser.mask = "4,5,6";
    // Without a plan there is nothing to replay, but the result above stands.
    if (!meeting.plan) return {};
    // An owner who is offline gets no replay.
    std::vector<int64_t> owners;
    for (const Actor* owner : {&east, &west})
      if (!isOnline || isOnline(owner->uid)) owners.push_back(owner->uid);
    return ReplayToOwners(c, *fights, cw::kBattleType, *meeting.plan, owners);
  }

  // The war ends: every actor's owner hears whether its camp won.
  core::Status End(CommandContext& c, War& w, int32_t winner, int32_t endType) {
    // Only marked here; Step saves the war once Run has returned, so an error on the way leaves
    // the stored war open.
    w.closed = true;
    // A set, because a player can be both a viewer and the owner of an actor and should hear the
    // end once.
    std::set<int64_t> concerned = Viewers();
    for (const Actor& a : w.actors) concerned.insert(a.uid);
    for (int64_t p : concerned) {
      const Actor* a = w.Find(p);
      // A viewer without an actor is judged by the camp in its account; if that cannot be read, it
      // stays at -1.
      int32_t camp = a ? a->camp : -1;
      if (!a) {
        auto account = c.world.Record(p, kind::Account);
        if (account && account.value().IsMap()) camp = IntOf(account.value(), acc::campSide);
      }
      Value end = Reply(code::kCB_CountryWarBattleEnd);
      // In a draw the winner is -1, which would equal an unknown camp; the second test keeps that
      // from counting as a win.
      end.AsMap().Set("win", Value(camp == winner && winner >= 0 ? 1 : 0));
      end.AsMap().Set("endType", Value(endType));
      SendTo(c, {p}, end);
    }
    core::Logger::LogInfo("country war of " + std::to_string(w.start) + " ends: winner " + std::to_string(winner) +
                          ", end " + std::to_string(endType));
    return {};
  }
};

// Reads the stored war as it is, without stepping it first. The list holds actors that did no
// damage too, and is empty when no war has been stored.
core::Result<std::vector<CountryWarShare>> CountryWarShares(GameWorld& world) {
  auto war = CountryWar::Impl::Load(world);
  if (!war) return core::Fail(war.error());
  std::vector<CountryWarShare> out;
  for (const Actor& a : war.value().actors) out.push_back({a.uid, a.camp, a.damage});
  return out;
}

namespace {

// One command: the war moved on to now, the player's actor found, its checks and replies.
class WarCommand {
 public:
  // Made for a single command: Serve fills the war and the time before a handler uses them.
  WarCommand(CountryWar::Impl& war, CommandContext& c) : w_(war), c_(c) {}

  core::Status Serve(int32_t func) {
    if (auto stepped = w_.Step(c_); !stepped) return stepped;
    // Step worked on a copy of its own and saved it, so the war is loaded again to see what those
    // steps changed.
    auto loaded = CountryWar::Impl::Load(c_.world);
    if (!loaded) return core::Fail(loaded.error());
    war_ = std::move(loaded.value());
    // Read once, so a handler checks and sets its times against the same moment.
    t_ = w_.Now();
    switch (func) {
      case code::kRequestCountryWarEnter:
        return Enter();
      case code::kRequestCountryWarJoin:
        return Join();
      case code::kRequestCountryWarLine:
        return Line();
      case code::kRequestCountryWarReborn:
        return Reborn();
      case code::kRequestCountryWarLeave: {
        // The braces release the lock before the reply. Leaving closes the player's view only: its
        // actor stays in the war and marches on.
        std::lock_guard guard(w_.lock);
        w_.viewers.erase(c_.playerId);
      }
        c_.Reply(Reply(code::kCB_CountryWarLeave));
        return {};
      // Acknowledged without changing the war.
      case code::kRequestCountryWarReturn:
        c_.Reply(Reply(code::kCB_CountryWarReturn));
        return {};
      // Handled here because changing camp depends on whether the player has an actor in the
      // running war.
      case game::rules::Func::kRequestChangeArea:
        return ChangeCamp();
      default:
        return {};
    }
  }

 private:
  // Sends the refusal to the player and the reason to the log.
  void Deny(int32_t ret, const std::string& why) {
    core::Logger::LogWarning("devstack: country war refused " + std::to_string(c_.Int("func")) + " of player " +
                             std::to_string(c_.playerId) + ": " + why);
    c_.Error(ret);
  }
  // Lets a handler refuse and return in one statement. The status is empty, because a refusal is
  // an answer and not a failure.
  core::Status Refuse(int32_t ret, const std::string& why) {
    Deny(ret, why);
    return {};
  }
  core::Status Save() { return CountryWar::Impl::Save(c_.world, war_); }
  // The own actor's record as the reply `subFunc`, and the change to the other viewers.
  void ReplyActor(int32_t subFunc, const Actor& a, std::string_view mask) {
    // Handlers save before they call this, so nobody is told of a change that was not stored. The
    // other viewers get the same record as an update.
    Value reply = Reply(subFunc);
    reply.AsMap().Set(cw::kActorKey, ActorRecord(a, mask));
    c_.Reply(reply);
    Value list = Value::MakeList();
    list.AsList().push_back(ActorRecord(a, mask));
    w_.Broadcast(c_, list, c_.playerId);
  }
  // The player's running actor, or a refusal.
  Actor* Own() {
    // Null means that the refusal has already been sent, so callers return an empty status and
    // must not answer again.
    if (!w_.Running(war_, t_)) {
      Deny(kRetCountryWarClosed, "the war is not running");
      return nullptr;
    }
    Actor* a = war_.Find(c_.playerId);
    if (!a) Deny(kRetCountryWarNotIn, "no actor in the war");
    return a;
  }

  core::Status Enter() {
    if (!w_.Running(war_, t_)) return Refuse(kRetCountryWarClosed, "the war is not running");
    auto account = LoadAccount(c_);
    if (!account) return core::Fail(account.error());
    const Value& a = account.value();
    if (IntOf(a, acc::LV) < cw::kEntryLevel) return Refuse(kRetCountryWarLevel, "below the entry level");
    const int32_t camp = IntOf(a, acc::campSide);
    if (camp != cw::kEast && camp != cw::kWest) return Refuse(kRetCountryWarNoCamp, "no camp");
    // An actor that is already there is used again with its place, state and team, so closing and
    // reopening the field gains nothing.
    Actor* own = war_.Find(c_.playerId);
    if (!own) {
      // The limit concerns new actors; a player who is already in can come back to a full field.
      if (war_.actors.size() >= cw::kMaxActors) return Refuse(kRetCountryWarFull, "the field is full");
      auto net = c_.world.NewIdentity();
      if (!net) return core::Fail(net.error());
      Actor made;
      made.uid = c_.playerId;
      made.net = net.value();
      made.camp = camp;
      const cw::Point home = cw::CampStart(camp);
      made.x = home.x;
      made.y = home.y;
      war_.actors.push_back(std::move(made));
      // Taken after the push, which may have moved the whole vector.
      own = &war_.actors.back();
    }
    // Name, level and look are refreshed at each entry, so the field follows the account.
    own->name = Text(a, acc::nickName);
    own->level = IntOf(a, acc::LV);
    own->head = IntOf(a, acc::headIcon);
    // The first general stands for the actor once there is a team, the head icon before that.
    own->look = own->team.empty() ? IntOf(a, acc::headIcon) : own->team.front();
    if (auto saved = Save(); !saved) return saved;
    {
      // Comes after the save, so a failed entry leaves no viewer behind.
      std::lock_guard guard(w_.lock);
      w_.viewers.insert(c_.playerId);
    }
    // The bases first, then the player's own actor, then the others.
    Value list = Value::MakeList();
    list.AsList().push_back(BaseRecord(war_, cw::kEast, w_.settings.baseValue, "4,5"));
    list.AsList().push_back(BaseRecord(war_, cw::kWest, w_.settings.baseValue, "4,5"));
    list.AsList().push_back(ActorRecord(*own, "4,5,6"));
    // The player's own actor is already in the list and must not appear twice.
    for (const Actor& other : war_.actors)
      if (other.uid != c_.playerId) list.AsList().push_back(ActorRecord(other, "4,5,6"));
    Value reply = Reply(code::kCB_CountryWarEnter);
    reply.AsMap().Set(cw::kActorsKey, list);
    c_.Reply(reply);
    return {};
  }

  core::Status Join() {
    Actor* a = Own();
    if (!a) return {};
    // An actor is in its camp when it is new or has come back through Reborn, so a team cannot be
    // swapped on the march.
    if (a->state != cw::kInCamp) return Refuse(kRetCountryWarWrongState, "not in the camp");
    const auto ids = ReadValueList(c_.Text("partners"));
    if (!c_.Misfit().empty()) return {};
    if (!ids || ids->empty() || ids->size() > cw::kTeamMax) return Refuse(kRetCountryWarBadTeam, "no team of 1-6");
    auto partners = c_.world.Records(c_.playerId, kind::Partner);
    if (!partners) return core::Fail(partners.error());
    std::vector<int64_t> team, strengths;
    for (int32_t id : *ids) {
      // The same general must not fill two slots. The search through the team is short, as its
      // size was limited above.
      if (id <= 0 || std::find(team.begin(), team.end(), id) != team.end())
        return Refuse(kRetCountryWarBadTeam, "general " + std::to_string(id) + " twice or none");
      const Value* general = nullptr;
      // The generals are looked up among the player's own records, so neither ownership nor
      // strength is taken from the request.
      for (const Value& p : partners.value())
        if (IntOf(p, "partnerId") == id) general = &p;
      if (!general) return Refuse(kRetCountryWarBadTeam, "general " + std::to_string(id) + " is not the player's");
      team.push_back(id);
      // At least 1, so the maximum set below is above 0 and the percentage of a fresh slot is 100.
      strengths.push_back(std::max(1, IntOf(*general, "power")));
    }
    a->team = team;
    a->strengths = strengths;
    // A snapshot: a general who grows stronger later counts with the new power only after the next
    // join.
    a->maxima = strengths;
    a->look = team.front();
    a->state = cw::kChoosingLine;
    // A join at 1000.2 counts from 1001; if no line has come when the grace time is over as well,
    // StepOnce picks the middle one.
    a->stateEnd = static_cast<int64_t>(std::ceil(t_)) + static_cast<int64_t>(cw::kLineChoiceSeconds);
    if (auto saved = Save(); !saved) return saved;
    ReplyActor(code::kCB_CountryWarActorJoin, *a, "5,6");
    return {};
  }

  core::Status Line() {
    const int32_t line = c_.Int("line");
    if (!c_.Misfit().empty()) return {};
    Actor* a = Own();
    if (!a) return {};
    if (line < 1 || line > cw::kLineCount) return Refuse(kRetCountryWarBadLine, "line " + std::to_string(line));
    // A choice that comes after StepOnce has sent the actor off is refused here, because the actor
    // is marching by then.
    if (a->state != cw::kChoosingLine) return Refuse(kRetCountryWarWrongState, "not choosing a line");
    a->line = line;
    a->state = cw::kMarching;
    if (auto saved = Save(); !saved) return saved;
    ReplyActor(code::kCB_CountryWarActorMove, *a, "4,5");
    return {};
  }

  core::Status Reborn() {
    Actor* a = Own();
    if (!a) return {};
    // Relies on the numbering of the states: kOut and whatever is above it count as out.
    if (a->state < cw::kOut) return Refuse(kRetCountryWarWrongState, "not out of the war");
    // The return opens a little before the stored end: with an end at 1000 and a hold of, say, 3
    // seconds, it is accepted from 997 on.
    if (t_ < static_cast<double>(a->stateEnd - game::rules::allywar::kReviveHoldSeconds))
      return Refuse(kRetCountryWarNotYet, "out until " + std::to_string(a->stateEnd));
    const cw::Point home = cw::CampStart(a->camp);
    a->x = home.x;
    a->y = home.y;
    // The team comes back at full strength, but in the camp state, so the player has to join again
    // before marching.
    a->strengths = a->maxima;
    a->state = cw::kInCamp;
    a->stateEnd = 0;
    if (auto saved = Save(); !saved) return saved;
    ReplyActor(code::kCB_CountryWarReborn, *a, "4,5,6");
    return {};
  }

  // The other camp; not while the player's actor stands in the running war (it would fight for both).
  core::Status ChangeCamp() {
    if (w_.Running(war_, t_) && war_.Find(c_.playerId))
      return Refuse(kRetCountryWarInWar, "the player's actor is in the war");
    auto account = LoadAccount(c_);
    if (!account) return core::Fail(account.error());
    Value& a = account.value();
    // East becomes west and anything else becomes east, so an account without a camp ends up in
    // the east.
    const int32_t camp = IntOf(a, acc::campSide) == cw::kEast ? cw::kWest : cw::kEast;
    SetInt(a, acc::campSide, camp);
    // The change list is empty, as there is no numbered change to name with this update.
    if (auto saved = SaveAccount(c_, a, ""); !saved) return saved;
    c_.Reply(Table({{"func", Value(game::rules::ReplyFunc::kCB_GeneralSystem)},
                    {"subFunc", Value(game::rules::SubFunc::kCB_ChangeArea)},
                    {"area", Value(camp)}}));
    return {};
  }

  CountryWar::Impl& w_;
  CommandContext& c_;
  War war_;
  double t_ = 0;
};

}  // namespace

CountryWar::CountryWar(std::shared_ptr<ServerFights> fights, Settings settings, std::function<double()> now,
                       std::function<bool(int64_t)> isOnline)
    : impl_(std::make_shared<Impl>()) {
  // The pointer may be empty: Fight hands it on as it is and uses it itself only when a plan came
  // back.
  impl_->fights = std::move(fights);
  impl_->settings = settings;
  impl_->now = std::move(now);
  impl_->isOnline = std::move(isOnline);
}

core::Status CountryWar::Serve(CommandContext& c, int32_t func) {
  // A new object for each command, so nothing carries over between commands except what Impl and
  // the world's record hold.
  return WarCommand(*impl_, c).Serve(func);
}

bool CountryWar::StepDue() const {
  // Cheap enough to ask often, since it reads the clock and one number and leaves the world alone.
  // At 100.7 the clock stands at half-second 201, so a step is due while 200 is the last one done.
  return static_cast<int64_t>(std::floor(impl_->Now() / kStepSeconds)) > impl_->steppedHalves.load();
}

core::Status CountryWar::Step(CommandContext& c) {
  return impl_->Step(c);
}

// Keeps the start time in the player's global record in line with the clock. A player without that
// record is left alone.
core::Status CountryWar::KeepSchedule(CommandContext& c) {
  auto read = c.world.Record(c.playerId, kind::Global);
  if (!read) return core::Fail(read.error());
  if (!read.value().IsMap()) return {};
  const int64_t start = impl_->Start(impl_->Now());
  const Value* kept = read.value().AsMap().Get(cf::CountryWarStartTime);
  // Most calls end here, so the record is written and sent only when the start time has moved on.
  if (kept && net::DynNetObject::ToInt64(*kept).value_or(0) == start) return {};
  Value record = read.value().CloneDeep();
  record.AsMap().Set(cf::CountryWarStartTime, Value(start));
  if (auto saved = c.world.SaveRecord(c.playerId, kind::Global, record); !saved) return saved;
  c.UpdateRecord(kind::Global, record);
  return {};
}

void RegisterCountryWarCommands(CommandTable& table, std::shared_ptr<CountryWar> war) {
  // Runs ahead of the commands, so the player's record names the right start before a handler
  // works with it.
  table.AddBefore([war](CommandContext& c) { return war->KeepSchedule(c); });
  // The number is captured by value, because the loop variable is gone when the handler runs. The
  // handlers share one war, which stays alive with the table.
  for (int32_t func : {code::kRequestCountryWarJoin, code::kRequestCountryWarLine, code::kRequestCountryWarReborn,
                       code::kRequestCountryWarEnter, code::kRequestCountryWarLeave, code::kRequestCountryWarReturn,
                       game::rules::Func::kRequestChangeArea})
    table.Register(func, [war, func](CommandContext& c) { return war->Serve(c, func); });
}

}  // namespace devstack
