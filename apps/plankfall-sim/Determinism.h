#pragma once

// Determinism of the levels: a hash of every body's transform once a level has been played with
// its own hint cuts, as `plankfall-sim --hint` plays it. A table of these hashes is committed
// (tests/levels/transform_hashes.txt) and checked by the test command, so a change to the physics,
// the cutting or a level that moves any body by one bit shows up.
//
//   plankfall-sim --data DIR --transform-hashes [--levels A-B]    prints the table
//   plankfall-sim --data DIR --check-transform-hashes TABLE       compares; exit 1 on a difference
//
// The table's lines are "LEVEL HASH" (16 hex digits); '#' starts a comment. The check covers the
// levels the table lists, so levels added since it was written are only named.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class HelloWorld;

namespace pf::sim {

// FNV-1a over the body count and, in the world's body order, each body's type, position and
// angle as their bit patterns.
uint64_t bodyTransformHash(const HelloWorld& game);

// Plays `level` of the data folder set in FileUtils with its hint cuts on a fresh settings store
// (the simulator's --hint run) and hashes the board. False when the level cannot be read.
bool hintRunHash(int level, uint64_t& hash);

// "LEVEL HASH" lines; false with `error` naming the line for anything else.
bool parseHashTable(const std::string& text, std::map<int, uint64_t>& table, std::string& error);

bool wantsTransformHashes(int argc, char** argv);
int transformHashesMain(int argc, char** argv);

}  // namespace pf::sim
