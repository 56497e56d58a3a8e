#pragma once

#include "MessagePump.h"
#include <juce_opengl/juce_opengl.h>
#include <functional>
#include <mutex>

// A small window on the desktop with an OpenGL 3.2 context attached, as the
// editor has one: run() hands a job to the context's render thread, where it
// runs with the context current, and waits for it while the message thread
// keeps pumping. The framework paints no components into this context.
class GLTestSurface : private juce::OpenGLRenderer
{
public:
    explicit GLTestSurface (int width = 200, int height = 100)
    {
        context.setRenderer (this);
        context.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
        context.setComponentPaintingEnabled (false);
        context.setContinuousRepainting (true);
        window.setOpaque (true);
        window.setBounds (0, 0, width, height);
        window.addToDesktop (0);
        window.setVisible (true);
        context.attachTo (window);
    }

    ~GLTestSurface() override
    {
        context.detach();
        window.removeFromDesktop();
    }

    using Job = std::function<void (juce::OpenGLContext&)>;

    // Runs job once on the render thread; false when it did not run within the time.
    bool run (Job job, int timeoutMs = 30000)
    {
        {
            const std::lock_guard<std::mutex> hold (lock);
            pending = std::move (job);
            finished = false;
        }
        if (pumpMessagesUntil ([this] { const std::lock_guard<std::mutex> hold (lock); return finished; }, timeoutMs))
            return true;

        // a job that never ran must not run later, after its captures died
        const std::lock_guard<std::mutex> hold (lock);
        pending = nullptr;
        return finished;
    }

    // On the render thread: draws into a cleared, opaque black offscreen
    // picture of w x h pixels (viewport set, origin bottom left as GL counts)
    // and returns it the right way up. GL errors are left for the caller.
    static juce::Image drawOffscreen (juce::OpenGLContext& context, int w, int h, const std::function<void()>& draw)
    {
        using namespace juce::gl;
        juce::OpenGLFrameBuffer target;
        if (! target.initialise (context, w, h))
            return {};
        target.makeCurrentRenderingTarget();
        glViewport (0, 0, w, h);
        juce::OpenGLHelpers::clear (juce::Colours::black);

        draw();

        std::vector<juce::uint8> rgba ((size_t) w * (size_t) h * 4);
        glPixelStorei (GL_PACK_ALIGNMENT, 1);
        glReadPixels (0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        target.releaseAsRenderingTarget();

        juce::Image picture (juce::Image::ARGB, w, h, false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const auto* p = &rgba[((size_t) (h - 1 - y) * (size_t) w + (size_t) x) * 4];
                picture.setPixelAt (x, y, juce::Colour (p[0], p[1], p[2], p[3]));
            }
        return picture;
    }

    // Runs on the render thread while the context closes (detach or destruction).
    Job onClosing;

    juce::OpenGLContext& getContext() { return context; }

private:
    void newOpenGLContextCreated() override {}

    void renderOpenGL() override
    {
        const std::lock_guard<std::mutex> hold (lock);
        if (pending == nullptr)
            return;
        pending (context);
        pending = nullptr;
        finished = true;
    }

    void openGLContextClosing() override
    {
        if (onClosing)
            onClosing (context);
    }

    juce::Component window;
    juce::OpenGLContext context;
    std::mutex lock;
    Job pending;
    bool finished = false;

    JUCE_DECLARE_NON_COPYABLE (GLTestSurface)
};
