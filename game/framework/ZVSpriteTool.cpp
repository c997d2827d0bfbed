/*
 * Loads a sprite-tool folder in one go and builds engine nodes from it on request. create()
 * decodes the description, and Build turns its records into modules, frames and animation groups.
 * Still frames and animation frames are both put together from BuildModuleSprite, which flips,
 * turns and places one module and converts y-down file coordinates to the engine's y-up ones. Loop
 * count, removable flag and unique id live in the shared ZVAnimation objects, so NodeWithAnimation
 * writes them there before it asks for an action.
 */
#include "framework/ZVSpriteTool.h"

#include <sys/time.h>

#include <algorithm>
#include <random>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/textures/TextureCache.h"
#include "formats/SpriteToolFile.h"
#include "framework/OwnedSlots.h"
#include "framework/ZVAnimate.h"

namespace {

// Seeded from the clock on every call, as the studio's tools do; ids issued before are skipped.
int NextUniqueId(std::vector<int>& issued) {
  timeval now{};
  gettimeofday(&now, nullptr);
  // Two calls within the same microsecond get the same seed and so the same first draw; the list
  // of issued ids then makes the later call go on to the next draw.
  std::mt19937 generator(static_cast<unsigned>(static_cast<unsigned long long>(now.tv_sec) *
                                               static_cast<unsigned long long>(now.tv_usec)));
  std::uniform_real_distribution<double> draw(0.0, 1.0);
  for (;;) {
    // The draw is below 1.0, so ids run from 0 to 999999999 and fit an int.
    const int id = static_cast<int>(draw(generator) * 1e9);
    if (std::find(issued.begin(), issued.end(), id) == issued.end()) {
      issued.push_back(id);
      return id;
    }
  }
}

}  // namespace

int GenerateUniqueId() {
  static std::vector<int> issued;
  return NextUniqueId(issued);
}

int ZVSpriteTool::GenerateUniqueId() {
  static std::vector<int> issued;
  return NextUniqueId(issued);
}

bool AscendingSortModule(const ZVModule* a, const ZVModule* b) {
  return a->index <= b->index;
}

// --- loading -------------------------------------------------------------------------------------

ZVSpriteTool* ZVSpriteTool::create(const std::string& path) {
  return create(path, nullptr);
}

ZVSpriteTool* ZVSpriteTool::create(const std::string& path, ZVAnimationListener* listener) {
  eng::FileUtils* files = eng::FileUtils::getInstance();
  const std::string folder = files->fullPathForFilename(path);
  const std::string description = folder + pf::formats::kSpriteToolDescriptionName;
  unsigned long size = 0;
  unsigned char* data = files->getFileData(description, "rb", &size);
  if (data == nullptr || size == 0) return nullptr;
  pf::formats::SpriteToolFile file;
  std::string error;
  // The tool is made only after the whole description has been decoded, so a rejected folder never
  // yields a half-filled one.
  if (!pf::formats::DecodeSpriteToolFile(data, static_cast<uint32_t>(size), file, error)) {
    eng::logError("sprite-tool folder %s rejected: %s", path.c_str(), error.c_str());
    return nullptr;
  }
  auto* tool = new ZVSpriteTool();
  tool->Build(file, folder);
  if (listener) {
    // The animations of a group are given the same unique id, so a listener on each of them could
    // hear of one id several times. The pointer is stored as it is and not owned, so the listener
    // has to outlive its use by the animations.
    for (ZVAnimGroup& group : tool->m_groups) {
      if (!group.anims.empty()) group.anims.front()->setListener(listener);
    }
  }
  return tool;
}

