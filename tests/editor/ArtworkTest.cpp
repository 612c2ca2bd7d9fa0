#include "editor/ArtworkTable.h"
#include "editor/widgets/Artwork.h"
#include "support/ComponentImage.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using artwork_table::Entry;
using artwork_table::Placement;

juce::Image render (const juce::Drawable& drawable, int width, int height)
{
    return testing_support::renderPainting (width, height, [&] (juce::Graphics& g) { drawable.draw (g, 1.0f); });
}

// An opaque pixel not blended with a neighbouring colour: no opaque neighbour of
// another colour, or a run of its own colour through it (a 1-pixel rim between
// two colours). Edges between two painted colours mix them, which says nothing.
bool isFlat (const juce::Image& image, int x, int y)
{
    const auto colour = image.getPixelAt (x, y);
    const auto at = [&] (int dx, int dy) { return image.getPixelAt (x + dx, y + dy); };
    if (at (-1, 0) == colour && at (1, 0) == colour)
        return true;
    if (at (0, -1) == colour && at (0, 1) == colour)
        return true;
    for (auto [dx, dy] : { std::pair { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } })
        if (const auto next = at (dx, dy); next.getAlpha() == 0xff && next != colour)
            return false;
    return true;
}

// One step of rounding where painted shapes cross is not a different colour.
bool inPalette (const std::vector<juce::uint32>& palette, juce::Colour colour)
{
    const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 1; };
    for (auto argb : palette)
        if (const juce::Colour c (argb); near (c.getRed(), colour.getRed()) && near (c.getGreen(), colour.getGreen())
                                         && near (c.getBlue(), colour.getBlue()))
            return true;
    return false;
}

// The picture as the button shows it: a real DrawableButton of the button's size
// and style places its own copy; that copy's bounds are what appears.
juce::Rectangle<float> shownBounds (const Entry& entry, const juce::Drawable& picture, juce::AffineTransform& transform)
{
    juce::DrawableButton button ("button", artwork_table::styleFor (entry.placement));
    button.setImages (&picture);
    button.setSize (entry.width, entry.height);
    auto* shown = button.getCurrentImage();
    if (shown == nullptr)
        return {};
    transform = shown->getTransform();
    return shown->getDrawableBounds().transformedBy (transform);
}

} // namespace

namespace artwork_table
{
void PrintTo (const Entry& entry, std::ostream* os)
{
    *os << entry.resource;
}
} // namespace artwork_table

namespace
{
class ArtworkTest : public ::testing::TestWithParam<Entry>
{
};

TEST_P (ArtworkTest, ExistsAndParses)
{
    const auto picture = makeArtwork (GetParam().resource);
    ASSERT_NE (picture, nullptr);
    EXPECT_FALSE (picture->getDrawableBounds().isEmpty());
}

TEST_P (ArtworkTest, FitsItsButtonUnscaledAndOnThePixelGrid)
{
    const auto& entry = GetParam();
    const auto picture = makeArtwork (entry.resource);
    ASSERT_NE (picture, nullptr);

    juce::AffineTransform transform;
    const auto bounds = shownBounds (entry, *picture, transform);
    const auto button = juce::Rectangle<float> (0, 0, (float) entry.width, (float) entry.height);
    EXPECT_TRUE (button.contains (bounds)) << bounds.toString() << " outside " << button.toString();

    // Scaled or moved by a fraction, every edge would smear over two pixels.
    SCOPED_TRACE (bounds.toString().toStdString() + " from " + picture->getDrawableBounds().toString().toStdString());
    EXPECT_FLOAT_EQ (transform.mat00, 1.0f);
    EXPECT_FLOAT_EQ (transform.mat11, 1.0f);
    EXPECT_NEAR (transform.mat02, std::round (transform.mat02), 0.01f);
    EXPECT_NEAR (transform.mat12, std::round (transform.mat12), 0.01f);

    // Not lost in its button either.
    EXPECT_GE (juce::jmax (bounds.getWidth() / button.getWidth(), bounds.getHeight() / button.getHeight()), 0.3f);
}

TEST_P (ArtworkTest, OpaquePixelsKeepTheHouseColours)
{
    const auto& entry = GetParam();
    const auto picture = makeArtwork (entry.resource);
    ASSERT_NE (picture, nullptr);
    const auto image = render (*picture, entry.width, entry.height);

    std::set<juce::uint32> seen;
    const std::set<juce::uint32> palette (entry.palette.begin(), entry.palette.end());
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto colour = image.getPixelAt (x, y); colour.getAlpha() == 0xff && isFlat (image, x, y))
            {
                EXPECT_TRUE (inPalette (entry.palette, colour))
                    << entry.resource << " at " << x << "," << y << ": " << colour.toDisplayString (true);
                seen.insert (colour.getARGB());
            }
    for (auto colour : entry.required)
        EXPECT_EQ (seen.count (colour), 1u) << entry.resource << " lacks " << juce::Colour (colour).toDisplayString (true);
}

std::string nameOf (const ::testing::TestParamInfo<Entry>& info)
{
    return info.param.resource;
}

INSTANTIATE_TEST_SUITE_P (Resources, ArtworkTest, ::testing::ValuesIn (artwork_table::entries()), nameOf);

// The switch's white dot sits left when off and right when on; the hover pictures
// differ from the normal ones only in the body.
TEST (SwitchArtwork, DotSidesAndHoverBody)
{
    struct Case
    {
        const char* resource;
        bool on;
        juce::uint32 body;
    };
    const Case cases[] = {
        { "switch_deact_red_svg", false, artwork_table::body },
        { "switch_deact_red_over_svg", false, artwork_table::bodyOver },
        { "switch_act_green_svg", true, artwork_table::body },
        { "switch_act_over_svg", true, artwork_table::bodyOver },
    };
    for (const auto& c : cases)
    {
        const auto image = render (*makeArtwork (c.resource), 50, 25);
        // Above the accent slot, so only the dot or the body shows there.
        const auto left = image.getPixelAt (13, 8).getARGB(), right = image.getPixelAt (36, 8).getARGB();
        EXPECT_EQ (c.on ? right : left, artwork_table::white) << c.resource;
        EXPECT_NE (c.on ? left : right, artwork_table::white) << c.resource;
        EXPECT_EQ (image.getPixelAt (24, 6).getARGB(), c.body) << c.resource;
    }
}

// Every resource the components name is embedded; the ones that no component shows are not.
TEST (ArtworkTable, EmbedsExactlyTheShownPictures)
{
    std::set<juce::String> embedded;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        embedded.insert (BinaryData::namedResourceList[i]);
    std::set<juce::String> named;
    for (const auto& entry : artwork_table::entries())
        named.insert (entry.resource);
    EXPECT_EQ (embedded, named);
    EXPECT_EQ (named.size(), 35u);
}
} // namespace
