// An Android-shaped host on a desktop JVM: the real library, loaded as an app loads
// it; an EGL surface made current on a "GL" thread of its own, as GLSurfaceView does;
// every game call queued to that thread; host answers from the main ("UI") thread.
// Through the JNI entry points alone it starts the game, plays the title scene,
// goes to the background and back after 30 s, loses its GL context and makes a new
// one, and presses back — checking what the host receives and what GL shows. On the way
// it uses a tool in the salon (a blue dye stroke) and checks the tufts turned blue.
// Arguments: library, resource pack, writable folder, screenshot folder.
package velmora.test;

import java.io.File;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;
import java.awt.image.BufferedImage;
import javax.imageio.ImageIO;

import qz.utils.QZUtils;
import velmora.android.VelmoraGame;

public final class AndroidDriver {
    static final int W = 384, H = 512;      // the surface in pixels: half the design size
    static final float SCALE = W / 768f;    // design points to pixels
    static final long FRAME_MICROS = 16667;

    private final ExecutorService glThread = Executors.newSingleThreadExecutor(r -> new Thread(r, "GL"));
    private final List<String> failures = new ArrayList<>();
    private final File shots;
    private long surface;

    AndroidDriver(File shots) { this.shots = shots; }

    // ---- the GL thread, as GLSurfaceView.queueEvent and the renderer calls run
    void onGl(Runnable work) throws Exception { glThread.submit(work).get(60, TimeUnit.SECONDS); }

    void frames(int count, long micros) throws Exception {
        onGl(() -> {
            for (int i = 0; i < count; ++i) {
                VelmoraGame.advanceClock(micros);
                VelmoraGame.onDrawFrame();
                TestEgl.swap(surface);
            }
        });
    }
    void seconds(double s) throws Exception { frames((int) Math.round(s * 60), FRAME_MICROS); }
    void stillFrame() throws Exception { frames(1, 0); }  // drawn again, nothing moves

    void tap(float designX, float designY) throws Exception {
        int[] id = {7};
        float[] x = {designX * SCALE}, y = {H - designY * SCALE};
        onGl(() -> {
            VelmoraGame.onTouchesBegin(id, x, y);
            VelmoraGame.onTouchesEnd(id, x, y);
        });
    }

    // One finger along the points (design space), two frames between two of them.
    void drag(float[][] points) throws Exception {
        int[] id = {8};
        for (int i = 0; i < points.length; ++i) {
            float[] x = {points[i][0] * SCALE}, y = {H - points[i][1] * SCALE};
            boolean first = i == 0, last = i == points.length - 1;
            onGl(() -> {
                if (first) VelmoraGame.onTouchesBegin(id, x, y);
                else VelmoraGame.onTouchesMove(id, x, y);
                if (last) VelmoraGame.onTouchesEnd(id, x, y);
            });
            frames(2, FRAME_MICROS);
        }
    }
    static float[][] line(float x0, float x1, float y, int steps) {
        float[][] points = new float[steps + 1][];
        for (int i = 0; i <= steps; ++i) points[i] = new float[] {x0 + (x1 - x0) * i / steps, y};
        return points;
    }
    // Blue pixels over the left half of the pet's head (no sky there, only fur, tufts and wallpaper).
    static int bluePixels(int[] pixels) {
        int n = 0;
        for (int y = Math.round(H - 780 * SCALE); y < Math.round(H - 560 * SCALE); ++y)
            for (int x = Math.round(60 * SCALE); x < Math.round(330 * SCALE); ++x) {
                int p = pixels[y * W + x], r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                if (b > r + 60 && b > g + 20) ++n;
            }
        return n;
    }

    int[] screenshot(String name) throws Exception {
        int[][] pixels = new int[1][];
        onGl(() -> pixels[0] = TestEgl.readPixels(W, H));
        BufferedImage image = new BufferedImage(W, H, BufferedImage.TYPE_INT_RGB);
        image.setRGB(0, 0, W, H, pixels[0], 0, W);
        ImageIO.write(image, "png", new File(shots, name + ".png"));
        return pixels[0];
    }

