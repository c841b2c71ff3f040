/*
 * Serves one HTTP/1.1 connection as a chain of asynchronous steps: wait for the first byte, read
 * the header, check it against limits and routes, read the body, dispatch, write the answer, then
 * wait again or close. Each step's handler holds a shared pointer that keeps the session alive,
 * and starts the next step. Steps run on the thread of the session's loop; only a route that waits
 * runs on a worker, which posts its answer back. A connection ends through Close or Linger, which
 * take it out of its loop's set.
 */
#include "server/http_session.h"

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/span.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/http/span_body.hpp>
#include <chrono>
#include <optional>

namespace umb {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using Clock = std::chrono::steady_clock;

constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";

// Bytes outside printable ASCII never reach the log as they are: a request cannot forge or break log lines.
std::string ForLog(beast::string_view raw) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Cuts at 300 bytes and writes each byte outside 0x21 to 0x7E as %XX: a space becomes %20, a
  // line feed %0A. A % already present stays as it is.
  for (unsigned char c : raw.substr(0, 300)) {
    if (c > 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  if (raw.size() > 300) out += "...";
  return out;
}

template <class Stream>
constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

}  // namespace

// Text that is not an address comes back unchanged, so it still works as a key. An IPv4-mapped
// IPv6 address becomes plain IPv4 first; otherwise all mapped addresses would fall into one /64
// and share a single limit.
std::string AddressKey(const std::string& address) {
  beast::error_code ec;
  auto a = net::ip::make_address(address, ec);
  if (ec) return address;
  if (a.is_v6() && a.to_v6().is_v4_mapped()) return net::ip::make_address_v4(net::ip::v4_mapped, a.to_v6()).to_string();
  if (a.is_v4()) return a.to_string();
  auto bytes = a.to_v6().to_bytes();
  for (std::size_t i = 8; i < bytes.size(); ++i) bytes[i] = 0;
  return net::ip::address_v6(bytes).to_string() + "/64";
}

template <class Stream>
struct HttpSession<Stream>::State {
  beast::flat_buffer buffer;
  std::optional<http::request_parser<http::string_body>> parser;
  http::response<http::span_body<const char>> response;
  // Owns the bytes that the response's span points to, so it must live until the write has
  // finished.
  std::shared_ptr<const std::string> responseBody;
  HttpRequest request;
  std::string logTarget;
  const Router::Route* route = nullptr;
  // Set at the first byte of a request and shared by its header, the 100 Continue and its body, so
  // that no step starts the clock anew.
  Clock::time_point deadline;
  bool idle = false;        // waiting for the first byte of a request
  bool dispatched = false;  // the request is complete: it gets its answer even while the server stops
  bool closing = false;
  bool closed = false;
  int served = 0;
};

template <class Stream>
HttpSession<Stream>::HttpSession(Stream stream, HttpSessionHost& host, int loop, std::string peer, bool fromProxy)
    : _stream(std::move(stream)),
      _host(host),
      _loop(loop),
      _peer(std::move(peer)),
      _fromProxy(fromProxy),
      _state(std::make_unique<State>()) {
  ++_host.open;
}

// Runs when the last handler or worker job lets go of the session, which can be after Close; only
// then are the open count and the address count given back.
template <class Stream>
HttpSession<Stream>::~HttpSession() {
  --_host.open;
  if (_host.onEnded) _host.onEnded(_peer);
}

template <class Stream>
beast::tcp_stream& HttpSession<Stream>::Tcp() {
  return beast::get_lowest_layer(_stream);
}

template <class Stream>
void HttpSession<Stream>::Start() {
  _host.perLoop[_loop].insert(this);
  if constexpr (kTls<Stream>) Handshake();
  else WaitForRequest();
}

template <class Stream>
void HttpSession<Stream>::Handshake() {
  if constexpr (kTls<Stream>) {
    Tcp().expires_after(std::chrono::seconds(_host.settings.readTimeoutSeconds));
    _stream.async_handshake(net::ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code ec) {
      if (ec) return self->Close();
      self->WaitForRequest();
    });
  }
}

// Has to run on the loop's own thread. With an answer pending it only sets a flag, which makes
// Respond refuse keep-alive; a TLS handshake or a half-read request is closed like an idle
// connection.
template <class Stream>
void HttpSession<Stream>::CloseIfIdle() {
  // A request not read in full was never acknowledged, so dropping it loses nothing.
  if (!_state->dispatched) Close();
  else _state->closing = true;
}

