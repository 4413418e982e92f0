// libvelmora.so: the whole game library as a Java host loads it. Everything in it
// comes from the system and platform libraries linked whole; the bridge's JNI entry
// points live in platform/jni, the game's surface entries (velmora.android.VelmoraGame)
// in AndroidGame.cpp. Nothing else belongs in this file.
