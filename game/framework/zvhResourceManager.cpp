/*
 * Turns zvh files into live objects and remembers what it loaded. ReadGroupFile fetches the bytes,
 * a decoder checks them and fills plain records, and for an asset AssetBuilder makes nodes, frames
 * and animations from those records. Text tables are owned here and shared by full file name.
 * Assets belong to whoever loaded them; this side notes a raw pointer, which the asset's
 * destructor removes through forgetAsset. Text modules point into the shared tables, so the
 * manager has to outlive their use of that text.
 */
#include "framework/zvhResourceManager.h"

#include <cstdlib>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/scene/LabelTTF.h"
#include "engine/textures/TextureCache.h"
#include "formats/AssetFile.h"
#include "formats/TextFile.h"
#include "framework/NodeAttach.h"
#include "framework/ZVHSprite.h"
#include "framework/zvhAction.h"
#include "framework/zvhAnim.h"
#include "framework/zvhAsset.h"
#include "framework/zvhFrame.h"
#include "framework/zvhModule.h"
#include "framework/zvhText.h"

namespace {

// Set by the first getInstance and null again after Destroyinstance.
zvhResourceManager* g_instance = nullptr;

// The full paths of every clip picture an asset file's frames use.
std::vector<std::string> ClipPictures(const std::string& group, const pf::formats::AssetFile& file) {
  // A picture gets one entry per use, so one that three frames show is listed three times.
  std::vector<std::string> pictures;
  auto addPictures = [&](const pf::formats::FrameRecord& frame) {
    for (const pf::formats::ClipRef& ref : frame.clips)
      pictures.push_back(
          eng::FileUtils::getInstance()->fullPathForFilename(pf::formats::ClipImagePath(group, ref)));
  };
  for (const auto& frame : file.frames) addPictures(frame);
  for (const auto& anim : file.anims)
    for (const auto& action : anim.actions)
      for (const auto& frame : action.frames) addPictures(frame);
  return pictures;
}

// Turns the validated records of an asset file into frames, modules and animations with their
// nodes, in the loader's order: top-level frames, their links, animation frames, then each
// animation's links and action tree in index order.
class AssetBuilder {
 public:
  AssetBuilder(zvhResourceManager& manager, const std::string& group, zvhAsset* asset)
      : manager_(manager), group_(group), asset_(asset) {}

  // Works in passes so that links can point forward: every top-level frame exists before the first
  // is linked, and every track of every animation exists before the second animation loop. A
  // module of animation 0 can therefore show a frame of animation 3.
  void Build(const pf::formats::AssetFile& file) {
    // Every clip picture of the asset decoded side by side; the sprites below wait for each.
    eng::TextureCache::getInstance()->prefetch(ClipPictures(group_, file));
    asset_->setFrameCount(static_cast<int>(file.frames.size()));
    asset_->CreateFrames();
    for (size_t i = 0; i < file.frames.size(); ++i) {
      asset_->setZVHFrame(static_cast<int>(i), TopFrame(file.frames[i]));
    }
    for (int i = 0; i < asset_->getFrameCount(); ++i) LinkModules(asset_->getZVHFrame(i), false);

    asset_->setAnimCount(static_cast<int>(file.anims.size()));
    asset_->CreateAnims();
    for (size_t a = 0; a < file.anims.size(); ++a) {
      const pf::formats::AnimRecord& record = file.anims[a];
      auto* anim = new zvhAnim();
      // The asset takes the creator's reference at once. `anim` stays usable below because
      // CreateAnims has already made slot `a`, so the asset keeps it.
      asset_->setZVHAnim(static_cast<int>(a), anim);
      anim->setActionCount(static_cast<int>(record.actions.size()));
      anim->setEndMode(record.endMode);
      anim->setTicksPerSecond(record.ticksPerSecond);
      anim->CreateActions();
      anim->setFrameHolderNode(eng::Node::create());
      for (size_t c = 0; c < record.actions.size(); ++c) {
        auto* track = new zvhAction();
        anim->setAction(static_cast<int>(c), track);
        const auto& frames = record.actions[c].frames;
        track->setFrameCount(static_cast<int>(frames.size()));
        track->CreateAFrames();
        for (size_t f = 0; f < frames.size(); ++f)
          track->setAFrame(static_cast<int>(f), AnimFrame(frames[f]));
      }
    }
    for (int a = 0; a < asset_->getAnimCount(); ++a) {
      zvhAnim* anim = asset_->getZVHAnim(a);
      for (int c = 0; c < anim->getActionCount(); ++c) {
        zvhAction* track = anim->getAction(c);
        for (int f = 0; f < track->getFrameCount(); ++f) LinkModules(track->getAFrame(f), true);
      }
      // Comes after the links of this animation's own tracks, so its action tree is built over
      // filled module nodes. Modules in animations with a higher index are not linked yet at this
      // point.
      anim->UpdateAnim(asset_);
    }
  }

