#pragma once

// Calls of static Java methods for the Android host. With no Java VM attached (always the case on
// the desktop) every lookup finds nothing, every call does nothing and returns false, and string
// conversions return empty values. JNI types are passed as void* so that this header does not need
// <jni.h>: `javaVM` is a JavaVM*, `env` a JNIEnv*, `classID` a jclass, `methodID` a jmethodID,
// `jstr` a jstring.

#include <initializer_list>
#include <string>
#include <vector>

namespace eng {

struct JniMethodInfo {
  void* env = nullptr;
  void* classID = nullptr;  // a local reference; release with JniHelper::releaseMethodInfo
  void* methodID = nullptr;
};

// One argument of a call: int (I), long long (J), bool (Z) or a string (Ljava/lang/String;).
struct JniArg {
  enum class Kind { Int, Long, Bool, String };
  Kind kind;
  long long number = 0;
  std::string text;
  JniArg(int v) : kind(Kind::Int), number(v) {}
  JniArg(long v) : kind(Kind::Long), number(v) {}
  JniArg(long long v) : kind(Kind::Long), number(v) {}
  JniArg(bool v) : kind(Kind::Bool), number(v ? 1 : 0) {}
  JniArg(const char* v) : kind(Kind::String), text(v ? v : "") {}
  JniArg(std::string v) : kind(Kind::String), text(std::move(v)) {}
};

class JniHelper {
 public:
  static void setJavaVM(void* javaVM);
  static void* getJavaVM();
  // The calling thread's JNIEnv*, attaching the thread if needed; nullptr without a VM.
  static void* getEnv();

  // Looks up a static method ("com/util/Helper", "openUri", "(Ljava/lang/String;)V"). False, with a
  // log line and no pending Java exception, when the class or method is missing; a missing one is
  // logged once and not looked up again (until the next setJavaVM). An exception left pending by
  // earlier Java code is cleared first.
  static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                  const char* signature);
  static void releaseMethodInfo(JniMethodInfo& info);

  // Look up, call, release the local references. The arguments must match the signature's
  // parameters (I, J, Z, Ljava/lang/String;). A Java exception thrown by the method is logged and
  // cleared. callStaticVoidMethod returns whether the method was called; callStaticBooleanMethod
  // returns the method's result, false when it could not be called.
  static bool callStaticVoidMethod(const char* className, const char* methodName, const char* signature,
                                   std::initializer_list<JniArg> args = {});
  static bool callStaticBooleanMethod(const char* className, const char* methodName, const char* signature,
                                      std::initializer_list<JniArg> args = {});

  // UTF-8 <-> Java strings (real UTF-8 both ways, also outside the Basic Multilingual Plane).
  static std::string jstring2string(void* jstr);
  static void* newJavaString(const std::string& utf8);  // a local reference, or nullptr
  // The elements of a jintArray / jfloatArray; empty for null or without a VM.
  static std::vector<int> intArray(void* jarray);
  static std::vector<float> floatArray(void* jarray);
  static void deleteLocalRef(void* ref);
};

}  // namespace eng
