// lumetra-portal: a small local web host in place of the portal's server
// pages, for the demo and the browser tests only. It links the component as
// the portal loads it, listens on 127.0.0.1 alone, and serves a page per
// report (see pages.h). With --once it renders one page to a file and exits.
#include <httplib.h>
#include <netinet/tcp.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "platform/settings/settings.h"
#include "platform/variant/error.h"
#include "tools/portal/compression.h"
#include "tools/portal/pages.h"
#include "tools/portal/request.h"
#include "tools/portal/worker_pool.h"

namespace {

// Connections waiting to be accepted: room for a few dozen visitors who
// each open one per request.
constexpr int kListenQueue = 1024;
// Workers that last, and the most there may be while connections hold them.
constexpr size_t kLastingWorkers = 64;
constexpr size_t kMostWorkers = 512;
// How long a connection may wait idle for its next request, and how long a
// read of a request may wait for its next bytes.
constexpr time_t kKeepAliveSeconds = 2;
constexpr time_t kReadSeconds = 2;

const char* kUsage =
    "usage: lumetra-portal [--config FILE] [--server NAME] [--database NAME]... [--app-folder PATH] --port N\n"
    "       lumetra-portal [...] --once FILE [PAGE]\n"
    "Listens on 127.0.0.1:N (0 picks a free port) and prints the address; --once renders\n"
    "PAGE (default /despesa-programa?visao=1) into FILE and exits. Each --database is a\n"
    "warehouse the pages' \"banco\" key may name; the first serves by default\n"
    "(DW_LC131, then DW_CAMARA, when none is given).\n";

// The cookie value the page scripts keep the navigation history in. The
// scripts encode it twice and the HTTP library has decoded the header once,
// so the value is decoded once more here.
std::string history_cookie(const std::string& cookies) { return portal::cookie(cookies, "lumetra_historico"); }

// Hands a page to the library: status, headers (Set-Cookie may repeat), body,
// compressed here at a fast level when the client accepts it. A body given
// as a content provider of known length goes out as it is: the library then
// neither copies nor compresses it again.
void reply(portal::Response r, const httplib::Request& req, httplib::Response& res) {
  res.status = r.status;
  for (const auto& [name, value] : r.headers) {
    if (name == "Set-Cookie") res.headers.emplace(name, value);
    else res.set_header(name, value);
  }
  portal::Coding coding = portal::accepted_coding(req.get_header_value("Accept-Encoding"));
  std::string packed;
  if (coding != portal::Coding::none && !r.body.empty() && portal::compressible(r.content_type) &&
      portal::compress(coding, r.body, packed)) {
    res.set_header("Content-Encoding", portal::coding_name(coding));
    r.body = std::move(packed);
  }
  if (portal::compressible(r.content_type)) res.set_header("Vary", "Accept-Encoding");
  if (r.body.empty()) {
    res.set_header("Content-Type", r.content_type);
    return;
  }
  auto body = std::make_shared<std::string>(std::move(r.body));
  res.set_content_provider(body->size(), r.content_type,
                           [body](size_t offset, size_t length, httplib::DataSink& sink) {
                             return sink.write(body->data() + offset, length);
                           });
}

// Splits "/path?a=1&b=2" for --once, as the server would.
portal::Response render_once(const portal::Site& site, const std::string& target) {
  std::string path = target, query_text;
  if (size_t q = target.find('?'); q != std::string::npos) {
    path = target.substr(0, q);
    query_text = target.substr(q + 1);
  }
  path = httplib::detail::decode_url(path, false);  // the server decodes the path too
  portal::Query query;
  httplib::detail::parse_query_text(query_text, query);
  return portal::handle(site, path, query, "");
}

}  // namespace

