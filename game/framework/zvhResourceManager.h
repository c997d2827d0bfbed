#pragma once

// Reads the studio's zvh files: asset files (new objects every load; the caller owns them), text
// tables (cached for the whole process) and, added by the menu classes, menu files. Files are
// read as the group name (the top folder of the packaged files, e.g. "Menu_HD") followed by the
// path inside it.

#include <map>
#include <memory>
#include <string>

namespace pf::formats {
struct AssetFile;
}
class zvhAsset;
class zvhMenuGroup;
class zvhText;

class zvhResourceManager {
 public:
  static zvhResourceManager* getInstance();
  // Null when there is none (does not create it).
  static zvhResourceManager* getInstanceIfAny();
  static void Destroyinstance();

  // The cached table for group + path; read and cached on first use. Null when the file cannot be
  // read, or (with a log line) when it is inconsistent.
  zvhText* LoadZVHText(const std::string& group, const std::string& path);
  // A new asset, owned by the caller; null when the file cannot be read, or (with a log line) when
  // it is inconsistent. The asset cache then refers to it under `path` until it is freed.
  std::unique_ptr<zvhAsset> LoadZVHAsset(const std::string& group, const std::string& path);
  // Starts decoding the asset's clip pictures (TextureCache::prefetch) ahead of LoadZVHAsset.
  void PrefetchZVHAssetPictures(const std::string& group, const std::string& path);
  // The asset of already decoded and validated records (pf::formats::ValidateAsset), as LoadZVHAsset
  // builds it, without touching the asset cache.
  std::unique_ptr<zvhAsset> BuildAsset(const std::string& group, const pf::formats::AssetFile& file);
  // Defined with the menu classes.
  zvhMenuGroup* LoadZVHMenu(const std::string& group, const std::string& path);

  // The asset last loaded under `path` and not deleted since, or null.
  zvhAsset* getCachedAsset(const std::string& path) const;
  // Called by an asset's destructor.
  void forgetAsset(const zvhAsset* asset);

  // The whole file group + lookup(path), as a malloc() buffer the byte streams take over; null
  // when it cannot be read. `name` receives the file name used (the text cache key).
  static unsigned char* ReadGroupFile(const std::string& group, const std::string& path, unsigned long* size,
                                      std::string* name = nullptr);

 private:
  zvhResourceManager() = default;
  ~zvhResourceManager();

  std::map<std::string, std::unique_ptr<zvhText>> m_texts;
  std::map<std::string, zvhAsset*> m_assets;  // not owned
};

// LoadZVHAsset and LoadZVHMenu for a screen: when the file does not load, one log line naming the
// screen's part (`who`) says what is left out.
std::unique_ptr<zvhAsset> loadAssetOrLog(const char* who, const char* group, const char* path);
zvhMenuGroup* loadMenuOrLog(const char* who, const char* group, const char* path);
