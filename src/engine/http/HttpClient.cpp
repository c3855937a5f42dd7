// The HTTP worker: one thread drives every transfer of a client through one curl multi handle.
#include "engine/http/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <list>
#include <mutex>
#include <thread>

namespace engine::http {

// Checks addresses and headers, encodes forms and runs transfers on a worker thread. Start
// finishes a refused request at once; an accepted one is queued under lock_ and the worker is
// woken. Run turns queued requests into curl easy handles through Add, drives them all, and lets
// Complete hand each result to TransferState::Finish. While the thread runs, the easy handles and
// active_ belong to it alone; other threads go through the queue, the counter, the stop flag and
// the wakeup. The thread must be joined before the multi handle is cleaned up.
std::string UrlEncodeFormValue(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // A plain char may be negative, which isalnum does not accept and which would make the shift
    // below index before kHex.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || c == '*' || c == '-' || c == '.' || c == '_') {
      out += c;
    } else if (c == ' ') {
      out += '+';
    } else {
      // The byte 0xC3 becomes "%C3": 0xC3 >> 4 is 12, the digit 'C', and 0xC3 & 0x0f is 3. A
      // two-byte UTF-8 character therefore gives two such groups.
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0f];
    }
  }
  return out;
}

std::string EncodeForm(const Form& form) {
  std::string out;
  for (const auto& field : form) {
    // Each field writes at least its '=', so `out` is empty for the first field alone. The fields
    // a="1" and b="" give "a=1&b=".
    if (!out.empty()) {
      out += '&';
    }
    out += UrlEncodeFormValue(field.name);
    out += '=';
    out += UrlEncodeFormValue(field.value);
  }
  return out;
}

namespace {

// substr clamps the length, so a text shorter than `length` is returned whole, in lower case.
std::string LowerPrefix(std::string_view text, std::size_t length) {
  std::string out(text.substr(0, length));
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Why `url` is refused, or empty when it is accepted.
std::string RefusalReason(std::string_view url) {
  const std::string head = LowerPrefix(url, 8);
  if (!head.starts_with("http://") && !head.starts_with("https://")) {
    const std::size_t colon = url.find(':');
    const bool hasScheme = colon != std::string_view::npos && colon > 0 && colon <= 16;
    return hasScheme ? "Refused URL with scheme \"" + std::string(url.substr(0, colon)) +
                           "\": only http and https addresses are fetched"
                     : "Refused URL: only absolute http and https addresses are fetched";
  }
  for (const char c : url) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass this test and are left to the URL parser below.
    if (byte <= 0x20 || byte == 0x7f) {
      return "Refused URL: it contains a space or a control character";
    }
  }
  // The address must name its host right after "//" ("http:///x" would be read as host "x" by the parser).
  const std::size_t authority = url.find("://") + 3;
  if (authority >= url.size() || url[authority] == '/' || url[authority] == '?' || url[authority] == '#' ||
      url[authority] == '@' || url[authority] == ':') {
    return "Refused URL: it names no host";
  }
  CURLU* parsed = curl_url();
  if (parsed == nullptr) {
    return "Refused URL: out of memory";
  }
  std::string reason;
  // A string_view need not end in a zero byte, and curl reads a C string.
  const std::string copy(url);
  // Starts as null because curl_free runs on both outcomes, also when parsing failed and no host
  // was fetched; curl_free accepts null.
  char* host = nullptr;
  if (curl_url_set(parsed, CURLUPART_URL, copy.c_str(), 0) != CURLUE_OK) {
    reason = "Refused URL: it is not a well-formed address";
  } else if (curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK || host == nullptr || *host == '\0') {
    reason = "Refused URL: it names no host";
  }
  curl_free(host);
  curl_url_cleanup(parsed);
  return reason;
}

// Loopback (the local game stack) never goes through a proxy; hosts the environment exempts stay exempt.
std::string NoProxyList() {
  std::string list = "127.0.0.1,localhost,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
      list += ',';
      list += value;
      break;
    }
  }
  return list;
}

// Clients may be constructed on several threads; call_once lets one of them initialise curl while
// the others wait for it to end.
void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

bool IsAcceptedUrl(std::string_view url) {
  return RefusalReason(url).empty();
}