void ZVSpriteTool::Build(const pf::formats::SpriteToolFile& file, const std::string& folder) {
  eng::TextureCache* cache = eng::TextureCache::getInstance();
  if (file.separateImages) {
    for (int n = 0; n < file.separateImageCount; ++n) {
      eng::Texture2D* texture = cache->addImage(folder + pf::formats::SpriteToolImageName(n));
      if (!texture) continue;  // later modules move up
      auto module = std::make_unique<ZVModule>();
      // The picture's number in the folder, which differs from the slot in m_modules once an
      // earlier picture has been skipped.
      module->index = n;
      module->width = static_cast<int>(texture->getContentSize().width);
      module->height = static_cast<int>(texture->getContentSize().height);
      // false means the module has a picture of its own: GetModule then takes the whole of
      // module->texture, and x and y stay 0. The atlas branch below sets true, and GetModule cuts
      // the rectangle out of m_texture.
      module->singleImage = false;
      module->texture = texture;
      m_modules.push_back(std::move(module));
    }
  } else {
    for (const pf::formats::SpriteModuleRecord& r : file.modules) {
      m_texture = cache->addImage(folder + pf::formats::SpriteToolAtlasName());
      auto module = std::make_unique<ZVModule>();
      module->index = r.index;
      module->x = r.x;
      module->y = r.y;
      module->width = r.width;
      module->height = r.height;
      module->singleImage = true;
      m_modules.push_back(std::move(module));
    }
  }

  for (const pf::formats::SpriteFrameRecord& r : file.frames) {
    auto frame = std::make_unique<ZVFrame>();
    frame->index = r.index;
    frame->x = r.x;
    frame->y = r.y;
    frame->width = r.width;
    frame->height = r.height;
    frame->childCount = static_cast<int>(r.placements.size());
    for (const pf::formats::SpritePlacementRecord& p : r.placements) {
      auto placed = std::make_unique<ZVFModule>(ZVFModule{p.module, p.x, p.y, p.transform});
      // The frame only borrows the placement; m_frameModules owns it. When that vector grows it
      // moves the unique_ptrs and not the placements, so the borrowed pointers stay valid as long
      // as the tool.
      frame->modules.push_back(placed.get());
      m_frameModules.push_back(std::move(placed));
    }
    m_frames.push_back(std::move(frame));
  }

  for (const pf::formats::SpriteGroupRecord& r : file.groups) {
    ZVAnimGroup group;
    group.fps = r.fps;
    group.animCount = static_cast<int>(r.anims.size());
    // 10 fps gives 0.1 s per tick. A rate of 0 or less gives 0 instead of a division by zero.
    group.tickDuration = r.fps > 0 ? 1.f / static_cast<float>(r.fps) : 0.f;
    group.loop = r.loop == 1;
    for (const pf::formats::SpriteAnimRecord& a : r.anims) {
      // Must be a shared_ptr, since GetAction calls shared_from_this. The animation keeps a plain
      // pointer back to this tool, which the destructor clears.
      auto anim = std::make_shared<ZVAnimation>(this);
      anim->setFPS(group.fps);
      anim->setLoopability(group.loop);
      anim->setDuration(group.tickDuration);
      for (const pf::formats::SpriteAnimFrameRecord& f : a.frames) {
        auto frame = std::make_unique<ZVAFrame>();
        frame->placementCount = static_cast<int>(f.placements.size());
        frame->firstTick = f.firstTick;
        frame->lastTick = f.lastTick;
        frame->x = f.x;
        frame->y = f.y;
        frame->width = f.width;
        frame->height = f.height;
        for (const pf::formats::SpritePlacementRecord& p : f.placements) {
          frame->modules.push_back(std::make_unique<ZVAFModule>(ZVAFModule{p.module, p.x, p.y, p.transform}));
        }
        anim->AddAFrame(std::move(frame));
      }
      group.anims.push_back(std::move(anim));
    }
    m_groups.push_back(std::move(group));
  }
}

ZVSpriteTool::~ZVSpriteTool() {
  // A ZVAnimate still running holds only a weak link: it ends at its next step.
  for (ZVAnimGroup& group : m_groups) {
    // An animation can outlive its group if someone else holds a shared_ptr to it. With the back
    // pointer cleared, its GetNodeAt returns null instead of reaching into the deleted tool.
    for (auto& anim : group.anims) anim->setSprite(nullptr);
  }
  m_groups.clear();
}

