#pragma once

#include "engine/EngineCodes.h"

#include <iterator>

// The items of the choices that set the non-automated settings: each item's
// id is the code the choice writes into the state tree, its text what the
// choice shows. A code without an item cannot be shown (a choice holding it
// draws its arrows around an empty text), so whatever the engine stores for
// the user, presets included, comes from these lists.
namespace brlg
{

struct ChoiceItem
{
    int id;
    const char* text;
};

// the top bar's routing choice
inline constexpr ChoiceItem routingItems[] = { { RoutingMode::parallel, "PARALLEL" },
                                               { RoutingMode::serial, "SERIAL" } };

// the curve panel's run-mode choice
inline constexpr ChoiceItem runModeItems[] = { { RunMode::syncToTrack, "SYNC TO TRACK" },
                                               { RunMode::freeRunning, "FREE RUNNING" },
                                               { RunMode::keyTrig, "KEY TRIG" },
                                               { RunMode::keyTrigLegato, "KEY TRIG LEGATO" },
                                               { RunMode::keyGate, "KEY GATE" },
                                               { RunMode::keyOneShot, "KEY ONESHOT" } };

// the curve panel's polarity choice
inline constexpr ChoiceItem polarityItems[] = { { Polarity::unipolar, "UNIPOLAR" },
                                                { Polarity::bipolar, "BIPOLAR" } };

// the side bar's time-mode choice: the engine also honours a stored
// TimeMode::beatTwoThirds, which no item offers
inline constexpr ChoiceItem timeModeItems[] = { { TimeMode::hertz, "HZ" },
                                                { TimeMode::beat, "BEAT" },
                                                { TimeMode::triplet, "TRIPLET" } };

// The filter panels' type menu: its submenus and their items, in menu order.
struct FilterTypeFamily
{
    const char* name;
    ChoiceItem items[4];
    int numItems;
};

inline constexpr FilterTypeFamily filterTypeFamilies[] = {
    { "LOW PASS", { { FilterType::lowPass24, "LOW PASS 24" }, { FilterType::lowPass18, "LOW PASS 18" },
                    { FilterType::lowPass12, "LOW PASS 12" }, { FilterType::lowPass6, "LOW PASS 6" } }, 4 },
    { "BAND PASS", { { FilterType::bandPass12, "BAND PASS 12" }, { FilterType::bandPass12_6, "BAND PASS 12/6" },
                     { FilterType::bandPass6_12, "BAND PASS 6/12" }, { FilterType::bandPass6, "BAND PASS 6" } }, 4 },
    { "HIGH PASS", { { FilterType::highPass24, "HIGH PASS 24" }, { FilterType::highPass18, "HIGH PASS 18" },
                     { FilterType::highPass12, "HIGH PASS 12" }, { FilterType::highPass6, "HIGH PASS 6" } }, 4 },
    { "NOTCH", { { FilterType::notchA, "NOTCH A" }, { FilterType::notchB, "NOTCH B" } }, 2 },
    { "AllPass", { { FilterType::allPass4, "ALL PASS 4" }, { FilterType::allPass3, "ALL PASS 3" },
                   { FilterType::allPass2, "ALL PASS 2" }, { FilterType::allPass1, "ALL PASS 1" } }, 4 },
    { "COMB", { { FilterType::combPlus, "COMB +" }, { FilterType::combMinus, "COMB -" } }, 2 },
};

// the type menu's one item outside the submenus
inline constexpr ChoiceItem formantTypeItem { FilterType::formant, "FORMANT" };

// The text a choice shows for a code, or nullptr when it has no item for it.
template <typename Items>
constexpr const char* choiceText (const Items& items, int code)
{
    for (const auto& item : items)
        if (item.id == code)
            return item.text;
    return nullptr;
}

inline constexpr const char* filterTypeText (int code)
{
    if (code == formantTypeItem.id)
        return formantTypeItem.text;
    for (const auto& family : filterTypeFamilies)
        for (int i = 0; i < family.numItems; ++i)
            if (family.items[i].id == code)
                return family.items[i].text;
    return nullptr;
}

} // namespace brlg
