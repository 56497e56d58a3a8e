#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <string>

// A popup menu as one line of text, to compare with what a test expects:
// "id text" per item, "(off)" for a disabled one, "(ticked)" for a ticked
// one, "---" for a separator and "name [ ... ]" for a submenu, joined by " | ".
inline std::string describeMenu (const juce::PopupMenu& menu)
{
    std::string text;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (! text.empty())
            text += " | ";
        if (item.isSeparator)
            text += "---";
        else if (item.subMenu != nullptr)
            text += item.text.toStdString() + " [" + describeMenu (*item.subMenu) + "]";
        else
            text += std::to_string (item.itemID) + " " + item.text.toStdString() + (item.isEnabled ? "" : " (off)")
                  + (item.isTicked ? " (ticked)" : "");
    }
    return text;
}