 private:
  template <class Record>
  static void Transform(const Record& r, float anchorFactor, float& ax, float& ay, float& x, float& y,
                        float& rot, float& sx, float& sy) {
    // Each value is cast before the division so that the fraction survives: with a factor of 4, a
    // stored 6 becomes 1.5 and not 1. Rotation has no factor and is taken as stored.
    ax = static_cast<float>(r.anchorX) / anchorFactor;
    ay = static_cast<float>(r.anchorY) / anchorFactor;
    x = static_cast<float>(r.x) / pf::formats::kPositionFactor;
    y = static_cast<float>(r.y) / pf::formats::kPositionFactor;
    rot = static_cast<float>(r.rotation);
    sx = static_cast<float>(r.scaleX) / pf::formats::kScaleFactor;
    sy = static_cast<float>(r.scaleY) / pf::formats::kScaleFactor;
  }

  zvhFrame* NewFrame(const pf::formats::FrameRecord& r, float anchorFactor) {
    auto* frame = new zvhFrame();
    Transform(r, anchorFactor, frame->anchorX, frame->anchorY, frame->positionX, frame->positionY,
              frame->rotation, frame->scaleX, frame->scaleY);
    frame->colour = r.colour;
    for (const pf::formats::ClipRef& ref : r.clips) {
      // Both path lists grow in step, so one clipIndex picks an image and its mesh together. They
      // must be complete before Module runs, which reads them from the frame.
      frame->clipImagePaths.push_back(pf::formats::ClipImagePath(group_, ref));
      frame->clipMeshPaths.push_back(pf::formats::ClipMeshPath(group_, ref));
    }
    for (const pf::formats::TextRef& ref : r.texts) frame->textPaths.push_back(pf::formats::TextPath(ref));
    return frame;
  }

  zvhFrame* TopFrame(const pf::formats::FrameRecord& r) {
    // Top-level frames have an anchor factor of their own; animation frames and all modules use
    // kAnchorFactor.
    zvhFrame* frame = NewFrame(r, pf::formats::kTopFrameAnchorFactor);
    frame->width = r.width;
    frame->height = r.height;
    frame->setModuleCount(static_cast<int>(r.modules.size()));
    frame->CreateModules();
    for (size_t m = 0; m < r.modules.size(); ++m) {
      frame->setZVHModule(static_cast<int>(m), Module(r.modules[m], *frame, false));
    }
    // The last module first, so that module 0 is drawn on top.
    for (int m = frame->getModuleCount() - 1; m >= 0; --m)
      frame->getNode()->addChild(frame->getZVHModule(m)->getNode(), 0);
    // The width and height have to be set by now, because `false` makes UpdateNode apply the
    // content size as well.
    frame->UpdateNode(false);
    return frame;
  }

