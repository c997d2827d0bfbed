// The functions the Java side calls: JNI_OnLoad, the renderer's (com.zorvik.PlankfallRenderer)
// and the completions of the social bridge. JNI types are spelled out as their C types (JNIEnv*,
// jclass and jobjects are pointers; jint 32-bit, jlong 64-bit, jfloat float), so this file builds
// without <jni.h>; the Java bridge helper does the JNI work.
//
// Everything here runs game code directly: the Java side calls it on the GL render thread.

#include <cstdint>
#include <string>
#include <vector>

#include "app/NativeEntry.h"
#include "bridge/AdLayer.h"
#include "app/BridgeSetup.h"
#include "bridge/NativeCallbacks.h"
#include "engine/director/Director.h"
#include "engine/host/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"

// C linkage keeps the function names unmangled, and default visibility keeps them exported even
// when the library is built with hidden symbols. The Java VM finds these functions by the pattern
// Java_package_class_method, so a renamed Java class or method needs the same change here, or its
// first native call fails to link.
#define PF_JNI_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
using JEnv = void*;
using JClass = void*;
using JString = void*;
using JArray = void*;

std::string text(JString s) {
  return eng::JniHelper::jstring2string(s);
}

// Joins three parallel arrays by index: ids {3, 5}, xs {10, 20} and ys {7, 8} give the points (3,
// 10, 7) and (5, 20, 8). An empty result means there is nothing to deliver, and both callers then
// leave the director alone.
std::vector<eng::TouchPoint> touchList(JArray ids, JArray xs, JArray ys) {
  std::vector<int> i = eng::JniHelper::intArray(ids);
  std::vector<float> x = eng::JniHelper::floatArray(xs), y = eng::JniHelper::floatArray(ys);
  std::vector<eng::TouchPoint> points;
  // Must come before the loop, which takes its bound from the ids alone and would read past the
  // end of a shorter coordinate array.
  if (i.size() != x.size() || i.size() != y.size()) {
    eng::logError("JavaExports: touch arrays of unequal length (%zu, %zu, %zu) ignored", i.size(), x.size(),
                  y.size());
    return points;
  }
  for (size_t k = 0; k < i.size(); ++k) points.push_back({i[k], x[k], y[k]});
  return points;
}

// Set at the first launch and not cleared here, so that nativeInit runs the launch hook at most
// once in the process.
bool g_launched = false;
}  // namespace

// The VM calls this while loading the library, so the Java bridge holds the VM pointer before the
// renderer's functions run. The returned value tells the VM which JNI version the library needs.
PF_JNI_EXPORT int32_t JNI_OnLoad(void* javaVM, void*) {
  return PlankfallOnLoad(javaVM);
}

// --- the renderer ------------------------------------------------------------------------------

// Where the unpacked game data and the settings store live (the app's private folders); before
// the first nativeInit.
PF_JNI_EXPORT void Java_com_zorvik_PlankfallRenderer_nativeSetPaths(JEnv, JClass, JString dataDir,
                                                                    JString saveDir) {
  const std::string data = text(dataDir), save = text(saveDir);
  // Each folder is handled on its own: an empty path leaves that setting as it was and does not
  // hold back the other one.
  if (!data.empty()) eng::FileUtils::getInstance()->setDataRoot(data);
  if (!save.empty()) eng::UserDefault::setStoreDirectory(save);
}

PF_JNI_EXPORT void Java_com_zorvik_PlankfallRenderer_nativeInit(JEnv, JClass, int32_t width, int32_t height) {
  // The hook has to run before the application object exists, because it may supply the first
  // screen that the launch creates. The second test skips it when an application was already made
  // by a direct call of PlankfallNativeInit.
  if (!g_launched && !PlankfallHasApplication()) {
    g_launched = true;
    PlankfallLibraryWillLaunch();
  }
  // Runs on each call: the first one launches the game, and later ones reload shaders and textures
  // for a recreated GL context. Those later calls do not use the width and height, so a new
  // surface size has to arrive through nativeResize.
  PlankfallNativeInit(width, height);
}

