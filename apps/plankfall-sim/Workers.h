#pragma once

// Plays on every core. The game layer is one per process (the director, the caches and the
// settings store are singletons), so the work is spread over forked processes: each job runs
// in a child forked from the caller and hands back a line of text. A child starts from a copy
// of the caller's state, not from whatever the jobs before it left behind, so the results do
// not depend on how many workers ran them or in which order they finished.
//
// The same fork copies a game at rest: start a level once, let it settle, then play every
// candidate cut in its own copy instead of loading and settling the level again.
//
// The settings store is an SQLite file and a connection must not cross a fork: the caller's
// store is closed before each fork, and each child plays on a private copy of it (so a win
// in one child neither reaches the others nor the caller).

#include <functional>
#include <string>
#include <vector>

namespace pf::sim {

struct WorkerResult {
  bool ok = false;  // false when the child died or could not be started
  std::string text;
};

// The cores this process may use.
int availableCores();

// Runs job(i) for every i below `count`, each in a child of this process, at most `workers`
// at a time; the results come back in index order.
std::vector<WorkerResult> runForked(size_t count, int workers, const std::function<std::string(size_t)>& job);

// Runs `job` in one child of this process and waits for it: this process's game is left as it was.
WorkerResult runInCopy(const std::function<std::string()>& job);

// Frames stepped by the game drivers of this process and every process forked from it (shared
// memory, mapped when the program starts): the measure of how much game was played.
void countSteppedFrames(unsigned frames);
unsigned long long steppedFrames();

}  // namespace pf::sim
