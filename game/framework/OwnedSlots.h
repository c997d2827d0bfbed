#pragma once

// The numbered parts the readers fill in (frames, modules, actions, states, items). An index
// from a data file may be anything, so a wrong one reads as "nothing there"; a setter takes
// ownership even then, so the part is freed instead of leaked.

#include <cstddef>
#include <memory>
#include <vector>

namespace pf::zvhslots {

template <class Container>
bool HasIndex(const Container& slots, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < slots.size();
}

// `count` empty slots; none for a count below one.
template <class T>
void Reset(std::vector<std::unique_ptr<T>>& slots, int count) {
  slots.clear();
  if (count >= 1) slots.resize(static_cast<std::size_t>(count));
}

template <class T>
T* At(const std::vector<std::unique_ptr<T>>& slots, int index) {
  return HasIndex(slots, index) ? slots[static_cast<std::size_t>(index)].get() : nullptr;
}

// Replaces (and frees) what the slot held.
template <class T>
void Put(std::vector<std::unique_ptr<T>>& slots, int index, T* part) {
  std::unique_ptr<T> owned(part);
  if (HasIndex(slots, index)) slots[static_cast<std::size_t>(index)] = std::move(owned);
}

}  // namespace pf::zvhslots
