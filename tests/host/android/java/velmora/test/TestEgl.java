// The driver's GL surface (see TestEgl.cpp): a stand-in for the phone's GLSurfaceView.
package velmora.test;

final class TestEgl {
    private TestEgl() {}

    static {
        System.loadLibrary("velmora_test_egl");
    }

    static native long create(int width, int height);  // made current on the calling thread; 0 on failure
    static native void destroy(long surface);
    static native void swap(long surface);
    static native int[] readPixels(int width, int height);
}
