#include "QuillmarrowEditor.h"

// The main menu and the about box of the editor.
// Stand-in: neither the menu nor the about box shows anything yet.

namespace brlg
{

void QuillmarrowEditor::showMainMenu() {}

void QuillmarrowEditor::openAboutWindow() {}

void QuillmarrowEditor::closeAboutWindow()
{
    aboutWindow.reset();
}

} // namespace brlg
