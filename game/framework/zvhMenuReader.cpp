// zvhResourceManager::LoadZVHMenu: a menu file into a zvhMenuGroup, with the assets its states name.

#include <map>
#include <string>

#include "engine/platform/Log.h"
#include "formats/MenuFile.h"
#include "framework/zvhAnim.h"
#include "framework/zvhAsset.h"
#include "framework/zvhFrame.h"
#include "framework/zvhMenuAnim.h"
#include "framework/zvhMenuFrame.h"
#include "framework/zvhMenuGroup.h"
#include "framework/zvhResourceManager.h"

// Decodes the whole file before anything is built, then fills the group item by item and state by
// state. The result carries the one reference from new, which the caller must release. Null comes
// back when the file cannot be read or decoded, or when a state names an asset, frame or animation
// that is not there; a half-built group is then released together with its items and the assets it
// adopted.
zvhMenuGroup* zvhResourceManager::LoadZVHMenu(const std::string& group, const std::string& path) {
  unsigned long size = 0;
  std::string name;
  unsigned char* data = ReadGroupFile(group, path, &size, &name);
  if (data == nullptr) return nullptr;
  pf::formats::MenuFile file;
  std::string error;
  if (!pf::formats::DecodeMenuFile(data, static_cast<uint32_t>(size), file, error)) {
    eng::logError("zvh menu %s rejected: %s", name.c_str(), error.c_str());
    return nullptr;
  }

  auto* menuGroup = new zvhMenuGroup();
  // Keyed by path, so that two states naming the same asset share one copy. The group's own assets
  // are taken out of the manager's cache below, so the cache lookup alone would load them again.
  std::map<std::string, zvhAsset*> loadedHere;  // owned by the group
  auto reject = [&](const std::string& why) -> zvhMenuGroup* {
    eng::logError("zvh menu %s rejected: %s", name.c_str(), why.c_str());
    menuGroup->release();
    return nullptr;
  };
  menuGroup->releaseAll = file.releaseAll;
  menuGroup->setItemCount(static_cast<unsigned>(file.items.size()));
  menuGroup->CreateMenuAnim();
  for (size_t i = 0; i < file.items.size(); ++i) {
    const pf::formats::MenuItemRecord& itemRecord = file.items[i];
    auto* item = new zvhMenuAnim();
    // The item goes into the group, and each state into its item, before being filled, so that a
    // rejection further down frees them with the group.
    menuGroup->setMenuAnim(static_cast<int>(i), item);
    item->toggle = itemRecord.toggle;
    item->setStateCount(static_cast<int>(itemRecord.states.size()));
    item->CreateAFrames();
    for (size_t s = 0; s < itemRecord.states.size(); ++s) {
      const pf::formats::MenuStateRecord& r = itemRecord.states[s];
      auto* state = new zvhMenuFrame();
      item->setMenuFrame(static_cast<int>(s), state);
      state->x = static_cast<float>(r.x) / pf::formats::kMenuPositionFactor;
      state->y = static_cast<float>(r.y) / pf::formats::kMenuPositionFactor;
      // Kinds other than a frame or an animation show nothing and name no asset.
      state->kind = r.HasVisual() ? static_cast<int>(r.kind) : static_cast<int>(zvhMenuFrame::kNone);
      state->value4 = r.value4;
      // Such a state keeps its position but has no frame or animation; the group's prepare passes
      // it over.
      if (!r.HasVisual()) continue;
      state->value62 = r.value6[1];
      state->value63 = r.value6[2];
      if (r.kind == pf::formats::kVisualFrame) {
        state->frameIndex = r.index;
        state->frameValue61 = r.value6[0];
      } else {
        state->animIndex = r.index;
        state->animValue61 = r.value6[0];
      }

      const std::string assetPath = pf::formats::MenuAssetPath(r);
      const std::string where = "item " + std::to_string(i) + " state " + std::to_string(s) + ": ";
      zvhAsset* asset = getCachedAsset(assetPath);
      if (asset == nullptr) {
        if (const auto own = loadedHere.find(assetPath); own != loadedHere.end()) asset = own->second;
      }
      if (asset == nullptr) {
        std::unique_ptr<zvhAsset> loaded = LoadZVHAsset(group, assetPath);
        if (loaded == nullptr) return reject(where + "asset " + assetPath + " cannot be loaded");
        asset = loaded.get();
        // Nobody else loaded it: it lives as long as the menu, and only the menu knows it, so that
        // nothing else is left holding it when the menu goes.
        forgetAsset(asset);
        // Moving the pointer does not move the asset, so the raw pointer in the map and in the
        // states stays good while the group lives.
        menuGroup->adoptAsset(std::move(loaded));
        loadedHere[assetPath] = asset;
      }
      if (r.kind == pf::formats::kVisualFrame) {
        state->frame = asset->getZVHFrame(r.index);
        if (state->frame == nullptr) {
          return reject(where + "asset " + assetPath + " has no frame " + std::to_string(r.index));
        }
      } else {
        state->anim = asset->getZVHAnim(r.index);
        if (state->anim == nullptr) {
          return reject(where + "asset " + assetPath + " has no animation " + std::to_string(r.index));
        }
      }
      state->asset = asset;
      // This needs the frame or animation set above. If two states name the same visual, its node
      // ends up in the container of the later one until the other state's Update takes it back.
      state->setChildObject();
    }
  }
  return menuGroup;
}
