// The game as an Android activity drives it. Every method but setFolders is called
// on the GL thread (from GLSurfaceView.Renderer or through queueEvent); the host's
// answers to the game's requests go through qz.utils.QZUtils.cppcallback from any
// thread. docs/android-host.md gives the order of the calls.
package velmora.android;

public final class VelmoraGame {
    private VelmoraGame() {}

    // Where the unpacked resource pack lies and where the game may write (settings,
    // screenshots). Once, before the first surface.
    public static native void setFolders(String resourceFolder, String writableFolder);

    // Renderer.onSurfaceCreated: the first time the game starts; every later time the
    // context was lost and made anew, and the game's pictures are loaded into it again.
    public static native void onSurfaceCreated(int widthPixels, int heightPixels);
    // Renderer.onSurfaceChanged.
    public static native void onSurfaceChanged(int widthPixels, int heightPixels);
    // Renderer.onDrawFrame: one frame on the clock's time since the last one.
    public static native void onDrawFrame();

    // Fingers by pointer id, at pixel positions of the surface (origin top left).
    public static native void onTouchesBegin(int[] ids, float[] xs, float[] ys);
    public static native void onTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void onTouchesEnd(int[] ids, float[] xs, float[] ys);
    public static native void onTouchesCancel(int[] ids, float[] xs, float[] ys);

    // True when the game took the key (otherwise the activity may finish).
    public static native boolean onBackPressed();
    public static native void onMenuPressed();

    // A SensorEvent of the accelerometer as it comes: m/s², nanoseconds.
    public static native void onAccelerometer(float x, float y, float z, long timestampNanos);

    // Activity.onPause / onResume (queued to the GL thread).
    public static native void onPause();
    public static native void onResume();

    // Recorded and test hosts only: frames on a clock the host moves by hand.
    public static native void useFixedClock(long startMillis);
    public static native void advanceClock(long micros);
}
