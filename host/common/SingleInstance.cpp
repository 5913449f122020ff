/*
 * Decides by a file lock whether this process is the first of its name, and uses a local socket
 * only to pass on the wish to raise the window. Take either keeps the lock and starts the Listen
 * thread, or sends "raise" to the holder. The destructor stops that thread through a pipe before
 * it gives up the socket and, last, the lock.
 */
#include "host/common/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {

bool SocketAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The path needs room for its terminating zero too, so a length equal to the array is refused.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool SendRaise(const std::string& path) {
  sockaddr_un address;
  if (!SocketAddress(path, address)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool sent = false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    static const char kMessage[] = "raise\n";
    // MSG_NOSIGNAL turns a peer that has already closed into a failed send instead of a SIGPIPE
    // that would end the process.
    sent = ::send(fd, kMessage, sizeof kMessage - 1, MSG_NOSIGNAL) ==
           static_cast<ssize_t>(sizeof kMessage - 1);
  }
  ::close(fd);
  return sent;
}

}  // namespace

std::string InstanceFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime && ::access(runtime, W_OK) == 0) return runtime;
  return "/tmp";
}

std::string InstanceName(const std::string& className, const std::string& title) {
  std::string name = "brastle-" + className + "-" + title;
  for (char& c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.';
    // Slashes are replaced as well, so the name can't lead into another folder.
    if (!plain) c = '_';
  }
  if (name.size() > 60) {
    // Socket paths are short; keep a readable start and a hash of the rest.
    unsigned long hash = 5381;
    // Runs over the entire name, the 40 kept characters included, and wraps on overflow. Long
    // names with the same start still get different endings as a rule.
    for (char c : name) hash = hash * 33 + static_cast<unsigned char>(c);
    name = name.substr(0, 40) + "-" + std::to_string(hash);
  }
  return name;
}

SingleInstance::SingleInstance(const std::string& folder, const std::string& name)
    : lockPath_(folder + "/" + name + ".lock"), socketPath_(folder + "/" + name + ".sock") {}

SingleInstance::~SingleInstance() {
  // The byte in the pipe wakes Listen from its endless poll. The join must come before the closes
  // below, since the thread uses those descriptors.
  if (listener_.joinable()) {
    char stop = 1;
    ssize_t ignored = ::write(stopPipe_[1], &stop, 1);
    (void)ignored;
    listener_.join();
  }
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    ::unlink(socketPath_.c_str());
  }
  for (int fd : stopPipe_) {
    if (fd >= 0) ::close(fd);
  }
  // Last on purpose: once the lock is free a new instance may bind the same socket path, which the
  // unlink above would then remove.
  if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
}

SingleInstance::Claim SingleInstance::Take(std::function<void()> onRaise) {
  if (taken_) return result_;
  taken_ = true;
  // The lock file itself is left in place; only the flock on it counts, and the kernel drops that
  // when the process ends.
  lockFd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0) return result_ = Claim::Error;
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    ::close(lockFd_);
    lockFd_ = -1;
    if (errno != EWOULDBLOCK) return result_ = Claim::Error;
    // The first instance may still be starting up: give its socket a moment.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
    // Tries about every 20 ms for up to a second. The answer is Other even if no message got
    // through.
    while (!SendRaise(socketPath_) && std::chrono::steady_clock::now() < deadline) {
      ::usleep(20000);
    }
    return result_ = Claim::Other;
  }
  // A socket file left by a process that died is stale: the lock was free.
  ::unlink(socketPath_.c_str());
  sockaddr_un address;
  if (SocketAddress(socketPath_, address) && ::pipe2(stopPipe_, O_CLOEXEC) == 0) {
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ >= 0 &&
        (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
         ::listen(listenFd_, 4) != 0)) {
      ::close(listenFd_);
      listenFd_ = -1;
    }
  }
  // Without a socket the claim is still First, as the lock alone decides; later instances just
  // can't raise this one. onRaise_ is set before the thread starts, so Listen can read it without
  // a lock.
  if (listenFd_ >= 0) {
    onRaise_ = std::move(onRaise);
    listener_ = std::thread([this] { Listen(); });
  }
  return result_ = Claim::First;
}

void SingleInstance::Listen() {
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The stop pipe is looked at first, so a waiting client can't delay the shutdown.
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    int client = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    char buffer[16] = {};
    pollfd in = {client, POLLIN, 0};
    // Waits at most 500 ms, so a client that connects and sends nothing can't hold up the thread
    // for good.
    ssize_t n = ::poll(&in, 1, 500) > 0 ? ::recv(client, buffer, sizeof buffer - 1, 0) : 0;
    ::close(client);
    if (n >= 5 && std::memcmp(buffer, "raise", 5) == 0 && onRaise_) onRaise_();
  }
}

}  // namespace host