// Applies the same refusal test as IsAcceptedUrl before splitting the address, so both agree on
// what is refused, with the same reason text.
core::Result<UrlParts> ParseHttpUrl(std::string_view url) {
  if (std::string reason = RefusalReason(url); !reason.empty()) {
    return core::Fail(std::move(reason));
  }
  CURLU* parsed = curl_url();
  if (parsed == nullptr) {
    return core::Fail("Refused URL: out of memory");
  }
  const std::string copy(url);
  UrlParts parts;
  // Leaves `out` as it was when the part is absent, so a missing query is an empty string rather
  // than an error. The text curl allocates is freed here either way.
  auto take = [parsed](CURLUPart part, std::string& out, unsigned int flags) {
    char* text = nullptr;
    if (curl_url_get(parsed, part, &text, flags) == CURLUE_OK && text != nullptr) {
      out = text;
    }
    curl_free(text);
  };
  std::string port;
  std::string query;
  if (curl_url_set(parsed, CURLUPART_URL, copy.c_str(), 0) == CURLUE_OK) {
    take(CURLUPART_SCHEME, parts.scheme, 0);
    take(CURLUPART_HOST, parts.host, 0);
    take(CURLUPART_PORT, port, CURLU_DEFAULT_PORT);
    take(CURLUPART_PATH, parts.path, 0);
    take(CURLUPART_QUERY, query, 0);
  }
  curl_url_cleanup(parsed);
  std::transform(parts.scheme.begin(), parts.scheme.end(), parts.scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::transform(parts.host.begin(), parts.host.end(), parts.host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // A port that could not be read becomes 0, which the check at the end refuses along with a
  // literal port of 0.
  parts.port = port.empty() ? 0 : std::atoi(port.c_str());
  if (parts.path.empty()) {
    parts.path = "/";
  }
  // curl returns the query without its question mark, so it is put back: "/a" and "b=1" become
  // "/a?b=1".
  if (!query.empty()) {
    parts.path += "?" + query;
  }
  if (parts.host.empty() || parts.port <= 0) {
    return core::Fail("Refused URL: it is not a well-formed address");
  }
  return parts;
}

// An address that ParseHttpUrl refuses counts as not secure, so callers need no separate check for
// malformed input.
bool IsSecureOrLoopback(std::string_view url) {
  auto parts = ParseHttpUrl(url);
  if (!parts.ok()) {
    return false;
  }
  if (parts.value().scheme == "https") {
    return true;
  }
  const std::string& host = parts.value().host;
  in_addr address{};
  if (inet_pton(AF_INET, host.c_str(), &address) == 1) {
    return (ntohl(address.s_addr) >> 24) == 127;  // a literal in 127.0.0.0/8, not a name starting "127."
  }
  // curl keeps the brackets around an IPv6 host, so "[::1]" is the form that comes out of
  // ParseHttpUrl.
  return host == "localhost" || host == "[::1]" || host == "::1";
}

void ReadHeaderLine(std::string_view line, std::string& reason, ResponseHeaders& headers) {
  if (line.starts_with("HTTP/")) {
    // "HTTP/1.1 404 Not Found\r\n": a new status line (after a redirect or a 100) replaces the reason.
    reason.clear();
    headers.clear();
    // In "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the phrase starts at 13. If there
    // is no first space, npos is passed on instead of searched from, because npos + 1 wraps to 0.
    // A line without a second space leaves the reason empty.
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second != std::string_view::npos) {
      std::string_view phrase = line.substr(second + 1);
      while (!phrase.empty() && (phrase.back() == '\r' || phrase.back() == '\n')) {
        phrase.remove_suffix(1);
      }
      reason = std::string(phrase.substr(0, kMaxReasonBytes));
    }
  } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
    // "Content-Type: text/html\r\n" is stored as "Content-Type" and "text/html". The blank line
    // that ends the headers has no colon and so never gets here.
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
      value.remove_prefix(1);
    }
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) {
      value.remove_suffix(1);
    }
    // Once the limit is reached, the earlier headers stay and further ones are dropped without
    // failing the transfer.
    if (headers.size() < kMaxResponseHeaders) {  // a hostile server cannot grow this without bound
      headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
  }
}

namespace detail {

// Owned by HttpClient through a shared_ptr, while each TransferState holds a weak_ptr. A Cancel
// that arrives late thus finds either a live worker or none.
class HttpWorker {
 public:
  // The thread is started last because Run reads the members and multi_ straight away. If curl
  // gives no multi handle the worker still runs, and Add fails each request with an error.
  explicit HttpWorker(HttpClient::Options options) : options_(std::move(options)), noProxy_(NoProxyList()) {
    InitialiseCurlOnce();
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
  }

  // Shutdown joins the thread first, and Run has by then removed its easy handles, so the multi
  // handle is idle when it is cleaned up.
  ~HttpWorker() {
    Shutdown();
    if (multi_ != nullptr) {
      curl_multi_cleanup(multi_);
    }
  }

