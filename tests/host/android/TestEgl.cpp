// The stand-in for a phone's GLSurfaceView in the Android-shaped driver: Mesa's
// surfaceless EGL platform, a pbuffer as the window surface and an ES 2.0 context,
// made current on the Java thread that calls create (the driver's GL thread). It
// also reads the surface back. Linked on its own: it knows nothing of the game.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <jni.h>

#include <cstdio>
#include <vector>

namespace {
struct Surface {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
};

EGLDisplay surfacelessDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return EGL_NO_DISPLAY;
    return display;
}
}  // namespace

extern "C" {

JNIEXPORT jlong JNICALL Java_velmora_test_TestEgl_create(JNIEnv*, jclass, jint width, jint height) {
    auto* s = new Surface();
    s->display = surfacelessDisplay();
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_DEPTH_SIZE, 16, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    if (s->display == EGL_NO_DISPLAY || !eglChooseConfig(s->display, configAttributes, &config, 1, &found) ||
        found < 1) {
        std::fprintf(stderr, "TestEgl: no surfaceless display or config\n");
        delete s;
        return 0;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    s->surface = eglCreatePbufferSurface(s->display, config, surfaceAttributes);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    eglBindAPI(EGL_OPENGL_ES_API);
    s->context = eglCreateContext(s->display, config, EGL_NO_CONTEXT, contextAttributes);
    if (s->surface == EGL_NO_SURFACE || s->context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(s->display, s->surface, s->surface, s->context)) {
        std::fprintf(stderr, "TestEgl: no surface or context (0x%x)\n", eglGetError());
        delete s;
        return 0;
    }
    return reinterpret_cast<jlong>(s);
}

// The context goes, with every object in it, as when a phone takes it away.
JNIEXPORT void JNICALL Java_velmora_test_TestEgl_destroy(JNIEnv*, jclass, jlong handle) {
    auto* s = reinterpret_cast<Surface*>(handle);
    if (!s) return;
    eglMakeCurrent(s->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(s->display, s->context);
    eglDestroySurface(s->display, s->surface);
    delete s;
}

JNIEXPORT void JNICALL Java_velmora_test_TestEgl_swap(JNIEnv*, jclass, jlong handle) {
    auto* s = reinterpret_cast<Surface*>(handle);
    if (s) eglSwapBuffers(s->display, s->surface);
}

// The surface as ARGB ints, first row at the top.
JNIEXPORT jintArray JNICALL Java_velmora_test_TestEgl_readPixels(JNIEnv* env, jclass, jint width, jint height) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<jint> argb(static_cast<size_t>(width) * height);
    for (jint y = 0; y < height; ++y) {
        for (jint x = 0; x < width; ++x) {
            const unsigned char* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
            argb[static_cast<size_t>(y) * width + x] =
                static_cast<jint>((0xFFu << 24) | (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]);
        }
    }
    jintArray out = env->NewIntArray(width * height);
    if (out) env->SetIntArrayRegion(out, 0, width * height, argb.data());
    return out;
}

}  // extern "C"
