/*
 * Builds and draws the editor's two OpenGL textures while its context is current. placementFor
 * turns layout elements at a zoom step into pixel rectangles, and rebuild reloads both textures
 * with them. copyBackground then draws the background each frame, and bindCurveTexture and
 * unbindCurveTexture bracket the curve editor's drawing.
 */
#include "EditorTextures.h"

namespace brlg
{

using namespace juce::gl;

EditorTextures::Placement EditorTextures::placementFor (const GuiLayout& layout, int step)
{
    Placement p;
    p.backgroundArea = layout.getBounds ("MsegEditorBackground", false, step);

    // the curve editor's own rectangle, each edge to the nearest pixel
    p.cutOut = layout.getBoundsFloat ("MsegEditor", step).toNearestIntEdges() - p.backgroundArea.getPosition();
    // 144 x 96 layout units times the step: step 2 gives 288 x 192 pixels.
    p.editorSize = { step * 144, step * 96 };
    return p;
}

void EditorTextures::rebuild (const GuiLayout& layout, int step)
{
    rebuild (GuiLayout::getScaledImage ("screen_back_1_1", step), GuiLayout::getScaledImage ("GlTexture", step),
             placementFor (layout, step));
}

void EditorTextures::rebuild (const juce::Image& backgroundImage, const juce::Image& curveImage,
                              const Placement& newPlacement)
{
    placement = newPlacement;

    // Released first, so a null image leaves no texture from an earlier step.
    background.release();
    if (backgroundImage.isValid())
        background.loadImage (backgroundImage);

    curve.release();
    // Clipped to the image, so getClippedImage is never asked for pixels outside it.
    const auto cutOut = placement.cutOut.getIntersection (curveImage.getBounds());
    if (curveImage.isValid() && ! cutOut.isEmpty())
        curve.loadImage (curveImage.getClippedImage (cutOut));
}

void EditorTextures::copyBackground (juce::OpenGLContext& context)
{
    if (! hasBackground() || placement.backgroundArea.isEmpty())
        return;

    background.bind();
    // One rectangle serves as both clip area and texture anchor, so the texture lands exactly on
    // its area of the frame.
    context.copyTexture (placement.backgroundArea, placement.backgroundArea, placement.editorSize.x,
                         placement.editorSize.y, false);
    background.unbind();
}

void EditorTextures::bindCurveTexture()
{
    if (hasCurveTexture())
        curve.bind();
    else
        glBindTexture (GL_TEXTURE_2D, 0);
}

void EditorTextures::unbindCurveTexture()
{
    glBindTexture (GL_TEXTURE_2D, 0);
}

void EditorTextures::release()
{
    background.release();
    curve.release();
}

} // namespace brlg
