/*
 * Builds the guided tour's slides as plain data: each braced block fills one Slide with its
 * screenshot, texts, title box, lit areas, insets and notes, then appends it, so the order of the
 * blocks is the order of the tour. Note targets are points in layout units, taken from the anchors
 * below or passed through Inset::map so that arrows point into a magnified copy. Nothing is drawn
 * here; SlideComposer::compose turns each Slide into an image.
 */
#include "Slides.h"

namespace brlg::tour
{

namespace
{
using R = juce::Rectangle<float>;
using P = juce::Point<float>;

// Places in the editor, in layout units (resources/GuiData.json; the filter
// panels' knobs are given there relative to their panel, at y 9 and x 0 or 63).
const P curveTab { 3.5f, 50.0f };
const P curveHandle { 3.5f, 56.5f };
const P pointBrush { 31.0f, 43.0f };
const P squareBrush { 65.5f, 43.0f };
const P sideBar { 134.5f, 55.0f };
const P filterType { 28.5f, 16.0f };
const P filterPower { 5.5f, 18.0f };
const P filterFreq { 8.5f, 29.0f };
const P filterRes { 24.5f, 29.0f };
const P filterPan { 55.0f, 29.5f };
// The second panel's knobs sit 63 units to the right of the first's: filter2Freq's x of 71.5 is
// filterFreq's 8.5 plus 63, and filter2Res's 87.5 is filterRes's 24.5 plus 63.
const P filter2Freq { 71.5f, 35.0f };
const P filter2Res { 87.5f, 35.0f };
const P filter2Gain { 118.0f, 18.0f };
const P filter2Pan { 118.0f, 33.0f };
const P mix { 135.0f, 29.5f };
const P power { 134.5f, 14.5f };
} // namespace

// Only the MENU slide uses menuSize, as both the source rectangle and the size of its inset.
std::vector<Slide> describeSlides (juce::Rectangle<float> menuSize)
{
    std::vector<Slide> slides;

    {
        // Each slide gets its own block, so s starts from Slide's defaults, and lit, insets and
        // notes stay empty unless they are set.
        Slide s;
        s.shot = overviewShot;
        s.title = "CURVES";
        s.intro = "Four drawn curves move the filters.";
        s.titleBox = { 3.0f, 10.5f, 40.0f, 12.0f };
        // Starts at y 40 and is 56 tall, so it reaches the slide's bottom at 96 across the full
        // width of 144, leaving the whole curve area undimmed.
        s.lit = { R (0.0f, 40.0f, 144.0f, 56.0f) };
        s.notes = {
            { "Pick a curve with its tab.", { 3.0f, 27.5f, 30.0f, 10.0f }, { curveTab } },
            { "The first brush edits points; the other six paint a shape into one grid column.",
              { 38.0f, 26.0f, 54.0f, 10.0f }, { pointBrush, squareBrush } },
            { "At the side: scale, random and the rate in Hz or in beats. Below: run mode, polarity, smoothing and grid.",
              { 97.0f, 24.0f, 44.0f, 12.0f }, { sideBar } },
            { "Drag a point, or the middle of a segment to bend it. Double-click adds a point, right-click removes it.",
              { 66.0f, 50.0f, 54.0f, 10.0f }, {} },
            { "Right-click empty space for shapes, copy and paste, mirror, repeat and random curves.",
              { 66.0f, 64.0f, 54.0f, 10.0f }, {} },
        };
        slides.push_back (s);
    }

    {
        Slide s;
        s.shot = modulationShot;
        s.title = "MODULATION";
        s.intro = "Any curve, or the stereo source, can move every knob but MIX.";
        s.titleBox = { 12.0f, 70.0f, 76.0f, 10.0f };
        s.notes = {
            { "1  Click a curve's handle: the knobs it can move stay lit, the rest dims.", { 12.0f, 50.0f, 34.0f, 12.0f }, { curveHandle } },
            { "2  Drag a knob up or down: its ring shows how far the curve moves it.", { 50.0f, 50.0f, 34.0f, 12.0f },
              { filterFreq } },
            { "Modulated knobs show the moving value. Right-click one to edit or clear.", { 88.0f, 50.0f, 34.0f, 12.0f },
              { filterPan } },
        };
        slides.push_back (s);
    }

    {
        Slide s;
        s.shot = overviewShot;
        s.title = "FILTERS";
        s.intro = "Two filter slots, in series or in parallel.";
        s.titleBox = { 3.0f, 64.0f, 60.0f, 12.0f };
        // Starts at y 9, just below the band of height 9, and ends at x 126, where the routing and
        // mix column lit on the next slide begins.
        s.lit = { R (0.0f, 9.0f, 126.0f, 32.0f) };
        s.notes = {
            { "The round switch turns a slot off.", { 1.0f, 44.0f, 29.0f, 10.0f }, { filterPower } },
            { "The type: low and high pass, band pass, notch, formant, comb and more.", { 32.0f, 44.0f, 36.0f, 10.0f },
              { filterType } },
            { "Frequency, resonance and drive. The FORMANT type swaps frequency and resonance for a vowel knob.", { 70.0f, 44.0f, 34.0f, 10.0f },
              { filter2Freq, filter2Res } },
            { "Gain and pan: the slot's level and place.", { 106.0f, 44.0f, 36.0f, 10.0f }, { filter2Pan } },
        };
        slides.push_back (s);
    }

    {
        Slide s;
        s.shot = overviewShot;
        s.title = "ROUTING AND MIX";
        s.intro = "How the two slots connect, and how much of them you hear.";
        s.titleBox = { 3.0f, 64.0f, 80.0f, 12.0f };
        s.lit = { R (126.0f, 9.0f, 18.0f, 31.0f) };
        // The target is 74 by 9.6 against a source of 37 by 4.8, a copy at twice the size on each
        // axis; shot stays -1, so the copy comes from this slide's own screenshot.
        const Inset routing { { 73.0f, 2.0f, 37.0f, 4.8f }, { 8.0f, 12.0f, 74.0f, 9.6f } };
        s.insets = { routing };
        s.notes = {
            { "SERIAL runs filter 1 into filter 2. PARALLEL feeds both with the input and adds their outputs. "
              "The arrows switch between them.",
              { 8.0f, 26.0f, 74.0f, 10.0f }, { routing.map ({ 91.5f, 6.3f }) } },
            { "The power switch bypasses the whole effect.", { 88.0f, 12.0f, 32.0f, 10.0f }, { power } },
            { "MIX: from the dry input to the filtered sound.", { 88.0f, 27.0f, 32.0f, 10.0f }, { mix } },
        };
        slides.push_back (s);
    }

    {
        Slide s;
        s.shot = browserShot;
        s.title = "PRESETS";
        s.intro = "Search, show favourites only, sort by any column; a click on a row loads the preset.";
        s.titleBox = { 3.0f, 60.0f, 44.0f, 12.0f };
        s.lit = { R (0.0f, 9.0f, 144.0f, 48.0f) };
        // 78.75 by 8.75 against 63 by 7 enlarges the top bar's preset controls by 1.25 on each
        // axis.
        const Inset bar { { 10.0f, 1.0f, 63.0f, 7.0f }, { 52.0f, 60.0f, 78.75f, 8.75f } };
        s.insets = { bar };
        s.notes = {
            { "The arrows step through the browser's list.", { 52.0f, 74.0f, 38.0f, 10.0f },
              { bar.map ({ 13.5f, 5.5f }) } },
            { "The name opens the browser; Save keeps the sound as a preset of your own.",
              { 94.0f, 74.0f, 46.0f, 10.0f }, { bar.map ({ 36.0f, 5.5f }), bar.map ({ 68.0f, 7.0f }) } },
        };
        slides.push_back (s);
    }

    {
        Slide s;
        s.shot = overviewShot;
        s.title = "MENU";
        s.intro = "Zoom, a fresh start, the manual and this tour.";
        s.titleBox = { 3.0f, 64.0f, 60.0f, 12.0f };
        // Source and target have the same size, so the menu cut-out is not enlarged; its right
        // edge lands at x 141 and its top at y 12, and it is copied from menuShot.
        Inset menu { menuSize, menuSize.withPosition (141.0f - menuSize.getWidth(), 12.0f), menuShot };
        // The menu is cut out with an irregular shape, so it gets no frame or shadow.
        menu.framed = false;
        const Inset logo { { 2.0f, 0.5f, 7.0f, 7.0f }, { 6.0f, 13.0f, 14.0f, 14.0f } };
        s.insets = { menu, logo };
        // The first note starts at x 50 and ends 6 units short of the menu. With a menu 40 wide,
        // the target x is 101, giving a width of 45 and a box from 50 to 95. A menu wider than 55
        // would make the width fall below 30, so jmax holds it at 30. Its arrow ends 2 units
        // inside the menu's left edge.
        s.notes = {
            { "Zoom from 100 % to 300 %, Init Preset for a fresh start, the manual, this tour again and the version.",
              { 50.0f, 14.0f, juce::jmax (30.0f, menu.target.getX() - 56.0f), 12.0f }, { P (menu.target.getX() + 2.0f, 17.0f) } },
            { "The logo opens the maker's web page.", { 6.0f, 31.0f, 40.0f, 8.0f },
              { logo.target.getCentre().withY (logo.target.getBottom()) } },
        };
        slides.push_back (s);
    }

    // The returned order is the order in which the tour shows the slides.
    return slides;
}

} // namespace brlg::tour
