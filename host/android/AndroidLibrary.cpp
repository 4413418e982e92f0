// libvelmora.so: the whole game library as a Java host loads it. Everything in it
// comes from the system and platform libraries linked whole; the JNI entry points
// live in platform/jni. Nothing else belongs in this file.
