#pragma once

// Runs the actions of all nodes. An action leaves the manager through stop(): when it is done,
// or when it is removed (stopAction, stopAllActions, clean-up). A node with actions is retained until its
// last action ends, so a node removed (without clean-up) from its parent keeps running its actions. Adding,
// removing and stopping actions is safe from inside an action's own step (e.g. from a call-back of the
// running sequence): an action added during update() is first stepped on the next frame.

#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager() = default;
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;
  ~ActionManager();

  // Starts the action on the target. An action already running (here or on another node) is
  // moved and restarted.
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAllActions();
  Action* getActionByTag(int tag, const Node* target) const;
  std::size_t numberOfRunningActionsInTarget(const Node* target) const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(const Node* target) const;

  void update(float dt);

  std::size_t getRunningActionCount() const;

 private:
  struct Element {
    Node* target;
    std::vector<Action*> actions;  // null = removed while updating
    bool paused = false;
  };
  Element* find(const Node* target) const;
  Action* detach(Element& element, std::size_t index);
  static void finish(Action* action);
  void compact();

  std::vector<Element*> m_elements;  // in order of first action
  std::unordered_map<const Node*, Element*> m_index;
  bool m_updating = false;
};

}  // namespace eng