// The first byte of a request may take the idle time (a kept-alive connection); from then on the whole request,
// headers and body, has to arrive within the read time-out, however slowly its bytes trickle in.
template <class Stream>
void HttpSession<Stream>::WaitForRequest() {
  State& st = *_state;
  if (_host.stopping || st.closing) return Close();
  // A pipelined request is already in the buffer; waiting for more bytes could stall it although
  // it is complete.
  if (st.buffer.size() > 0) {
    st.deadline = Clock::now() + std::chrono::seconds(_host.settings.readTimeoutSeconds);
    return ReadHeader();
  }
  st.idle = true;
  // A new connection gets only the read time-out to send its first byte; the idle time applies
  // after an answered request.
  int wait = st.served == 0 ? _host.settings.readTimeoutSeconds : _host.settings.idleTimeoutSeconds;
  Tcp().expires_after(std::chrono::seconds(wait));
  _stream.async_read_some(st.buffer.prepare(4096), [self = this->shared_from_this()](beast::error_code ec, std::size_t n) {
    State& s = *self->_state;
    s.idle = false;
    if (ec || s.closed) return self->Close();
    s.buffer.commit(n);
    s.deadline = Clock::now() + std::chrono::seconds(self->_host.settings.readTimeoutSeconds);
    self->ReadHeader();
  });
}

