// Blocking HTTP GET with libcurl, for the manifest and the image download.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "updater/curl_library.h"
#include "updater/http.h"

namespace tolva {

namespace {

// What the body callback needs; `failure` says why it stopped the transfer.
struct Transfer {
  // Only pointers are kept, so the library table, the limit and the sink must outlive the
  // transfer; in http_get_to all three live until easy_perform has returned.
  Transfer(const CurlLibrary& lib, const BodyLimit& limit, const BodySink& sink)
      : lib(&lib), limit(&limit), sink(&sink) {}
  const CurlLibrary* lib;
  // Set right after easy_init, before any callback can run; both callbacks use it to ask the
  // handle for the response status.
  CURL* curl = nullptr;
  const BodyLimit* limit;
  const BodySink* sink;
  // Set on the first body piece, so the final status is checked once and not again for every later
  // piece.
  bool started = false;
  bool unwanted = false;  // a status outside 200 to 299: the body is not read
  // The body bytes handed to the sink so far; on_body checks a piece before adding it, so this
  // never exceeds limit->bytes.
  std::uint64_t received = 0;
  // Set by a callback that ends the transfer, and returned by http_get_to in place of libcurl's
  // own error text.
  std::optional<std::string> failure;
};

// Uses the largest unit that divides the count exactly: 1048576 gives "1 MiB", 2048 gives "2 KiB",
// 1536 gives "1536 bytes", and 1 gives "1 byte".
std::string size_text(std::uint64_t bytes) {
  constexpr std::uint64_t kKiB = 1024, kMiB = kKiB * 1024;
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

// With the manifest limit this reads "the release manifest is larger than 1 MiB".
std::string too_large(const BodyLimit& limit) {
  return std::string(limit.name) + " is larger than " + size_text(limit.bytes);
}

// Returning less than `size * n` makes the client end the transfer.
std::size_t on_header(char* data, std::size_t size, std::size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t bytes = size * n;
  const std::string_view line(data, bytes);
  // libcurl passes one header line per call, and only the empty line that ends a response's
  // headers is acted on.
  if (line != "\r\n" && line != "\n") return bytes;
  // The end of a response's headers: its status and announced length are
  // known before any of its body has come.
  long status = 0;
  t->lib->easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
  // A status below 200, such as 100 Continue, has its own headers and is followed by the real
  // response.
  if (status < 200) return bytes;  // an interim response; the real one follows
  // A failure needs no body; a redirect may still be followed.
  if (status >= 400) {
    // Returning 0 makes libcurl end with a write error; http_get_to sees unwanted, treats that as
    // success and returns the status, so the caller still gets the 4xx or 5xx code.
    t->unwanted = true;
    return 0;
  }
  curl_off_t announced = -1;
  t->lib->easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  // Only a 2xx response announcing a positive length is refused early, and a 3xx passes so the
  // redirect can be followed; an unknown length (-1) goes on, and on_body still counts every byte.
  // With compression on, this is the length on the wire.
  if (status <= 299 && announced > 0 && static_cast<std::uint64_t>(announced) > t->limit->bytes) {
    t->failure = too_large(*t->limit);
    return 0;
  }
  return bytes;
}

std::size_t on_body(char* data, std::size_t size, std::size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t bytes = size * n;
  // If the first piece belongs to a status outside 200 to 299, such as a 3xx that was not
  // followed, the body is refused and nothing reaches the sink.
  if (!t->started) {
    // The final response (bodies of followed redirects never come here).
    t->started = true;
    long status = 0;
    t->lib->easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) {
      t->unwanted = true;
      return 0;
    }
  }
  // Compared by subtraction because received never exceeds the limit, so limit minus received
  // cannot wrap, while received plus bytes could; with a 1 MiB limit, 1048000 received and a
  // 600-byte piece, 600 > 576 stops the transfer.
  if (bytes > t->limit->bytes - t->received) {
    t->failure = too_large(*t->limit);
    return 0;
  }
  t->received += bytes;
  // The sink can refuse a piece; its error text becomes the failure returned to the caller.
  if (auto taken = (*t->sink)(std::string_view(data, bytes)); !taken) {
    t->failure = taken.error();
    return 0;
  }
  return bytes;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* options = static_cast<const HttpOptions*>(user);
  // A nonzero return aborts the transfer; aborted may be empty, so it is tested before it is
  // called.
  return options->aborted && options->aborted() ? 1 : 0;
}

// Compares ASCII letters only; the cast to unsigned char keeps tolower defined for bytes above
// 127.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// HTTP header names are compared without regard to case, so a caller's "ACCEPT" replaces the
// default Accept.
bool has_header(const Headers& headers, std::string_view name) {
  for (const auto& [k, v] : headers)
    if (equal_ignoring_case(k, name)) return true;
  return false;
}

// The deleters carry the table because the cleanup functions come from the library loaded at run
// time, not from the linker.
struct CurlDeleter {
  const CurlLibrary* lib;
  void operator()(CURL* c) const { lib->easy_cleanup(c); }
};
struct SlistDeleter {
  const CurlLibrary* lib;
  void operator()(curl_slist* l) const { lib->slist_free_all(l); }
};

}  // namespace

// Runs one GET and streams the body, as libcurl decodes it, into sink; the result is the final
// status, and an error comes from a callback's failure first, then from libcurl.
Result<long> http_get_to(const std::string& url, const Headers& headers, std::string_view accept,
                         std::optional<std::chrono::milliseconds> timeout,
                         const HttpOptions& options, const BodyLimit& limit, const BodySink& sink) {
  TOLVA_TRY(loaded, curl_library());
  const CurlLibrary& lib = *loaded;
  // The handle points at the error buffer, the transfer and the header list
  // until its cleanup, so it is declared after them and cleaned up first.
  char error[CURL_ERROR_SIZE] = {};
  // Starts empty; slist_append with a null list creates a new one.
  std::unique_ptr<curl_slist, SlistDeleter> list(nullptr, SlistDeleter{&lib});
  Transfer transfer(lib, limit, sink);
  std::unique_ptr<CURL, CurlDeleter> curl(lib.easy_init(), CurlDeleter{&lib});
  if (!curl) return make_err(std::string("failed to create the HTTP client"));
  CURL* c = curl.get();
  transfer.curl = c;

  // On success the returned pointer is the list head, so ownership moves to it without freeing the
  // list; if append returns null, the old list stays owned and this line is left out.
  auto add = [&](const std::string& line) {
    curl_slist* next = lib.slist_append(list.get(), line.c_str());
    if (next) {
      (void)list.release();
      list.reset(next);
    }
  };
  // Any header with a line break in it, or a colon in its name, fails the whole request before
  // anything is sent.
  for (const auto& [k, v] : headers) {
    // A header line must not smuggle a second one in.
    if (k.find_first_of("\r\n:") != std::string::npos ||
        v.find_first_of("\r\n") != std::string::npos)
      return make_err(std::string("invalid HTTP header value"));
    add(k + ": " + v);
  }
  // The defaults are added only when the caller's headers lack them.
  if (!has_header(headers, "accept")) add("Accept: " + std::string(accept));
  if (!has_header(headers, "user-agent")) add("User-Agent: " + std::string(updater_user_agent));

  lib.easy_setopt(c, CURLOPT_URL, url.c_str());
  lib.easy_setopt(c, CURLOPT_HTTPGET, 1L);
  lib.easy_setopt(c, CURLOPT_HTTPHEADER, list.get());
  lib.easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // A secure request is never redirected to plain http.
  bool secure =
      url.size() >= 6 && equal_ignoring_case(std::string_view(url).substr(0, 6), "https:");
  // A plain http request may move to https, but an https request may only be redirected to https.
  lib.easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  lib.easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  lib.easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  // No signals are used, because the transfer runs on a worker thread and signals are shared by
  // the whole process.
  lib.easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // The empty string lets libcurl offer every encoding it supports and decode the body before
  // on_body sees it.
  lib.easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  lib.easy_setopt(c, CURLOPT_ERRORBUFFER, error);
  lib.easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
  lib.easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  lib.easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
  lib.easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
  // Without this, libcurl would never call on_progress, and aborted could not stop the transfer.
  lib.easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  lib.easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
  lib.easy_setopt(c, CURLOPT_XFERINFODATA, &options);
  lib.easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
  // The transfer ends when it stays below low_speed_bytes per second for low_speed_time.
  lib.easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, options.low_speed_bytes);
  lib.easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.low_speed_time.count()));
  // With no timeout the transfer has no overall time limit, only the connect and low-speed limits
  // above.
  if (timeout) lib.easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout->count()));

  CURLcode rc = lib.easy_perform(c);
  // A callback's failure comes first, since libcurl then reports only a generic write error.
  if (transfer.failure) return make_err(std::move(*transfer.failure));
  if (rc != CURLE_OK && !(rc == CURLE_WRITE_ERROR && transfer.unwanted)) {
    // The error buffer holds libcurl's more detailed text; the generic text for the code is used
    // when it stays empty.
    std::string text = error[0] ? std::string(error) : std::string(lib.easy_strerror(rc));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return make_err(std::move(text));
  }
  long status = 0;
  // The status of the last response, after any redirects that were followed.
  lib.easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

