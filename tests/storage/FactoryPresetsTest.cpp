/*
 * Checks the factory presets the plug-in embeds. loadFactoryDocuments parses each embedded entry
 * into JSON, and the tests compare those documents with the expected name list, with the source
 * files on disk, with the editor's choice tables, and with what the processor writes back after
 * loading them. The sound test renders each preset through render, which drives a fresh processor
 * block by block while PlayingHost's song position moves, and compares the output energy with and
 * without the modulation array. Several tests pair documents and expectedPresets by index, so they
 * rely on makeFactoryPresetList keeping this order.
 */
#include "engine/BrushMode.h"
#include "engine/ModulationCodes.h"
#include "engine/ParameterIds.h"
#include "engine/QuillmarrowAudioProcessor.h"
#include "storage/FactoryPresets.h"
#include "ui/controls/SettingChoices.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Name and comment expected in a preset's non_audio.string section; an empty comment means the
// preset stores an empty string there.
struct Expected { const char* name; const char* comment; };

// Kept in the order makeFactoryPresetList produces, because several tests index this array by the
// same position as the parsed documents for trace names and file lookups; reordering either side
// mislabels or fails them.
const Expected expectedPresets[] = {
    { "Bolero", "" },
    { "Computations", "" },
    { "Dotted Madness", "dotted 8 note vibe with big filter modulation" },
    { "Drifting", "" },
    { "Ethereal Whale Song", "Put a delay after this!" },
    { "Eurhythmic", "" },
    { "Haunted Mansion", "" },
    { "Instant Groove", "Quickly add filter, volume and panning groove to any sound!" },
    { "Metallic Sequence", "" },
    { "Modulation Crossfade", "" },
    { "Noisy Intentions", "" },
    { "Offbeat Spike", "" },
    { "Open The Gates", "" },
    { "Particulants", "" },
    { "Pattern", "" },
    { "Phaser", "" },
    { "Plucky Movement", "" },
    { "Riser Bandpass", "Use with noisy input!" },
    { "Riser Comb", "Use with noisy input!" },
    { "Rising Groove", "" },
    { "Robotocize", "" },
    { "SequenceInterruptor", "" },
    { "Serate", "" },
    { "Sixteenth Groove", "" },
    { "SterRhythmic", "" },
    { "The Wands Have Walls", "" },
    { "Voice Chamber", "" },
};

// Parses each entry's data and size range as JSON. An entry with null data becomes a null json
// value instead of a parse call, so the metadata test reports it through its is_object check for
// that preset.
std::vector<nlohmann::json> loadFactoryDocuments()
{
    std::vector<brlg::FactoryPreset> list;
    brlg::makeFactoryPresetList (list);

    std::vector<nlohmann::json> documents;
    for (const auto& preset : list)
        documents.push_back (preset.data == nullptr
                                 ? nlohmann::json()
                                 : nlohmann::json::parse (preset.data, preset.data + preset.size));
    return documents;
}

// A host that plays at 120 beats per minute from a given song time.
class PlayingHost : public juce::AudioPlayHead
{
public:
    // Returns the same position on every call until the caller advances samples. At 48 kHz and 120
    // bpm a beat lasts 24000 samples, hence that divisor for ppq: sample 48000 is one second and
    // two quarter notes.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setTimeInSamples (samples);
        info.setTimeInSeconds (static_cast<double> (samples) / 48000.0);
        info.setPpqPosition (static_cast<double> (samples) / 24000.0);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature {});
        return info;
    }

    // Current song position in samples; render moves it forward by each block's length after that
    // block is processed.
    int64_t samples = 0;
};

