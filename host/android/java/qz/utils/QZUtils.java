// The host class the game library calls. On a phone the real host app provides it;
// this one records every call and answers scripted replies, so the bridge can be
// exercised end to end on a desktop JVM.
package qz.utils;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

public class QZUtils {
    private static final List<String> received = new ArrayList<>();
    private static final Map<Integer, String> replies = new HashMap<>();

    // Entry points of the native library.
    public static native void cppcallback(int tag, String value, int action);
    public static native String javaActionRetString(int action);

    // ---- called by the library
    public static void cpp_actionvoid(int action, String argument) {
        record("void " + action + " " + argument);
    }

    public static void cpp_actionvoid_callback(int action, int tag, String argument) {
        record("callback " + action + " " + tag + " " + argument);
    }

    public static String cpp_action_retstring(int action, String argument) {
        record("string " + action + " " + argument);
        synchronized (replies) {
            String reply = replies.get(action);
            return reply == null ? "" : reply;
        }
    }

    // ---- used by the tests that drive this host
    public static void loadLibrary(String path) {
        System.load(path);
    }

    public static void setReply(int action, String reply) {
        synchronized (replies) {
            replies.put(action, reply);
        }
    }

    public static String[] takeReceived() {
        synchronized (received) {
            String[] out = received.toArray(new String[0]);
            received.clear();
            return out;
        }
    }

    // The host answering: what a real host does from its UI thread.
    public static void answer(int tag, String value, int action) {
        cppcallback(tag, value, action);
    }

    // A host thread of its own answering `count` times, as a UI thread would: even
    // numbers are notifications "note,i" (action 56), odd ones replies with tag i.
    private static Thread answering;

    public static void startAnswering(final int count, final int replyAction) {
        answering = new Thread(() -> {
            for (int i = 0; i < count; ++i) {
                if (i % 2 == 0)
                    cppcallback(0, "note," + i, 56);
                else
                    cppcallback(i, "reply " + i, replyAction);
            }
        }, "host-ui");
        answering.start();
    }

    public static void awaitAnswering() throws InterruptedException {
        if (answering != null) answering.join();
        answering = null;
    }

    public static String askLibrary(int action) {
        return javaActionRetString(action);
    }

    private static void record(String line) {
        synchronized (received) {
            received.add(line);
        }
    }
}
