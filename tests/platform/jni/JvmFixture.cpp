/*
 * Runs the tests against a real Java VM that is created once, before the first test, by a global
 * test environment. Startup finds the host class, keeps a global reference to it and has it load
 * the native library, after which JniHelper can supply an env for the calling thread. The call
 * helpers depend on that order: they take their env from JniHelper and look methods up by name and
 * signature on the stored class. Failures in the void helper are test failures, while the value
 * helpers return a marker.
 */
#include "JvmFixture.h"

#include <cstdarg>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/jni/JniHelper.h"
#include "tests/support/ScratchHome.h"

namespace jvmtest {

namespace {
JavaVM* vm = nullptr;
jclass host = nullptr;

// Returns void because the ASSERT macros leave the function with a plain return. A failed step
// therefore skips the steps after it.
void startVm() {
    const char* classes = std::getenv("VELMORA_JAVA_CLASSES");
    const char* library = std::getenv("VELMORA_LIBRARY");
    ASSERT_TRUE(classes && library) << "VELMORA_JAVA_CLASSES and VELMORA_LIBRARY must be set";
    std::string classPath = std::string("-Djava.class.path=") + classes;
    JavaVMOption options[2];
    // The option points into classPath, so that string has to live until the VM has been created.
    options[0].optionString = const_cast<char*>(classPath.c_str());
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    // An option the VM does not know makes creation fail instead of being dropped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* e = nullptr;
    ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&e), &args), JNI_OK);
    jclass local = e->FindClass("qz/utils/QZUtils");
    ASSERT_NE(local, nullptr);
    // The FindClass result is a local reference, valid only on this thread. The global one can be
    // used from any thread and for the whole run.
    host = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
    // System.load runs the library's JNI_OnLoad, which keeps the VM and installs the JNI channel.
    jmethodID load = e->GetStaticMethodID(host, "loadLibrary", "(Ljava/lang/String;)V");
    jstring path = e->NewStringUTF(library);
    e->CallStaticVoidMethod(host, load, path);
    ASSERT_FALSE(e->ExceptionCheck());
    e->DeleteLocalRef(path);
    // env() goes through JniHelper, so the library must have stored this same VM.
    ASSERT_EQ(platform::JniHelper::getJavaVM(), vm);
}

class VmEnvironment : public ::testing::Environment {
public:
    void SetUp() override { startVm(); }
};
}  // namespace

JNIEnv* env() {
    return platform::JniHelper::getEnv();
}
jclass hostClass() {
    return host;
}

void callStaticVoid(const char* name, const char* signature, ...) {
    JNIEnv* e = env();
    jmethodID method = e->GetStaticMethodID(host, name, signature);
    ASSERT_NE(method, nullptr) << name;
    va_list args;
    va_start(args, signature);
    e->CallStaticVoidMethodV(host, method, args);
    va_end(args);
    ASSERT_FALSE(e->ExceptionCheck()) << name;
}

// A missing method and a Java exception come back as marker texts, so a comparison in the test
// fails with a readable reason. The exception is cleared because most JNI calls are not allowed
// while one is pending.
std::string callStaticString(const char* name, const char* signature, ...) {
    JNIEnv* e = env();
    jmethodID method = e->GetStaticMethodID(host, name, signature);
    if (!method) return "<no method>";
    va_list args;
    va_start(args, signature);
    auto result = static_cast<jstring>(e->CallStaticObjectMethodV(host, method, args));
    va_end(args);
    if (e->ExceptionCheck()) {
        e->ExceptionClear();
        return "<exception>";
    }
    std::string text = platform::JniHelper::jstringToString(e, result);
    if (result) e->DeleteLocalRef(result);
    return text;
}

int callStaticInt(const char* name, const char* signature) {
    JNIEnv* e = env();
    jmethodID method = e->GetStaticMethodID(host, name, signature);
    // A failed lookup and an exception both give -1, so this suits methods whose real results are
    // not negative.
    if (!method) return -1;
    int value = e->CallStaticIntMethod(host, method);
    if (e->ExceptionCheck()) {
        e->ExceptionClear();
        return -1;
    }
    return value;
}

std::vector<std::string> takeReceived() {
    JNIEnv* e = env();
    jmethodID method = e->GetStaticMethodID(host, "takeReceived", "()[Ljava/lang/String;");
    auto array = static_cast<jobjectArray>(e->CallStaticObjectMethod(host, method));
    std::vector<std::string> out;
    // An exception or a null array counts as no calls received.
    if (e->ExceptionCheck() || !array) {
        e->ExceptionClear();
        return out;
    }
    jsize n = e->GetArrayLength(array);
    for (jsize i = 0; i < n; ++i) {
        auto item = static_cast<jstring>(e->GetObjectArrayElement(array, i));
        if (e->ExceptionCheck()) break;
        out.push_back(platform::JniHelper::jstringToString(e, item));
        // Freed inside the loop so that a long record does not pile up local references.
        e->DeleteLocalRef(item);
    }
    e->DeleteLocalRef(array);
    return out;
}

}  // namespace jvmtest

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new jvmtest::VmEnvironment);
    // Lives on main's stack, so it exists before the VM starts and until the last test has
    // finished.
    testsupport::ScratchHome home;
    return RUN_ALL_TESTS();
}