// Four seconds (two bars) of noise with a 110 Hz saw under it, processed from
// song time fromSeconds onwards.
juce::AudioBuffer<float> render (const nlohmann::json& document, double fromSeconds)
{
    // 192000 samples at 48 kHz is four seconds, which at 120 bpm is eight beats, two 4/4 bars; it
    // also splits into exactly 375 blocks of 512.
    constexpr int blockSize = 512;
    constexpr int length = 192000;

    auto processor = std::make_unique<brlg::QuillmarrowAudioProcessor>();
    PlayingHost host;
    // fromSeconds 4.0 gives sample 192000, which PlayingHost reports as ppq 8, the start of bar 3.
    host.samples = static_cast<int64_t> (fromSeconds * 48000.0);
    processor->setPlayHead (&host);
    processor->prepareToPlay (48000.0, blockSize);
    processor->loadStateFromJson (document);

    juce::AudioBuffer<float> out (2, length);
    // Fixed seed, so every call feeds identical input and the modulated and unmodulated renders in
    // the sound test differ only by the processor's work.
    juce::Random noise (1234);
    for (int i = 0; i < length; ++i)
    {
        // Saw from -1 to 1: the phase i * 110 / 48000 is wrapped into [0, 1), doubled and shifted,
        // so i = 0 gives -1; mixed with the noise, the input peaks at about 0.25.
        const float saw = 2.0f * std::fmod (static_cast<float> (i) * 110.0f / 48000.0f, 1.0f) - 1.0f;
        for (int ch = 0; ch < 2; ++ch)
            out.setSample (ch, i, 0.15f * (noise.nextFloat() * 2.0f - 1.0f) + 0.1f * saw);
    }

    // Stays empty, so the processor receives no MIDI events during the render.
    juce::MidiBuffer midi;
    for (int start = 0; start < length; start += blockSize)
    {
        // With 192000 samples every block is a full 512; the min only matters if length stops
        // being a multiple of blockSize.
        const int n = std::min (blockSize, length - start);
        // Wraps a window of out by its channel pointers, so processBlock writes its result
        // straight back into out and render returns the processed audio.
        juce::AudioBuffer<float> block (out.getArrayOfWritePointers(), 2, start, n);
        processor->processBlock (block, midi);
        host.samples += n;
    }

    // Detaches the play head so the processor no longer points at host when both leave this
    // function.
    processor->setPlayHead (nullptr);
    return out;
}

// Sum of squares over all channels and samples; dividing by channels times samples gives the mean
// power that the sound test turns into RMS.
double energy (const juce::AudioBuffer<float>& b)
{
    double sum = 0.0;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            sum += static_cast<double> (b.getSample (ch, i)) * b.getSample (ch, i);
    return sum;
}

// Sample-by-sample squared difference using a's channel and sample counts, which match b because
// both buffers come from render.
double differenceEnergy (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    double sum = 0.0;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
        {
            const double d = static_cast<double> (a.getSample (ch, i)) - b.getSample (ch, i);
            sum += d * d;
        }
    return sum;
}
} // namespace

// Checks the count, order, names, comments and category, the version, a date window, that every
// author is non-empty, and that exactly ten presets carry one particular author.
TEST (FactoryPresets, ListHoldsTheTwentySevenInOrderWithTheirMetadata)
{
    const auto documents = loadFactoryDocuments();
    ASSERT_EQ (documents.size(), std::size (expectedPresets));

    int byMaker = 0;
    for (size_t i = 0; i < documents.size(); ++i)
    {
        SCOPED_TRACE (expectedPresets[i].name);
        const auto& doc = documents[i];
        ASSERT_TRUE (doc.is_object());
        const auto& meta = doc["non_audio"]["string"];

        EXPECT_EQ (meta["preset_name"], expectedPresets[i].name);
        EXPECT_EQ (meta["preset_comment"], expectedPresets[i].comment);
        EXPECT_EQ (meta["preset_category"], "Sync to Track");
        EXPECT_EQ (doc["version"]["preset_version"], 1);

        // Only the first ten characters, the calendar date, are compared; in a fixed-width
        // year-month-day form, string order is date order.
        const std::string day = meta["preset_date"].get<std::string>().substr (0, 10);
        EXPECT_GE (day, "2022-08-03");
        EXPECT_LE (day, "2022-09-06");

        const auto author = meta["preset_author"].get<std::string>();
        EXPECT_FALSE (author.empty());
        byMaker += author == "TheBrasslodge" ? 1 : 0;
    }
    EXPECT_EQ (byMaker, 10);
}