  // Adds the modules in ascending order, unlike TopFrame, because here each module node already
  // carries its own z-order from Module.
  zvhFrame* AnimFrame(const pf::formats::FrameRecord& r) {
    zvhFrame* frame = NewFrame(r, pf::formats::kAnchorFactor);
    frame->tweenKind = r.tween;
    frame->duration = r.duration;
    frame->relative = r.relative;
    frame->setModuleCount(static_cast<int>(r.modules.size()));
    frame->CreateModules();
    for (size_t m = 0; m < r.modules.size(); ++m) {
      zvhModule* module = Module(r.modules[m], *frame, true);
      frame->setZVHModule(static_cast<int>(m), module);
      frame->getNode()->addChild(module->getNode());
    }
    frame->UpdateNode(true);
    return frame;
  }

  zvhModule* Module(const pf::formats::ModuleRecord& r, const zvhFrame& frame, bool animationFrame) {
    auto* module = new zvhModule();
    eng::Node* node = eng::Node::create();
    // The counter runs downwards, so earlier modules lie above later ones. If it stands at 480
    // when a frame with three modules is built, they get 480, 479 and 478.
    if (animationFrame) node->setZOrder(zvhFrame::takeZOrder());
    module->setNode(node);
    module->kind = r.kind;
    switch (r.kind) {
      case zvhModule::kClip: {
        module->clipIndex = r.clipIndex;
        ZVHSprite* sprite = ZVHSprite::create();
        const auto i = static_cast<size_t>(r.clipIndex);
        // A picture that cannot be loaded leaves an empty sprite in its place.
        sprite->initWithFile(frame.clipImagePaths[i], frame.clipMeshPaths[i]);
        node->addChild(sprite, 0, 0);
        module->setSprite(sprite);
        break;
      }
      case zvhModule::kText: {
        module->textIndex = r.textIndex;
        module->stringIndex = r.stringIndex;
        // Without a font name the record's size is ignored too.
        if (r.fontName.empty()) {
          module->font = "Arial";
          module->fontSize = 30.f;
        } else {
          // Group "menu" with font name "Bold" gives "menu/Fonts/Bold.ttf".
          module->font = group_ + "/Fonts" + "/" + r.fontName + ".ttf";
          module->fontSize = r.fontSize;
        }
        // Modules that name the same text file share one table in the manager, and module->text
        // points into it without owning it. When the file does not load, the pointer stays null
        // and the label is created with an empty string.
        zvhText* text = manager_.LoadZVHText(group_, frame.textPaths[static_cast<size_t>(r.textIndex)]);
        module->text = text ? text->geTexts(r.stringIndex) : nullptr;
        const char* shown = module->text ? reinterpret_cast<const char*>(module->text) : "";
        if (eng::LabelTTF* label = eng::LabelTTF::create(shown, module->font, module->fontSize)) {
          node->addChild(label, 0, 0);
          module->setLabel(label);
        }
        break;
      }
      case zvhModule::kFrame:
        module->frameIndex = r.frameIndex;
        break;
      case zvhModule::kAnimFrame:
        module->animIndex = r.animIndex;
        module->actionIndex = r.actionIndex;
        module->frameIndex = r.frameIndex;
        break;
      // Takes kind 4 and any kind not listed above.
      default:
        module->animIndex = r.animIndex;
        break;
    }
    Transform(r, pf::formats::kAnchorFactor, module->anchorX, module->anchorY, module->positionX,
              module->positionY, module->rotation, module->scaleX, module->scaleY);
    module->colour = r.colour;
    // A module whose content is attached by LinkModules gets its UpdateNode there, after the
    // attach. The others need it here, since nothing places them later. Kind 4 shows the
    // difference: in an animation frame it waits for the link, but in a top-level frame it is
    // never linked and so is placed at once. The transform and colour must be filled in before
    // this, as UpdateNode copies them onto the node.
    const bool linkedLater =
        r.kind == zvhModule::kFrame ||
        (animationFrame && (r.kind == zvhModule::kAnimFrame || r.kind == zvhModule::kAnim));
    if (!linkedLater) module->UpdateNode();
    module->setAsset(asset_);
    return module;
  }

