#pragma once
// One HTTP GET, as the game sees it. The transfer runs on HttpClient's worker thread; the result
// is handed over on the main thread when MainThreadQueue is pumped (at the start of a frame), so
// until then IsDone() stays false and a routine can simply wait:
//
//   std::shared_ptr<HttpRequest> request = HttpClient::Default().Get(Config::Current().probeUrl);
//   co_await WaitUntil{[request] { return request->IsDone(); }};
//   action(!request->HasError());
//
// Every accessor is for the main thread only.

#include <string>
#include <utility>

namespace engine {

class HttpRequest {
 public:
  /// The address asked for.
  const std::string& Url() const { return _url; }
  /// True from the pump that delivered the result on; never goes back to false.
  bool IsDone() const { return _done; }
  /// True when done and the request failed: no response (connection, TLS, timeout, cancelled at
  /// shutdown) or a response with status 400 or above.
  bool HasError() const { return _done && !_error.empty(); }
  /// What went wrong, for logs and tests; empty while running and after a success.
  const std::string& Error() const { return _error; }
  /// HTTP status of the final response (after redirects); 0 when none arrived.
  long Status() const { return _status; }
  /// The response body (decompressed); empty until done.
  const std::string& Body() const { return _body; }

 private:
  friend class HttpClient;
  explicit HttpRequest(std::string url) : _url(std::move(url)) {}
  // Runs on the main thread, from the pump.
  void Complete(long status, std::string body, std::string error);

  std::string _url;
  bool _done = false;
  long _status = 0;
  std::string _body;
  std::string _error;
};

}  // namespace engine