// Every setting a factory preset stores is one the editor can show: each code
// is an item of the choice that sets it (a choice holding a code without an
// item shows its arrows around an empty text), each brush has its button and
// each assignment's source and destination have names in the menus.
TEST (FactoryPresets, StoreOnlyCodesTheEditorCanShow)
{
    const auto documents = loadFactoryDocuments();
    ASSERT_FALSE (documents.empty());

    for (const auto& doc : documents)
    {
        SCOPED_TRACE (doc["non_audio"]["string"]["preset_name"].dump());
        const auto& misc = doc["non_audio"]["misc"];
        const auto& filter = doc["non_audio"]["filter"];

        // a stored code, which must be a whole number; -1 when it is missing
        const auto code = [] (const nlohmann::json& section, const std::string& key)
        {
            if (! section.contains (key) || ! section[key].is_number())
                return -1;
            const double value = section[key].get<double>();
            return value == std::floor (value) ? static_cast<int> (value) : -1;
        };

        for (const char* key : { "fil1_type", "fil2_type" })
            EXPECT_NE (brlg::filterTypeText (code (filter, key)), nullptr) << key << " " << filter[key];
        EXPECT_NE (brlg::choiceText (brlg::routingItems, code (misc, "routing")), nullptr) << misc["routing"];
        // The selected curve must be one of the four numbered 1 to 4, the same numbers the loop
        // below checks.
        EXPECT_GE (code (misc, "mseg_selected"), 1);
        EXPECT_LE (code (misc, "mseg_selected"), 4);

        for (int n = 1; n <= 4; ++n)
        {
            // Builds the per-curve key from the curve number and a suffix through ids::curve, the
            // same helper the processor's ids use.
            const auto key = [n] (const char* suffix) { return brlg::ids::curve (n, suffix).toStdString(); };
            EXPECT_NE (brlg::choiceText (brlg::timeModeItems, code (misc, key ("_timemode"))), nullptr)
                << key ("_timemode") << " " << misc[key ("_timemode")];
            EXPECT_NE (brlg::choiceText (brlg::runModeItems, code (misc, key ("_run"))), nullptr)
                << key ("_run") << " " << misc[key ("_run")];
            EXPECT_NE (brlg::choiceText (brlg::polarityItems, code (misc, key ("_bi"))), nullptr)
                << key ("_bi") << " " << misc[key ("_bi")];
            EXPECT_TRUE (brlg::BrushMode::isValid (code (misc, key ("_brush")))) << key ("_brush") << " " << misc[key ("_brush")];
        }

        // A name that begins with Unknown is taken as the sign that the name lookup has no entry
        // for that code.
        for (const auto& m : doc["modulation"])
        {
            const int source = code (m, "src"), destination = code (m, "dst");
            EXPECT_NE (source, brlg::ModSource::none);
            EXPECT_NE (destination, brlg::ModDest::none);
            EXPECT_EQ (brlg::getModSourceName (source).rfind ("Unknown", 0), std::string::npos) << m;
            EXPECT_EQ (brlg::getModDestName (destination).rfind ("Unknown", 0), std::string::npos) << m;
        }
    }
}

// The plug-in carries the presets as they stand in resources/presets, where
// the generator writes them and the sound test reads them.
TEST (FactoryPresets, EmbeddedCopiesAreTheSourceFiles)
{
    const auto documents = loadFactoryDocuments();
    for (size_t i = 0; i < documents.size(); ++i)
    {
        SCOPED_TRACE (expectedPresets[i].name);
        // Each source file is the preset name plus .json in the folder named by
        // QM_FACTORY_PRESETS.
        const auto file = juce::File (QM_FACTORY_PRESETS).getChildFile (juce::String (expectedPresets[i].name) + ".json");
        ASSERT_TRUE (file.existsAsFile());
        // Compared as parsed JSON, so whitespace and the order of object keys in the file do not
        // matter, only the values.
        EXPECT_EQ (documents[i], nlohmann::json::parse (file.loadFileAsString().toStdString()));
    }
}

