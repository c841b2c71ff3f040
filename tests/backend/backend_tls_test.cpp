/*
 * Starts a server with a newly made self-signed certificate and checks which clients can reach it:
 * one that trusts the certificate can, one without that trust and one speaking plain HTTP cannot.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "backend_harness.h"
#include "server/crypto_utils.h"
#include "server/umb_server.h"

namespace umb::test {
namespace {

TEST(BackendTls, HttpsWithTheServersCertificate) {
  auto dir = std::filesystem::temp_directory_path() / ("umb-tls-" + RandomHex(6));
  std::filesystem::create_directories(dir);
  std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
  // The address is also given as a subject alternative name, since the client connects by IP
  // address and checks the certificate against it.
  std::string cmd = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=127.0.0.1"
                    " -addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert + " >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "the openssl command is needed to make a test certificate";

  ServerSettings s;
  // Port 0 lets the system pick a free port, so the address is read from the server after Start.
  s.port = 0;
  s.dbUrl = "sqlite:" + (dir / "s.sqlite").string();
  s.certFile = cert;
  s.keyFile = key;
  s.pbkdf2Iterations = kTestIterations;
  s.logRequests = false;
  UmbServer server(s);
  server.Start();
  ASSERT_EQ(server.Url().rfind("https://", 0), 0u);

  BackendOptions trusting;
  trusting.caCertFile = cert;
  auto good = MakeBackend(server.Url(), (dir).string(), trusting);
  EXPECT_TRUE(Await<bool>([&](auto cb) { good->CheckReachable(cb); }).value_or(false));
  TestClient c{good, nullptr, dir.string()};
  EXPECT_TRUE(c.SignInBackend());

  // Without trust in that certificate the client refuses the server.
  auto wary = MakeBackend(server.Url(), "");
  // The default is true here and false for the trusted client, so a missing answer fails the test
  // in both cases.
  EXPECT_FALSE(Await<bool>([&](auto cb) { wary->CheckReachable(cb); }).value_or(true));
  auto plain = MakeBackend("http://127.0.0.1:" + std::to_string(server.Port()), "");
  EXPECT_FALSE(Await<bool>([&](auto cb) { plain->CheckReachable(cb); }).value_or(true));
  // The clients go first and the queue is drained before the server stops; the folder goes last
  // because it holds the server's database.
  good.reset();
  wary.reset();
  plain.reset();
  MainThreadQueue::Instance().Drain();
  server.Stop();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace umb::test