  // Puts the referenced frames into the module nodes. Top-level frames link only their frame
  // references; animation frames also their animation references.
  void LinkModules(zvhFrame* frame, bool animationFrame) {
    // What gets attached is the target frame's own node and not a copy, so a referenced frame can
    // be on show in just one place at a time.
    for (int m = 0; m < frame->getModuleCount(); ++m) {
      zvhModule* module = frame->getZVHModule(m);
      if (module->kind == zvhModule::kFrame) {
        pf::zvhnodes::Attach(module->getNode(), asset_->getZVHFrame(module->frameIndex)->getNode(), 0, 0);
        module->UpdateNode();
      } else if (animationFrame && module->kind == zvhModule::kAnimFrame) {
        // The lookups are chained without null checks, so the animation, track and frame indexes
        // must all be valid in the decoded records.
        zvhFrame* target = asset_->getZVHAnim(module->animIndex)
                               ->getAction(module->actionIndex)
                               ->getAFrame(module->frameIndex);
        pf::zvhnodes::Attach(module->getNode(), target->getNode(), 0, 0);
        module->UpdateNode();
      } else if (animationFrame && module->kind == zvhModule::kAnim) {
        zvhAnim* target = asset_->getZVHAnim(module->animIndex);
        for (int c = 0; c < target->getActionCount(); ++c) {
          // A track without a frame 0 adds nothing, and the other tracks are still attached.
          if (zvhFrame* first = target->getAction(c)->getAFrame(0))
            pf::zvhnodes::Attach(module->getNode(), first->getNode());
          module->UpdateNode();
        }
      }
    }
  }

  zvhResourceManager& manager_;
  // Refers to the caller's string, so a builder must not outlive it; BuildAsset uses the builder
  // as a temporary within one statement.
  const std::string& group_;
  zvhAsset* asset_;
};

}  // namespace

zvhResourceManager* zvhResourceManager::getInstance() {
  if (g_instance == nullptr) g_instance = new zvhResourceManager();
  return g_instance;
}

zvhResourceManager* zvhResourceManager::getInstanceIfAny() {
  return g_instance;
}

// Frees the text tables, so every zvhText pointer handed out earlier dies here. Assets stay alive
// with their owners, as m_assets holds plain pointers. A later getInstance starts again with empty
// caches.
void zvhResourceManager::Destroyinstance() {
  delete g_instance;
  g_instance = nullptr;
}

zvhResourceManager::~zvhResourceManager() {
  m_texts.clear();
  m_assets.clear();
}

unsigned char* zvhResourceManager::ReadGroupFile(const std::string& group, const std::string& path,
                                                 unsigned long* size, std::string* name) {
  eng::FileUtils* files = eng::FileUtils::getInstance();
  // The path is resolved on its own and the group is put in front of the result. If "/a.zvh"
  // resolves to itself, group "ui" gives "ui/a.zvh". The name is reported even when the read then
  // fails.
  const std::string file = group + files->fullPathForFilename(path);
  if (name != nullptr) *name = file;
  *size = 0;
  return files->getFileData(file, "rb", size);
}

zvhText* zvhResourceManager::LoadZVHText(const std::string& group, const std::string& path) {
  unsigned long size = 0;
  std::string key;
  unsigned char* data = ReadGroupFile(group, path, &size, &key);
  if (data == nullptr) return nullptr;
  // The lookup follows the read because the key is the full name that ReadGroupFile builds. On a
  // hit the fresh buffer is freed and the shared table returned; a file that cannot be read gives
  // null even if its table is cached.
  if (const auto cached = m_texts.find(key); cached != m_texts.end()) {
    std::free(data);
    return cached->second.get();
  }
  pf::formats::TextFile file;
  std::string error;
  if (!pf::formats::DecodeTextFile(data, static_cast<uint32_t>(size), file, error)) {
    eng::logError("zvh text %s rejected: %s", key.c_str(), error.c_str());
    return nullptr;
  }
  auto text = std::make_unique<zvhText>();
  text->setCount(file.count);
  // The slots must exist before setTexts fills them. Their number comes from the strings actually
  // decoded, while the file's own count is stored separately.
  text->resize(file.strings.size());
  for (size_t i = 0; i < file.strings.size(); ++i) text->setTexts(static_cast<int>(i), file.strings[i]);
  // Taken before the move below leaves `text` empty. The map owns the table from then on.
  zvhText* result = text.get();
  m_texts[key] = std::move(text);
  return result;
}

