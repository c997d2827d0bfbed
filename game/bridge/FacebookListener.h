#pragma once

#include <map>
#include <string>
#include <vector>

// What the social bridge tells a screen when the Java side finishes a request.
class FacebookListener {
 public:
  virtual ~FacebookListener() = default;
  // 1: the session is open.
  virtual void fbSessionCallback(int state) = 0;
  // 6: the message was posted.
  virtual void fbMessageCallback(int code) = 0;
  virtual void fbPageLikeCallback(int value) = 0;
  virtual void fbHighScoresCallback(const std::vector<std::map<std::string, std::string>>& scores) = 0;
};
