#include "QuillmarrowEditor.h"

// The editor's OpenGL renderer. These run on the framework's render thread
// with the editor's context current; they may read only atomics and copies
// (the zoom step through the layout table, the two areas, the textures-dirty
// flag), never a live component, and never wait for the message thread.

namespace brlg
{

void QuillmarrowEditor::newOpenGLContextCreated()
{
    texturesDirty.store (true, std::memory_order_release);
}

void QuillmarrowEditor::renderOpenGL()
{
    juce::OpenGLHelpers::clear (juce::Colour (0xff000000));
}

void QuillmarrowEditor::openGLContextClosing()
{
    backgroundTexture.release();
    curveBackgroundTexture.release();
}

} // namespace brlg
