/*
 * Checks JniHelper in two states: with no Java VM set, and, where PF_TEST_JVM_LIBRARY is defined,
 * with a real VM loaded from that library. Both tests run the same expectations for the state
 * without a VM, so the second one also shows that the helper returns to it after
 * setJavaVM(nullptr). The VM pointer stays set between tests, so a test that changes it must
 * restore or clear it before it ends.
 */
#include <gtest/gtest.h>

#include "engine/platform/JniHelper.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#ifdef PF_TEST_JVM_LIBRARY
#include <dlfcn.h>
#include <jni.h>
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
// Clang reports the sanitizer through __has_feature and GCC through __SANITIZE_ADDRESS__; this one
// macro covers both for testVm().
#define PF_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(PF_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
#define PF_LEAK_CHECKED 1
#endif
#endif

using eng::JniHelper;
using eng::JniMethodInfo;

namespace {

// Valid only while JniHelper has no VM, so callers clear it first. Failure shows as false, null or
// an empty string, not as a crash.
void expectNothingHappens() {
  JniMethodInfo info;
  EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "com/util/Helper", "openPlayStore", "()V"));
  EXPECT_EQ(info.methodID, nullptr);
  EXPECT_FALSE(JniHelper::callStaticVoidMethod("com/util/Helper", "openUri", "(Ljava/lang/String;)V", {"x"}));
  EXPECT_FALSE(
      JniHelper::callStaticBooleanMethod("com/util/SocialManager", "isFacebookSessionActive", "(J)Z", {0LL}));
  EXPECT_EQ(JniHelper::newJavaString("text"), nullptr);
  EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
}

TEST(JniHelper, WithoutAJavaVmFindsAndDoesNothing) {
  void* saved = JniHelper::getJavaVM();
  JniHelper::setJavaVM(nullptr);
  EXPECT_EQ(JniHelper::getEnv(), nullptr);
  expectNothingHappens();
  JniHelper::setJavaVM(saved);
}

#ifdef PF_TEST_JVM_LIBRARY
// One VM per process; created on first use.
JavaVM* testVm() {
  // The lambda runs once, so a failed start is remembered as null and not tried again.
  static JavaVM* vm = [] {
#ifdef PF_LEAK_CHECKED
    // The leak check at exit cannot walk the stacks of a Java VM's threads (their guard pages stop
    // it): check now, before the VM starts, instead.
    __lsan_do_leak_check();
#endif
    void* lib = dlopen(PF_TEST_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return static_cast<JavaVM*>(nullptr);
    using Create = jint (*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<Create>(dlsym(lib, "JNI_CreateJavaVM"));
    // -Xint keeps the VM to interpreting bytecode, and -Xrs makes it use fewer operating system
    // signals, which the test process may need itself.
    JavaVMOption options[] = {{const_cast<char*>("-Xint"), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
    // The 2 must match the length of options. JNI_FALSE makes the start fail on an option the VM
    // does not know, and the test is then skipped.
    JavaVMInitArgs args{JNI_VERSION_1_8, 2, options, JNI_FALSE};
    JavaVM* made = nullptr;
    JNIEnv* env = nullptr;
    if (!create || create(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK)
      return static_cast<JavaVM*>(nullptr);
    return made;
  }();
  return vm;
}

TEST(JniHelper, CallsStaticMethodsOfARealVm) {
  JavaVM* vm = testVm();
  if (!vm) GTEST_SKIP() << "no Java VM could be started";
  JniHelper::setJavaVM(vm);
  ASSERT_NE(JniHelper::getEnv(), nullptr);

  JniMethodInfo info;
  ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, "java/lang/System", "gc", "()V"));
  EXPECT_NE(info.methodID, nullptr);
  JniHelper::releaseMethodInfo(info);

  EXPECT_TRUE(JniHelper::callStaticVoidMethod("java/lang/System", "gc", "()V"));
  EXPECT_TRUE(JniHelper::callStaticVoidMethod("java/lang/Thread", "sleep", "(J)V", {0LL}));
  EXPECT_TRUE(JniHelper::callStaticBooleanMethod("java/lang/Boolean", "parseBoolean", "(Ljava/lang/String;)Z",
                                                 {"TRUE"}));
  // A failed call would give false as well, so it is the "TRUE" case above that proves the
  // argument arrives.
  EXPECT_FALSE(JniHelper::callStaticBooleanMethod("java/lang/Boolean", "parseBoolean",
                                                  "(Ljava/lang/String;)Z", {"no"}));
  // 0x37 is the code point of '7'; the "(I)Z" signature selects the overload that takes an int.
  EXPECT_TRUE(JniHelper::callStaticBooleanMethod("java/lang/Character", "isDigit", "(I)Z", {0x37}));

  // Missing classes and methods, wrong arguments and a throwing method are quiet no-ops.
  pf::test::LogCapture logs;
  EXPECT_FALSE(JniHelper::callStaticVoidMethod("com/util/Helper", "openPlayStore", "()V"));
  EXPECT_FALSE(JniHelper::callStaticVoidMethod("java/lang/System", "noSuchMethod", "()V"));
  EXPECT_FALSE(JniHelper::callStaticVoidMethod("java/lang/Thread", "sleep", "(J)V", {"not a long"}));
  EXPECT_FALSE(JniHelper::callStaticVoidMethod("java/lang/Thread", "sleep", "(J)V"));
  EXPECT_FALSE(JniHelper::callStaticVoidMethod("java/lang/Thread", "sleep", "(J)V", {-1LL}));  // throws
  // A pending Java exception would make most later JNI calls invalid, so the helper must have
  // cleared the one from sleep(-1).
  EXPECT_FALSE(static_cast<JNIEnv*>(JniHelper::getEnv())->ExceptionCheck());
  EXPECT_GE(logs.lines().size(), 5u);

  // Strings both ways, including characters outside the BMP; invalid UTF-8 becomes U+FFFD.
  for (const std::string& text :
       {std::string("plain"), std::string(""), std::string("caf\xC3\xA9 \xF0\x9F\x8E\x89")}) {
    void* js = JniHelper::newJavaString(text);
    ASSERT_NE(js, nullptr);
    EXPECT_EQ(JniHelper::jstring2string(js), text);
    // Local references pile up in native code that does not return to Java, so each one is
    // released by hand.
    JniHelper::deleteLocalRef(js);
  }
  // The literal is split because "\xFFb" would be read as one long hex escape. C0 80 is an
  // overlong NUL, and each of its two bytes becomes its own U+FFFD.
  void* bad = JniHelper::newJavaString(
      "a\xFF"
      "b\xC0\x80");
  EXPECT_EQ(JniHelper::jstring2string(bad),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\xEF\xBF\xBD");
  JniHelper::deleteLocalRef(bad);

  JniHelper::setJavaVM(nullptr);
  expectNothingHappens();
}
#endif

}  // namespace