TEST (FactoryPresets, NamesAreLookedUpWithSpacesAsUnderscores)
{
    std::vector<brlg::FactoryPreset> list;
    // The spaced and the underscored spelling must resolve to the same embedded bytes. An unknown
    // name still appends an entry, but with null data and size 0, so callers get one entry per
    // requested name.
    brlg::addFactoryPreset (list, "Dotted Madness_json");
    brlg::addFactoryPreset (list, "Dotted_Madness_json");
    brlg::addFactoryPreset (list, "No Such Preset_json");

    ASSERT_EQ (list.size(), 3u);
    EXPECT_NE (list[0].data, nullptr);
    EXPECT_GT (list[0].size, 0);
    EXPECT_EQ (list[0].data, list[1].data);
    EXPECT_EQ (list[0].size, list[1].size);
    EXPECT_EQ (list[2].data, nullptr);
    EXPECT_EQ (list[2].size, 0);
}

TEST (FactoryPresets, EachLoadsCompletelyThroughTheStateReader)
{
    const auto documents = loadFactoryDocuments();

    for (const auto& doc : documents)
    {
        SCOPED_TRACE (doc["non_audio"]["string"]["preset_name"].dump());
        brlg::QuillmarrowAudioProcessor processor;
        // Loading and then writing back must reproduce every stored section, so no field is
        // dropped or rewritten by the state reader.
        processor.loadStateFromJson (doc);

        nlohmann::json written;
        processor.stateToJson (written);

        EXPECT_EQ (written["non_audio"]["string"]["preset_name"], doc["non_audio"]["string"]["preset_name"]);
        EXPECT_EQ (written["non_audio"]["string"]["preset_comment"], doc["non_audio"]["string"]["preset_comment"]);
        EXPECT_EQ (written["non_audio"]["filter"], doc["non_audio"]["filter"]);
        EXPECT_EQ (written["non_audio"]["misc"], doc["non_audio"]["misc"]);
        EXPECT_EQ (written["mseg_data"], doc["mseg_data"]);
        EXPECT_EQ (written["modulation"], doc["modulation"]);
        // Audio parameters may drift only within a relative tolerance of 1e-5, absolute for
        // magnitudes below 1: a stored 2000 may come back off by at most 0.02.
        for (const auto& [id, value] : doc["audio_params"].items())
            EXPECT_NEAR (written["audio_params"][id].get<double>(), value.get<double>(),
                         1.0e-5 * std::max (1.0, std::abs (value.get<double>())))
                << id;

        // every preset drives something with its curves
        EXPECT_FALSE (doc["modulation"].empty());
    }
}

TEST (FactoryPresets, NoTwoShareTheirSound)
{
    auto documents = loadFactoryDocuments();
    for (auto& doc : documents)
    {
        // Removing the name, comment and other strings plus the version block makes two presets
        // that differ only in labels compare equal.
        doc["non_audio"].erase ("string");
        doc.erase ("version");
    }

    for (size_t a = 0; a < documents.size(); ++a)
        for (size_t b = a + 1; b < documents.size(); ++b)
            EXPECT_NE (documents[a], documents[b]) << expectedPresets[a].name << " / " << expectedPresets[b].name;
}

TEST (FactoryPresets, ModulationMovesTheSoundAtSaneLevels)
{
    const auto documents = loadFactoryDocuments();

    for (const auto& doc : documents)
    {
        SCOPED_TRACE (doc["non_audio"]["string"]["preset_name"].dump());

        // bars 3 and 4, where the four-bar risers are on their way and the
        // slow drifts have left their start
        const auto moving = render (doc, 4.0);
        // The same preset with an empty modulation array serves as the baseline that the modulated
        // render must differ from.
        auto still = doc;
        still["modulation"] = nlohmann::json::array();
        const auto unmodulated = render (still, 4.0);

        ASSERT_TRUE (std::isfinite (energy (moving)));
        // RMS over both channels: total energy divided by 2 × 192000 samples.
        const double rms = std::sqrt (energy (moving) / (2.0 * moving.getNumSamples()));
        EXPECT_GT (rms, 0.01);
        // A peak of 4 or more, against input peaking near 0.25, marks runaway gain.
        EXPECT_LT (moving.getMagnitude (0, moving.getNumSamples()), 4.0f);

        // the modulation must change the output by far more than a nuance
        EXPECT_GT (differenceEnergy (moving, unmodulated), 0.05 * energy (unmodulated));
    }
}
