/*
 * Keeps the program-wide settings, a network discovery switch and custom device names keyed by
 * serial number, in a ValueTree loaded from an XML file in the user's configuration folder. Each
 * setter changes the tree and also records the change in nameChanges or switchChange. save() takes
 * a file lock, rereads the file, replays only the recorded changes onto it, writes the result and
 * adopts it, so changes saved by another instance survive. forgetChanges() clears the record after
 * every successful load or save. Without a settings folder, settings live in memory only.
 */
#include "core/GlobalSettings.h"

#include "core/NameText.h"
#include "core/SettingsFile.h"

namespace
{
const juce::Identifier deviceType { "device" };
const juce::Identifier serialNumberKey { "serialNumber" };
const juce::Identifier deviceNameKey { "deviceName" };

// A writer that holds the file longer than this is stuck; the save goes ahead.
constexpr int lockTimeoutMs = 3000;
} // namespace

GlobalSettings::GlobalSettings()
{
    // Set before loading so it holds when there is no file or it cannot be read; a successful load
    // replaces the whole tree.
    settingsTree.setProperty (networkDiscoveryKey, false, nullptr);
    createSettingsFolder();
    loadFromFile (getSettingsFile());
}

void GlobalSettings::createSettingsFolder()
{
    // Invalid when there is nowhere to keep settings: nothing is read or written then.
    folderPath = settings_file::makeProgramFolder (settings_file::userConfigFolder());
}

juce::File GlobalSettings::getSettingsFile() const
{
    // A default File means no settings folder was found.
    if (folderPath == juce::File())
        return {};
    return folderPath.getChildFile (fileName);
}

bool GlobalSettings::loadFromFile (const juce::File& file)
{
    const auto xml = settings_file::readXml (file);
    if (xml == nullptr)
        return false;

    const auto loaded = juce::ValueTree::fromXml (*xml);
    if (! loaded.isValid())
        return false;

    settingsTree = loaded;
    // The loaded tree becomes the baseline: nothing is pending after a load.
    forgetChanges();
    return true;
}

void GlobalSettings::save()
{
    const auto file = getSettingsFile();
    // A save never creates the folder: that happens at construction only.
    if (file == juce::File() || ! folderPath.isDirectory())
        return;

    const settings_file::ScopedWriteLock lock (folderPath.getChildFile (fileName + ".lock"), lockTimeoutMs);

    // Merge into what the file holds now, so that another instance's saved changes stay.
    juce::ValueTree merged;
    // If the file is missing, merged stays invalid and this instance's whole tree is written.
    if (file.existsAsFile())
    {
        if (const auto current = settings_file::readXml (file))
            merged = juce::ValueTree::fromXml (*current);

        if (merged.isValid())
            merged = applyChangesTo (merged);
        else if (settings_file::isRegularFile (file) && file.getSize() > 0)
            // Unreadable content is replaced by this instance's settings, but kept aside;
            // anything else there (a named pipe) holds no content and is replaced.
            file.copyFileTo (folderPath.getChildFile (fileName + ".bak"));
    }

    // Reached for a missing or unreadable file, and in those cases all of this instance's settings
    // are written.
    if (! merged.isValid())
        merged = settingsTree.createCopy();

    const auto xml = merged.createXml();
    if (xml == nullptr || ! xml->writeTo (file))
        return;

    // copyPropertiesAndChildrenFrom changes the existing shared tree in place, so other holders of
    // settingsTree see the merged result; a root of another type replaces it instead.
    if (merged.hasType (settingsTree.getType()))
        settingsTree.copyPropertiesAndChildrenFrom (merged, nullptr);
    else
        settingsTree = merged;
    forgetChanges();
}

juce::ValueTree GlobalSettings::applyChangesTo (juce::ValueTree base) const
{
    // Written only if set this session or changed since the baseline: when another instance saved
    // true and this one never touched the switch, switchNow equals savedSwitch and the file keeps
    // true.
    const auto switchNow = readSwitch (settingsTree);
    if (switchChange.has_value() || switchNow != savedSwitch)
        base.setProperty (networkDiscoveryKey, switchNow, nullptr);

    // Replayed in order, so the last change to a serial wins; removing a name that is absent does
    // nothing.
    for (const auto& change : nameChanges)
    {
        if (change.deviceName.has_value())
            storeName (base, change.serialNumber, *change.deviceName);
        else
            removeName (base, change.serialNumber);
    }
    return base;
}

void GlobalSettings::forgetChanges()
{
    nameChanges.clear();
    switchChange.reset();
    // savedSwitch is the baseline that applyChangesTo compares against.
    savedSwitch = readSwitch (settingsTree);
}

bool GlobalSettings::readSwitch (const juce::ValueTree& root) const
{
    // A boolean gives itself; a text is true for a non-zero leading number, "true" or
    // "yes"; absent is false (the framework's var rules).
    return static_cast<bool> (root.getProperty (networkDiscoveryKey));
}

