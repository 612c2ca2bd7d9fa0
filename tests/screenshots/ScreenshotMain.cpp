// Shows each component sheet in a real top-level window and writes it as a PNG:
//   tk4_screenshots [--list] [--out FOLDER] [SHEET...]
// Without sheet names, every sheet is written. Needs a display (scripts/screenshots.sh
// runs it under Xvfb).
#include "screenshots/Sheets.h"
#include "support/BareDisplay.h"
#include "support/MessagePump.h"
#include "support/ScopedHome.h"

#include <iostream>

namespace
{
bool writeSheet (const Sheet& sheet, const juce::File& folder)
{
    auto component = sheet.create();
    component->setTopLeftPosition (0, 0);
    component->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    component->setVisible (true);

    // Wait for the window to be mapped and painted once.
    if (! testing_support::pumpUntil ([&] { return component->isShowing() && component->getPeer() != nullptr; }, 10000))
    {
        std::cerr << "sheet " << sheet.name << ": the window never appeared\n";
        return false;
    }
    component->repaint();
    testing_support::pumpMessages (200);

    const auto image = component->createComponentSnapshot (component->getLocalBounds(), true, 1.0f);
    const auto file = folder.getChildFile (juce::String (sheet.name) + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (! out.openedOk() || ! png.writeImageToStream (image, out))
    {
        std::cerr << "sheet " << sheet.name << ": cannot write " << file.getFullPathName() << "\n";
        return false;
    }
    std::cout << file.getFullPathName() << "\n";
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    auto folder = juce::File::getCurrentWorkingDirectory();
    juce::StringArray wanted;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);
        if (argument == "--list")
        {
            for (const auto& sheet : allSheets())
                std::cout << sheet.name << "\t" << sheet.description << "\n";
            return 0;
        }
        if (argument == "--out" && i + 1 < argc)
            folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else
            wanted.add (argument);
    }
    for (const auto& name : wanted)
        if (std::none_of (allSheets().begin(), allSheets().end(), [&] (const Sheet& s) { return name == s.name; }))
        {
            std::cerr << "no sheet named " << name << " (--list shows them)\n";
            return 2;
        }
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    // Sheets that build processors must not touch the real user's settings.
    testing_support::ScopedHome home;
    testing_support::prepareBareDisplay();
    juce::ScopedJuceInitialiser_GUI juce;
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::cerr << "no display: run under xvfb-run\n";
        return 1;
    }

    auto failed = false;
    for (const auto& sheet : allSheets())
        if (wanted.isEmpty() || wanted.contains (sheet.name))
            failed = ! writeSheet (sheet, folder) || failed;
    return failed ? 1 : 0;
}