Result<void> check_fetchable_url(const std::string& url) {
  TOLVA_TRY(loaded, curl_library());
  const CurlLibrary& lib = *loaded;
  CURLU* h = lib.url();
  if (!h) return make_err(std::string("out of memory"));
  // Read as the request reads it: a scheme the client lacks is refused here.
  CURLUcode rc = lib.url_set(h, CURLUPART_URL, url.c_str(), 0);
  char* scheme = nullptr;
  // The scheme string is allocated by libcurl and must be freed with its own free function.
  if (rc == CURLUE_OK) rc = lib.url_get(h, CURLUPART_SCHEME, &scheme, 0);
  lib.url_cleanup(h);
  if (rc != CURLUE_OK) return make_err(std::string(lib.url_strerror(rc)));
  // The same protocols as http_get_to allows.
  const bool fetched =
      scheme && (std::strcmp(scheme, "http") == 0 || std::strcmp(scheme, "https") == 0);
  lib.free(scheme);
  if (!fetched) return make_err(std::string(lib.url_strerror(CURLUE_UNSUPPORTED_SCHEME)));
  return {};
}

Result<HttpResponse> http_get(const std::string& url, const Headers& headers,
                              std::string_view accept,
                              std::optional<std::chrono::milliseconds> timeout,
                              const HttpOptions& options, const BodyLimit& limit) {
  // The whole body is kept in memory; limit bounds how large it can grow.
  HttpResponse response;
  TOLVA_TRY(status, http_get_to(url, headers, accept, timeout, options, limit,
                                [&](std::string_view piece) -> Result<void> {
                                  response.body.append(piece);
                                  return {};
                                }));
  response.status = status;
  return response;
}

