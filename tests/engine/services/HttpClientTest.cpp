/*
 * Tests an HTTP client against a small server on the loopback interface, so no outside network is
 * needed. A transfer's outcome is queued for the main thread, and the request object keeps its
 * initial state until that queue is pumped. Most tests therefore start a server, call Get, wait
 * until something is queued, check or skip the unfinished state, then pump and read the result.
 * The queue is shared by the whole process, so each test drains it before starting its own
 * request.
 */
#include "engine/services/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Scene.h"
#include "engine/services/MainThreadPump.h"
#include "engine/services/MainThreadQueue.h"

using namespace engine;

namespace {

// Generous upper bound for anything the tests wait on; they normally take milliseconds.
constexpr int kCapMs = 10000;

// A server on 127.0.0.1 that accepts one connection, reads the request and answers with a canned
// response (or, with an empty one, holds the connection open until it is destroyed).
class OneShotServer {
 public:
  // Port 0 lets the kernel choose a free port, which getsockname then reads back for the URL. The
  // thread starts last, once the listener and the stop pipe exist; if any step fails there is no
  // thread and Port() stays 0.
  explicit OneShotServer(std::string response) : _response(std::move(response)) {
    _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (_listener < 0 || ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(_listener, 1) != 0 ||
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::pipe(_stop) != 0)
      return;
    _port = ntohs(address.sin_port);
    _thread = std::thread([this] { Serve(); });
  }

  ~OneShotServer() {
    // The byte is never read back, so the pipe stays readable and each later WaitFor returns false
    // at once. The join must come before the closes, because Serve polls these descriptors.
    if (_stop[1] >= 0) (void)!::write(_stop[1], "x", 1);
    if (_thread.joinable()) _thread.join();
    for (int fd : {_listener, _stop[0], _stop[1]})
      if (fd >= 0) ::close(fd);
  }

  int Port() const { return _port; }

  /// Waits (at most kCapMs) until a client has connected and sent something.
  bool WaitForRequest() {
    std::unique_lock<std::mutex> lock(_mutex);
    return _changed.wait_for(lock, std::chrono::milliseconds(kCapMs), [this] { return !_received.empty(); });
  }

  /// The bytes the client sent.
  std::string Received() {
    const std::lock_guard<std::mutex> lock(_mutex);
    return _received;
  }

 private:
  // Waits for `fd` or the stop pipe; true when `fd` is ready.
  bool WaitFor(int fd) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {_stop[0], POLLIN, 0}};
    // A pending stop wins even when `fd` is ready too. poll ignores a negative descriptor, so
    // WaitFor(-1) sleeps until the stop byte arrives or kCapMs runs out.
    return ::poll(fds, 2, kCapMs) > 0 && (fds[0].revents & POLLIN) != 0 && (fds[1].revents & POLLIN) == 0;
  }

  void Serve() {
    if (!WaitFor(_listener)) return;
    const int client = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    std::string request;
    char buffer[4096] = {};
    // Read up to the end of the headers; a TLS client hello (first byte 0x16) never has one.
    while (request.find("\r\n\r\n") == std::string::npos && (request.empty() || request[0] != '\x16')) {
      if (!WaitFor(client)) break;
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<size_t>(got));
    }
    {
      // Published before the response is sent, so a test that has seen the response can call
      // Received() without waiting. WaitForRequest wakes only for a non-empty request.
      const std::lock_guard<std::mutex> lock(_mutex);
      _received = request;
    }
    _changed.notify_all();
    if (_response.empty()) {
      WaitFor(-1);  // hold the connection until the test ends
    } else {
      (void)!::send(client, _response.data(), _response.size(), MSG_NOSIGNAL);
      ::shutdown(client, SHUT_WR);
    }
    ::close(client);
  }

  std::string _response;
  int _listener = -1;
  // -1 marks a descriptor that was never opened, which the destructor skips.
  int _stop[2] = {-1, -1};
  int _port = 0;
  std::thread _thread;
  std::mutex _mutex;
  std::condition_variable _changed;
  std::string _received;
};

// The result is non-empty even for an empty body, so it never selects the server's hold-open mode.
// Response("200 OK", "ok") carries Content-Length: 2.
std::string Response(const std::string& statusLine, const std::string& body) {
  return "HTTP/1.1 " + statusLine + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

// Polls until the worker has handed something to the main thread, without pumping.
bool WaitForPosted() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCapMs);
  while (MainThreadQueue::PendingCount() == 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class HttpClientTest : public ::testing::Test {
 protected:
  // A result left over from an earlier test would make WaitForPosted return too early and would
  // spoil the count that Pump returns.
  void SetUp() override { MainThreadQueue::Pump(); }
  HttpClient client;
};

TEST_F(HttpClientTest, ResultAppearsOnlyWhenTheMainThreadPumps) {
  OneShotServer server(Response("200 OK", "charged"));
  const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/probe?x=1";
  std::shared_ptr<HttpRequest> request = client.Get(url);
  EXPECT_EQ(request->Url(), url);

  // The result is already queued here, so the unchanged fields below show that the worker does not
  // write to the request itself.
  ASSERT_TRUE(WaitForPosted());
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(request->Status(), 0);
  EXPECT_TRUE(request->Body().empty());

  EXPECT_EQ(MainThreadQueue::Pump(), 1u);
  EXPECT_TRUE(request->IsDone());
  EXPECT_FALSE(request->HasError()) << request->Error();
  EXPECT_EQ(request->Status(), 200);
  EXPECT_EQ(request->Body(), "charged");
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(server.Received().rfind("GET /probe?x=1 HTTP/1.1\r\n", 0), 0u) << server.Received();
}

TEST_F(HttpClientTest, TheActiveScenePumpsAtTheStartOfItsFrame) {
  OneShotServer server(Response("200 OK", "ok"));
  Scene scene;
  std::shared_ptr<HttpRequest> request =
      client.Get("http://127.0.0.1:" + std::to_string(server.Port()) + "/");
  ASSERT_NE(scene.FindSystem<MainThreadPump>(), nullptr);
  ASSERT_TRUE(WaitForPosted());
  EXPECT_FALSE(request->IsDone());
  // No direct Pump call here: the frame alone has to deliver the result, through the system that
  // the scene already contains.
  scene.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Body(), "ok");
}

