#include "QuillmarrowEditor.h"
#include "storage/QueuedWindowEvents.h"
#include "storage/Dialogs.h"
#include "storage/MainConfig.h"

// The editor's OpenGL renderer. These run on the framework's render thread
// with the editor's context current; they may read only atomics and copies
// (the zoom step, the textures-dirty flag, the selected curve), never a live
// component, and never wait for the message thread.

namespace brlg
{

using namespace juce::gl;

void QuillmarrowEditor::newOpenGLContextCreated()
{
    const auto caps = capabilityQuery != nullptr ? capabilityQuery() : GLCapabilities::query();

    if (caps.isTooOld())
    {
        // A box waited for here would hold the render thread, and with it a
        // host closing the editor meanwhile: the message thread shows it
        // later, and only if the editor still lives then.
        juce::MessageManager::callAsync ([safe = safeThis, major = caps.major, minor = caps.minor]
        {
            if (safe != nullptr)
                safe->showOpenGLWarning (major, minor);
        });
    }

    modulationSection.setLineRenderer (caps.getLineRenderer());

    // the new context has no textures yet
    texturesDirty.store (true, std::memory_order_release);
}

void QuillmarrowEditor::renderOpenGL()
{
    juce::OpenGLHelpers::clear (juce::Colour (0xff000000));

    // one read of the zoom step per rebuild: both textures and their places follow it
    if (texturesDirty.exchange (false, std::memory_order_acq_rel))
        textures.rebuild (layout, zoomStep.load (std::memory_order_relaxed));

    textures.copyBackground (openGLContext);

    textures.bindCurveTexture();
    modulationSection.renderOpenGL();
    textures.unbindCurveTexture();

    // the framework clears the error state after each frame: count them first
    int errors = 0;
    while (glGetError() != GL_NO_ERROR && errors < 16)
        ++errors;
    if (errors > 0)
        glErrors.fetch_add (errors, std::memory_order_relaxed);
    framesDrawn.fetch_add (1, std::memory_order_relaxed);
}

void QuillmarrowEditor::openGLContextClosing()
{
    textures.release();
    modulationSection.openGLContextClosing();
}

void QuillmarrowEditor::onDisplayRefresh()
{
    // clicks the render thread's X calls left queued are not kept waiting
    deliverQueuedWindowEvents();

    const bool moving = modulationSection.isAnimating();
    if (moving || animating)
        openGLContext.triggerRepaint();
    animating = moving;
}

void QuillmarrowEditor::showOpenGLWarning (int major, int minor)
{
    if (! MainConfig::getInstance().getWarnOpenGL())
        return;

    const auto text = "Your OpenGL version seems to be " + juce::String (major) + "." + juce::String (minor)
                      + ", but at least 3.0 is required. You might experience graphical glitches or crashes.\n\n"
                        "You can try updating your graphics drivers, else your hardware might not be supported";

    // the first button answers Return, the second Escape
    Dialogs::getInstance().askQuestion ("OpenGL Version not Supported!", text, "Don't show this again", "Ok",
                                        [] (bool dontShowAgain)
    {
        if (dontShowAgain)
            MainConfig::getInstance().clearWarnOpenGL();
    });
}

} // namespace brlg
