#pragma once

// Moving a node under a new parent, as the zvh classes do all the time: the node is first
// detached from wherever it is (without clean-up). A node is never put inside itself: attaching
// a node to itself or to one of its descendants is refused with a log line.

#include "engine/scene/Node.h"

namespace pf::zvhnodes {

// With the child's own z-order and tag.
bool Attach(eng::Node* parent, eng::Node* child);
bool Attach(eng::Node* parent, eng::Node* child, int zOrder, int tag);
void Detach(eng::Node* node);

// A box edge truncated toward zero, as the bound boxes keep them; edges beyond the int range (an
// extreme scale) are held at its ends.
int TruncatedEdge(float value);

}  // namespace pf::zvhnodes
