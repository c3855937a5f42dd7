// Package cache: staging file with resume, size + CRC + signature checks, atomic acceptance, expiry and LRU limit.
#include "engine/assets/PackageCache.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>

#include "core/Clock.h"
#include "core/Crc32.h"
#include "core/Json.h"
#include "core/Logger.h"
#include "engine/assets/FileIo.h"
#include "engine/crypto/Digest.h"
#include "engine/crypto/Ed25519.h"

namespace engine::assets {
namespace fs = std::filesystem;

namespace {

// Pads with zeros: 255 with 8 digits gives "000000ff". The buffer has room for 16 digits and the
// terminator, so digits must not go above 16.
std::string Hex(uint64_t value, int digits) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%0*llx", digits, static_cast<unsigned long long>(value));
  return buffer;
}

// Mixes in one byte at a time by xor and multiply, modulo 2^64. The result is part of the cached
// file names, so with other constants LoadIndex would no longer find the existing files and would
// forget their entries.
uint64_t Fnv1a64(std::string_view text) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

void RemoveQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// Borrows the text without copying it; the text must outlive the span.
std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string PackageSigningMessage(ContentPackageKind kind, std::string_view name, int32_t version,
                                  std::string_view bytes) {
  // Kind, name and version are signed along with the content hash, so a signed package cannot pass
  // as another one or as another version. The signer must produce exactly these bytes: one changed
  // space or line break makes every existing signature fail.
  return "qo-package-signature 2\nkind " + std::string(ContentPackageKindName(kind)) + "\nname " + std::string(name) +
         "\nversion " + std::to_string(version) + "\nsha256 " + crypto::Sha256Hex(AsBytes(bytes)) + "\n";
}

std::string PackageNameOfUrl(std::string_view url) {
  // The query goes first, since it may hold a slash of its own: "a/tree.pkg?v=x/y" must give
  // "tree", not "y".
  url = url.substr(0, url.find_first_of("?#"));
  const size_t slash = url.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? url : url.substr(slash + 1);
  // A name that is nothing but ".pkg" is left whole. An address ending in a slash gives an empty
  // name, which Fetch refuses.
  if (name.size() > 4 && name.ends_with(".pkg")) name.remove_suffix(4);
  return std::string(name);
}

namespace {

bool IsLoopbackHost(std::string_view host) {
  // The brackets are still there because PackageUrlAllowed cuts an IPv6 host just after the
  // closing one.
  if (host == "localhost" || host == "[::1]") return true;
  // A dotted quad in 127.0.0.0/8.
  int parts = 0;
  int first = -1;
  while (!host.empty()) {
    const size_t dot = host.find('.');
    const std::string_view part = host.substr(0, dot);
    // At most three characters, all digits: std::stoi can then neither throw nor accept a sign or
    // a leading space.
    if (part.empty() || part.size() > 3 ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    const int value = std::stoi(std::string(part));
    if (value > 255) return false;
    if (parts == 0) first = value;
    ++parts;
    if (dot == std::string_view::npos) break;
    host.remove_prefix(dot + 1);
    // Without this, a trailing dot would end the loop with four parts counted and the host would
    // pass.
    if (host.empty()) return false;
  }
  // Exactly four parts are required, so a short form such as 127.1 is refused.
  return parts == 4 && first == 127;
}

std::string Lowercase(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool PackageUrlAllowed(std::string_view url) {
  const std::string scheme = Lowercase(url.substr(0, std::min(url.find("://"), url.size())));
  if (scheme != "http") return true;  // https, or a local file the fetcher reads
  std::string_view authority = url.substr(7);
  // Cuts off path, query and fragment first, so that an @ or a colon in them is not taken for part
  // of the host.
  authority = authority.substr(0, authority.find_first_of("/?#"));
  // What stands before the last @ is user information: in "localhost@far" the host is "far", and
  // reading from the left would take it for this machine.
  if (const size_t at = authority.find_last_of('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority;
  if (host.starts_with("[")) {
    // An IPv6 address has colons of its own, so it ends at the bracket and not at the first colon:
    // "[::1]:8080" gives "[::1]".
    host = host.substr(0, host.find(']') == std::string_view::npos ? host.size() : host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  return IsLoopbackHost(Lowercase(host));
}

SignatureCheck Ed25519SignatureCheck(std::span<const uint8_t> publicKey) {
  // Copied because the returned function may be called long after the caller's span is gone.
  std::vector<uint8_t> key(publicKey.begin(), publicKey.end());
  return [key](std::string_view bytes, std::string_view signature) {
    return crypto::Ed25519Verify(key, AsBytes(bytes), AsBytes(signature));
  };
}

float PackageRequest::Progress() const {
  // done_ is set on failure too, so 1 means finished, not succeeded.
  if (done_) return 1.0f;
  // An expected size of 0 means that the size is unknown: there is no fraction to show, and the
  // division below would be by zero.
  if (expectedSize_ == 0) return 0.0f;
  // The signature is still to be checked after the last byte of the file: stay just below 1 until done.
  return std::min(0.99f, static_cast<float>(static_cast<double>(received_) / static_cast<double>(expectedSize_)));
}

// The file and its signature travel at the same time, so a package is usable in the frame its last part arrives.
struct PackageCache::Transfer {
  std::string url;
  ContentPackageKind kind = ContentPackageKind::Cs;
  std::string name;
  int32_t version = 0;
  uint32_t crc = 0;
  uint64_t expectedSize = 0;
  // Its name holds the url's hash, the version and the crc, so a later run that wants the same
  // package finds it again.
  fs::path staging;
  bool fileChecked = false;  // staged whole, size and CRC right; its bytes are in fileBytes
  // Length of the staging file when the job was started; an answer continues the file only if it
  // begins at this byte.
  uint64_t resumeFrom = 0;
  std::string fileBytes;
  // Null when the staging file already had its full size, and again once the file is checked.
  std::unique_ptr<FetchJob> job;
  std::unique_ptr<FetchJob> signatureJob;
  // All requests for this same package; Finish gives each of them the same result.
  std::vector<std::shared_ptr<PackageRequest>> waiters;
  // Finish only sets this mark; Update erases the transfer after its walk, so references held by
  // Step and Accept stay good until they return.
  bool finished = false;
};

PackageCache::PackageCache(PackageCacheOptions options) : options_(std::move(options)) {
  std::error_code error;
  fs::create_directories(options_.folder, error);
  if (error || !fs::is_directory(options_.folder)) {
    core::Logger::LogError("package cache folder " + options_.folder.string() + " is not usable: " + error.message());
    return;
  }
  // The order matters: SaveIndex does nothing until ready_ is set, so Evict comes last in order
  // that its removals also reach the index file.
  LoadIndex();
  ready_ = true;
  Evict();
}

PackageCache::~PackageCache() = default;

int64_t PackageCache::Now() const {
  if (options_.nowSeconds) return options_.nowSeconds();
  return core::WallClock::Default().NowUnixSeconds();
}

std::string PackageCache::FileStem(std::string_view url, int32_t version, uint32_t crc) const {
  // Derived from the url, never taken from it: a url cannot steer where the file goes.
  return Hex(Fnv1a64(url), 16) + "-" + std::to_string(version) + "-" + Hex(crc, 8);
}

// The pointer leads into entries_, so it must not be used after an entry is added or removed.
PackageCache::Entry* PackageCache::FindEntry(std::string_view url, int32_t version) {
  for (auto& entry : entries_) {
    // The crc is not compared here; Fetch does that itself before it uses the entry.
    if (entry.url == url && entry.version == version) return &entry;
  }
  return nullptr;
}

const PackageCache::Entry* PackageCache::FindEntry(std::string_view url, int32_t version) const {
  return const_cast<PackageCache*>(this)->FindEntry(url, version);
}

bool PackageCache::IsVersionCached(std::string_view url, int32_t version) const {
  // Looks at the list only. The file is checked when it is opened, so a version reported as cached
  // may still have to be fetched again.
  return FindEntry(url, version) != nullptr;
}

std::string PackageCache::GuardKey(ContentPackageKind kind, std::string_view name) {
  // With the kind in the key, two packages of different kinds may share a name and still have
  // separate version histories.
  return std::string(ContentPackageKindName(kind)) + "/" + std::string(name);
}

std::optional<int32_t> PackageCache::AcceptedVersion(ContentPackageKind kind, std::string_view name) const {
  auto it = accepted_.find(GuardKey(kind, name));
  if (it == accepted_.end()) return std::nullopt;
  return it->second;
}

core::Result<PackageCacheIndex> ParsePackageCacheIndex(std::string_view text) {
  auto parsed = core::ParseJson(text);
  if (!parsed) return core::Fail(parsed.error());
  if (!parsed->IsMap()) return core::Fail("not an object");
  PackageCacheIndex index;
  const auto& root = parsed->AsMap();
  // A missing or misshapen part does not fail the parse: bad items are skipped one by one, and
  // only text that is not a JSON object counts as an error.
  if (const auto* list = root.Get("entries"); list && list->IsList()) {
    for (const auto& item : list->AsList()) {
      if (!item.IsMap()) continue;
      const auto& map = item.AsMap();
      const auto* url = map.Get("url");
      const auto* version = map.Get("version");
      const auto* crc = map.Get("crc");
      const auto* size = map.Get("size");
      const auto* lastUsed = map.Get("lastUsed");
      const auto* kind = map.Get("kind");
      const auto* name = map.Get("name");
      // Entries of an older cache, without the kind and name their signature covers, are fetched afresh.
      if (!url || !url->IsString() || !version || !crc || !size || !lastUsed || !kind || !kind->IsString() || !name ||
          !name->IsString())
        continue;
      auto v = version->ToInt32();
      auto c = crc->ToUInt32();
      auto s = size->ToUInt64();
      auto l = lastUsed->ToInt64();
      auto k = ContentPackageKindFromName(kind->AsString());
      if (!v || !c || !s || !l || !k) continue;
      // The file name is left empty here; LoadIndex works it out from url, version and crc, so the
      // index text cannot point to a path.
      index.entries.push_back({url->AsString(), *k, name->AsString(), *v, *c, *s, *l, ""});
    }
  }
  if (const auto* accepted = root.Get("accepted"); accepted && accepted->IsMap()) {
    for (const auto& [key, value] : accepted->AsMap()) {
      auto v = value.ToInt32();
      // Kind and name; an older cache kept urls here, which guard nothing once the address changes.
      if (key.IsString() && v && key.AsString().find("://") == std::string::npos) {
        index.accepted[key.AsString()] = *v;
      }
    }
  }
  return index;
}

// The key names must match those read by ParsePackageCacheIndex, which skips an entry when one of
// them is missing. The file name is left out because it can be derived.
std::string PackageCacheIndexText(const PackageCacheIndex& index) {
  auto list = core::Value::MakeList();
  for (const auto& entry : index.entries) {
    auto item = core::Value::MakeMap();
    auto& map = item.AsMap();
    map.Set("url", entry.url);
    map.Set("kind", std::string(ContentPackageKindName(entry.kind)));
    map.Set("name", entry.name);
    map.Set("version", entry.version);
    map.Set("crc", static_cast<int64_t>(entry.crc));
    map.Set("size", static_cast<int64_t>(entry.size));
    map.Set("lastUsed", entry.lastUsed);
    list.AsList().push_back(item);
  }
  auto accepted = core::Value::MakeMap();
  for (const auto& [key, version] : index.accepted) accepted.AsMap().Set(key, version);
  auto root = core::Value::MakeMap();
  root.AsMap().Set("format", 1);
  root.AsMap().Set("entries", list);
  root.AsMap().Set("accepted", accepted);
  return core::ToJson(root, true);
}

void PackageCache::LoadIndex() {
  entries_.clear();
  accepted_.clear();
  const auto indexPath = options_.folder / kCacheIndexFile;
  if (fs::exists(indexPath)) {
    auto text = ReadWholeFile(indexPath);
    auto parsed = text ? ParsePackageCacheIndex(*text) : core::Result<PackageCacheIndex>(core::Fail(text.error()));
    if (!parsed) {
      core::Logger::LogError("package cache index " + indexPath.string() + " is damaged (" + parsed.error() +
                             "); starting afresh");
    } else {
      for (auto& entry : parsed->entries) {
        // Of two entries with the same url and version the first stays, since FindEntry would
        // never reach the second.
        if (FindEntry(entry.url, entry.version)) continue;
        entry.file = FileStem(entry.url, entry.version, entry.crc) + ".pkg";
        // An entry whose file is gone would count as cached and then fail: forget it now.
        std::error_code missing;
        if (!fs::exists(options_.folder / entry.file, missing)) continue;
        entries_.push_back(std::move(entry));
      }
      // Taken over even when entries were dropped above: losing a cached file must not let an
      // older version in again.
      accepted_ = std::move(parsed->accepted);
    }
  }
  // Files the index does not name are leftovers of a crash or of a damaged index; staging files stay for resume.
  std::error_code error;
  // The folder belongs to the cache alone: any other file put here is removed at the next start.
  for (const auto& item : fs::directory_iterator(options_.folder, error)) {
    const auto name = item.path().filename().string();
    if (name == kCacheIndexFile || item.path().extension() == ".part") continue;
    bool known = false;
    for (const auto& entry : entries_) {
      if (name == entry.file || name == entry.file + std::string(kSignatureSuffix)) known = true;
    }
    if (!known) RemoveQuietly(item.path());
  }
}

void PackageCache::SaveIndex() {
  if (!ready_) return;
  auto status = WriteFileAtomic(options_.folder / kCacheIndexFile, PackageCacheIndexText({entries_, accepted_}));
  if (!status) core::Logger::LogError("package cache index not saved: " + status.error());
}

// Does not save the index; the callers do so once after their last removal. Later entries move
// down by one, so positions and references past this one are stale afterwards.
void PackageCache::RemoveEntry(size_t index) {
  RemoveQuietly(options_.folder / entries_[index].file);
  RemoveQuietly(options_.folder / (entries_[index].file + std::string(kSignatureSuffix)));
  entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(index));
}

uint64_t PackageCache::UsedBytes() const {
  uint64_t total = 0;
  // Counts package files only; signatures and staging files are left out of the limit.
  for (const auto& entry : entries_) total += entry.size;
  return total;
}

void PackageCache::SetMaxBytes(uint64_t maxBytes) {
  options_.maxBytes = maxBytes;
  Evict();
}

void PackageCache::SetExpirySeconds(double seconds) {
  options_.expirySeconds = seconds;
  Evict();
}

void PackageCache::Evict() {
  const int64_t now = Now();
  bool changed = false;
  // Walks backwards because RemoveEntry shifts only the entries behind i, which have already been
  // looked at.
  for (size_t i = entries_.size(); i-- > 0;) {
    // Strictly greater: with an expiry of 60, an entry used 60 seconds ago stays and one used 61
    // seconds ago goes. If the clock was set back, the age is negative and the entry stays.
    if (static_cast<double>(now - entries_[i].lastUsed) > options_.expirySeconds) {
      core::Logger::LogInfo("package cache: " + entries_[i].url + " version " + std::to_string(entries_[i].version) +
                            " expired");
      RemoveEntry(i);
      changed = true;
    }
  }
  // A limit of 0 means no limit.
  if (options_.maxBytes > 0) {
    // With a limit of 90 and entries of 40, 50 and 30 bytes, used in that order, the total is 120;
    // dropping the 40 leaves 80 and the loop stops. It also ends when nothing is left.
    while (!entries_.empty() && UsedBytes() > options_.maxBytes) {
      auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                     [](const Entry& a, const Entry& b) { return a.lastUsed < b.lastUsed; });
      core::Logger::LogInfo("package cache: " + oldest->url + " version " + std::to_string(oldest->version) +
                            " evicted by the size limit");
      RemoveEntry(static_cast<size_t>(oldest - entries_.begin()));
      changed = true;
    }
  }
  if (changed) SaveIndex();
}

void PackageCache::Clear() {
  while (!entries_.empty()) RemoveEntry(entries_.size() - 1);
  // The accepted versions are saved along with the empty list: clearing frees disk space but does
  // not let older versions in.
  SaveIndex();
}

// Reads and checks everything again on each opening, since the files may have changed on disk
// since they were accepted. The entry must be a reference into entries_, and on failure it is gone
// when this returns.
std::shared_ptr<Package> PackageCache::OpenCached(Entry& entry, uint32_t crc, uint64_t expectedSize) {
  const auto path = options_.folder / entry.file;
  std::string why;
  std::shared_ptr<Package> package;
  auto bytes = ReadWholeFile(path);
  auto signature = ReadWholeFile(options_.folder / (entry.file + std::string(kSignatureSuffix)));
  if (!bytes) {
    why = bytes.error();
  } else if (expectedSize > 0 && bytes->size() != expectedSize) {
    why = "size " + std::to_string(bytes->size()) + " instead of " + std::to_string(expectedSize);
  } else if (core::Crc32(*bytes) != crc) {
    why = "checksum mismatch";
  } else if (!signature) {
    why = "signature missing";
  } else {
    // The bytes are given away only here, after the size and checksum tests that still need them.
    auto opened = Verified(std::move(*bytes), *signature, entry.kind, entry.name, entry.version, entry.url);
    if (opened) {
      package = std::move(*opened);
    } else {
      why = opened.error();
    }
  }
  if (!package) {
    core::Logger::LogError("cached package " + entry.url + " version " + std::to_string(entry.version) +
                           " is damaged (" + why + "); fetching it again");
    // The position is worked out from the entry's address. The removal ends the entry's life, so
    // the message above has to be built before it.
    RemoveEntry(static_cast<size_t>(&entry - entries_.data()));
    SaveIndex();
    return nullptr;
  }
  // This refresh is what makes the size limit drop the least recently used package; saving it at
  // once keeps the order across restarts.
  entry.lastUsed = Now();
  SaveIndex();
  return package;
}

core::Result<std::shared_ptr<Package>> PackageCache::Verified(std::string bytes, std::string_view signature,
                                                              ContentPackageKind kind, const std::string& name,
                                                              int32_t version, const std::string& label) const {
  const std::string claim =
      std::string(ContentPackageKindName(kind)) + " package " + name + " version " + std::to_string(version);
  // The signature comes before Package::Open, so only bytes that match it are parsed. With no
  // verify function set, everything is refused.
  if (!options_.verify || !options_.verify(PackageSigningMessage(kind, name, version, bytes), signature))
    return core::Fail("bad signature: not signed as the " + claim);
  auto opened = Package::Open(std::move(bytes), label);
  if (!opened) return core::Fail(opened.error());
  const auto headerKind = (*opened)->Kind();
  // A package without a kind yields nullopt, which equals no kind, so it is refused too. The
  // header's version is unsigned, hence the cast of the expected one.
  if (headerKind != kind || (*opened)->Version() != static_cast<uint32_t>(version)) {
    return core::Fail("its header says " +
                      std::string(headerKind ? ContentPackageKindName(*headerKind) : std::string_view("no kind")) +
                      " version " + std::to_string((*opened)->Version()) + ", not the " + claim);
  }
  return opened;
}

// Always returns a request. A refusal comes back already done with its error, a cache hit already
// done with its package; otherwise Update must be called until the request is done.
std::shared_ptr<PackageRequest> PackageCache::Fetch(const std::string& url, ContentPackageKind kind, int32_t version,
                                                    uint32_t crc, uint64_t expectedSize) {
  auto request = std::shared_ptr<PackageRequest>(new PackageRequest());
  request->url_ = url;
  request->version_ = version;
  request->expectedSize_ = expectedSize;
  auto fail = [&](std::string error) {
    core::Logger::LogError(error);
    request->error_ = std::move(error);
    request->done_ = true;
    return request;
  };
  if (!ready_) return fail("package cache is not ready: cannot fetch " + url);
  if (url.empty()) return fail("package fetch without a url");
  // Verified would refuse the package anyway; asking here saves the download.
  if (!options_.verify) return fail("package " + url + " refused: no signature key is configured");
  if (!PackageUrlAllowed(url)) return fail("package " + url + " refused: plain http only from this machine");
  const std::string name = PackageNameOfUrl(url);
  if (name.empty()) return fail("package " + url + " refused: the address names no package");
  // Only a lower version is refused: with 5 accepted, 4 fails, while 5 may be fetched again and 6
  // goes on.
  if (auto accepted = AcceptedVersion(kind, name); accepted && version < *accepted) {
    return fail("package " + url + " version " + std::to_string(version) + " refused: version " +
                std::to_string(*accepted) + " was already accepted (as " + GuardKey(kind, name) + ")");
  }
  // Must come before FindEntry: it drops expired entries so they are not served, and its removals
  // would spoil a pointer into entries_.
  Evict();
  // With another crc or kind the entry is passed over and a download begins; the old copy stays
  // until Accept replaces it. If OpenCached finds damage, it has removed the entry and control
  // also falls through to the download.
  if (auto* entry = FindEntry(url, version); entry && entry->crc == crc && entry->kind == kind) {
    if (auto package = OpenCached(*entry, crc, expectedSize)) {
      request->package_ = std::move(package);
      request->done_ = true;
      return request;
    }
  }
  for (auto& transfer : transfers_) {
    // Joining a running transfer keeps two jobs from appending to the same staging file. A
    // finished one is skipped because its waiters have been served, and a request added now would
    // never be done.
    if (!transfer->finished && transfer->url == url && transfer->version == version && transfer->crc == crc &&
        transfer->kind == kind) {
      transfer->waiters.push_back(request);
      return request;
    }
  }
  if (!options_.fetcher) return fail("package " + url + " is not cached and there is no fetcher");
  auto transfer = std::make_unique<Transfer>();
  transfer->url = url;
  transfer->kind = kind;
  transfer->name = name;
  transfer->version = version;
  transfer->crc = crc;
  transfer->expectedSize = expectedSize;
  transfer->staging = options_.folder / (FileStem(url, version, crc) + ".part");
  std::error_code error;
  const auto staged = fs::exists(transfer->staging, error) ? fs::file_size(transfer->staging, error) : 0;
  transfer->resumeFrom = error ? 0 : staged;
  // More bytes than the package has cannot be a beginning of it, so the download starts over.
  if (expectedSize > 0 && transfer->resumeFrom > expectedSize) {
    RemoveQuietly(transfer->staging);
    transfer->resumeFrom = 0;
  }
  transfer->waiters.push_back(request);
  // A staging file already of the full size needs no transfer: it is checked as it stands.
  if (expectedSize == 0 || transfer->resumeFrom < expectedSize) {
    transfer->job = options_.fetcher->Start(url, transfer->resumeFrom);
  }
  transfer->signatureJob = options_.fetcher->Start(url + std::string(kSignatureSuffix), 0);
  transfers_.push_back(std::move(transfer));
  return request;
}

void PackageCache::Update() {
  // Finishing a transfer can start none, but may log and save; index-based walk keeps it simple.
  for (size_t i = 0; i < transfers_.size(); ++i) Step(*transfers_[i]);
  std::erase_if(transfers_, [](const auto& transfer) { return transfer->finished; });
}

// An empty error means success. All waiters share one package object, and dropping the jobs here
// ends the transfer's hold on them.
void PackageCache::Finish(Transfer& transfer, std::string error, std::shared_ptr<Package> package) {
  if (!error.empty()) core::Logger::LogError(error);
  for (auto& waiter : transfer.waiters) {
    waiter->error_ = error;
    waiter->package_ = package;
    waiter->done_ = true;
  }
  transfer.finished = true;
  transfer.job.reset();
  transfer.signatureJob.reset();
}

// Called once per Update and does not wait: it returns while a job is still busy, and the next
// call finds its place by fileChecked and the two jobs.
void PackageCache::Step(Transfer& transfer) {
  if (transfer.finished) return;
  const std::string& url = transfer.url;
  if (!transfer.fileChecked) {
    if (transfer.job && !transfer.job->IsDone()) {
      // Counts the staged part as well: resumed at 400 with 250 new bytes, the request shows 650.
      // Signature bytes are not counted.
      for (auto& waiter : transfer.waiters) waiter->received_ = transfer.resumeFrom + transfer.job->ReceivedBytes();
      return;
    }
    if (transfer.job) {
      auto result = transfer.job->TakeResult();
      core::Status stored;
      // The answer begins where the staging file ends, so its bytes can simply be added: with 400
      // bytes staged, an answer from byte 400 continues them.
      if (result.offset == transfer.resumeFrom) {
        stored = AppendToFile(transfer.staging, result.bytes);
      } else if (result.offset == 0) {
        stored = WriteFileAtomic(transfer.staging, result.bytes);
      } else {
        // Bytes from another place would leave a gap or an overlap, so the staging file is given
        // up and the next fetch starts at 0.
        RemoveQuietly(transfer.staging);
        return Finish(transfer,
                      "download of " + url + " answered from byte " + std::to_string(result.offset) + " instead of " +
                          std::to_string(transfer.resumeFrom),
                      nullptr);
      }
      if (!stored) return Finish(transfer, "download of " + url + " not stored: " + stored.error(), nullptr);
      // Judged only after the bytes are stored, so that what came in before a broken connection is
      // there for the next fetch to resume.
      if (!result.error.empty()) {
        return Finish(transfer,
                      "download of " + url + " failed: " + result.error + " (kept " +
                          std::to_string(result.offset + result.bytes.size()) + " bytes to resume)",
                      nullptr);
      }
    }
    // Reads the whole staging file back, not just the last answer, so the checks also cover bytes
    // left by earlier attempts.
    auto bytes = ReadWholeFile(transfer.staging);
    if (!bytes) return Finish(transfer, "download of " + url + " lost its staging file: " + bytes.error(), nullptr);
    // A short file may still be completed, so it stays. Too many bytes or a wrong checksum cannot
    // be mended by adding more, so the branches below delete the file; otherwise every later fetch
    // would pick up the same bad bytes.
    if (transfer.expectedSize > 0 && bytes->size() < transfer.expectedSize) {
      return Finish(transfer,
                    "download of " + url + " is truncated: " + std::to_string(bytes->size()) + " of " +
                        std::to_string(transfer.expectedSize) + " bytes (kept to resume)",
                    nullptr);
    }
    if (transfer.expectedSize > 0 && bytes->size() > transfer.expectedSize) {
      RemoveQuietly(transfer.staging);
      return Finish(transfer,
                    "download of " + url + " is " + std::to_string(bytes->size()) + " bytes, more than the expected " +
                        std::to_string(transfer.expectedSize),
                    nullptr);
    }
    // When the expected size is unknown, this is also the only test that the file is complete.
    if (core::Crc32(*bytes) != transfer.crc) {
      RemoveQuietly(transfer.staging);
      return Finish(transfer, "download of " + url + " refused: checksum mismatch", nullptr);
    }
    for (auto& waiter : transfer.waiters) waiter->received_ = bytes->size();
    // Kept in memory so that waiting for the signature does not mean reading the file on every
    // Update; fileChecked makes later calls skip this whole block.
    transfer.fileBytes = std::move(*bytes);
    transfer.fileChecked = true;
    transfer.job.reset();
  }
  // The signature is judged only after the file checked out, whichever arrived first.
  if (!transfer.signatureJob) transfer.signatureJob = options_.fetcher->Start(url + std::string(kSignatureSuffix), 0);
  if (!transfer.signatureJob->IsDone()) return;
  auto result = transfer.signatureJob->TakeResult();
  // The signature was asked for from byte 0, so an answer from any other place would be only a
  // piece of it.
  if (!result.error.empty() || result.offset != 0 || result.bytes.empty()) {
    RemoveQuietly(transfer.staging);
    return Finish(transfer,
                  "package " + url + " refused: no signature (" +
                      (result.error.empty() ? std::string("empty") : result.error) + ")",
                  nullptr);
  }
  Accept(transfer, std::move(transfer.fileBytes), std::move(result.bytes));
}

void PackageCache::Accept(Transfer& transfer, std::string bytes, std::string signature) {
  // Passes a copy of the bytes, because their size is still needed below for the entry and the
  // limit.
  auto opened = Verified(bytes, signature, transfer.kind, transfer.name, transfer.version, transfer.url);
  if (!opened) {
    RemoveQuietly(transfer.staging);
    return Finish(transfer, "package " + transfer.url + " refused: " + opened.error(), nullptr);
  }
  // A newer version replaces every other copy of the url; the highest accepted version only ever grows.
  for (size_t i = entries_.size(); i-- > 0;) {
    // Comes after verification, so a bad download leaves the older copy usable. An entry with the
    // same version goes too, which keeps the one added below from being a duplicate.
    if (entries_[i].url == transfer.url) RemoveEntry(i);
  }
  // The guard keeps the version the signed header holds, whatever address or descriptor brought it.
  const auto headerVersion = static_cast<int32_t>((*opened)->Version());
  const std::string guard = GuardKey(transfer.kind, transfer.name);
  if (auto it = accepted_.find(guard); it == accepted_.end() || it->second < headerVersion) {
    accepted_[guard] = headerVersion;
  }
  // Staging files of other versions of this url can never be finished now.
  const std::string urlPrefix = Hex(Fnv1a64(transfer.url), 16) + "-";
  std::error_code listError;
  for (const auto& item : fs::directory_iterator(options_.folder, listError)) {
    const auto name = item.path().filename().string();
    // Compares hash and dash, so it matches every version and crc of this url. The transfer's own
    // staging file is spared because it is about to be renamed into place.
    if (item.path().extension() == ".part" && name.compare(0, urlPrefix.size(), urlPrefix) == 0 &&
        item.path() != transfer.staging) {
      RemoveQuietly(item.path());
    }
  }
  Entry entry{
      transfer.url, transfer.kind, transfer.name, transfer.version,
      transfer.crc, bytes.size(),  Now(),         FileStem(transfer.url, transfer.version, transfer.crc) + ".pkg"};
  // The entry is added only once both files are in place. If a crash comes after this write, the
  // signature is left without an index entry, and LoadIndex removes it at the next start.
  auto status = WriteFileAtomic(options_.folder / (entry.file + std::string(kSignatureSuffix)), signature);
  if (status) {
    std::error_code error;
    fs::rename(transfer.staging, options_.folder / entry.file, error);
    if (error) status = core::Fail("cannot move " + transfer.staging.string() + ": " + error.message());
  }
  if (status) {
    entries_.push_back(std::move(entry));
    // Its size alone is over the limit, so the Evict below cannot stop before removing it; the
    // waiters still get the package opened in memory.
    if (options_.maxBytes > 0 && bytes.size() > options_.maxBytes) {
      core::Logger::LogWarning("package " + transfer.url + " is larger than the cache limit; it is not kept");
    }
  } else {
    // Still usable now; it is simply not cached.
    core::Logger::LogError("package " + transfer.url + " not cached: " + status.error());
    RemoveQuietly(transfer.staging);
  }
  // Needed even when the files could not be stored, since entries were removed and the accepted
  // version may have risen. Evict saves only if it removes something itself.
  SaveIndex();
  Evict();
  Finish(transfer, "", std::move(*opened));
}

}  // namespace engine::assets
