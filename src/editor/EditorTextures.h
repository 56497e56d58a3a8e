#pragma once

#include "ui/layout/GuiLayout.h"
#include <juce_opengl/juce_opengl.h>

namespace brlg
{

// The editor's two OpenGL textures: the background that shows through the
// curve window of the editor's face, and the pattern the curve editor's
// fill takes (a cut-out of "GlTexture" the size of the curve editor). Render
// thread only: built, drawn and released while the editor's context is
// current.
class EditorTextures
{
public:
    // Where the textures go at one zoom step, in editor pixels.
    struct Placement
    {
        juce::Rectangle<int> backgroundArea; // "MsegEditorBackground"
        juce::Rectangle<int> cutOut;         // "MsegEditor", relative to backgroundArea
        juce::Point<int> editorSize;         // 144 x 96 layout units
    };
    static Placement placementFor (const GuiLayout& layout, int step);

    EditorTextures() = default;

    // Loads both textures from the embedded images at this zoom step.
    void rebuild (const GuiLayout& layout, int step);

    // Loads the background image whole and the part of curveImage inside
    // the cut-out, clipped to the image. A null image or an empty clipped
    // cut-out leaves its texture released (and the background uncopied).
    void rebuild (const juce::Image& background, const juce::Image& curveImage, const Placement& placement);

    // Copies the background texture onto its area of the frame.
    void copyBackground (juce::OpenGLContext& context);

    // Binds the curve pattern to GL_TEXTURE_2D on the active unit (texture 0
    // when there is none), for the curve editor to draw over.
    void bindCurveTexture();
    void unbindCurveTexture();

    // Deletes both textures; the context that made them must be current.
    void release();

    bool hasBackground() const { return background.getTextureID() != 0; }
    bool hasCurveTexture() const { return curve.getTextureID() != 0; }
    juce::Rectangle<int> getCurveTextureSize() const { return { curve.getWidth(), curve.getHeight() }; }
    juce::Rectangle<int> getBackgroundSize() const { return { background.getWidth(), background.getHeight() }; }

private:
    juce::OpenGLTexture background, curve;
    Placement placement;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorTextures)
};

} // namespace brlg
