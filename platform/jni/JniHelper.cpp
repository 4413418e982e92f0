/*
 * Connects native threads to the Java VM and wraps method lookup and string conversion.
 * setJavaVM() must come first, since it stores the VM and creates the key that detaches threads
 * later. Failed lookups and conversions clear the pending Java exception before returning, because
 * most JNI calls are not allowed while one is pending.
 */
#include "platform/jni/JniHelper.h"

#include <pthread.h>

#include <atomic>

#include "platform/base/Log.h"
#include "platform/base/Utf8.h"

namespace platform {

namespace {
std::atomic<JavaVM*> javaVM{nullptr};
pthread_key_t detachKey;
pthread_once_t detachKeyOnce = PTHREAD_ONCE_INIT;

// Runs at the end of a thread whose key value is not null, which getEnv() sets only for threads it
// attached. Threads that Java itself started are therefore left alone.
void detachThread(void*) {
    if (JavaVM* vm = javaVM.load()) vm->DetachCurrentThread();
}

void makeDetachKey() { pthread_key_create(&detachKey, detachThread); }
}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    javaVM = vm;
    // Setting the VM again keeps the one key instead of creating another.
    pthread_once(&detachKeyOnce, makeDetachKey);
}

JavaVM* JniHelper::getJavaVM() { return javaVM; }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = javaVM;
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (status == JNI_OK) return env;
    // Only a detached thread can be helped by attaching; any other status is a failure.
    if (status != JNI_EDETACHED) {
        PLATFORM_LOG_ERROR("JniHelper: GetEnv failed (%d)", static_cast<int>(status));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        PLATFORM_LOG_ERROR("JniHelper: could not attach the thread to the Java VM");
        return nullptr;
    }
    // Threads we attached are detached when they end (the key's destructor).
    pthread_setspecific(detachKey, env);
    return env;
}

bool JniHelper::clearException(JNIEnv* env, const char* where) {
    if (!env || !env->ExceptionCheck()) return false;
    env->ExceptionClear();
    PLATFORM_LOG_WARN("JniHelper: Java exception cleared in %s", where);
    return true;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    // Reset first, so a failed lookup leaves null fields rather than those of an earlier one.
    info = JniMethodInfo();
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass cls = env->FindClass(className);
    if (!cls) {
        clearException(env, "FindClass");
        PLATFORM_LOG_WARN("JniHelper: class %s not found", className);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (!method) {
        clearException(env, "GetStaticMethodID");
        PLATFORM_LOG_WARN("JniHelper: static method %s.%s%s not found", className, methodName, signature);
        // On success the class reference passes to the caller; here nobody else would free it.
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

std::string JniHelper::jstringToString(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    // The length is needed because the characters from GetStringChars are not guaranteed to end
    // with a zero. It counts UTF-16 units, not characters.
    jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        clearException(env, "GetStringChars");
        return std::string();
    }
    std::string out = utf16ToUtf8(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(length));
    env->ReleaseStringChars(text, chars);
    return out;
}

jstring JniHelper::newString(JNIEnv* env, const std::string& utf8) {
    if (!env) return nullptr;
    // NewStringUTF would expect JNI's modified UTF-8, which encodes NUL and characters beyond
    // U+FFFF differently, so the text goes through UTF-16.
    std::u16string wide = utf8ToUtf16(utf8);
    jstring result = env->NewString(reinterpret_cast<const jchar*>(wide.data()), static_cast<jsize>(wide.size()));
    if (!result) clearException(env, "NewString");
    return result;
}

}  // namespace platform
