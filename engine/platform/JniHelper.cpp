/*
 * Calls static Java methods from C++ and converts strings and arrays between the two sides. Both
 * call methods go through invoke, which checks the arguments against the signature, finds class
 * and method with getStaticMethodInfo, makes the call and clears what Java threw. setJavaVM has to
 * come first: until then, and in builds without PF_HAVE_JNI, calls return false and conversions
 * give null or empty results. Threads share the VM pointer, which is atomic, and the set of failed
 * lookups, which has a mutex. Environments and local references belong to one thread and must not
 * be handed to another.
 */
#include "engine/platform/JniHelper.h"

#include <atomic>
#include <mutex>
#include <set>
#include <vector>

#include "engine/platform/Log.h"

#if PF_HAVE_JNI
#include <jni.h>
#endif

namespace eng {
namespace {

std::atomic<void*> g_javaVM{nullptr};

// Lookups that failed: each missing class or method is logged once and not looked up again, so a
// service the app does not ship costs one line, not one line per call.
std::mutex g_missingMutex;
std::set<std::string> g_missing;

// The signature is part of the key, so overloads are remembered separately: "com/app/Foo", "bar"
// and "(I)V" give "com/app/Foo.bar(I)V".
std::string lookupKey(const char* className, const char* methodName, const char* signature) {
  return std::string(className) + "." + methodName + signature;
}

bool knownMissing(const std::string& key) {
  std::lock_guard<std::mutex> lock(g_missingMutex);
  return g_missing.count(key) > 0;
}

void rememberMissing(const std::string& key) {
  std::lock_guard<std::mutex> lock(g_missingMutex);
  g_missing.insert(key);
}

#if PF_HAVE_JNI

JNIEnv* currentEnv() {
  return static_cast<JNIEnv*>(JniHelper::getEnv());
}

// Has to run before further JNI work, as most JNI functions may not be called while an exception
// is pending. The exception itself is dropped; the log line is all that remains of it.
void clearException(JNIEnv* env, const char* what, const char* name) {
  if (!env->ExceptionCheck()) return;
  env->ExceptionClear();
  log("JniHelper: Java exception in %s %s", what, name);
}

// Parameter kinds of a method signature; false for anything this helper does not pass.
bool parseParameters(const char* signature, std::vector<JniArg::Kind>& kinds, char& returnType) {
  std::string sig = signature ? signature : "";
  // The shortest signature is "()V".
  if (sig.size() < 3 || sig[0] != '(') return false;
  size_t i = 1;
  while (i < sig.size() && sig[i] != ')') {
    switch (sig[i]) {
      case 'I':
        kinds.push_back(JniArg::Kind::Int);
        ++i;
        break;
      case 'J':
        kinds.push_back(JniArg::Kind::Long);
        ++i;
        break;
      case 'Z':
        kinds.push_back(JniArg::Kind::Bool);
        ++i;
        break;
      case 'L':
        // The 18 characters are the whole type name with its semicolon; other classes and arrays
        // are refused.
        if (sig.compare(i, 18, "Ljava/lang/String;") != 0) return false;
        kinds.push_back(JniArg::Kind::String);
        i += 18;
        break;
      default:
        return false;
    }
  }
  // Exactly one character may follow the closing bracket. For "(I)V" the loop stops at i = 2 and
  // the size is 4. An unclosed list fails here too, with i at the end, and so does an object
  // return type, which is longer than one character.
  if (i + 2 != sig.size()) return false;
  returnType = sig[i + 1];
  return true;
}

bool invoke(const char* className, const char* methodName, const char* signature,
            std::initializer_list<JniArg> args, char wantReturn, bool* result) {
  std::vector<JniArg::Kind> kinds;
  char returnType = 0;
  // Checked before Java is involved: JNI reads the jvalue array as the signature says and does not
  // verify it, so a wrong kind or count would be read as garbage.
  if (!parseParameters(signature, kinds, returnType) || returnType != wantReturn ||
      kinds.size() != args.size()) {
    logError("JniHelper: call of %s.%s with signature %s does not match its arguments",
             className ? className : "", methodName ? methodName : "", signature ? signature : "");
    return false;
  }
  size_t k = 0;
  for (const JniArg& a : args) {
    // k has already moved on when the message is written, so the argument number in the log counts
    // from 1.
    if (a.kind != kinds[k++]) {
      logError("JniHelper: argument %zu of %s.%s does not match %s", k, className, methodName, signature);
      return false;
    }
  }
  JniMethodInfo info;
  // On success info holds a local reference to the class, so the path from here on must reach
  // releaseMethodInfo.
  if (!JniHelper::getStaticMethodInfo(info, className, methodName, signature)) return false;
  JNIEnv* env = static_cast<JNIEnv*>(info.env);
  // A jvalue is a union: the member set below has to be the one the signature names, which the
  // check of kinds above made sure of.
  std::vector<jvalue> values(args.size());
  std::vector<jobject> locals;
  k = 0;
  for (const JniArg& a : args) {
    jvalue& v = values[k++];
    switch (a.kind) {
      case JniArg::Kind::Int:
        v.i = static_cast<jint>(a.number);
        break;
      case JniArg::Kind::Long:
        v.j = static_cast<jlong>(a.number);
        break;
      case JniArg::Kind::Bool:
        v.z = a.number ? JNI_TRUE : JNI_FALSE;
        break;
      case JniArg::Kind::String:
        // If the string cannot be created, the Java method receives null in its place.
        v.l = static_cast<jobject>(JniHelper::newJavaString(a.text));
        locals.push_back(v.l);
        break;
    }
  }
  jclass cls = static_cast<jclass>(info.classID);
  jmethodID mid = static_cast<jmethodID>(info.methodID);
  bool value = false;
  if (wantReturn == 'V') {
    env->CallStaticVoidMethodA(cls, mid, values.data());
    value = true;
  } else {
    value = env->CallStaticBooleanMethodA(cls, mid, values.data()) == JNI_TRUE;
  }
  // Asked before clearException, which would erase the answer. After an exception the returned
  // value means nothing, so it is replaced by false.
  bool threw = env->ExceptionCheck();
  clearException(env, "calling", methodName);
  if (threw) value = false;
  // A thread attached from native code has no return to Java that would free its local references,
  // so they would pile up with each call.
  for (jobject o : locals) {
    if (o) env->DeleteLocalRef(o);
  }
  JniHelper::releaseMethodInfo(info);
  if (result) *result = value;
  return !threw;
}

#endif  // PF_HAVE_JNI

}  // namespace

void JniHelper::setJavaVM(void* javaVM) {
  g_javaVM.store(javaVM);
  // Another VM may have the classes that were missing before, so failed lookups get a new chance.
  std::lock_guard<std::mutex> lock(g_missingMutex);
  g_missing.clear();
}

void* JniHelper::getJavaVM() {
  return g_javaVM.load();
}

void* JniHelper::getEnv() {
#if PF_HAVE_JNI
  JavaVM* vm = static_cast<JavaVM*>(g_javaVM.load());
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
  // A thread started by native code is unknown to the VM until it is attached; later calls on it
  // get their environment from GetEnv directly.
  if (rc == JNI_EDETACHED) {
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, the desktop JDK's as void**.
    rc = vm->AttachCurrentThread(&env, nullptr);
#else
    rc = vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
#endif
  }
  if (rc != JNI_OK) {
    log("JniHelper: no JNI environment for this thread (%d)", static_cast<int>(rc));
    return nullptr;
  }
  return env;
#else
  return nullptr;
#endif
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
  // Cleared first, so that after a failure info is empty and releaseMethodInfo has nothing to
  // free.
  info = JniMethodInfo{};
  if (!className || !methodName || !signature) return false;
#if PF_HAVE_JNI
  JNIEnv* env = currentEnv();
  if (!env) return false;
  // Nothing may be called with an exception pending (one left by earlier Java code).
  clearException(env, "pending before", methodName);
  const std::string key = lookupKey(className, methodName, signature);
  if (knownMissing(key)) return false;
  jclass cls = env->FindClass(className);
  if (!cls) {
    env->ExceptionClear();  // the NoClassDefFoundError; the line below says it
    rememberMissing(key);
    log("JniHelper: class %s not found (%s%s is skipped from now on)", className, methodName, signature);
    return false;
  }
  jmethodID mid = env->GetStaticMethodID(cls, methodName, signature);
  if (!mid) {
    env->ExceptionClear();  // the NoSuchMethodError
    // info has not been filled yet, so no one else would release the class.
    env->DeleteLocalRef(cls);
    rememberMissing(key);
    log("JniHelper: static method %s.%s%s not found (skipped from now on)", className, methodName, signature);
    return false;
  }
  // From here the caller owns the class reference and must return it through releaseMethodInfo on
  // this same thread. The method ID is not a reference and needs no release.
  info.env = env;
  info.classID = cls;
  info.methodID = reinterpret_cast<void*>(mid);
  return true;
#else
  return false;
#endif
}

void JniHelper::releaseMethodInfo(JniMethodInfo& info) {
#if PF_HAVE_JNI
  if (info.env && info.classID)
    static_cast<JNIEnv*>(info.env)->DeleteLocalRef(static_cast<jobject>(info.classID));
#endif
  // Emptied so that a second release does nothing.
  info = JniMethodInfo{};
}

bool JniHelper::callStaticVoidMethod(const char* className, const char* methodName, const char* signature,
                                     std::initializer_list<JniArg> args) {
#if PF_HAVE_JNI
  // Without a VM the call ends quietly, before invoke could log a mismatch.
  if (!getJavaVM()) return false;
  return invoke(className, methodName, signature, args, 'V', nullptr);
#else
  (void)className, (void)methodName, (void)signature, (void)args;
  return false;
#endif
}

bool JniHelper::callStaticBooleanMethod(const char* className, const char* methodName, const char* signature,
                                        std::initializer_list<JniArg> args) {
#if PF_HAVE_JNI
  if (!getJavaVM()) return false;
  bool result = false;
  // True only when the call went through and Java answered true; false does not tell a Java false
  // from a failed call.
  return invoke(className, methodName, signature, args, 'Z', &result) && result;
#else
  (void)className, (void)methodName, (void)signature, (void)args;
  return false;
#endif
}

std::string JniHelper::jstring2string(void* jstr) {
#if PF_HAVE_JNI
  JNIEnv* env = currentEnv();
  if (!env || !jstr) return {};
  jstring s = static_cast<jstring>(jstr);
  // Java strings are UTF-16. They are encoded here by hand because JNI's own UTF functions give
  // modified UTF-8, which writes each half of a surrogate pair as a separate sequence.
  jsize n = env->GetStringLength(s);
  const jchar* chars = env->GetStringChars(s, nullptr);
  if (!chars) {
    clearException(env, "reading", "a string");
    return {};
  }
  std::string out;
  out.reserve(static_cast<size_t>(n));
  for (jsize i = 0; i < n; ++i) {
    char32_t c = chars[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The
      // extra step of i skips the second half.
      c = 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate
    }
    // The ranges choose one to four bytes, six bits in each byte after the first: U+00E9 becomes
    // C3 A9.
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  env->ReleaseStringChars(s, chars);
  return out;
#else
  (void)jstr;
  return {};
#endif
}

void* JniHelper::newJavaString(const std::string& utf8) {
#if PF_HAVE_JNI
  JNIEnv* env = currentEnv();
  if (!env) return nullptr;
  // Decode UTF-8 ourselves: NewStringUTF expects Java's modified UTF-8 and misreads 4-byte sequences
  // and invalid input. Bad bytes become U+FFFD.
  std::vector<jchar> units;
  // No input byte yields more than one unit (four bytes make at most two), so this is enough room.
  units.reserve(utf8.size());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  size_t n = utf8.size(), i = 0;
  while (i < n) {
    unsigned char b = p[i];
    char32_t c = 0xFFFD;
    // The top bits of the first byte give the length: C3 starts two bytes. A continuation byte
    // such as 80 cannot start a sequence and gets 0.
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off by the end of the text is bad too; the test also keeps the loop below
    // inside the buffer.
    bool ok = len > 0 && i + len <= n;
    if (ok) {
      c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
      for (size_t k = 1; k < len; ++k) {
        if ((p[i + k] & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        c = (c << 6) | (p[i + k] & 0x3F);
      }
      // The smallest code point each length may encode, indexed by len. It rejects overlong forms:
      // C0 80 decodes to 0, below the 0x80 that two bytes require.
      static const char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
      if (ok && (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
    }
    if (!ok) {
      c = 0xFFFD;
      // Only the first byte is given up, so valid text after it survives: C3 41 becomes U+FFFD and
      // then "A".
      len = 1;
    }
    if (c >= 0x10000) {
      // The reverse of the pairing in jstring2string: 0x1F600 - 0x10000 = 0xF600, whose upper bits
      // 0x3D give D83D and whose lower ten bits 0x200 give DE00.
      units.push_back(static_cast<jchar>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<jchar>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<jchar>(c));
    }
    i += len;
  }
  jstring s = env->NewString(units.data(), static_cast<jsize>(units.size()));
  if (!s) clearException(env, "creating", "a string");
  // A local reference that the caller has to free, as invoke does itself and others can through
  // deleteLocalRef.
  return s;
#else
  (void)utf8;
  return nullptr;
#endif
}

std::vector<int> JniHelper::intArray(void* jarray) {
#if PF_HAVE_JNI
  JNIEnv* env = currentEnv();
  if (!env || !jarray) return {};
  jintArray a = static_cast<jintArray>(jarray);
  // The elements are copied out, so the result stays valid after the Java array is gone. The
  // caller keeps its own reference to the array.
  std::vector<int> out(static_cast<size_t>(env->GetArrayLength(a)));
  if (!out.empty())
    env->GetIntArrayRegion(a, 0, static_cast<jsize>(out.size()), reinterpret_cast<jint*>(out.data()));
  // A failed copy gives an empty vector, not one of zeros that would pass for data.
  if (env->ExceptionCheck()) {
    clearException(env, "reading", "an int array");
    return {};
  }
  return out;
#else
  (void)jarray;
  return {};
#endif
}

std::vector<float> JniHelper::floatArray(void* jarray) {
#if PF_HAVE_JNI
  JNIEnv* env = currentEnv();
  if (!env || !jarray) return {};
  jfloatArray a = static_cast<jfloatArray>(jarray);
  std::vector<float> out(static_cast<size_t>(env->GetArrayLength(a)));
  if (!out.empty()) env->GetFloatArrayRegion(a, 0, static_cast<jsize>(out.size()), out.data());
  if (env->ExceptionCheck()) {
    clearException(env, "reading", "a float array");
    return {};
  }
  return out;
#else
  (void)jarray;
  return {};
#endif
}

void JniHelper::deleteLocalRef(void* ref) {
#if PF_HAVE_JNI
  JNIEnv* env = currentEnv();
  // The reference must come from the current thread; null is ignored.
  if (env && ref) env->DeleteLocalRef(static_cast<jobject>(ref));
#else
  (void)ref;
#endif
}

}  // namespace eng