// --- nodes ---------------------------------------------------------------------------------------

ZVModule* ZVSpriteTool::GetModuleAt(int index) const {
  return pf::zvhslots::At(m_modules, index);
}

ZVFModule* ZVSpriteTool::GetFModuleAt(int index) const {
  return pf::zvhslots::At(m_frameModules, index);
}

ZVAnimGroup* ZVSpriteTool::GetAnimGroupAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_groups.size()) return nullptr;
  // Callers get a changeable group even from a const tool; SetAnimDuration relies on that. The
  // group list is not altered between Build and the destructor, so the pointer stays good for the
  // tool's life.
  return const_cast<ZVAnimGroup*>(&m_groups[static_cast<size_t>(index)]);
}

eng::Sprite* ZVSpriteTool::GetModule(int index) const {
  const ZVModule* module = GetModuleAt(index);
  if (!module) return nullptr;
  if (!module->singleImage) {
    return eng::Sprite::createWithTexture(
        module->texture.get(),
        eng::Rect(0.f, 0.f, static_cast<float>(module->width), static_cast<float>(module->height)));
  }
  return eng::Sprite::createWithTexture(
      m_texture.get(), eng::Rect(static_cast<float>(module->x), static_cast<float>(module->y),
                                 static_cast<float>(module->width), static_cast<float>(module->height)));
}

eng::Sprite* ZVSpriteTool::BuildModuleSprite(int moduleIndex, int x, int y, int transformType,
                                             const eng::Vec2& frameOffset) const {
  eng::Sprite* sprite = GetModule(moduleIndex);
  if (!sprite) return nullptr;
  float w = sprite->getContentSize().width;
  float h = sprite->getContentSize().height;
  switch (transformType) {
    case 1:
      // A horizontal flip together with a half turn amounts to a vertical flip.
      sprite->setFlipX(true);
      sprite->setRotation(180.f);
      break;
    case 2:
      sprite->setFlipX(true);
      break;
    case 3:
      sprite->setRotation(180.f);
      break;
    case 4:
      sprite->setFlipX(true);
      sprite->setRotation(270.f);
      break;
    case 5:
      sprite->setRotation(90.f);
      break;
    case 6:
      sprite->setRotation(270.f);
      break;
    case 7:
      sprite->setFlipX(true);
      sprite->setRotation(90.f);
      break;
    // Type 0 and unknown types leave the module as it is.
    default:
      break;
  }
  // Types 4 to 7 include a quarter turn, so the sides change places on screen. A 30 by 10 module
  // of type 5 placed at 4, 6 counts as 10 by 30, and without an offset its centre goes to 4 + 5 =
  // 9 and -6 - 15 = -21. Its top-left corner is then at 4, -6, as the file asks.
  if (transformType >= 4 && transformType <= 7) std::swap(w, h);
  sprite->setPosition(static_cast<float>(x) + w / 2.f + frameOffset.x,
                      static_cast<float>(-y) - h / 2.f + frameOffset.y);
  return sprite;
}

eng::Node* ZVSpriteTool::FillFrame(eng::Node* node, int index, const eng::Vec2& offset, bool tagged) const {
  // No range check here: GetFrame, GetMenuFrame and GetSpriteFrame each test the index before
  // calling.
  const ZVFrame* frame = m_frames[static_cast<size_t>(index)].get();
  // The last placement first, so that the first one is drawn on top.
  for (size_t j = frame->modules.size(); j-- > 0;) {
    const ZVFModule* p = frame->modules[j];
    eng::Sprite* sprite = BuildModuleSprite(p->moduleIndex, p->x, p->y, p->transformType, offset);
    if (!sprite) continue;  // a picture that could not be loaded
    if (tagged)
      node->addChild(sprite, static_cast<int>(j) + 1, static_cast<int>(j) + 1);
    else
      node->addChild(sprite);
  }
  // The recorded frame size is used even when some placements were skipped.
  node->setContentSize(eng::Size(static_cast<float>(frame->width), static_cast<float>(frame->height)));
  return node;
}

