#include "FilterTypeMenu.h"
#include "engine/EngineCodes.h"
#include <initializer_list>
#include <utility>

namespace brlg
{

void addFilterTypeItems (ColorThemeDropDown& typeMenu)
{
    using Items = std::initializer_list<std::pair<int, const char*>>;
    auto& root = *typeMenu.getRootMenu();
    const auto addFamily = [&root] (const char* name, Items items)
    {
        juce::PopupMenu family;
        for (const auto& [id, text] : items)
            ColorThemeDropDown::addMenuItem (family, id, text, true);
        root.addSubMenu (name, family);
    };

    using namespace FilterType;
    addFamily ("LOW PASS", { { lowPass24, "LOW PASS 24" }, { lowPass18, "LOW PASS 18" },
                             { lowPass12, "LOW PASS 12" }, { lowPass6, "LOW PASS 6" } });
    addFamily ("BAND PASS", { { bandPass12, "BAND PASS 12" }, { bandPass12_6, "BAND PASS 12/6" },
                              { bandPass6_12, "BAND PASS 6/12" }, { bandPass6, "BAND PASS 6" } });
    addFamily ("HIGH PASS", { { highPass24, "HIGH PASS 24" }, { highPass18, "HIGH PASS 18" },
                              { highPass12, "HIGH PASS 12" }, { highPass6, "HIGH PASS 6" } });
    root.addSeparator();
    addFamily ("NOTCH", { { notchA, "NOTCH A" }, { notchB, "NOTCH B" } });
    addFamily ("AllPass", { { allPass4, "ALL PASS 4" }, { allPass3, "ALL PASS 3" },
                            { allPass2, "ALL PASS 2" }, { allPass1, "ALL PASS 1" } });
    root.addSeparator();
    typeMenu.addFormantItem ("FORMANT");
    addFamily ("COMB", { { combPlus, "COMB +" }, { combMinus, "COMB -" } });
}

} // namespace brlg
