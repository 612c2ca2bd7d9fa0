#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <optional>
#include <vector>

// The settings that belong to the computer rather than to one project: whether units
// are looked for on the LAN, and the custom names of units. One file, settings.xml,
// shared by every instance of every program on the computer; each instance keeps its
// own copy of it as a tree. Message thread.
//
// Several instances (and processes) write the same file, so a save never writes this
// instance's whole tree over the file: it re-reads the file under a lock shared by
// every writer and applies only the changes made through this object since its last
// save. Another instance's names and switch thus survive.
class GlobalSettings
{
public:
    GlobalSettings();

    // Names the settings folder and creates it (with its parents) when missing.
    void createSettingsFolder();
    // Replaces the tree with the file's content; false (and the tree unchanged) when
    // the file is missing, unreadable or not well-formed.
    bool loadFromFile (const juce::File& file);
    // Writes this instance's changes into settings.xml. Failures are silent.
    void save();

    // Stores or replaces a unit's custom name, as typed; false (and nothing stored) when
    // checkDeviceName refuses it.
    bool setAlternativeDeviceName (const juce::String& serialNumber, const juce::String& deviceName);
    juce::String getAlternativeDeviceName (const juce::String& serialNumber) const;
    // Every stored custom name by serial number, read in one pass for callers that name
    // many units at once (the device selector and list, once a second). Looked up as
    // getAlternativeDeviceName does: the first entry of a serial counts, and a unit
    // without one is named by its serial.
    class NameTable
    {
    public:
        juce::String getAlternativeDeviceName (const juce::String& serialNumber) const;

    private:
        friend class GlobalSettings;
        std::map<juce::String, juce::String> names;
    };
    NameTable getAlternativeDeviceNames() const;
    juce::String findSerialForDeviceName (const juce::String& deviceName) const;
    bool isDeviceNameUnique (const juce::String& deviceName) const;
    void removeAlternativeDeviceName (const juce::String& serialNumber);

    // Why a custom name cannot be stored, or empty when it can: line breaks and control
    // characters would corrupt settings.xml for every instance.
    static juce::String checkDeviceName (const juce::String& deviceName);
    // The user's Apply of a custom name for a unit: an empty name removes the unit's
    // name, an acceptable unique one is stored; either is saved at once. A refused or
    // duplicate name changes and writes nothing; the error message says why.
    juce::Result applyCustomName (const juce::String& serialNumber, const juce::String& deviceName);

    // The discovery switch. Setting it records the change for the next save.
    void setNetworkDiscoveryEnabled (bool enabled);
    bool isNetworkDiscoveryEnabled() const;

    const juce::ValueTree& getSettingsTree() const noexcept { return settingsTree; }
    juce::File getSettingsFile() const;

private:
    // A change made through this object and not yet saved; replayed onto the file's
    // content at the next save. A name without a value is a removal.
    struct NameChange
    {
        juce::String serialNumber;
        std::optional<juce::String> deviceName;
    };

    void storeName (juce::ValueTree& root, const juce::String& serialNumber, const juce::String& deviceName) const;
    void removeName (juce::ValueTree& root, const juce::String& serialNumber) const;
    juce::ValueTree findNames (const juce::ValueTree& root) const;
    bool readSwitch (const juce::ValueTree& root) const;
    juce::ValueTree applyChangesTo (juce::ValueTree base) const;
    void forgetChanges();

    juce::ValueTree settingsTree { "globalSettings" };
    juce::File folderPath;
    juce::String fileName { "settings.xml" };
    juce::String networkDiscoveryKey { "enableNetworkDiscovery" };
    juce::String alternativeNamesKey { "alternativeDeviceNames" };

    std::vector<NameChange> nameChanges;
    std::optional<bool> switchChange;
    // The switch as the file held it at the last load or save: a caller that writes
    // the property into the tree directly is still seen as having changed it.
    bool savedSwitch = false;

    JUCE_DECLARE_NON_COPYABLE (GlobalSettings)
};
