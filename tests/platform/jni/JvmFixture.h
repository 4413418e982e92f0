// Starts one Java VM for the test process (-Xcheck:jni), loads the game library
// into it through the host class, and offers small helpers to call the host class.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace jvmtest {

JNIEnv* env();  // the VM's env for the calling thread
jclass hostClass();  // a global reference to qz.utils.QZUtils
void callStaticVoid(const char* name, const char* signature, ...);
std::string callStaticString(const char* name, const char* signature, ...);
int callStaticInt(const char* name, const char* signature);
std::vector<std::string> takeReceived();  // the host's record of calls, cleared

}  // namespace jvmtest