    // ---- checks
    void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures.add(what);
    }

    static List<String> received() { return Arrays.asList(QZUtils.takeReceived()); }
    static boolean sent(List<String> calls, String prefix) {
        for (String call : calls)
            if (call.startsWith(prefix)) return true;
        return false;
    }
    static double changed(int[] a, int[] b, int tolerance) {
        int n = 0;
        for (int i = 0; i < a.length; ++i) {
            int pa = a[i], pb = b[i];
            for (int shift = 0; shift < 24; shift += 8) {
                if (Math.abs(((pa >> shift) & 255) - ((pb >> shift) & 255)) > tolerance) {
                    ++n;
                    break;
                }
            }
        }
        return n / (double) a.length;
    }
    static int colours(int[] pixels) {
        return (int) Arrays.stream(pixels).distinct().count();
    }

    void run(String library, String pack, String writable) throws Exception {
        QZUtils.loadLibrary(library);  // JNI_OnLoad keeps the VM: the bridge talks to QZUtils
        // ---- start: the surface exists, the game starts on it
        onGl(() -> {
            surface = TestEgl.create(W, H);
            VelmoraGame.setFolders(pack, writable);
            VelmoraGame.useFixedClock(1_000_000);
            VelmoraGame.onSurfaceCreated(W, H);
            VelmoraGame.onSurfaceChanged(W, H);
        });
        check(surface != 0, "an EGL surface and context on the GL thread");
        check(received().equals(List.of("void 14 ")), "the surface is reported ready, nothing else yet");
        seconds(3.0);
        List<String> launch = received();
        check(sent(launch, "void 21 ") && sent(launch, "void 22 ") && sent(launch, "void 41 "),
              "2 s in: more-games data, the rating check and a full-screen ad are asked for " + launch);
        int[] title = screenshot("1-title");
        check(colours(title) > 200, "the title scene is drawn (" + colours(title) + " colours)");

        // ---- touches: two fingers that come to nothing, then play
        onGl(() -> {
            int[] ids = {3, 4};
            VelmoraGame.onTouchesBegin(ids, new float[] {20, 360}, new float[] {20, 20});
            VelmoraGame.onTouchesMove(ids, new float[] {30, 350}, new float[] {30, 30});
            VelmoraGame.onTouchesCancel(ids, new float[] {30, 350}, new float[] {30, 30});
            VelmoraGame.onTouchesBegin(new int[] {1, 2}, new float[] {1}, new float[] {1, 2});  // refused
            VelmoraGame.onAccelerometer(0f, 0f, 9.81f, 5_000_000_000L);
        });
        VelmoraGame.onDrawFrame();  // from the UI thread: refused, nothing races
        frames(1, FRAME_MICROS);
        tap(384, 467);  // the play button
        seconds(2.1);   // the scenery slides, the wheel starts
        int[] played = screenshot("2-after-play");
        check(changed(title, played, 16) > 0.1, "play hides its button and turns the wheel ("
              + Math.round(100 * changed(title, played, 16)) + "% of the pixels changed)");

        // ---- a cabin: the title scene takes the pet and the salon opens with it
        received();
        tap(376, 332);  // cabin 2 where the wheel has brought it 2.1 s after play
        seconds(3.0);   // two seconds of the chosen pet, then the fade into the salon
        int[] salon = screenshot("3-salon");
        check(sent(received(), "void 20 "), "the salon hides the host's more-games button");
        check(changed(played, salon, 16) > 0.5, "the salon is on screen ("
              + Math.round(100 * changed(played, salon, 16)) + "% of the pixels changed)");

        // ---- a tool through touches alone: two pages on to the dyes, the blue one, a stroke over the head
        drag(line(509, 259, 110, 4));
        seconds(0.8);
        drag(line(509, 259, 110, 4));
        seconds(0.8);
        tap(480, 84);
        seconds(0.2);
        drag(line(180, 580, 650, 40));
        seconds(0.5);
        int[] dyed = screenshot("3b-dyed");
        check(bluePixels(dyed) > bluePixels(salon) + 300, "a blue dye stroke colours the tufts it crosses ("
              + bluePixels(salon) + " blue pixels before, " + bluePixels(dyed) + " after)");

        // ---- background for 30 s, host events from the UI thread meanwhile
        received();
        onGl(VelmoraGame::onPause);
        QZUtils.answer(0, "", 54);  // the host pauses the sound too, from its own thread
        QZUtils.answer(0, "", 55);
        onGl(() -> VelmoraGame.advanceClock(30_000_000L));
        onGl(VelmoraGame::onResume);
        seconds(1.9);
        check(!sent(received(), "void 21 "), "no new session requests before 2 s");
        seconds(0.2);
        List<String> resumed = received();
        check(sent(resumed, "void 21 ") && sent(resumed, "void 22 ") && !sent(resumed, "void 41 "),
              "30 s away: a new session asks again (no ad on resume) " + resumed);

        // ---- the GL context goes and a new one comes: the pictures come back
        stillFrame();
        int[] before = screenshot("4-before-context-loss");
        onGl(() -> {
            TestEgl.destroy(surface);
            surface = TestEgl.create(W, H);
            VelmoraGame.onSurfaceCreated(W, H);
            VelmoraGame.onSurfaceChanged(W, H);
        });
        check(received().equals(List.of("void 14 ")), "the new surface is reported ready");
        stillFrame();
        int[] after = screenshot("5-after-context-restore");
        check(changed(before, after, 8) < 0.002, "the same picture in the new context ("
              + String.format("%.4f", changed(before, after, 8)) + " of the pixels differ)");
        check(colours(after) > 200, "and not a blank one (" + colours(after) + " colours)");

        // ---- the back key
        boolean[] taken = new boolean[1];
        onGl(() -> taken[0] = VelmoraGame.onBackPressed());
        seconds(0.1);
        check(taken[0], "the game takes the back key");
        check(!sent(received(), "void 16 "), "in the salon the back key asks the host for nothing");

        glThread.shutdown();
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 4) {
            System.err.println("usage: AndroidDriver LIBRARY PACK WRITABLE SCREENSHOTS");
            System.exit(2);
        }
        File shots = new File(args[3]);
        shots.mkdirs();
        AndroidDriver driver = new AndroidDriver(shots);
        driver.run(args[0], args[1], args[2]);
        if (!driver.failures.isEmpty()) {
            System.out.println(driver.failures.size() + " checks failed");
            System.exit(1);
        }
        System.out.println("android driver: every check passed");
        System.exit(0);
    }
}
