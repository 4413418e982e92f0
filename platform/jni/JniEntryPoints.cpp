// The native functions a Java host calls: the library-load hook and the two
// methods of the host class. They only translate JNI types; what the answers mean
// is the game's business, reached through the host receiver.
#include <jni.h>

#include "platform/host/HostReceiver.h"
#include "platform/jni/JniHelper.h"
#include "platform/jni/JniHostChannel.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    platform::JniHelper::setJavaVM(vm);
    platform::HostChannel::setCurrent(&platform::JniHostChannel::shared());
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_qz_utils_QZUtils_cppcallback(JNIEnv* env, jclass, jint tag, jstring value,
                                                         jint action) {
    // The host answers from its own thread: the game hears it on the next frame.
    std::string text = platform::JniHelper::jstringToString(env, value);
    platform::HostReceiver::post(static_cast<int>(tag), text, static_cast<int>(action));
}

JNIEXPORT jstring JNICALL Java_qz_utils_QZUtils_javaActionRetString(JNIEnv* env, jclass, jint action) {
    return platform::JniHelper::newString(env, platform::HostReceiver::askString(static_cast<int>(action)));
}

}  // extern "C"
