// zvh asset decoder under arbitrary bytes. An accepted asset passes the game's validation, writes
// back to the same records and survives its source form; then it is built into frames and
// animations, and every animation is played, shown, copied and measured for a few frames on a
// headless director before the asset is deleted mid-run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/platform/Log.h"
#include "engine/scene/Node.h"
#include "formats/AssetFile.h"
#include "formats/BigEndianWriter.h"
#include "formats/ZvhAssetWriter.h"
#include "framework/zvhAnim.h"
#include "framework/zvhAsset.h"
#include "framework/zvhFrame.h"
#include "framework/zvhResourceManager.h"

namespace {

// Aborting makes the fuzzer report the current input as a crash; returning false would go
// unnoticed.
void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "asset decoder: %s\n", what);
  std::abort();
}

// Each row holds a file name and a source text that PfFuzzWriteSeeds compiles into bytes. The
// texts include references between records, such as frame 0 showing frame 1 and animation 1
// showing animation 0, so mutation starts from files that already nest.
const char* const kSeeds[][2] = {
    {"empty", ""},
    {"hud",
     "frame size=640,120 pos=320,900 {\n"
     "  clip 1 1\n  clip 1 2\n  text 1 0\n"
     "  image 0\n  image 1 pos=-250,0 scale=0.8,0.8 colour=#ffcc00\n"
     "  label 0 2 font=\"Marker\" size=28 pos=100,0\n  label 0 3\n"
     "  frameref 1 pos=200,0\n"
     "}\n"
     "frame size=64,64 {\n  image folder=1 clip=3 rot=15\n}\n"},
    {"anims",
     "frame size=100,100 {\n  image folder=2 clip=1\n}\n"
     "anim end=loop fps=30 {\n"
     "  track {\n"
     "    tween ticks=15 pos=0,0 {\n      frameref 0\n    }\n"
     "    tween ticks=15 pos=100,0 rot=90 scale=2,2 {\n      image folder=2 clip=2\n    }\n"
     "    key ticks=10 pos=0,0\n"
     "  }\n"
     "  track {\n    key ticks=40 {\n      image folder=2 clip=3\n    }\n  }\n"
     "}\n"
     "anim end=last fps=24 {\n"
     "  track {\n"
     "    tween ticks=12 relative {\n      animref 0\n    }\n"
     "    frame tween=3 ticks=6 pos=30,30 {\n      animframe 0 1 0\n    }\n"
     "    key ticks=6\n"
     "  }\n"
     "}\n"},
};

// No picture, mesh or text exists here; the loader's messages about them are not wanted.
void Quiet() {
  // The fuzzer calls the entry point many times in one process, while the log sink needs setting
  // only once.
  static bool done = false;
  if (done) return;
  done = true;
  eng::setLogSink([](eng::LogLevel, const std::string&) {});
  eng::setLogVerbose(false);
}

// The layer is retained here and released at the end, so it outlives the director steps between.
// onEnter and onExit are called by hand because this function never hands the layer to the
// director as a scene.
void Play(const pf::formats::AssetFile& file) {
  Quiet();
  eng::Director* director = eng::Director::getInstance();
  eng::Node* layer = eng::Node::create();
  layer->retain();
  layer->onEnter();
  std::unique_ptr<zvhAsset> built = zvhResourceManager::getInstance()->BuildAsset("F", file);
  for (int i = 0; i < built->getFrameCount(); ++i) {
    zvhFrame* frame = built->getZVHFrame(i);
    // The box itself is not used; the call is there to run the measuring code on this frame.
    frame->getCompleteBoundBox();
    layer->addChild(frame->getClonedNode(false));
  }
  eng::Node* copies = eng::Node::create();
  layer->addChild(copies);
  for (int a = 0; a < built->getAnimCount(); ++a) {
    zvhAnim* anim = built->getZVHAnim(a);
    // The flags alternate in opposite directions: animation 0 runs with false and its clone with
    // true, animation 1 the other way round. Two animations are enough to reach both values in
    // both calls.
    anim->runAnim(layer, a % 2 == 1);
    anim->runCloneAnim(copies, a % 2 == 0);
    anim->getCompleteBoundBox();
  }
  for (int step = 0; step < 12; ++step) director->step(0.05f);
  for (int a = 0; a < built->getAnimCount(); ++a) {
    eng::Node* display = built->getZVHAnim(a)->getNode();  // as a menu state shows it
    // A display node that already has a parent stays where it is; only a loose one is added.
    if (display->getParent() == nullptr) layer->addChild(display);
  }
  director->step(0.05f);
  // The asset goes while the layer is still entered, and the steps after it give leftover nodes or
  // actions the chance to touch what was deleted.
  built.reset();
  for (int step = 0; step < 3; ++step) director->step(0.05f);
  layer->onExit();
  layer->release();
  director->reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pf::formats::AssetFile asset;
  std::string error;
  // A refusal is a normal outcome for arbitrary bytes, but it must give a reason and leave no
  // frames or animations behind.
  if (!pf::formats::DecodeAssetBytes(data, size, asset, error)) {
    Check(!error.empty(), "refusal without a reason");
    Check(asset.frames.empty() && asset.anims.empty(), "refusal left records");
    return 0;
  }
  Check(pf::formats::ValidateAsset(asset, error), "accepted asset fails validation");
  std::vector<uint8_t> bytes;
  // Not counted as a failure. The input ends here, before the source form and Play are tried.
  if (!pf::formats::EncodeZvhAsset(asset, bytes, error)) return 0;  // several blocks' worth
  pf::formats::AssetFile again;
  Check(pf::formats::DecodeAssetBytes(bytes.data(), bytes.size(), again, error), "written asset refused");
  // Records are compared, not bytes, so the rewritten file may be laid out differently from the
  // input.
  Check(again == asset, "written asset differs");
  pf::formats::AssetFile parsed;
  // Formatting and parsing must restore every stored number exactly, so this also tests the
  // scaling in both directions.
  Check(pf::formats::ParseZvhAssetText(pf::formats::FormatZvhAssetText(asset), parsed, error),
        "source refused");
  Check(parsed == asset, "source form differs");
  Play(asset);
  return 0;
}

extern "C" void PfFuzzWriteSeeds(const char* dir) {
  for (const auto& [name, source] : kSeeds) {
    pf::formats::AssetFile asset;
    std::string error;
    // A seed that does not compile is a mistake in the table above, so the run stops and names it.
    if (!pf::formats::ParseZvhAssetText(source, asset, error)) {
      std::fprintf(stderr, "seed %s: %s\n", name, error.c_str());
      std::abort();
    }
    pf::formats::WriteZvhAssetFile(std::string(dir) + "/" + name, asset);
  }
}