  void Submit(std::shared_ptr<TransferState> state, bool post, std::string body, Headers headers) {
    // Counted before queueing: the worker may take and end the request as soon as the lock is
    // released, and lowering the unsigned count from 0 would wrap.
    count_.fetch_add(1, std::memory_order_relaxed);
    {
      std::lock_guard<std::mutex> guard(lock_);
      pending_.push_back(Pending{std::move(state), post, std::move(body), std::move(headers)});
    }
    Wake();
  }

  // Callable from any thread. A wakeup sent while the worker is not polling makes its next poll
  // return at once, so it is not lost.
  void Wake() {
    if (multi_ != nullptr) {
      curl_multi_wakeup(multi_);
    }
  }

  // A second call returns at the flag, so both ~HttpClient and ~HttpWorker can call this. The lock
  // is released before the join because Run needs it to see stopping_; holding it would deadlock.
  void Shutdown() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (stopping_) {
        return;
      }
      stopping_ = true;
    }
    Wake();
    if (thread_.joinable()) {
      thread_.join();
    }
  }

  // May lag behind isDone: a transfer is finished first and uncounted afterwards, when the worker
  // removes it.
  std::size_t ActiveCount() const { return count_.load(std::memory_order_relaxed); }

 private:
  struct Pending {
    std::shared_ptr<TransferState> state;
    bool post = false;
    std::string body;
    Headers headers;
  };

  // Held by unique_ptr so that its address stays fixed: curl keeps raw pointers to the object, its
  // error buffer and its post body until the easy handle is cleaned up.
  struct Active {
    std::shared_ptr<TransferState> state;
    CURL* easy = nullptr;
    std::string postBody;  // must live as long as the transfer
    std::vector<std::uint8_t> body;
    std::string reason;       // reason phrase of the last status line
    ResponseHeaders headers;  // of the last response
    curl_slist* requestHeaders = nullptr;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
  };

  // The limit is inclusive: with maxBytes 10 and 8 bytes held, a chunk of 2 fits, while a chunk of
  // 3 makes 11 and is refused whole. The bytes already held stay in `body` and are delivered with
  // the error.
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* active = static_cast<Active*>(user);
    const std::size_t length = size * count;
    if (active->body.size() + length > active->maxBytes) {
      active->tooLarge = true;
      return 0;  // aborts the transfer with a write error
    }
    active->body.insert(active->body.end(), data, data + length);
    return length;
  }

  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* active = static_cast<Active*>(user);
    const std::size_t length = size * count;
    ReadHeaderLine(std::string_view(data, length), active->reason, active->headers);
    return length;
  }

  // Called by curl on the worker thread while a transfer runs. A non-zero return makes curl abort
  // it, so a cancel can take effect in the middle of a perform. The counters are relaxed because
  // no other data is read on their strength.
  static int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t) {
    auto* active = static_cast<Active*>(user);
    active->state->expected.store(downloadTotal, std::memory_order_relaxed);
    active->state->received.store(downloadNow, std::memory_order_relaxed);
    return active->state->cancelRequested.load(std::memory_order_relaxed) ? 1 : 0;
  }

  // Submit has already counted this request, so each return that does not put it in active_ has to
  // lower count_ itself.
  void Add(Pending pending) {
    if (pending.state->done.load(std::memory_order_acquire)) {  // cancelled before it started
      count_.fetch_sub(1, std::memory_order_relaxed);
      return;
    }
    auto active = std::make_unique<Active>();
    active->state = std::move(pending.state);
    active->postBody = std::move(pending.body);
    active->maxBytes = options_.maxResponseBytes;
    CURL* easy = curl_easy_init();
    if (easy == nullptr || multi_ == nullptr) {
      if (easy != nullptr) curl_easy_cleanup(easy);
      active->state->Finish("HTTP transport could not start a transfer", 0, {});
      count_.fetch_sub(1, std::memory_order_relaxed);
      return;
    }
    active->easy = easy;
    // Taken from the scheme of the original address, in any letter case, since it decides which
    // redirects are followed.
    const bool secure = LowerPrefix(active->state->url, 8).starts_with("https://");
    curl_easy_setopt(easy, CURLOPT_URL, active->state->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, active.get());
    // Stops curl from using signals for its timeouts, which would be unsound in a process with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects stay on http(s), and an https request is never downgraded to plain http.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy_.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, options_.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, options_.connectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, options_.timeoutSeconds);
    // Fails a transfer that stays below 1 byte per second for stallSeconds. With 0 neither option
    // is set, so no stall limit applies.
    if (options_.stallSeconds > 0) {
      curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
      curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, options_.stallSeconds);
    }
    if (!options_.caFile.empty()) {
      curl_easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, active->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpWorker::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, active.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpWorker::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, active.get());
    // Progress reports are off by default in curl; without this OnProgress would not be called,
    // and neither the byte counters nor its cancel check would work.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpWorker::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, active.get());
    for (const auto& header : pending.headers) {
      const std::string line = header.name + ": " + header.value;
      // The append copies `line`, so the local string may go. The list itself is not copied by the
      // handle and has to live until Remove frees it.
      active->requestHeaders = curl_slist_append(active->requestHeaders, line.c_str());
    }
    if (active->requestHeaders != nullptr) {
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, active->requestHeaders);
    }
    if (pending.post) {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      // Unlike other string options, curl does not copy the post data, which is why it sits in
      // Active. The explicit size lets the body contain zero bytes.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, active->postBody.c_str());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(active->postBody.size()));
    }
    // A handle that could not be added is not in the multi handle or in active_, so it is freed
    // directly rather than through Remove.
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
      curl_easy_cleanup(easy);
      curl_slist_free_all(active->requestHeaders);
      active->state->Finish("HTTP transport could not start a transfer", 0, {});
      count_.fetch_sub(1, std::memory_order_relaxed);
      return;
    }
    active_.push_back(std::move(active));
  }

  // The order matters: the handle leaves the multi handle first, then is cleaned up, and only then
  // do the header list and the Active it points to go away.
  void Remove(std::list<std::unique_ptr<Active>>::iterator it) {
    curl_multi_remove_handle(multi_, (*it)->easy);
    curl_easy_cleanup((*it)->easy);
    curl_slist_free_all((*it)->requestHeaders);
    active_.erase(it);
    count_.fetch_sub(1, std::memory_order_relaxed);
  }

  void Complete(CURL* easy, CURLcode code) {
    auto it = std::find_if(active_.begin(), active_.end(), [easy](const auto& a) { return a->easy == easy; });
    if (it == active_.end()) {
      return;
    }
    Active& active = **it;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    // Tested before the curl code, because the abort from OnBody also arrives as a write error,
    // whose text would hide the real cause.
    if (active.tooLarge) {
      error = "Response larger than " + std::to_string(active.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
      // curl does not fill the buffer for every failure; the general text for the code stands in
      // when it is empty.
      error = active.errorBuffer[0] != '\0' ? std::string(active.errorBuffer) : std::string(curl_easy_strerror(code));
    } else if (status >= 400) {
      // Status 404 with the reason "Not Found" gives "HTTP 404 Not Found"; without a reason phrase
      // it is just "HTTP 404".
      error = "HTTP " + std::to_string(status) + (active.reason.empty() ? "" : " " + active.reason);
    }
    // The body goes along with an error too. If a cancel finished the state first, this call
    // changes nothing, and the transfer is still removed below.
    active.state->Finish(std::move(error), status, std::move(active.body), std::move(active.headers));
    Remove(it);
  }

  void DropCancelled() {
    for (auto it = active_.begin(); it != active_.end();) {
      // Remove erases the element, which invalidates `it` but no other list iterator, so the
      // successor is taken beforehand.
      auto next = std::next(it);
      if ((*it)->state->cancelRequested.load(std::memory_order_relaxed) ||
          (*it)->state->done.load(std::memory_order_acquire)) {
        Remove(it);
      }
      it = next;
    }
  }

  // Each round takes the queue, drops cancelled transfers, lets curl work, collects results and
  // then waits. The stop flag is read once per round, so Shutdown waits at most for the round in
  // progress.
  void Run() {
    while (true) {
      std::vector<Pending> incoming;
      {
        std::lock_guard<std::mutex> guard(lock_);
        if (stopping_) {
          break;
        }
        // Swapping takes the whole queue at once, so callers of Submit are not held up while curl
        // handles are set up.
        incoming.swap(pending_);
      }
      for (auto& pending : incoming) {
        Add(std::move(pending));
      }
      DropCancelled();
      int running = 0;
      if (multi_ != nullptr) {
        curl_multi_perform(multi_, &running);
        int left = 0;
        int completed = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
          if (message->msg == CURLMSG_DONE) {
            // Complete removes the easy handle, after which `message` is no longer valid; both
            // fields are read as arguments before that happens.
            Complete(message->easy_handle, message->data.result);
            ++completed;
          }
        }
        // A finished transfer hands its connection to one waiting for it, which has no socket event to wake
        // the poll: go round once more at once.
        if (completed == 0) {
          // Sleeps for up to 1000 ms, less when a socket has activity, curl has a timer due or
          // Wake is called.
          curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    // Shut down: whatever is left ends now, so no routine waits forever on it.
    std::vector<Pending> left;
    {
      std::lock_guard<std::mutex> guard(lock_);
      left.swap(pending_);
    }
    for (auto& pending : left) {
      pending.state->Finish("HTTP client shut down", 0, {});
      count_.fetch_sub(1, std::memory_order_relaxed);
    }
    // Finish comes before Remove, which destroys the Active and its hold on the state.
    while (!active_.empty()) {
      active_.front()->state->Finish("HTTP client shut down", 0, {});
      Remove(active_.begin());
    }
  }

  const HttpClient::Options options_;
  const std::string noProxy_;
  CURLM* multi_ = nullptr;
  // Guards pending_ and stopping_, the two members that callers and the worker both change.
  std::mutex lock_;
  std::vector<Pending> pending_;
  bool stopping_ = false;
  std::list<std::unique_ptr<Active>> active_;  // the worker thread's own
  // Raised once in Submit and lowered once per request: in Add when it does not start, in Remove,
  // or in Run for those still queued at shutdown.
  std::atomic<std::size_t> count_{0};
  std::thread thread_;
};

}  // namespace detail

// The caller sees the request as done when this returns, without waiting for the worker. If the
// transfer had already finished, Finish returns false and nothing else is touched. The worker is
// woken so that it drops the connection without waiting out its poll; if the client is gone, there
// is nobody to wake.
void WebRequest::Cancel() {
  if (state_->Finish("Request cancelled", 0, {})) {
    state_->cancelRequested.store(true, std::memory_order_relaxed);
    if (auto worker = state_->worker.lock()) {
      worker->Wake();
    }
  }
}

HttpClient::HttpClient() : HttpClient(Options()) {}

// options_ is declared before worker_, so it is already initialised when the worker receives its
// copy.
HttpClient::HttpClient(Options options)
    : options_(std::move(options)), worker_(std::make_shared<detail::HttpWorker>(options_)) {}

// Shuts down explicitly because a Cancel on another thread may briefly hold a reference to the
// worker, and its destructor would then run later and elsewhere.
HttpClient::~HttpClient() {
  worker_->Shutdown();
}

core::Ref<WebRequest> HttpClient::Get(std::string url, Headers headers) {
  return Start(std::move(url), false, {}, std::move(headers));
}

core::Ref<WebRequest> HttpClient::Post(std::string url, const Form& form, Headers headers) {
  return Start(std::move(url), true, EncodeForm(form), std::move(headers));
}

namespace {
// Why a header is refused, or empty. Names are HTTP tokens; values have no control characters but tab.
std::string HeaderRefusal(const RequestHeader& header) {
  static constexpr std::string_view kTokenPunctuation = "!#$%&'*+-.^_`|~";
  if (header.name.empty()) {
    return "Refused header: empty name";
  }
  // Neither a colon nor a space is in the token set, so a name cannot carry part of a value with
  // it.
  for (const char c : header.name) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) == 0 && kTokenPunctuation.find(c) == std::string_view::npos) {
      return "Refused header \"" + header.name.substr(0, 32) + "\": the name is not a token";
    }
  }
  for (const char c : header.value) {
    const auto byte = static_cast<unsigned char>(c);
    // Carriage return (0x0d) and line feed (0x0a) lie below 0x20, so a value cannot begin a header
    // line of its own.
    if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
      return "Refused header \"" + header.name + "\": the value contains a control character";
    }
  }
  return {};
}
}  // namespace

core::Ref<WebRequest> HttpClient::Start(std::string url, bool post, std::string body, Headers headers) {
  auto state = std::make_shared<detail::TransferState>();
  state->url = std::move(url);
  state->worker = worker_;
  // Created before the checks so that a refused request comes back as the same kind of object,
  // already done and with its error set, rather than as null.
  auto request = core::MakeRef<WebRequest>(state);
  if (std::string reason = RefusalReason(state->url); !reason.empty()) {
    state->Finish(std::move(reason), 0, {});
    return request;
  }
  for (const auto& header : headers) {
    if (std::string reason = HeaderRefusal(header); !reason.empty()) {
      state->Finish(std::move(reason), 0, {});
      return request;
    }
  }
  // `state` is moved away here; the request holds its own reference, made above.
  worker_->Submit(std::move(state), post, std::move(body), std::move(headers));
  return request;
}

std::size_t HttpClient::ActiveCount() const {
  return worker_->ActiveCount();
}

// A function-local static is initialised once even when several threads arrive together, and its
// destructor joins the worker at process exit.
HttpClient& HttpClient::Default() {
  static HttpClient client;
  return client;
}

}  // namespace engine::http
