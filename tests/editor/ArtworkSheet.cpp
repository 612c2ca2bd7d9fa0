#include "editor/ArtworkTable.h"
#include "editor/widgets/Artwork.h"

#include <gtest/gtest.h>

namespace
{
using artwork_table::Placement;

constexpr juce::uint32 windowBackground = 0xff2b2b2b;

// Roughly the background the editor's button looks paint behind a picture, so the
// sheet shows each picture in its setting.
void paintButtonBody (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto r = area.reduced (0.5f);
    g.setColour (juce::Colour (0xff3f4040));
    g.fillRoundedRectangle (r, 6.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (r, 6.0f, 1.0f);
}

// Lays the pictures out in rows, each in a real button of its size, at one scale;
// with pixelZoom, the small ones are drawn at 1x and enlarged pixel for pixel, to
// show how they sit on the pixel grid.
int paintPictures (juce::Graphics& g, int top, float scale, int sheetWidth, bool pixelZoom = false)
{
    const int gap = 12;
    int x = gap, y = top, rowHeight = 0;
    for (const auto& entry : artwork_table::entries())
    {
        const juce::String name (entry.resource);
        const bool wide = entry.width > 80;
        if (pixelZoom && (name.contains ("over") || name.contains ("_dark") || name.contains ("ch2")
                          || name.contains ("mid_svg") || name.contains ("side")))
            continue;
        // Of a wide picture the zoom shows the middle 220 pixels.
        const int cropX = pixelZoom && wide ? (entry.width - 220) / 2 : 0;
        const int shownWidth = pixelZoom && wide ? 220 : entry.width;
        const int w = (int) std::ceil (shownWidth * scale), h = (int) std::ceil (entry.height * scale);
        if (x + w + gap > sheetWidth)
        {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        juce::Image cell (juce::Image::ARGB, (int) std::ceil (entry.width * (pixelZoom ? 1.0f : scale)),
                          (int) std::ceil (entry.height * (pixelZoom ? 1.0f : scale)), true, juce::SoftwareImageType());
        {
            juce::Graphics cg (cell);
            cg.fillAll (juce::Colour (windowBackground));
            cg.addTransform (juce::AffineTransform::scale (pixelZoom ? 1.0f : scale));
            if (entry.placement != Placement::fitted && entry.width < 100)
                paintButtonBody (cg, { 0.0f, 0.0f, (float) entry.width, (float) entry.height });

            juce::DrawableButton button (entry.resource, artwork_table::styleFor (entry.placement));
            const auto picture = makeArtwork (entry.resource);
            button.setImages (picture.get());
            button.setSize (entry.width, entry.height);
            if (auto* shown = button.getCurrentImage())
                shown->draw (cg, 1.0f, {});
        }
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        const auto shown = cell.getClippedImage ({ cropX, 0, pixelZoom ? shownWidth : cell.getWidth(), cell.getHeight() });
        g.drawImageTransformed (shown, juce::AffineTransform::scale (pixelZoom ? scale : 1.0f).translated ((float) x, (float) y));
        x += w + gap;
        rowHeight = juce::jmax (rowHeight, h);
    }
    return y + rowHeight + gap;
}
} // namespace

// Writes every picture at 1x and 2x on the editor's background into one sheet, and
// the small ones once more at 1x, enlarged four times pixel for pixel.
TEST (ArtworkSheet, WritesTheSheet)
{
    const int width = 1120;
    juce::Image sheet (juce::Image::ARGB, width, 2060, true, juce::SoftwareImageType());
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (windowBackground));
        const int half = paintPictures (g, 12, 1.0f, width);
        g.setColour (juce::Colour (0xff808080));
        g.fillRect (0, half, width, 1);
        const int twice = paintPictures (g, half + 12, 2.0f, width);
        g.setColour (juce::Colour (0xff808080));
        g.fillRect (0, twice, width, 1);
        const int end = paintPictures (g, twice + 12, 4.0f, width, true);
        EXPECT_LE (end, sheet.getHeight());
    }
    const auto file = juce::File (TK4_SCREENSHOT_DIR).getChildFile ("artwork.png");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
}
