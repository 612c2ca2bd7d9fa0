#pragma once

#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace artwork_table
{
// How the button that shows a picture places it.
enum class Placement
{
    originalSize, // centred, unscaled, over the look's background
    fittedOnBackground, // scaled into the background's inner area (connect button)
    fitted // scaled to fit the whole button, no background (logo)
};

struct Entry
{
    const char* resource;
    int width;
    int height;
    Placement placement;
    std::vector<juce::uint32> palette; // every fully opaque pixel is one of these
    std::vector<juce::uint32> required; // colours that must show
};

constexpr juce::uint32 white = 0xffffffff, grey = 0xff808080, green = 0xff00ff00;
constexpr juce::uint32 body = 0xff40403f, bodyOver = 0xff494a4a, rim = 0xff262626;
constexpr juce::uint32 red = 0xfff37b8a, teal = 0xff5cc0b1, magenta = 0xffd3b8d9;

inline Entry switchEntry (const char* resource, juce::uint32 accent, bool over)
{
    const auto fill = over ? bodyOver : body;
    return { resource, 50, 25, Placement::originalSize, { rim, fill, white, accent }, { rim, fill, white, accent } };
}

inline Entry whiteOn (const char* resource, int w, int h, Placement placement, juce::uint32 colour = white)
{
    return { resource, w, h, placement, { colour }, { colour } };
}

// Every picture a component shows, at the size of the button that shows it.
inline const std::vector<Entry>& entries()
{
    using P = Placement;
    static const std::vector<Entry> table {
        switchEntry ("switch_act_svg", white, false),
        switchEntry ("switch_act_over_svg", white, true),
        switchEntry ("switch_act_magenta_svg", magenta, false),
        switchEntry ("switch_act_magenta_over_svg", magenta, true),
        switchEntry ("switch_act_green_svg", teal, false),
        switchEntry ("switch_act_green_over_svg", teal, true),
        switchEntry ("switch_act_red_svg", red, false),
        switchEntry ("switch_act_red_over_svg", red, true),
        switchEntry ("switch_deact_svg", white, false),
        switchEntry ("switch_deact_over_svg", white, true),
        switchEntry ("switch_deact_magenta_svg", magenta, false),
        switchEntry ("switch_deact_magenta_over_svg", magenta, true),
        switchEntry ("switch_deact_green_svg", teal, false),
        switchEntry ("switch_deact_green_over_svg", teal, true),
        switchEntry ("switch_deact_red_svg", red, false),
        switchEntry ("switch_deact_red_over_svg", red, true),
        whiteOn ("filter_divider_svg", 500, 25, P::originalSize),
        whiteOn ("title_ch1_mono_svg", 500, 30, P::originalSize),
        whiteOn ("title_ch2_mono_svg", 500, 30, P::originalSize),
        whiteOn ("title_ch1_mid_svg", 500, 30, P::originalSize),
        whiteOn ("title_ch2_side_svg", 500, 30, P::originalSize),
        whiteOn ("title_stereo_linked_svg", 500, 30, P::originalSize),
        whiteOn ("stereo_button_svg", 40, 25, P::originalSize),
        whiteOn ("stereo_button_dark_svg", 40, 25, P::originalSize, grey),
        whiteOn ("dual_mono_button_svg", 40, 25, P::originalSize),
        whiteOn ("dual_mono_button_dark_svg", 40, 25, P::originalSize, grey),
        whiteOn ("mid_button_svg", 40, 25, P::originalSize),
        whiteOn ("mid_button_dark_svg", 40, 25, P::originalSize, grey),
        whiteOn ("dropdown_button_right_svg", 25, 25, P::originalSize),
        whiteOn ("dropdown_button_left_svg", 25, 25, P::originalSize),
        whiteOn ("save_arrow_svg", 25, 25, P::originalSize),
        whiteOn ("reset_arrow_svg", 25, 25, P::originalSize),
        whiteOn ("connection_arrows_svg", 25, 25, P::fittedOnBackground),
        whiteOn ("connection_arrows_green_svg", 25, 25, P::fittedOnBackground, green),
        whiteOn ("logo_svg", 80, 75, P::fitted),
    };
    return table;
}

inline juce::DrawableButton::ButtonStyle styleFor (Placement placement)
{
    switch (placement)
    {
        case Placement::originalSize: return juce::DrawableButton::ImageOnButtonBackgroundOriginalSize;
        case Placement::fittedOnBackground: return juce::DrawableButton::ImageOnButtonBackground;
        case Placement::fitted: break;
    }
    return juce::DrawableButton::ImageFitted;
}

// The editor's whole set of drawables, as many times as its components make them:
// two channel panels (divider and four pictures per switch), two preset strips,
// the logo, the mode buttons, the titles (the linked title twice), the connect
// button and the hardware section's restore button.
inline std::vector<juce::String> editorParses()
{
    std::vector<juce::String> names;
    for (int panel = 0; panel < 2; ++panel)
    {
        names.push_back ("filter_divider_svg");
        for (const char* band : { "_red", "_green", "_magenta", "", "" })
            for (const char* state : { "switch_deact", "switch_act" })
                for (const char* hover : { "", "_over" })
                    names.push_back (juce::String (state) + band + hover + "_svg");
    }
    for (int strip = 0; strip < 2; ++strip)
        for (const char* name : { "dropdown_button_left_svg", "dropdown_button_right_svg", "save_arrow_svg", "reset_arrow_svg" })
            names.push_back (name);
    for (const char* name : { "logo_svg", "dual_mono_button_svg", "dual_mono_button_dark_svg", "stereo_button_svg",
                              "stereo_button_dark_svg", "mid_button_svg", "mid_button_dark_svg", "title_ch1_mid_svg",
                              "title_ch2_side_svg", "title_ch1_mono_svg", "title_ch2_mono_svg", "title_stereo_linked_svg",
                              "title_stereo_linked_svg", "connection_arrows_svg", "connection_arrows_green_svg",
                              "reset_arrow_svg" })
        names.push_back (name);
    return names;
}
} // namespace artwork_table
