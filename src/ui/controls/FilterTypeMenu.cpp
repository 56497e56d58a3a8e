#include "FilterTypeMenu.h"
#include "SettingChoices.h"

namespace brlg
{

void addFilterTypeItems (ColorThemeDropDown& typeMenu)
{
    auto& root = *typeMenu.getRootMenu();
    const auto addFamily = [&root] (const FilterTypeFamily& f)
    {
        juce::PopupMenu family;
        for (int i = 0; i < f.numItems; ++i)
            ColorThemeDropDown::addMenuItem (family, f.items[i].id, f.items[i].text, true);
        root.addSubMenu (f.name, family);
    };

    // low, band and high pass; notch and all pass; the formant filter and the
    // combs, each group apart
    const auto& families = filterTypeFamilies;
    for (int i = 0; i < 3; ++i)
        addFamily (families[i]);
    root.addSeparator();
    addFamily (families[3]);
    addFamily (families[4]);
    root.addSeparator();
    typeMenu.addFormantItem (formantTypeItem.text);
    addFamily (families[5]);
}

} // namespace brlg
