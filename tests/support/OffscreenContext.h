#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <dlfcn.h>
#include <link.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

/// A compatibility-profile context on a pbuffer of the software renderer, made current on the calling thread. It needs
/// no display: the display is the renderer's own, without a window system.
class OffscreenContext {
public:
    OffscreenContext(int width, int height) : m_width(width), m_height(height) {
        // The same renderer on every machine, whatever graphics card it has.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        const auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            m_failure = "no platform displays";
            return;
        }
        m_display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr)) {
            m_failure = "no display";
            return;
        }
        KeepDriversLoaded();
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                           EGL_PBUFFER_BIT,
                                           EGL_RED_SIZE,
                                           8,
                                           EGL_GREEN_SIZE,
                                           8,
                                           EGL_BLUE_SIZE,
                                           8,
                                           EGL_ALPHA_SIZE,
                                           8,
                                           EGL_DEPTH_SIZE,
                                           24,
                                           EGL_RENDERABLE_TYPE,
                                           EGL_OPENGL_BIT,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint found = 0;
        if (!eglChooseConfig(m_display, configAttributes, &config, 1, &found) || found < 1) {
            m_failure = "no configuration";
            return;
        }
        const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        m_surface = eglCreatePbufferSurface(m_display, config, surfaceAttributes);
        if (m_surface == EGL_NO_SURFACE || !eglBindAPI(EGL_OPENGL_API)) {
            m_failure = "no surface";
            return;
        }
        m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, nullptr);
        if (m_context == EGL_NO_CONTEXT || !eglMakeCurrent(m_display, m_surface, m_surface, m_context)) {
            m_failure = "no context";
            return;
        }
        glViewport(0, 0, width, height);
    }
    ~OffscreenContext() {
        if (m_display == EGL_NO_DISPLAY)
            return;
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_context != EGL_NO_CONTEXT)
            eglDestroyContext(m_display, m_context);
        if (m_surface != EGL_NO_SURFACE)
            eglDestroySurface(m_display, m_surface);
        eglTerminate(m_display);
    }
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    /// Empty when the context is current.
    const std::string& Failure() const { return m_failure; }

    /// Clears the colour buffer to black, as a host does before each frame.
    void Clear() {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    /// Red, green and blue of the pixel at (x, y), with the origin at the lower left.
    std::array<std::uint8_t, 3> Pixel(int x, int y) const {
        std::array<std::uint8_t, 4> rgba{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return {rgba[0], rgba[1], rgba[2]};
    }

    /// How many pixels of the rectangle from (x0, y0) to (x1, y1), ends excluded, are mostly green.
    int GreenPixels(int x0, int y0, int x1, int y1) const {
        if (x1 <= x0 || y1 <= y0)
            return 0;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0) * 4);
        glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        int count = 0;
        for (std::size_t at = 0; at < rgba.size(); at += 4)
            count += rgba[at + 1] > 128 && rgba[at] < 64 && rgba[at + 2] < 64 ? 1 : 0;
        return count;
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    /// The software renderer keeps a few allocations until the process ends and unloads its driver before that, which
    /// leaves the leak checker with frames it cannot name. Pinned, the driver stays loaded, its allocations name it,
    /// and the test program's suppressions can tell them from ours.
    static void KeepDriversLoaded() {
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void*) {
                const std::string name = info->dlpi_name ? info->dlpi_name : "";
                if (name.ends_with("_dri.so"))
                    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                return 0;
            },
            nullptr);
    }

    int m_width;
    int m_height;
    std::string m_failure;
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLSurface m_surface = EGL_NO_SURFACE;
    EGLContext m_context = EGL_NO_CONTEXT;
};
