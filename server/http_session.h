#pragma once
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "server/fair_work_queue.h"
#include "server/router.h"
#include "server/server_settings.h"

namespace umb {

class HttpSessionBase;

/// The key that limits count a client by: its IPv4 address, or the /64 network of an IPv6 address (one
/// subscriber's share, so that a host cannot step around its limits by changing the last bits).
std::string AddressKey(const std::string& address);

/// What a connection needs of its server. Each event loop keeps its own set of open connections, touched
/// only on that loop's thread, so that a stop can close the idle ones.
struct HttpSessionHost {
  HttpSessionHost(const Router& r, const ServerSettings& s, FairWorkQueue& w, std::function<void(const std::string&)> l)
      : router(r), settings(s), workers(w), log(std::move(l)) {}

  const Router& router;
  const ServerSettings& settings;
  FairWorkQueue& workers;
  std::function<void(const std::string&)> log;  // request lines; empty for none
  std::atomic<bool> stopping{false};
  std::atomic<int> open{0};
  std::vector<std::unordered_set<HttpSessionBase*>> perLoop;
  /// Called once by each connection when it ends, from any thread.
  std::function<void(const std::string& peer)> onEnded;
};

class HttpSessionBase {
 public:
  virtual ~HttpSessionBase() = default;
  /// Ends the connection if it is waiting for a request; one in the middle of a request ends after its answer.
  virtual void CloseIfIdle() = 0;
};

/// One client connection: reads a request within its deadline, answers it (at once, or after a worker ran the
/// route), and waits for the next while keep-alive allows. It never holds a thread while it waits.
template <class Stream>
class HttpSession : public HttpSessionBase, public std::enable_shared_from_this<HttpSession<Stream>> {
 public:
  /// `peer` is the client's AddressKey; `fromProxy` says that it is the trusted load balancer.
  HttpSession(Stream stream, HttpSessionHost& host, int loop, std::string peer, bool fromProxy);
  ~HttpSession() override;
  void Start();
  void CloseIfIdle() override;

 private:
  struct State;
  void Handshake();
  void WaitForRequest();
  void ReadHeader();
  void OnHeader(boost::beast::error_code ec);
  void ReadBody();
  void OnBody(boost::beast::error_code ec);
  void Dispatch();
  void Respond(HttpResponse response, bool close = false);
  void Close();
  void Linger();
  void Drain(std::size_t dropped);
  boost::beast::tcp_stream& Tcp();

  Stream _stream;
  HttpSessionHost& _host;
  int _loop;
  std::string _peer;
  bool _fromProxy;
  std::unique_ptr<State> _state;
};

using PlainHttpSession = HttpSession<boost::beast::tcp_stream>;
using TlsHttpSession = HttpSession<boost::beast::ssl_stream<boost::beast::tcp_stream>>;

}  // namespace umb