// One server answer and the failure it must lead to. `status` is the code still reported beside
// the error, and `errorFragment` need only occur somewhere in the error text.
struct FailureCase {
  const char* name;
  std::string response;
  long status;
  const char* errorFragment;
  friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class HttpClientFailure : public ::testing::TestWithParam<FailureCase> {
 protected:
  void SetUp() override { MainThreadQueue::Pump(); }
};

TEST_P(HttpClientFailure, EndsWithAnError) {
  const FailureCase& c = GetParam();
  HttpClient::Options options;
  // The BodyTooLarge case sends 65 bytes, one more than this limit, and still expects status 200
  // because the status line itself was fine.
  options.maxBodyBytes = 64;
  HttpClient client(options);
  OneShotServer server(c.response);
  std::shared_ptr<HttpRequest> request =
      client.Get("http://127.0.0.1:" + std::to_string(server.Port()) + "/");
  ASSERT_TRUE(WaitForPosted());
  MainThreadQueue::Pump();
  ASSERT_TRUE(request->IsDone());
  EXPECT_TRUE(request->HasError());
  EXPECT_NE(request->Error().find(c.errorFragment), std::string::npos) << request->Error();
  EXPECT_EQ(request->Status(), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    HttpClient, HttpClientFailure,
    ::testing::Values(FailureCase{"NotFound", Response("404 Not Found", "gone"), 404, "HTTP 404"},
                      FailureCase{"ServerError", Response("503 Service Unavailable", ""), 503, "HTTP 503"},
                      FailureCase{"BodyTooLarge", Response("200 OK", std::string(65, 'x')), 200, "larger"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, HttpsIsNeverAnsweredByAPlainServer) {
  OneShotServer server(Response("200 OK", "plain"));
  std::shared_ptr<HttpRequest> request =
      client.Get("https://127.0.0.1:" + std::to_string(server.Port()) + "/");
  // The server stops reading at the first byte of a TLS hello and answers in plain text, which
  // cannot complete a handshake. Waiting here also guarantees that Received()[0] below exists.
  ASSERT_TRUE(server.WaitForRequest());
  ASSERT_TRUE(WaitForPosted());
  MainThreadQueue::Pump();
  EXPECT_EQ(server.Received()[0], '\x16') << "the client did not start a TLS handshake";
  EXPECT_TRUE(request->HasError());
  EXPECT_TRUE(request->Body().empty());
}

TEST_F(HttpClientTest, AddressesOtherThanHttpFailWithoutAConnection) {
  for (const char* url : {"ftp://127.0.0.1/", "file:///etc/passwd", "127.0.0.1:80", ""}) {
    std::shared_ptr<HttpRequest> request = client.Get(url);
    // Even an address refused at once is reported through the queue. There is no WaitForPosted
    // before the pump, so the failure must already be queued when Get returns.
    EXPECT_FALSE(request->IsDone());
    MainThreadQueue::Pump();
    EXPECT_TRUE(request->HasError()) << url;
    EXPECT_EQ(request->Status(), 0) << url;
  }
}

TEST_F(HttpClientTest, ShutdownAbortsTransfersAndJoins) {
  OneShotServer silent("");
  std::shared_ptr<HttpRequest> running =
      client.Get("http://127.0.0.1:" + std::to_string(silent.Port()) + "/");
  // Makes sure the transfer is under way, held open by the silent server, before Shutdown
  // interrupts it.
  ASSERT_TRUE(silent.WaitForRequest());
  client.Shutdown();
  // A request made after Shutdown must end as cancelled too, and a second Shutdown must be
  // harmless. Both cancellations have to be queued by the time of the single pump below.
  std::shared_ptr<HttpRequest> late = client.Get("http://127.0.0.1:" + std::to_string(silent.Port()) + "/");
  client.Shutdown();

  EXPECT_FALSE(running->IsDone());
  MainThreadQueue::Pump();
  for (const std::shared_ptr<HttpRequest>& request : {running, late}) {
    EXPECT_TRUE(request->IsDone());
    EXPECT_NE(request->Error().find("cancelled"), std::string::npos) << request->Error();
  }
}

}  // namespace

namespace {

TEST(HttpClientDefault, ShutsDownAndStartsAgainOnNextUse) {
  MainThreadQueue::Pump();
  OneShotServer first(Response("200 OK", "one"));
  std::shared_ptr<HttpRequest> before =
      HttpClient::Default().Get("http://127.0.0.1:" + std::to_string(first.Port()));
  ASSERT_TRUE(WaitForPosted());
  // The first result is queued but not yet pumped; it must survive the shutdown, and the repeated
  // call must do nothing.
  HttpClient::ShutdownDefault();
  HttpClient::ShutdownDefault();
  MainThreadQueue::Pump();
  EXPECT_EQ(before->Body(), "one");

  // A new server is needed because each one accepts a single connection.
  OneShotServer second(Response("200 OK", "two"));
  std::shared_ptr<HttpRequest> after =
      HttpClient::Default().Get("http://127.0.0.1:" + std::to_string(second.Port()));
  ASSERT_TRUE(WaitForPosted());
  MainThreadQueue::Pump();
  EXPECT_EQ(after->Body(), "two");
  HttpClient::ShutdownDefault();
}

}  // namespace