template <class Stream>
void HttpSession<Stream>::ReadHeader() {
  State& st = *_state;
  st.request = HttpRequest{};
  st.logTarget.clear();
  // A Beast parser takes a single message, so each request gets a new one.
  st.parser.emplace();
  st.parser->header_limit(static_cast<std::uint32_t>(_host.settings.maxHeaderBytes));
  // The route is unknown until the header is parsed, so the router's overall limit applies first;
  // OnHeader narrows it to the route's own.
  st.parser->body_limit(_host.router.MaxBody());
  Tcp().expires_at(st.deadline);
  http::async_read_header(_stream, st.buffer, *st.parser,
                          [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
}

// Turns the header into an HttpRequest and finds its route before the body is read. Refusals here
// close the connection, as an unread body would otherwise be taken for the next request. A peer
// that is gone or too slow gets no answer.
template <class Stream>
void HttpSession<Stream>::OnHeader(beast::error_code ec) {
  State& st = *_state;
  if (ec == http::error::header_limit) return Respond(Router::ErrorResponse(431, "request header too large"), true);
  if (ec == http::error::body_limit) return Respond(Router::ErrorResponse(413, "body too large"), true);
  if (ec == beast::error::timeout || ec == http::error::end_of_stream || ec == net::error::eof ||
      ec == net::error::operation_aborted || ec == net::error::connection_reset)
    return Close();
  if (ec) return Respond(Router::ErrorResponse(400, "malformed request"), true);

  const auto& head = st.parser->get();
  std::size_t fields = 0;
  for (auto it = head.begin(); it != head.end(); ++it) ++fields;
  beast::string_view target = head.target();
  auto q = target.find('?');
  beast::string_view rawPath = target.substr(0, q);
  if (_host.log) st.logTarget = ForLog(rawPath);
  HttpRequest& req = st.request;
  req.method = std::string(head.method_string());
  req.clientAddress = _peer;
  if (fields > _host.settings.maxHeaderCount) return Respond(Router::ErrorResponse(431, "too many header fields"), true);
  if (!Router::DecodePath(std::string(rawPath), &req.path))
    return Respond(Router::ErrorResponse(400, "malformed path"), true);
  if (q != beast::string_view::npos) req.query = Router::ParseQuery(std::string(target.substr(q + 1)));
  req.authorization = std::string(head[http::field::authorization]);
  req.contentType = std::string(head[http::field::content_type]);
  // Behind the proxy the socket's address is the proxy's own, so the client is taken from the last
  // entry of the header, the one the nearest proxy adds; earlier entries can be whatever the
  // client sent. "a, b" gives "b". An empty entry or one over 64 characters leaves the proxy's
  // address in place.
  if (_fromProxy) {
    std::string fwd(head["X-Forwarded-For"]);
    auto comma = fwd.rfind(',');
    std::string last = fwd.substr(comma == std::string::npos ? 0 : comma + 1);
    while (!last.empty() && last.front() == ' ') last.erase(last.begin());
    while (!last.empty() && last.back() == ' ') last.pop_back();
    if (!last.empty() && last.size() <= 64) req.clientAddress = AddressKey(last);
  }

  Router::Match m = _host.router.Find(req.method, req.path, &req.params);
  if (!m.route) return Respond(_host.router.Unrouted(req.method, req.path, m.status), true);
  st.route = m.route;
  std::size_t maxBody = m.route->maxBody;
  if (m.route->maxBodyWithoutToken > 0 && req.authorization.empty()) maxBody = std::min(maxBody, m.route->maxBodyWithoutToken);
  // A declared length is refused before the body is read; a chunked body declares none, so the
  // parser's limit stops it while it arrives.
  auto length = st.parser->content_length();
  if (length && *length > maxBody) return Respond(Router::ErrorResponse(413, "body too large"), true);
  st.parser->body_limit(maxBody);
  // Such a client holds its body back until it gets this line, so it is sent only after route and
  // size have passed, and a refused upload need not be transferred.
  if (beast::iequals(head[http::field::expect], "100-continue") && !st.parser->is_done()) {
    Tcp().expires_at(st.deadline);
    return net::async_write(_stream, net::buffer(kContinue, sizeof kContinue - 1),
                            [self = this->shared_from_this()](beast::error_code e, std::size_t) {
                              if (e) return self->Close();
                              self->ReadBody();
                            });
  }
  ReadBody();
}

template <class Stream>
void HttpSession<Stream>::ReadBody() {
  State& st = *_state;
  if (st.parser->is_done()) return OnBody({});
  Tcp().expires_at(st.deadline);
  http::async_read(_stream, st.buffer, *st.parser,
                   [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->OnBody(ec); });
}

template <class Stream>
void HttpSession<Stream>::OnBody(beast::error_code ec) {
  State& st = *_state;
  if (ec == http::error::body_limit) return Respond(Router::ErrorResponse(413, "body too large"), true);
  if (ec == beast::error::timeout || ec == net::error::eof || ec == http::error::end_of_stream ||
      ec == http::error::partial_message || ec == net::error::connection_reset)
    return Close();
  if (ec) return Respond(Router::ErrorResponse(400, "malformed request"), true);
  st.request.body = std::move(st.parser->get().body());
  Tcp().expires_never();
  Dispatch();
}

template <class Stream>
void HttpSession<Stream>::Dispatch() {
  State& st = *_state;
  const Router& router = _host.router;
  // From here on CloseIfIdle lets the request finish; the write handler in Respond clears the
  // flag.
  st.dispatched = true;
  if (auto r = router.TryPeek(*st.route, st.request)) return Respond(std::move(*r));
  // A route that does not wait runs right here on the loop's thread; one that blocks would hold up
  // every connection of this loop, hence the queue below.
  if (!st.route->waits) return Respond(router.Run(*st.route, st.request));
  auto self = this->shared_from_this();
  // The job counts against the client's address, keeps the session alive through self, and posts
  // the answer back so that Respond runs on the loop's thread. Until then no read or write is
  // pending, so the worker has the request to itself.
  auto admission = _host.workers.Submit(st.request.clientAddress, [self] {
    HttpResponse r = self->_host.router.Run(*self->_state->route, self->_state->request);
    net::post(self->Tcp().get_executor(), [self, r = std::move(r)]() mutable { self->Respond(std::move(r)); });
  });
  switch (admission) {
    case FairWorkQueue::Admission::Accepted: return;
    case FairWorkQueue::Admission::AddressFull: {
      HttpResponse r = HttpResponse::Json(
          429, {{"error", "limit reached: requests_per_address"}, {"limit", "requests_per_address"}});
      r.retryAfterSeconds = 1;
      return Respond(std::move(r));
    }
    case FairWorkQueue::Admission::Full: return Respond(Router::ErrorResponse(503, "server busy"));
    case FairWorkQueue::Admission::Stopped: return Respond(Router::ErrorResponse(503, "server stopping"), true);
  }
}

template <class Stream>
void HttpSession<Stream>::Respond(HttpResponse response, bool close) {
  State& st = *_state;
  if (st.closed) return;
  ++st.served;
  // Keep-alive needs a fully parsed header that allows it: after a parse error there is no telling
  // where the next request starts. The count already includes this answer, so with a limit of 100
  // the 100th answer closes the connection.
  bool keepAlive = !close && !st.closing && !_host.stopping && st.parser && st.parser->is_header_done() &&
                   st.parser->get().keep_alive() && st.served < _host.settings.maxRequestsPerConnection;
  if (_host.log)
    _host.log(st.request.method + " " + st.logTarget + " " + std::to_string(response.status) +
              " in=" + std::to_string(st.request.body.size()) + " out=" + std::to_string(response.BodySize()));
  st.responseBody = response.body ? std::move(response.body) : std::make_shared<const std::string>();
  st.response = {};
  st.response.version(11);
  st.response.result(static_cast<unsigned>(response.status));
  st.response.set(http::field::content_type, response.contentType);
  if (response.retryAfterSeconds > 0) st.response.set(http::field::retry_after, std::to_string(response.retryAfterSeconds));
  for (const auto& [name, value] : response.headers) st.response.set(name, value);
  st.response.body() = beast::span<const char>(st.responseBody->data(), st.responseBody->size());
  st.response.keep_alive(keepAlive);
  st.response.prepare_payload();
  Tcp().expires_after(std::chrono::seconds(_host.settings.writeTimeoutSeconds));
  http::async_write(_stream, st.response, [self = this->shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
    State& s = *self->_state;
    // Both bodies are freed before the next wait, so that an idle connection does not hold on to
    // large ones.
    s.responseBody.reset();
    s.dispatched = false;
    s.parser.reset();
    s.request.body.clear();
    s.request.body.shrink_to_fit();
    if (ec) return self->Close();
    if (!keepAlive) return self->Linger();
    self->WaitForRequest();
  });
}

template <class Stream>
void HttpSession<Stream>::Close() {
  State& st = *_state;
  if (st.closed) return;
  st.closed = true;
  _host.perLoop[_loop].erase(this);
  beast::error_code ec;
  if constexpr (kTls<Stream>) {
    // A short goodbye: a peer that never answers the TLS close costs at most one second.
    Tcp().expires_after(std::chrono::seconds(1));
    _stream.async_shutdown([self = this->shared_from_this()](beast::error_code) {
      beast::error_code e;
      self->Tcp().socket().close(e);
    });
  } else {
    Tcp().socket().shutdown(net::ip::tcp::socket::shutdown_send, ec);
    Tcp().close();
  }
}

// Closing with unread request bytes would reset the connection, and a client still sending its body would lose
// the answer (or die of SIGPIPE). So the sending side closes first and what still arrives is read and dropped,
// for a short time and up to a bound.
template <class Stream>
void HttpSession<Stream>::Linger() {
  if constexpr (kTls<Stream>) {
    Close();
  } else {
    State& st = *_state;
    if (st.closed) return;
    // Does Close's bookkeeping itself, since the closed flag makes a later Close return at once.
    _host.perLoop[_loop].erase(this);
    st.closed = true;
    beast::error_code ec;
    Tcp().socket().shutdown(net::ip::tcp::socket::shutdown_send, ec);
    // One time limit for the whole drain; Drain does not renew it.
    Tcp().expires_after(std::chrono::seconds(2));
    st.buffer.clear();
    Drain(0);
  }
}

// Reads into the same buffer space without committing, so dropped bytes do not pile up in memory.
// It ends at the peer's close, at the time limit, or with the read that takes the sum above 8 MiB.
template <class Stream>
void HttpSession<Stream>::Drain(std::size_t dropped) {
  State& st = *_state;
  constexpr std::size_t kMaxDrained = 8 * 1024 * 1024;
  if constexpr (!kTls<Stream>) {
    Tcp().async_read_some(st.buffer.prepare(64 * 1024), [self = this->shared_from_this(), dropped](beast::error_code ec,
                                                                                                   std::size_t n) {
      if (ec || dropped + n > kMaxDrained) return self->Tcp().close();
      self->Drain(dropped + n);
    });
  }
}

// The member templates are defined in this file, so the two stream types in use have to be
// instantiated here for other files to link.
template class HttpSession<beast::tcp_stream>;
template class HttpSession<beast::ssl_stream<beast::tcp_stream>>;

}  // namespace umb
