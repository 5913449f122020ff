// One running program per window class and title: the first instance holds
// an flock on a lock file and listens on a local socket beside it; a later
// one finds the lock taken and sends "raise" on the socket instead.
#pragma once

#include <functional>
#include <string>
#include <thread>

namespace host {

// $XDG_RUNTIME_DIR, else /tmp.
std::string InstanceFolder();
// A file-name-safe base name for a class and title: "brastle-Brastle-Brastle".
std::string InstanceName(const std::string& className, const std::string& title);

class SingleInstance {
 public:
  enum class Claim { First, Other, Error };

  // The lock is folder/name.lock, the socket folder/name.sock.
  SingleInstance(const std::string& folder, const std::string& name);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // First: this process holds the lock and calls onRaise (on a thread of its
  // own) whenever another sends "raise". Other: another process holds it and
  // was asked to raise its window. Claiming again answers the first result.
  Claim Take(std::function<void()> onRaise);

 private:
  void Listen();

  std::string lockPath_;
  std::string socketPath_;
  int lockFd_ = -1;
  int listenFd_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::function<void()> onRaise_;
  std::thread listener_;
  bool taken_ = false;
  Claim result_ = Claim::Error;
};

}  // namespace host
