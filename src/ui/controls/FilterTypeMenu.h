#pragma once

#include "ColorThemeDropDown.h"

namespace brlg
{

// Fills a filter panel's type menu with every filter type, grouped in
// submenus by family; the item ids are the FilterType codes. Call once, on an
// empty menu.
void addFilterTypeItems (ColorThemeDropDown& typeMenu);

} // namespace brlg