eng::Node* ZVSpriteTool::GetFrame(int index) const {
  if (index < 0 || index >= GetFrameCount()) return nullptr;
  return FillFrame(eng::Node::create(), index, {}, false);
}

eng::Node* ZVSpriteTool::GetMenuFrame(int index) const {
  if (index < 0 || index >= GetFrameCount()) return nullptr;
  const ZVFrame* frame = m_frames[static_cast<size_t>(index)].get();
  // In a 40 by 20 frame, a placement at 0, 0 has its top-left corner at 20, 10 instead of at the
  // node's origin.
  const eng::Vec2 offset(static_cast<float>(frame->width) / 2.f, static_cast<float>(frame->height) / 2.f);
  return FillFrame(eng::Node::create(), index, offset, false);
}

eng::Sprite* ZVSpriteTool::GetSpriteFrame(int index) const {
  if (index < 0 || index >= GetFrameCount()) return nullptr;
  eng::Sprite* sprite = eng::Sprite::create();
  sprite->setAnchorPoint({0.f, 0.f});
  FillFrame(sprite, index, {}, true);
  return sprite;
}

eng::Rect ZVSpriteTool::GetFrameTextureRect(int index) const {
  if (index < 0 || index >= GetFrameCount()) return eng::Rect();
  const ZVFrame* frame = m_frames[static_cast<size_t>(index)].get();
  if (frame->modules.empty()) return eng::Rect();
  const ZVModule* module = GetModuleAt(frame->modules.front()->moduleIndex);
  if (!module) return eng::Rect();
  return eng::Rect(static_cast<float>(module->x), static_cast<float>(module->y),
                   static_cast<float>(module->width), static_cast<float>(module->height));
}

// --- animations ----------------------------------------------------------------------------------

eng::Node* ZVSpriteTool::NodeWithAnimation(eng::Node* node, int group, bool removable, const int* loopCount,
                                           const int* uniqueId) {
  ZVAnimGroup* g = GetAnimGroupAt(group);
  if (!g) return nullptr;
  eng::Node* last = nullptr;
  for (size_t a = g->anims.size(); a-- > 0;) {
    ZVAnimation* anim = g->anims[a].get();
    anim->setRemovable(removable);
    // Without a loop count or id the animation keeps what an earlier call set, because the same
    // ZVAnimation objects serve every node built for this group. These values have to be in place
    // before GetAction below.
    if (loopCount) anim->setLoopCount(*loopCount);
    if (uniqueId) anim->setUniqueId(*uniqueId);
    eng::Node* shown = anim->GetNodeAt(0);
    if (!shown) continue;
    shown->runAction(anim->GetAction());
    node->addChild(shown);
    last = shown;
  }
  // The loop runs from the last animation to the first, so the size comes from the lowest-numbered
  // animation that has a frame 0. That one is also added last.
  if (last) node->setContentSize(last->getContentSize());
  return node;
}

eng::Node* ZVSpriteTool::GetNodeWithAnimation(int group, bool removable) {
  return NodeWithAnimation(eng::Node::create(), group, removable, nullptr, nullptr);
}

eng::Node* ZVSpriteTool::GetNodeWithAnimation(int group, bool removable, int loopCount) {
  return NodeWithAnimation(eng::Node::create(), group, removable, &loopCount, nullptr);
}

eng::Node* ZVSpriteTool::GetNodeWithAnimation(int group, bool removable, int loopCount, int uniqueId) {
  return NodeWithAnimation(eng::Node::create(), group, removable, &loopCount, &uniqueId);
}

eng::Node* ZVSpriteTool::GetNodeWithAnimation(int group, bool removable, int loopCount, int* uniqueId) {
  // Checked before an id is drawn, so an unknown group uses up no id and leaves *uniqueId
  // untouched.
  if (!GetAnimGroupAt(group)) return nullptr;
  const int id = GenerateUniqueId();
  if (uniqueId) *uniqueId = id;
  return NodeWithAnimation(eng::Node::create(), group, removable, &loopCount, &id);
}

