/*
 * Builds six picture-only title buttons from one table that holds each button's name, its artwork
 * and its side. All six share one look that draws no button background. Entry i of the table
 * belongs to Title value i, so the table must follow the enum's order. Titles on the left sit at x
 * 30 and titles on the right at x 580, each 500 by 30, so each pair lies exactly on top of the
 * other pairs.
 */
#include "editor/TitleSection.h"

#include "editor/widgets/Artwork.h"

namespace
{
constexpr auto pictureStyle = juce::DrawableButton::ImageOnButtonBackgroundOriginalSize;

struct TitleSpec
{
    const char* name;
    const char* artwork;
    bool onLeft;
};

// The order must match TitleSection::Title, because the constructor and both loops pair table
// entries with buttons by position.
const std::array<TitleSpec, TitleSection::numTitles> titleSpecs { {
    { "leftTitle", "title_ch1_mid_svg", true },
    { "rightTitle", "title_ch2_side_svg", false },
    { "chan1MonoTitle", "title_ch1_mono_svg", true },
    { "chan2MonoTitle", "title_ch2_mono_svg", false },
    { "stereoTitle1", "title_stereo_linked_svg", true },
    { "stereoTitle2", "title_stereo_linked_svg", false },
} };
} // namespace

TitleSection::TitleSection()
    : titles { { { titleSpecs[0].name, pictureStyle },
                 { titleSpecs[1].name, pictureStyle },
                 { titleSpecs[2].name, pictureStyle },
                 { titleSpecs[3].name, pictureStyle },
                 { titleSpecs[4].name, pictureStyle },
                 { titleSpecs[5].name, pictureStyle } } }
{
    setupImages();
}

TitleSection::~TitleSection()
{
    // Detaches the shared look from every button before the members are destroyed, so no button
    // still refers to it.
    for (auto& title : titles)
        title.setLookAndFeel (nullptr);
}

void TitleSection::setupImages()
{
    // Pictures only: no listener, no toggling.
    for (size_t i = 0; i < titles.size(); ++i)
    {
        addAndMakeVisible (titles[i]);
        titles[i].setLookAndFeel (&look);
        const auto picture = makeArtwork (titleSpecs[i].artwork);
        titles[i].setImages (picture.get());
    }
}

void TitleSection::resized()
{
    for (size_t i = 0; i < titles.size(); ++i)
        titles[i].setBounds (titleSpecs[i].onLeft ? 30 : 580, 0, 500, 30);
}