bool GlobalSettings::isNetworkDiscoveryEnabled() const
{
    return readSwitch (settingsTree);
}

void GlobalSettings::setNetworkDiscoveryEnabled (bool enabled)
{
    settingsTree.setProperty (networkDiscoveryKey, enabled, nullptr);
    switchChange = enabled;
}

juce::ValueTree GlobalSettings::findNames (const juce::ValueTree& root) const
{
    return root.getChildWithName (alternativeNamesKey);
}

void GlobalSettings::storeName (juce::ValueTree& root, const juce::String& serialNumber, const juce::String& deviceName) const
{
    auto names = findNames (root);
    if (! names.isValid())
    {
        names = juce::ValueTree (alternativeNamesKey);
        root.appendChild (names, nullptr);
    }

    // Serials are compared as text, and only the first matching entry is updated.
    for (auto child : names)
    {
        if (child.getProperty (serialNumberKey).toString() == serialNumber)
        {
            child.setProperty (deviceNameKey, deviceName, nullptr);
            return;
        }
    }

    juce::ValueTree entry (deviceType);
    entry.setProperty (serialNumberKey, serialNumber, nullptr);
    entry.setProperty (deviceNameKey, deviceName, nullptr);
    names.appendChild (entry, nullptr);
}

void GlobalSettings::removeName (juce::ValueTree& root, const juce::String& serialNumber) const
{
    auto names = findNames (root);
    for (auto child : names)
    {
        if (child.getProperty (serialNumberKey).toString() == serialNumber)
        {
            names.removeChild (child, nullptr);
            return;
        }
    }
}

bool GlobalSettings::setAlternativeDeviceName (const juce::String& serialNumber, const juce::String& deviceName)
{
    // A refused name changes nothing and records nothing; uniqueness is not checked here but in
    // applyCustomName.
    if (checkDeviceName (deviceName).isNotEmpty())
        return false;

    storeName (settingsTree, serialNumber, deviceName);
    nameChanges.push_back ({ serialNumber, deviceName });
    return true;
}

juce::String GlobalSettings::checkDeviceName (const juce::String& deviceName)
{
    if (containsControlCharacters (deviceName))
        return "Custom names cannot contain line breaks or control characters. Please choose a different name.";
    return {};
}

juce::Result GlobalSettings::applyCustomName (const juce::String& serialNumber, const juce::String& deviceName)
{
    // An empty name means the custom name is removed, and that is saved at once.
    if (deviceName.isEmpty())
    {
        removeAlternativeDeviceName (serialNumber);
        save();
        return juce::Result::ok();
    }

    if (const auto refused = checkDeviceName (deviceName); refused.isNotEmpty())
        return juce::Result::fail (refused);

    // Compared against every stored name, this serial's own current name included.
    if (! isDeviceNameUnique (deviceName))
        return juce::Result::fail ("Devices should have unique custom names - '" + deviceName
                                   + "' name already exists. Please choose a different name.");

    setAlternativeDeviceName (serialNumber, deviceName);
    save();
    return juce::Result::ok();
}

void GlobalSettings::removeAlternativeDeviceName (const juce::String& serialNumber)
{
    removeName (settingsTree, serialNumber);
    nameChanges.push_back ({ serialNumber, std::nullopt });
}

juce::String GlobalSettings::getAlternativeDeviceName (const juce::String& serialNumber) const
{
    for (const auto& child : findNames (settingsTree))
        if (child.getProperty (serialNumberKey).toString() == serialNumber)
            return child.getProperty (deviceNameKey).toString();
    // Falls back to the serial itself when no custom name is stored.
    return serialNumber;
}

GlobalSettings::NameTable GlobalSettings::getAlternativeDeviceNames() const
{
    NameTable table;
    // emplace keeps the first entry when a serial appears twice.
    for (const auto& child : findNames (settingsTree))
        table.names.emplace (child.getProperty (serialNumberKey).toString(), child.getProperty (deviceNameKey).toString());
    return table;
}

juce::String GlobalSettings::NameTable::getAlternativeDeviceName (const juce::String& serialNumber) const
{
    const auto found = names.find (serialNumber);
    return found != names.end() ? found->second : serialNumber;
}

juce::String GlobalSettings::findSerialForDeviceName (const juce::String& deviceName) const
{
    // Returns the first serial whose custom name matches; a name with no match is returned
    // unchanged.
    for (const auto& child : findNames (settingsTree))
        if (child.getProperty (deviceNameKey).toString() == deviceName)
            return child.getProperty (serialNumberKey).toString();
    return deviceName;
}

bool GlobalSettings::isDeviceNameUnique (const juce::String& deviceName) const
{
    for (const auto& child : findNames (settingsTree))
        if (child.getProperty (deviceNameKey).toString() == deviceName)
            return false;
    return true;
}
