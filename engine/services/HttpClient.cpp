// What an HTTP GET is on every target: the default client, the address check and the hand-over
// to the main thread. The transfers themselves are the target's: desktop/HttpClient.cpp (libcurl
// on a worker thread), web/HttpClient.cpp (emscripten's fetch).

#include "engine/services/HttpClient.h"

#include <optional>

#include "engine/core/Scene.h"
#include "engine/services/MainThreadPump.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/WebAddress.h"

namespace engine {
namespace {

std::unique_ptr<HttpClient>& DefaultSlot(void (*prepare)()) {
  prepare();
  static std::unique_ptr<HttpClient> client;
  return client;
}

}  // namespace

HttpClient::HttpClient() : HttpClient(Options{}) {}

HttpClient& HttpClient::Default() {
  std::unique_ptr<HttpClient>& slot = DefaultSlot(&PrepareProcess);
  if (!slot) slot = std::make_unique<HttpClient>();
  return *slot;
}

void HttpClient::ShutdownDefault() {
  DefaultSlot(&PrepareProcess).reset();
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url) {
  if (Scene* scene = Scene::Active()) scene->System<MainThreadPump>();
  std::shared_ptr<HttpRequest> request(new HttpRequest(url));
  const std::optional<WebAddress> address = WebAddress::Parse(url);
  if (!address) {
    Deliver(request, 0, std::string(), "not an http or https address");
    return request;
  }
  Send(request, std::move(url), address->IsHttps());
  return request;
}

void HttpClient::Deliver(std::shared_ptr<HttpRequest> request, long status, std::string body,
                         std::string error) {
  MainThreadQueue::Post(
      [request = std::move(request), status, body = std::move(body), error = std::move(error)]() mutable {
        request->Complete(status, std::move(body), std::move(error));
      });
}

}  // namespace engine
