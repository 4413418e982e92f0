// The JNI access layer: keeps the Java VM, gives the calling thread its JNIEnv
// (attaching it when needed), looks up static methods and converts strings.
// Compiled only where jni.h is found.
#pragma once

#include <jni.h>

#include <string>

namespace platform {

struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // a local reference: delete it when done
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The env of the calling thread; a native thread is attached on first use and
    // detached when it ends. Null without a VM.
    static JNIEnv* getEnv();

    // Finds className.methodName with the exact signature. A missing class or
    // method answers false with a log line and leaves no Java exception pending.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);

    // Strings travel as UTF-16 so any bytes survive: invalid UTF-8 becomes U+FFFD.
    static std::string jstringToString(JNIEnv* env, jstring text);
    static jstring newString(JNIEnv* env, const std::string& utf8);  // a local reference

    // Clears and logs a pending Java exception; answers whether there was one.
    static bool clearException(JNIEnv* env, const char* where);
};

}  // namespace platform
