// HTTP GET on the desktop: libcurl's multi interface on one worker thread. The default client,
// the address check and the hand-over to the main thread are every target's
// (engine/services/HttpClient.cpp).

#include "engine/services/HttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// How long the worker sleeps in curl when nothing happens; a wake-up call cuts it short, so this
// only bounds the wait if a wake-up were ever lost.
constexpr int kIdlePollMs = 1000;

// Both the constructor and PrepareProcess come through here, and call_once makes a second caller
// wait until the first has finished the set-up.
void InitialiseCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A transfer the worker owns from the moment Get queues it until it posts the result.
struct Transfer {
  std::shared_ptr<HttpRequest> request;
  std::string url;
  bool https = false;
  CURL* easy = nullptr;
  std::string body;
  // Copied from the options because Write is static and sees only the transfer.
  size_t maxBodyBytes = 0;
  // Set by Write so that Finish can tell an oversized body from other failed writes, which curl
  // reports with the same code.
  bool bodyTooLarge = false;
  // curl writes into this array while the transfer runs, so it must live as long as the easy
  // handle.
  char errorText[CURL_ERROR_SIZE] = {};
};

}  // namespace

// State shared between the callers of Send and Shutdown and the worker thread. Requests cross over
// through incoming under the mutex; once in running they belong to the worker alone and need no
// lock.
struct HttpClient::Worker {
  Options options;
  CURLM* multi = nullptr;
  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> incoming;  // guarded by mutex
  bool stopping = false;                            // guarded by mutex
  std::vector<std::unique_ptr<Transfer>> running;   // worker thread only
  std::thread thread;

  void Run();
  void Begin(std::unique_ptr<Transfer> transfer);
  void Finish(Transfer& transfer, CURLcode result);
  static void Deliver(Transfer& transfer, long status, std::string error);
  static size_t Write(char* data, size_t size, size_t count, void* user);
};

// curl calls this from curl_multi_perform, on the worker thread, once for each chunk of the body.
size_t HttpClient::Worker::Write(char* data, size_t size, size_t count, void* user) {
  Transfer& transfer = *static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // Tested before appending, so the body never outgrows the limit: with a limit of 10 and 8 bytes
  // held, a chunk of 3 makes 11 and is refused, leaving 8.
  if (transfer.body.size() + bytes > transfer.maxBodyBytes) {
    transfer.bodyTooLarge = true;
    return 0;  // anything but `bytes` makes curl abort the transfer
  }
  transfer.body.append(data, bytes);
  return bytes;
}

// Moves the request and body out of the transfer, so it may be called only once for each transfer.
void HttpClient::Worker::Deliver(Transfer& transfer, long status, std::string error) {
  HttpClient::Deliver(std::move(transfer.request), status, std::move(transfer.body), std::move(error));
}

// Takes ownership: the transfer either ends up in running or is delivered with an error and
// destroyed on return.
void HttpClient::Worker::Begin(std::unique_ptr<Transfer> transfer) {
  CURL* easy = curl_easy_init();
  if (easy == nullptr) {
    Deliver(*transfer, 0, "could not create a transfer");
    return;
  }
  transfer->easy = easy;
  transfer->maxBodyBytes = options.maxBodyBytes;
  curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  // A request that began on https may not be redirected down to plain http, while one that began
  // on http may move up.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, transfer->https ? "https" : "http,https");
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  // Timeouts through signals are not thread-safe; the multi interface does not need them.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "ChargeLot/1.0");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::Write);
  // curl keeps this raw pointer, as it does those for the error buffer and the private data. They
  // stay valid because the Transfer lives on the heap and only its unique_ptr moves when it enters
  // running.
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    transfer->easy = nullptr;
    Deliver(*transfer, 0, "could not start the transfer");
    return;
  }
  running.push_back(std::move(transfer));
}

// Turns curl's result into a status and an error text, frees the handle and delivers. The caller
// still has to erase the transfer from running.
void HttpClient::Worker::Finish(Transfer& transfer, CURLcode result) {
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  std::string error;
  // Comes before the curl result, which would only report a failed write.
  if (transfer.bodyTooLarge) {
    error = "the response is larger than " + std::to_string(transfer.maxBodyBytes) + " bytes";
  } else if (result != CURLE_OK) {
    // curl does not fill the buffer for every failure, so the general text for the code stands in
    // when it is empty.
    error = transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(result);
  } else if (status >= 400) {
    // curl counts a 404 as a success, so it becomes an error here; the status and body are still
    // delivered with it.
    error = "HTTP " + std::to_string(status);
  }
  // A handle has to leave the multi handle before it is cleaned up.
  curl_multi_remove_handle(multi, transfer.easy);
  curl_easy_cleanup(transfer.easy);
  transfer.easy = nullptr;
  Deliver(transfer, status, std::move(error));
}

