#pragma once

// The desktop game's start-up work on the settings store, until a logo screen does it:
// the first-launch values when the store has never been set up, the power-up counts
// when they were never seeded, the keys written at every start, and the balance loaded
// into memory.

namespace eng {
class UserDefault;
}

namespace pf::play {

// True when this start was the first launch (the defaults were written).
bool applyStartupSettings(eng::UserDefault& store);

}  // namespace pf::play