std::unique_ptr<zvhAsset> zvhResourceManager::LoadZVHAsset(const std::string& group,
                                                           const std::string& path) {
  unsigned long size = 0;
  std::string name;
  unsigned char* data = ReadGroupFile(group, path, &size, &name);
  if (data == nullptr) return nullptr;
  pf::formats::AssetFile file;
  std::string error;
  if (!pf::formats::DecodeAssetFile(data, static_cast<uint32_t>(size), file, error)) {
    eng::logError("zvh asset %s rejected: %s", name.c_str(), error.c_str());
    return nullptr;
  }
  std::unique_ptr<zvhAsset> asset = BuildAsset(group, file);
  // The key is the path as given, without the group. Every call builds a new asset, so loading a
  // path twice makes the entry point to the second one, while the first lives on with its owner
  // but is no longer found here.
  m_assets[path] = asset.get();
  return asset;
}

// Reads and decodes like LoadZVHAsset but creates no nodes and no cache entry, so the later load
// decodes the file again and gains only on the pictures.
void zvhResourceManager::PrefetchZVHAssetPictures(const std::string& group, const std::string& path) {
  unsigned long size = 0;
  std::string name;
  unsigned char* data = ReadGroupFile(group, path, &size, &name);
  if (data == nullptr) return;
  pf::formats::AssetFile file;
  std::string error;
  // A file that does not decode is reported when it is loaded.
  if (pf::formats::DecodeAssetFile(data, static_cast<uint32_t>(size), file, error))
    eng::TextureCache::getInstance()->prefetch(ClipPictures(group, file));
}

// Leaves the cache alone; LoadZVHAsset makes the entry.
std::unique_ptr<zvhAsset> zvhResourceManager::BuildAsset(const std::string& group,
                                                         const pf::formats::AssetFile& file) {
  auto asset = std::make_unique<zvhAsset>();
  AssetBuilder(*this, group, asset.get()).Build(file);
  return asset;
}

// The result is borrowed and is valid only until the asset's owner frees it. Null means the path
// was not loaded or its latest asset is gone.
zvhAsset* zvhResourceManager::getCachedAsset(const std::string& path) const {
  const auto it = m_assets.find(path);
  return it == m_assets.end() ? nullptr : it->second;
}

void zvhResourceManager::forgetAsset(const zvhAsset* asset) {
  // Matches by pointer and not by path, so when an older asset of a reloaded path is destroyed,
  // the entry of the newer one stays. The whole map is searched, as one asset could stand under
  // several keys.
  for (auto it = m_assets.begin(); it != m_assets.end();) {
    it = it->second == asset ? m_assets.erase(it) : std::next(it);
  }
}

// `who` serves only to name the caller in the log. A failed load still returns null, which the
// caller has to handle.
std::unique_ptr<zvhAsset> loadAssetOrLog(const char* who, const char* group, const char* path) {
  std::unique_ptr<zvhAsset> asset = zvhResourceManager::getInstance()->LoadZVHAsset(group, path);
  if (asset == nullptr)
    eng::logError("%s: asset %s%s does not load; its pictures are left out", who, group, path);
  return asset;
}

// Returns a raw pointer because the group is reference counted: the caller ends its hold with
// release() and must not delete it.
zvhMenuGroup* loadMenuOrLog(const char* who, const char* group, const char* path) {
  zvhMenuGroup* menu = zvhResourceManager::getInstance()->LoadZVHMenu(group, path);
  if (menu == nullptr)
    eng::logError("%s: menu %s%s does not load; its buttons are left out", who, group, path);
  return menu;
}