PF_JNI_EXPORT void Java_com_zorvik_PlankfallRenderer_nativeResize(JEnv, JClass, int32_t width,
                                                                  int32_t height) {
  // A size such as 0 x 480 is dropped and the director keeps its previous frame size.
  if (width > 0 && height > 0)
    eng::Director::getInstance()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

PF_JNI_EXPORT void Java_com_zorvik_PlankfallRenderer_nativeRender(JEnv, JClass) {
  eng::Director::getInstance()->mainLoop();
}

PF_JNI_EXPORT void Java_com_zorvik_PlankfallRenderer_nativeTouchesBegin(JEnv, JClass, int32_t id, float x,
                                                                        float y) {
  // The inner braces build one TouchPoint and the outer ones a list holding just it. Begin and end
  // arrive one finger at a time, while move and cancel arrive as arrays.
  eng::Director::getInstance()->handleTouchesBegin({{id, x, y}});
}

PF_JNI_EXPORT void Java_com_zorvik_PlankfallRenderer_nativeTouchesEnd(JEnv, JClass, int32_t id, float x,
                                                                      float y) {
  eng::Director::getInstance()->handleTouchesEnd({{id, x, y}});
}

PF_JNI_EXPORT void Java_com_zorvik_PlankfallRenderer_nativeTouchesMove(JEnv, JClass, JArray ids, JArray xs,
                                                                       JArray ys) {
  std::vector<eng::TouchPoint> points = touchList(ids, xs, ys);
  // Empty arrays and arrays of unequal length both end here as an empty list, so the director sees
  // no move.
  if (!points.empty()) eng::Director::getInstance()->handleTouchesMove(points);
}

PF_JNI_EXPORT void Java_com_zorvik_PlankfallRenderer_nativeTouchesCancel(JEnv, JClass, JArray ids, JArray xs,
                                                                         JArray ys) {
  std::vector<eng::TouchPoint> points = touchList(ids, xs, ys);
  if (!points.empty()) eng::Director::getInstance()->handleTouchesCancel(points);
}

PF_JNI_EXPORT void Java_com_zorvik_PlankfallRenderer_nativeKeyBack(JEnv, JClass) {
  eng::Director::getInstance()->handleKeyBack();
}

PF_JNI_EXPORT void Java_com_zorvik_PlankfallRenderer_nativeOnPause(JEnv, JClass) {
  // The activity can be paused before the first nativeInit has made the application, and there is
  // then nothing to pause.
  if (eng::Application* app = eng::Application::getInstance()) app->applicationDidEnterBackground();
}

PF_JNI_EXPORT void Java_com_zorvik_PlankfallRenderer_nativeOnResume(JEnv, JClass) {
  // Only the game's own resume happens here; restoring GL resources is left to nativeInit, which
  // has a context to work with.
  if (eng::Application* app = eng::Application::getInstance()) app->applicationWillEnterForeground();
}

// True once the director has ended (the exit was confirmed): the activity then finishes.
PF_JNI_EXPORT uint8_t Java_com_zorvik_PlankfallRenderer_nativeIsEnded(JEnv, JClass) {
  // A JNI boolean is an unsigned 8-bit value, hence the explicit 1 or 0.
  return eng::Director::getInstance()->isEnded() ? 1 : 0;
}

// --- the ad bridge ----------------------------------------------------------------------------

PF_JNI_EXPORT void Java_com_util_VservHelper_onDismissAd(JEnv, JClass) {
  // The shared layer is built on first use, so this works before any level scene has asked for it.
  // Without a listener the completion has no effect.
  AdLayer::sharedAdLayer()->onAdDismiss();
}

PF_JNI_EXPORT void Java_com_util_VservHelper_onFailedAd(JEnv, JClass) {
  // The listener hears OnAdDismiss(false) inside this call, and OnAdDismiss(true) after the delay
  // if the layer is on stage.
  AdLayer::sharedAdLayer()->onAdFailed();
}

PF_JNI_EXPORT void Java_com_util_AdHelper_onFullAdView(JEnv, JClass) {
  AdLayer::sharedAdLayer()->onAdFullView();
}

PF_JNI_EXPORT void Java_com_util_AdHelper_onFullAdViewDismiss(JEnv, JClass) {
  AdLayer::sharedAdLayer()->onAdFullViewDismiss();
}

PF_JNI_EXPORT void Java_com_util_AdHelper_onVungleFailed(JEnv, JClass) {
  // Takes the same route as a dismissed full view, but the listener is told false instead of true.
  AdLayer::sharedAdLayer()->onVungleAdFailed();
}

// --- the social bridge's completions (the callback is a handle of NativeCallbacks) --------------

PF_JNI_EXPORT void Java_com_util_SocialManager_nativeFBSessionRequestComplete(JEnv, JClass, int64_t callback,
                                                                              int32_t state) {
  // The argument types choose the overload, so the handle must have been registered with a
  // callback taking one int; another kind runs nothing.
  NativeCallbacks::shared().call(callback, static_cast<int>(state));
}

PF_JNI_EXPORT void Java_com_util_SocialManager_nativeFBMessageRequestComplete(JEnv, JClass, int64_t callback,
                                                                              int32_t code) {
  NativeCallbacks::shared().call(callback, static_cast<int>(code));
}

PF_JNI_EXPORT void Java_com_util_SocialManager_nativeFBPageLikeRequestComplete(JEnv, JClass, int64_t callback,
                                                                               int32_t value) {
  NativeCallbacks::shared().call(callback, static_cast<int>(value));
}

PF_JNI_EXPORT void Java_com_util_SocialManager_nativeFBHighScoreRequestComplete(JEnv, JClass,
                                                                                int64_t callback,
                                                                                JString data) {
  // The table would ignore a zero handle as well; leaving early saves converting the Java string
  // for nobody.
  if (callback == 0) return;
  NativeCallbacks::shared().call(callback, text(data));
}

PF_JNI_EXPORT void Java_com_util_SocialManager_nativeRequestSentCallback(JEnv, JClass, int64_t callback,
                                                                         int32_t value, JString message) {
  if (callback == 0) return;
  // Reaches only a callback registered for a number and one text.
  NativeCallbacks::shared().call(callback, static_cast<int>(value), text(message));
}

PF_JNI_EXPORT void Java_com_util_SocialManager_nativeFacebookRequestReceived(JEnv, JClass, int64_t callback,
                                                                             int32_t value, JString a,
                                                                             JString b, JString c) {
  if (callback == 0) return;
  // The three texts keep the order in which Java passed them, and the handle must belong to a
  // callback taking a number and three texts.
  NativeCallbacks::shared().call(callback, static_cast<int>(value), text(a), text(b), text(c));
}
