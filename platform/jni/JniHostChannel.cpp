/*
 * Carries the library's requests to static methods of the Java host class. Each request looks up
 * its method, converts the argument, makes the call, clears any exception and frees its local
 * references. When the lookup fails the request ends there, with "" for a string request.
 */
#include "platform/jni/JniHostChannel.h"

#include "platform/jni/JniHelper.h"

namespace platform {

namespace {
// An attached native thread does not return to Java after each call, so its local references would
// pile up until it detaches. The argument is null when its conversion failed.
void releaseCall(JniMethodInfo& info, jstring argument) {
    if (argument) info.env->DeleteLocalRef(argument);
    info.env->DeleteLocalRef(info.classID);
}
}  // namespace

void JniHostChannel::actionVoid(int action, const std::string& argument) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, kHostClass, "cpp_actionvoid", "(ILjava/lang/String;)V")) return;
    jstring text = JniHelper::newString(info.env, argument);
    info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jint>(action), text);
    // An exception left pending would make the following JNI calls invalid, or surface in Java
    // once native code returns.
    JniHelper::clearException(info.env, "cpp_actionvoid");
    releaseCall(info, text);
}

void JniHostChannel::actionVoidCallback(int action, int tag, const std::string& argument) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, kHostClass, "cpp_actionvoid_callback", "(IILjava/lang/String;)V"))
        return;
    jstring text = JniHelper::newString(info.env, argument);
    info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jint>(action), static_cast<jint>(tag),
                                   text);
    JniHelper::clearException(info.env, "cpp_actionvoid_callback");
    releaseCall(info, text);
}

std::string JniHostChannel::actionReturnString(int action, const std::string& argument) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, kHostClass, "cpp_action_retstring",
                                        "(ILjava/lang/String;)Ljava/lang/String;"))
        return std::string();
    jstring text = JniHelper::newString(info.env, argument);
    auto result = static_cast<jstring>(
        info.env->CallStaticObjectMethod(info.classID, info.methodID, static_cast<jint>(action), text));
    std::string answer;
    // The exception is cleared first because reading the string needs further JNI calls, and after
    // a throw the result is not used. A null from Java reads as "".
    if (!JniHelper::clearException(info.env, "cpp_action_retstring") && result) {
        answer = JniHelper::jstringToString(info.env, result);
    }
    if (result) info.env->DeleteLocalRef(result);
    releaseCall(info, text);
    return answer;
}

JniHostChannel& JniHostChannel::shared() {
    static JniHostChannel channel;
    return channel;
}

}  // namespace platform