void HttpClient::Worker::Run() {
  for (;;) {
    std::vector<std::unique_ptr<Transfer>> arrived;
    {
      const std::lock_guard<std::mutex> lock(mutex);
      if (stopping) break;
      // Swapping the whole list out keeps the lock short, so Send does not wait while transfers
      // are being set up.
      arrived.swap(incoming);
    }
    for (std::unique_ptr<Transfer>& transfer : arrived) Begin(std::move(transfer));

    int active = 0;
    curl_multi_perform(multi, &active);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      // Copied now because the message is no longer valid once Finish has removed its handle.
      const CURLcode result = message->data.result;
      Finish(*transfer, result);
      for (size_t i = 0; i < running.size(); ++i)
        if (running[i].get() == transfer) {
          running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
    }
    // Sleeps until a socket is ready, a curl timer is due or a wake-up comes. A wake-up sent
    // before this call starts still ends it at once, so a request queued after the swap is not
    // left waiting.
    curl_multi_poll(multi, nullptr, 0, kIdlePollMs, nullptr);
  }

  // Shutting down: whatever has not finished ends with an error, so no waiter is left hanging.
  for (std::unique_ptr<Transfer>& transfer : running) {
    curl_multi_remove_handle(multi, transfer->easy);
    curl_easy_cleanup(transfer->easy);
    transfer->easy = nullptr;
    Deliver(*transfer, 0, kShutDownError);
  }
  running.clear();
  // Send tests stopping under this same mutex, so a late request is either in incoming by now or
  // was refused there.
  const std::lock_guard<std::mutex> lock(mutex);
  for (std::unique_ptr<Transfer>& transfer : incoming) Deliver(*transfer, 0, kShutDownError);
  incoming.clear();
}

HttpClient::HttpClient(const Options& options) : _worker(std::make_unique<Worker>()) {
  // Must come before any other curl call, curl_multi_init included.
  InitialiseCurlOnce();
  _worker->options = options;
  _worker->multi = curl_multi_init();
  if (_worker->multi == nullptr) {
    Log::Error("Could not start the HTTP client; every request will fail");
    // With no thread to serve them, this flag makes Send answer requests with an error instead of
    // queueing them.
    _worker->stopping = true;
    return;
  }
  // Started last, so the options and multi handle are in place before the worker reads them
  // without a lock. The raw pointer holds because Shutdown joins the thread before the Worker is
  // destroyed.
  _worker->thread = std::thread([worker = _worker.get()] { worker->Run(); });
}

HttpClient::~HttpClient() {
  Shutdown();
}

void HttpClient::PrepareProcess() {
  InitialiseCurlOnce();
}

void HttpClient::Send(std::shared_ptr<HttpRequest> request, std::string url, bool https) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->url = std::move(url);
  transfer->https = https;
  {
    const std::lock_guard<std::mutex> lock(_worker->mutex);
    if (_worker->stopping) {
      Worker::Deliver(*transfer, 0, kShutDownError);
      return;
    }
    _worker->incoming.push_back(std::move(transfer));
  }
  // This is the one multi call curl allows from another thread while the worker is using the
  // handle.
  curl_multi_wakeup(_worker->multi);
}

// The order is fixed: set the flag, wake the worker, join it, and only then free the multi handle,
// which Run uses until it returns. A second call finds no thread to join and a null handle, and
// does nothing more.
void HttpClient::Shutdown() {
  if (!_worker) return;
  {
    const std::lock_guard<std::mutex> lock(_worker->mutex);
    _worker->stopping = true;
  }
  if (_worker->multi != nullptr) curl_multi_wakeup(_worker->multi);
  if (_worker->thread.joinable()) _worker->thread.join();
  if (_worker->multi != nullptr) curl_multi_cleanup(_worker->multi);
  _worker->multi = nullptr;
}

}  // namespace engine