// Maps a status code to its standard phrase; a code not listed, such as 306, gets the placeholder
// text.
std::string_view http_reason_phrase(long status) {
  switch (status) {
    case 100:
      return "Continue";
    case 101:
      return "Switching Protocols";
    case 102:
      return "Processing";
    case 103:
      return "Early Hints";
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 202:
      return "Accepted";
    case 203:
      return "Non Authoritative Information";
    case 204:
      return "No Content";
    case 205:
      return "Reset Content";
    case 206:
      return "Partial Content";
    case 207:
      return "Multi-Status";
    case 208:
      return "Already Reported";
    case 226:
      return "IM Used";
    case 300:
      return "Multiple Choices";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 304:
      return "Not Modified";
    case 305:
      return "Use Proxy";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 402:
      return "Payment Required";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 406:
      return "Not Acceptable";
    case 407:
      return "Proxy Authentication Required";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 410:
      return "Gone";
    case 411:
      return "Length Required";
    case 412:
      return "Precondition Failed";
    case 413:
      return "Payload Too Large";
    case 414:
      return "URI Too Long";
    case 415:
      return "Unsupported Media Type";
    case 416:
      return "Range Not Satisfiable";
    case 417:
      return "Expectation Failed";
    case 418:
      return "I'm a teapot";
    case 421:
      return "Misdirected Request";
    case 422:
      return "Unprocessable Entity";
    case 423:
      return "Locked";
    case 424:
      return "Failed Dependency";
    case 425:
      return "Too Early";
    case 426:
      return "Upgrade Required";
    case 428:
      return "Precondition Required";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 451:
      return "Unavailable For Legal Reasons";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    case 505:
      return "HTTP Version Not Supported";
    case 506:
      return "Variant Also Negotiates";
    case 507:
      return "Insufficient Storage";
    case 508:
      return "Loop Detected";
    case 510:
      return "Not Extended";
    case 511:
      return "Network Authentication Required";
    default:
      return "<unknown status code>";
  }
}

}  // namespace tolva
