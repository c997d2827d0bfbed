/*
 * Answers a refused press with a shake that runs on the button and a text line that hangs on the
 * running scene. Each is found again by its own tag: a shake in progress is left alone, while an
 * earlier line is replaced. The result of shortfallLine can be passed straight to refuse, since an
 * empty text gives the shake alone.
 */
#include "services/PressFeedback.h"

#include <algorithm>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "framework/ZVLabelFont.h"
#include "services/ScreenKit.h"

namespace feedback {

void refuse(eng::Node* button, const std::string& line) {
  if (button == nullptr) return;
  if (button->getActionByTag(kShakeTag) == nullptr) {
    // Moves that add up to nothing: the button ends where it started.
    const float step = kShakeSeconds / 6.0f;
    // The offsets from the start run -8, 8, -6, 4, -2, 0, at 0.05 seconds a move.
    eng::Action* shake = eng::Sequence::create(
        {eng::MoveBy::create(step, {-8.0f, 0.0f}), eng::MoveBy::create(step, {16.0f, 0.0f}),
         eng::MoveBy::create(step, {-14.0f, 0.0f}), eng::MoveBy::create(step, {10.0f, 0.0f}),
         eng::MoveBy::create(step, {-6.0f, 0.0f}), eng::MoveBy::create(step, {2.0f, 0.0f})});
    shake->setTag(kShakeTag);
    button->runAction(shake);
  }
  if (line.empty()) return;
  eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
  if (scene == nullptr) return;
  if (eng::Node* old = scene->getChildByTag(kLineTag)) old->removeFromParentAndCleanup(true);
  const eng::Size win = eng::Director::getInstance()->getWinSize();
  ZVLabelFont* label = kit::makeText(kit::TextRole::Notice, line.c_str(), 0.8f * win.width);
  if (label == nullptr) return;
  const eng::Size size = button->getContentSize();
  const eng::Vec2 top = button->convertToWorldSpace({size.width * 0.5f, size.height});
  // Half the text must fit on either side: in a window 640 wide, a text 200 wide keeps x in
  // 100..540, so a button at 600 gets its line at 540. The inner max matters when the text is
  // wider than the window: std::clamp needs an upper bound that is not below the lower one.
  const eng::Size text = label->getContentSize();
  // Over the button, and wholly inside the window whatever its size.
  const float x =
      std::clamp(top.x, text.width * 0.5f, std::max(text.width * 0.5f, win.width - text.width * 0.5f));
  const float y = std::clamp(top.y + text.height, text.height * 0.5f,
                             std::max(text.height * 0.5f, win.height - text.height * 0.5f));
  label->setPosition(x, y);
  scene->addChild(label, 1000, kLineTag);
  label->runAction(
      eng::Sequence::create({eng::DelayTime::create(kLineSeconds - 0.4f), eng::FadeOut::create(0.4f),
                             eng::CallFunc::create([label] { label->removeFromParentAndCleanup(true); })}));
}

std::string shortfallLine(long long price, long long balance) {
  if (balance >= price) return "";
  return "Need " + std::to_string(price - balance) + " more coins";
}

}  // namespace feedback
