// HTTP GET in the browser build, on emscripten's fetch (an XMLHttpRequest the browser runs).
// No thread: the browser calls back on the main thread between frames, and results are still
// handed over through MainThreadQueue, so a request completes at a frame's start exactly as on
// the desktop.
//
// The browser verifies TLS itself and follows redirects; an https request whose final address
// is plain http is refused here. An address on another site answers only when that site allows
// this page to read it (CORS); otherwise the request fails like an unreachable one. The default
// client and the address check are every target's (engine/services/HttpClient.cpp).

#include "engine/services/HttpClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <vector>


namespace {

// True when the final address of the transfer `id` (after redirects) is plain http.
EM_JS(int, chargelot_fetch_ended_on_http, (unsigned id), {
  var xhr = Fetch.xhrs[id - 1];
  return xhr && typeof xhr.responseURL === 'string' && xhr.responseURL.indexOf('http:') === 0 ? 1 : 0;
});

// True where the page can make requests (a browser; node has no XMLHttpRequest).
EM_JS(int, chargelot_fetch_available, (), { return typeof XMLHttpRequest === "function" ? 1 : 0; });

// Stops the transfer `id` for good: emscripten_fetch_close frees the fetch but leaves its
// XMLHttpRequest running, whose handlers would then write into freed memory.
EM_JS(void, chargelot_fetch_abort, (unsigned id), {
  var xhr = Fetch.xhrs[id - 1];
  if (!xhr) return;
  xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
  xhr.abort();
});

}  // namespace

namespace engine {
namespace {

struct Transfer {
  std::shared_ptr<HttpRequest> request;
  std::string url;
  bool https = false;
  emscripten_fetch_t* fetch = nullptr;
  HttpClient::Options options;
  std::vector<Transfer*>* running = nullptr;  // the client's list of transfers in flight
};

}  // namespace

// On the web the "worker" is the list of transfers the browser is running for this client.
struct HttpClient::Worker {
  Options options;
  bool stopping = false;
  std::vector<Transfer*> running;

  static void Succeeded(emscripten_fetch_t* fetch);
  static void Failed(emscripten_fetch_t* fetch);
  // Ends `transfer` (its fetch, when given, is closed) and hands the result over.
  static void Finish(Transfer* transfer, emscripten_fetch_t* fetch, long status, std::string body,
                     std::string error);
};

void HttpClient::Worker::Finish(Transfer* transfer, emscripten_fetch_t* fetch, long status, std::string body,
                                std::string error) {
  if (transfer->running) {
    std::vector<Transfer*>& list = *transfer->running;
    list.erase(std::remove(list.begin(), list.end(), transfer), list.end());
  }
  std::shared_ptr<HttpRequest> request = std::move(transfer->request);
  delete transfer;
  if (fetch) {
    fetch->userData = nullptr;  // closing a fetch in flight calls Failed, which then does nothing
    emscripten_fetch_close(fetch);
  }
  HttpClient::Deliver(std::move(request), status, std::move(body), std::move(error));
}

void HttpClient::Worker::Succeeded(emscripten_fetch_t* fetch) {
  auto* transfer = static_cast<Transfer*>(fetch->userData);
  if (!transfer) return;
  const long status = fetch->status;
  std::string body;
  std::string error;
  if (fetch->numBytes > transfer->options.maxBodyBytes) {
    error = "the response is larger than " + std::to_string(transfer->options.maxBodyBytes) + " bytes";
  } else {
    if (fetch->data && fetch->numBytes > 0) body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    if (transfer->https && chargelot_fetch_ended_on_http(fetch->id)) {
      body.clear();
      error = "redirected from https to plain http";
    } else if (status >= 400) {
      error = "HTTP " + std::to_string(status);
    }
  }
  Finish(transfer, fetch, status, std::move(body), std::move(error));
}

void HttpClient::Worker::Failed(emscripten_fetch_t* fetch) {
  auto* transfer = static_cast<Transfer*>(fetch->userData);
  if (!transfer) return;
  const long status = fetch->status;
  std::string error;
  if (status >= 400 && status < 0xffff) {
    error = "HTTP " + std::to_string(status);
  } else {
    error = "no response (offline, timed out, or refused by the browser)";
  }
  Finish(transfer, fetch, status >= 400 && status < 0xffff ? status : 0, std::string(), std::move(error));
}

HttpClient::HttpClient(const Options& options) : _worker(std::make_unique<Worker>()) {
  _worker->options = options;
}

HttpClient::~HttpClient() {
  Shutdown();
}

void HttpClient::PrepareProcess() {}

void HttpClient::Send(std::shared_ptr<HttpRequest> request, std::string url, bool https) {
  if (_worker->stopping) {
    Deliver(std::move(request), 0, std::string(), kShutDownError);
    return;
  }
  if (!chargelot_fetch_available()) {
    Deliver(std::move(request), 0, std::string(), "no HTTP here (not a browser)");
    return;
  }
  auto* transfer = new Transfer();
  transfer->request = std::move(request);
  transfer->url = std::move(url);
  transfer->https = https;
  transfer->options = _worker->options;
  transfer->running = &_worker->running;

  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, "GET");
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  // The browser's own connection timeout applies; this bounds the whole request.
  attributes.timeoutMSecs = static_cast<unsigned long>(std::max(_worker->options.totalTimeoutMs, 1L));
  attributes.userData = transfer;
  attributes.onsuccess = &Worker::Succeeded;
  attributes.onerror = &Worker::Failed;
  _worker->running.push_back(transfer);
  // May call Failed at once (no XMLHttpRequest, as under node): `transfer` is gone then.
  emscripten_fetch_t* fetch = emscripten_fetch(&attributes, transfer->url.c_str());
  if (std::find(_worker->running.begin(), _worker->running.end(), transfer) != _worker->running.end())
    transfer->fetch = fetch;
}

void HttpClient::Shutdown() {
  if (!_worker) return;
  _worker->stopping = true;
  // Whatever has not finished ends with an error, so no waiter is left hanging.
  const std::vector<Transfer*> running = _worker->running;
  for (Transfer* transfer : running) {
    if (transfer->fetch) chargelot_fetch_abort(transfer->fetch->id);
    Worker::Finish(transfer, transfer->fetch, 0, std::string(), kShutDownError);
  }
}

}  // namespace engine