eng::Sprite* ZVSpriteTool::GetSpriteWithAnimation(int group, bool removable) {
  // NodeWithAnimation's null result is not looked at below, so an unknown group has to be caught
  // here.
  if (!GetAnimGroupAt(group)) return nullptr;
  eng::Sprite* sprite = eng::Sprite::create();
  NodeWithAnimation(sprite, group, removable, nullptr, nullptr);
  return sprite;
}

int ZVSpriteTool::TotalTicks(const ZVAnimGroup& group) const {
  if (group.anims.empty()) return 0;
  int total = 0;
  const ZVAnimation& first = *group.anims.front();
  // Both end ticks count: frames covering ticks 0 to 3 and 4 to 5 add up to 4 + 2 = 6. Other
  // animations of the group are not considered.
  for (int i = 0; i < first.GetAFrameCount(); ++i) total += first.GetAFrameAt(i)->GetOffsetCount();
  return total;
}

int ZVSpriteTool::Loops(const ZVAnimGroup& group) {
  if (group.anims.empty()) return 1;
  const int count = group.anims.front()->getLoopCount();
  // An endless animation is timed as a single pass.
  return count == -1 ? 1 : count;
}

void ZVSpriteTool::SetAnimDuration(int group, int ms) {
  ZVAnimGroup* g = GetAnimGroupAt(group);
  if (!g) return;
  const double denominator = static_cast<double>(TotalTicks(*g)) * 1000.0 * Loops(*g);
  // Reached with no animations, no frames or a loop count of 0, where no tick length could give
  // the wanted time.
  if (denominator <= 0.0) {
    eng::logError("sprite-tool group %d: no ticks to spread %d ms over", group, ms);
    return;
  }
  // 2000 ms over 20 ticks played twice gives 2000 / (20 * 1000 * 2) = 0.05 s per tick. The loop
  // count in force now is used, so a count set later changes the total time but not the tick.
  g->tickDuration = static_cast<float>(ms / denominator);
  // The animations play with their own tick, taken from the group.
  for (auto& anim : g->anims) anim->setDuration(g->tickDuration);
}

int ZVSpriteTool::GetAnimDuration(int group) const {
  const ZVAnimGroup* g = GetAnimGroupAt(group);
  if (!g) return 0;
  // The same sum the other way round: 20 ticks of 0.05 s played twice come to about 2000 ms, with
  // any fraction cut off.
  return static_cast<int>(static_cast<double>(TotalTicks(*g)) * g->tickDuration * 1000.0 * Loops(*g));
}

// --- ZVAnimation ---------------------------------------------------------------------------------

ZVAFrame* ZVAnimation::GetAFrameAt(int index) const {
  return pf::zvhslots::At(m_frames, index);
}

eng::Node* ZVAnimation::GetNodeAt(int index) const {
  const ZVAFrame* frame = GetAFrameAt(index);
  // m_sprite is null once the tool has been deleted.
  if (!frame || !m_sprite) return nullptr;
  eng::Node* node = eng::Node::create();
  const eng::Rect r(frame->x, frame->y, frame->width, frame->height);
  // Only the size of the bounding rectangle is used; its x and y do not move the node.
  node->setContentSize(eng::Size(r.getMaxX() - r.getMinX(), r.getMaxY() - r.getMinY()));
  // Runs backwards like FillFrame, so the first placement is added last and drawn on top.
  for (size_t j = frame->modules.size(); j-- > 0;) {
    const ZVAFModule* p = frame->modules[j].get();
    if (eng::Sprite* sprite = m_sprite->BuildModuleSprite(p->moduleIndex, p->x, p->y, p->transformType)) {
      node->addChild(sprite);
    }
  }
  return node;
}

ZVAnimate* ZVAnimation::GetAction() {
  // shared_from_this needs a shared_ptr that already owns this animation, which Build provides.
  return ZVAnimate::create(shared_from_this());
}
