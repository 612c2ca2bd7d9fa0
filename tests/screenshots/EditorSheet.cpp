// The whole editor, made by a real processor's createEditor, on each of its two tabs.
#include "processor/PluginProcessor.h"
#include "screenshots/Sheets.h"

#include "editor/AudioPluginAudioProcessorEditor.h"

namespace
{
class EditorSheet : public juce::Component
{
public:
    explicit EditorSheet (int tabIndex)
    {
        editor.reset (processor.createEditor());
        addAndMakeVisible (*editor);
        setSize (editor->getWidth(), editor->getHeight());
        if (auto* editorWindow = dynamic_cast<AudioPluginAudioProcessorEditor*> (editor.get()))
            editorWindow->timerCallback(); // the status line as it reads after one second
        for (auto* child : editor->getChildren())
            if (auto* tabs = dynamic_cast<juce::TabbedComponent*> (child))
                tabs->setCurrentTabIndex (tabIndex);
    }

    ~EditorSheet() override { editor.reset(); }

private:
    AudioPluginAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace

std::unique_ptr<juce::Component> createEditorChannelSheet() { return std::make_unique<EditorSheet> (0); }
std::unique_ptr<juce::Component> createEditorSettingsSheet() { return std::make_unique<EditorSheet> (1); }
