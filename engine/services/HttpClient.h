#pragma once
// HTTP GET over libcurl on one worker thread. TLS certificates and host names are always verified
// against the system's certificate store; only http and https are spoken, and a redirect from
// https never goes back to plain http. Results reach the main thread through MainThreadQueue (see
// HttpRequest).
//
// HttpClient::Default() is the game's client; the app calls HttpClient::ShutdownDefault() before
// it exits (it is also shut down at static destruction). Tests make their own.

#include <cstddef>
#include <memory>
#include <string>

#include "engine/services/HttpRequest.h"

namespace engine {

class HttpClient {
 public:
  struct Options {
    /// Longest wait for the connection (TCP and TLS handshake), in milliseconds.
    long connectTimeoutMs = 10000;
    /// Longest a whole request may take, redirects included, in milliseconds: a probe that hangs
    /// on a half-open connection still ends.
    long totalTimeoutMs = 15000;
    /// A larger body fails the request rather than filling memory, in bytes.
    size_t maxBodyBytes = 8u * 1024u * 1024u;
  };

  /// Starts the worker thread.
  HttpClient();
  explicit HttpClient(const Options& options);
  /// Shuts down (see Shutdown).
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// The process-wide client, started on first use (again after ShutdownDefault).
  static HttpClient& Default();
  /// Shuts the process-wide client down and joins its thread; a no-op when none runs.
  static void ShutdownDefault();

  /// Starts a GET of `url` and returns at once; the caller and the worker share the request. An
  /// address that is not http/https fails the request (delivered at the next pump like any result).
  /// Makes sure the active scene, if any, has a MainThreadPump. Main thread only.
  std::shared_ptr<HttpRequest> Get(std::string url);

  /// Aborts every transfer still running and joins the worker thread. Aborted and later requests
  /// complete with an error at the next pump. Idempotent. Main thread only.
  void Shutdown();

 private:
  struct Worker;

  /// What an aborted or refused-after-shutdown request fails with.
  static constexpr const char* kShutDownError = "cancelled: the HTTP client shut down";

  /// Sets up what the backend needs once per process (libcurl's global state); before the
  /// default client exists, so its exit-time cleanup runs after that client is gone.
  static void PrepareProcess();
  /// Hands `request` for the checked address `url` to the backend; a client shut down fails it.
  void Send(std::shared_ptr<HttpRequest> request, std::string url, bool https);
  /// Completes `request` on the main thread at the next MainThreadQueue pump. Any thread.
  static void Deliver(std::shared_ptr<HttpRequest> request, long status, std::string body, std::string error);

  std::unique_ptr<Worker> _worker;
};

}  // namespace engine