int main(int argc, char** argv) {
  portal::Site site{"localhost", {}, "/srv/portal/Quarvela"};
  std::string config, once_file, once_page = "/despesa-programa?visao=1";
  int port = -1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << kUsage;
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--config") config = next();
    else if (a == "--server") site.server = next();
    else if (a == "--database") site.databases.push_back(next());
    else if (a == "--app-folder") site.application_folder = next();
    else if (a == "--port") port = std::atoi(next().c_str());
    else if (a == "--once") {
      once_file = next();
      if (i + 1 < argc && argv[i + 1][0] == '/') once_page = argv[++i];
    } else {
      std::cerr << kUsage;
      return a == "--help" ? 0 : 2;
    }
  }
  // The demo's two entities, the municipality and its council.
  if (site.databases.empty()) site.databases = {"DW_LC131", "DW_CAMARA"};
  if (once_file.empty() && (port < 0 || port > 65535)) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    if (!config.empty()) {
      lumetra::install_settings(lumetra::Settings::from_file(config));
    } else {
      lumetra::load_settings();
    }
  } catch (const lumetra::Error& e) {
    std::cerr << "Erro " << e.number() << ": " << e.description() << "\n";
    return 1;
  }

  if (!once_file.empty()) {
    site.inline_assets = true;  // the page opens from disk
    portal::Response r = render_once(site, once_page);
    std::ofstream out(once_file, std::ios::binary);
    out << r.body;
    if (!out) {
      std::cerr << "cannot write " << once_file << "\n";
      return 1;
    }
    return r.status == 200 ? 0 : 1;
  }

  // Signals are taken by one thread, which stops the server cleanly.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  httplib::Server server;
  server.Get(R"(/.*)", [&site](const httplib::Request& req, httplib::Response& res) {
    const std::string cookies = req.get_header_value("Cookie");
    reply(portal::handle(site, req.path, req.params, history_cookie(cookies), cookies), req, res);
  });
  // The sign-in form posts its fields; the library reads them into params.
  server.Post("/entrar", [&site](const httplib::Request& req, httplib::Response& res) {
    portal::Response r;
    portal::content_page(site, "POST", req.path, req.params, req.get_header_value("Cookie"), r);
    reply(std::move(r), req, res);
  });
  // The library's default also sets SO_REUSEPORT, which lets a second server
  // share a port already taken; SO_REUSEADDR alone refuses it.
  // A worker per open connection: 64 that last, for a few dozen visitors'
  // keep-alive connections (the library's pool has one per core), and more
  // while those are all busy, so that idle or slow connections never make
  // the others wait; each connection kept for many requests rather than
  // closed after five; the most recently idle worker takes the next
  // connection, with its warm warehouse handles.
  server.new_task_queue = [] { return new portal::WorkerPool(kLastingWorkers, kMostWorkers); };
  server.set_keep_alive_max_count(1000);
  // An idle connection is closed soon, and a request's bytes must keep
  // coming: each of its reads waits this long at most.
  server.set_keep_alive_timeout(kKeepAliveSeconds);
  server.set_read_timeout(kReadSeconds, 0);
  // TCP_NODELAY, which accepted connections inherit: a keep-alive response
  // goes out at once instead of waiting for the client's delayed
  // acknowledgement of the one before.
  socket_t listening = INVALID_SOCKET;
  server.set_socket_options([&listening](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    listening = sock;
  });
  errno = 0;
  int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
  // The library listens with a queue of 5, which visitors opening a
  // connection a request overflow; listening again on the bound socket
  // lengthens it (the system caps it at its somaxconn).
  if (bound >= 0 && (listening == INVALID_SOCKET || ::listen(listening, kListenQueue) != 0)) {
    std::cerr << "lumetra-portal: a fila de conexões não pôde ser ampliada: " << std::strerror(errno) << "\n";
    return 1;
  }
  if (bound < 0) {
    int err = errno;
    std::cerr << "lumetra-portal: não é possível escutar em 127.0.0.1:" << port << ": "
              << (err == EADDRINUSE ? "a porta já está em uso" : err ? std::strerror(err) : "falha ao abrir a porta")
              << "\n";
    return 1;
  }
  std::thread stopper([&server, stop_signals] {
    int sig = 0;
    sigwait(&stop_signals, &sig);
    server.stop();
  });
  std::cout << "Portal em http://127.0.0.1:" << bound << "/" << std::endl;
  server.listen_after_bind();
  // The server may also stop without a signal; wake the waiting thread.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return 0;
}
