// HTTP(S) client on libcurl's multi interface, one worker thread for every transfer of a client.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Object.h"
#include "core/Result.h"
#include "engine/http/WebRequest.h"

namespace engine::http {

// A POST form: fields sent in this order as application/x-www-form-urlencoded.
struct FormField {
  std::string name;
  std::string value;
};
using Form = std::vector<FormField>;

// An extra request header ("Range: bytes=100-" to resume a download). Names are tokens and values carry no
// line breaks: a request with any other header is refused before it starts.
struct RequestHeader {
  std::string name;
  std::string value;
};
using Headers = std::vector<RequestHeader>;

// Form encoding of one name or value: UTF-8 bytes, letters, digits and "*-._" kept, a space as "+", every
// other byte as %XX (upper-case hex).
std::string UrlEncodeFormValue(std::string_view text);
std::string EncodeForm(const Form& form);

// Whether `url` is an absolute http:// or https:// address with a host. Only those reach the transport.
bool IsAcceptedUrl(std::string_view url);

// The parts of an accepted address (scheme lower-cased; port 80/443 when not given).
struct UrlParts {
  std::string scheme;
  std::string host;
  int port = 0;
  std::string path;  // with the query, "/" at least
};
core::Result<UrlParts> ParseHttpUrl(std::string_view url);

// https, or plain http to this machine only (the local game stack): the rule for addresses that decide what
// code or installer the client fetches, where a plain-text answer could be forged on the way.
bool IsSecureOrLoopback(std::string_view url);

// One raw header line as the transport hands it over: a status line ("HTTP/1.1 206 Partial Content") starts a
// new response (the reason phrase kept, the headers cleared); "Name: value" appends, blanks and line ends
// trimmed; any other line is ignored.
void ReadHeaderLine(std::string_view line, std::string& reason, ResponseHeaders& headers);

class HttpClient {
 public:
  struct Options {
    long connectTimeoutSeconds = 30;
    long timeoutSeconds = 0;  // whole transfer; 0 = no limit (the callers' own waits bound it)
    long stallSeconds = 60;   // fails a transfer that receives nothing for this long; 0 = never
    std::size_t maxResponseBytes = std::size_t{256} << 20;
    std::string caFile;  // extra trust anchors in PEM (tests); empty = the system's store
    std::string userAgent = "qo-client";
  };

  HttpClient();
  explicit HttpClient(Options options);
  // Cancels every transfer still running and joins the worker.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a request and returns at once. A URL that is not http(s) gives a request that is already done with
  // an error; it never reaches the transport.
  core::Ref<WebRequest> Get(std::string url, Headers headers = {});
  core::Ref<WebRequest> Post(std::string url, const Form& form, Headers headers = {});

  // Transfers queued or running.
  std::size_t ActiveCount() const;

  // The client of the process, made on first use.
  static HttpClient& Default();

 private:
  core::Ref<WebRequest> Start(std::string url, bool post, std::string body, Headers headers);

  Options options_;
  std::shared_ptr<detail::HttpWorker> worker_;
};

}  // namespace engine::http
