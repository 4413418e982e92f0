// A host class from an older host: it has the plain action but neither the
// callback action nor the string action.
package qz.utils;

public class QZUtils {
    private static int plainCalls = 0;

    public static native void cppcallback(int tag, String value, int action);
    public static native String javaActionRetString(int action);

    public static void cpp_actionvoid(int action, String argument) {
        plainCalls++;
    }

    public static int plainCalls() {
        return plainCalls;
    }

    public static void loadLibrary(String path) {
        System.load(path);
    }
}
