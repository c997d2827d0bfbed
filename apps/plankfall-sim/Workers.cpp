/*
 * Runs jobs that return a string in forked child processes and carries each string back to the
 * parent through a pipe. A child works on its own copy of the settings store, writes its text and
 * exits; the parent polls the pipes, gathers output until end of file, then reaps the child and
 * judges it by its exit status. Children inherit the parent's memory as it was at the fork, so
 * only the text and a shared frame counter come back.
 */
#include "apps/plankfall-sim/Workers.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <new>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/platform/UserDefault.h"

namespace pf::sim {

namespace {

struct Child {
  pid_t pid = -1;
  int fd = -1;
  size_t index = 0;
  std::string text;
};

// In the child: the caller's store, copied to a folder of its own.
std::string adoptPrivateStore() {
  namespace fs = std::filesystem;
  const std::string from = eng::UserDefault::getStoreDirectory();
  std::string pattern = "/tmp/plankfall-play-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  std::error_code ec;
  // Recent SQLite commits may still sit in the -wal file, so copying the main file alone could
  // lose them.
  for (const char* suffix : {"", "-wal"}) {
    const fs::path file = fs::path(from) / (std::string(eng::UserDefault::kStoreFileName) + suffix);
    if (fs::is_regular_file(file, ec)) fs::copy_file(file, fs::path(pattern) / file.filename(), ec);
  }
  eng::UserDefault::setStoreDirectory(pattern);
  return pattern;
}

// Exit status 3 means the job threw and 4 that the pipe write failed; the parent sees either as
// not ok.
[[noreturn]] void runChild(int fd, const std::function<std::string()>& job) {
  const std::string store = adoptPrivateStore();
  int status = 0;
  std::string text;
  try {
    text = job();
  } catch (...) {
    status = 3;
  }
  // _exit does not flush stdio, so buffered output has to go out here.
  std::fflush(nullptr);
  size_t done = 0;
  while (done < text.size()) {
    // A write may take only part of the text, so the loop resumes at `done`; a full pipe blocks
    // the child until the parent reads.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      status = 4;
      break;
    }
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  eng::UserDefault::getInstance()->close();
  std::error_code ec;
  if (!store.empty()) std::filesystem::remove_all(store, ec);
  // No destructors: they belong to the parent's copy of the world.
  _exit(status);
}

bool startChild(Child& child, const std::function<std::string()>& job) {
  // Output still buffered here would be copied into the child and printed twice.
  std::fflush(nullptr);
  // An SQLite connection must not cross a fork; the next access reopens it.
  eng::UserDefault::getInstance()->close();
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  const pid_t pid = ::fork();
  if (pid < 0) {
    // The browser build has no processes to fork: its plays run one level at a time (--hint).
    static bool told = false;
    if (!told)
      std::fprintf(stderr, "plankfall-sim: cannot start a worker process (%s)\n", std::strerror(errno));
    told = true;
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  // Each side closes the end it does not use: a write end left open in the parent would keep the
  // pipe from reaching end of file.
  if (pid == 0) {
    ::close(fds[0]);
    runChild(fds[1], job);
  }
  ::close(fds[1]);
  ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  child.pid = pid;
  child.fd = fds[0];
  return true;
}

// Reads what is there; true at the end of the child's output.
bool drain(Child& child) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(child.fd, buffer, sizeof buffer);
    if (n > 0) {
      child.text.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // The pipe is empty but still open, so the caller must poll again.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    return true;
  }
}

// Waiting also reaps the process; a child killed by a signal fails WIFEXITED and is not ok.
WorkerResult finish(Child& child) {
  ::close(child.fd);
  int status = 0;
  while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  WorkerResult r;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  r.text = std::move(child.text);
  return r;
}

}  // namespace

namespace {

std::atomic<unsigned long long>* sharedFrames() {
  // Mapped before main, so that every fork shares it.
  static std::atomic<unsigned long long>* counter = [] {
    void* p = ::mmap(nullptr, sizeof(std::atomic<unsigned long long>), PROT_READ | PROT_WRITE,
                     MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    static std::atomic<unsigned long long> fallback{0};
    return p == MAP_FAILED ? &fallback : new (p) std::atomic<unsigned long long>(0);
  }();
  return counter;
}
// This initialiser forces the mapping early; a first call made inside a child would create a
// counter the parent cannot see.
const bool g_framesMapped = sharedFrames() != nullptr;

}  // namespace

void countSteppedFrames(unsigned frames) {
  sharedFrames()->fetch_add(frames, std::memory_order_relaxed);
}

unsigned long long steppedFrames() {
  return sharedFrames()->load(std::memory_order_relaxed);
}

int availableCores() {
#ifndef __EMSCRIPTEN__
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask counts only cores this process may use: pinned to 2 of 8, it gives 2.
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
#endif
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

// Results sit at their job's index, whatever order the children finish in.
std::vector<WorkerResult> runForked(size_t count, int workers,
                                    const std::function<std::string(size_t)>& job) {
  std::vector<WorkerResult> results(count);
  if (workers < 1) workers = 1;
  std::vector<Child> running;
  size_t next = 0;
  while (next < count || !running.empty()) {
    while (next < count && running.size() < static_cast<size_t>(workers)) {
      Child child;
      child.index = next;
      const size_t index = next++;
      if (!startChild(child, [&job, index] { return job(index); })) continue;  // stays !ok
      running.push_back(std::move(child));
    }
    // With every start failed there is nothing to poll, and an endless timeout on no descriptors
    // would hang.
    if (running.empty()) continue;
    std::vector<pollfd> fds;
    for (const Child& c : running) fds.push_back({c.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    // Going backwards keeps fds[i] matched to running[i]: erasing 1 of 0..2 shifts only 2, already
    // handled.
    for (size_t i = running.size(); i-- > 0;) {
      if (fds[i].revents == 0) continue;
      if (drain(running[i])) {
        results[running[i].index] = finish(running[i]);
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
  return results;
}

WorkerResult runInCopy(const std::function<std::string()>& job) {
  Child child;
  if (!startChild(child, job)) return {};
  pollfd fd{child.fd, POLLIN, 0};
  while (!drain(child)) {
    if (::poll(&fd, 1, -1) < 0 && errno != EINTR) break;
  }
  return finish(child);
}

}  // namespace pf::sim
