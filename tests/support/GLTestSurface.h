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
