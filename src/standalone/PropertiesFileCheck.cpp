#include "standalone/PropertiesFileCheck.h"

#include "core/SettingsFile.h"

namespace PropertiesFileCheck
{
bool isReadable (const juce::File& file)
{
    if (! file.exists())
        return true;

    // Nothing for a folder or a file over the limit.
    const auto bytes = settings_file::readBytes (file, maximumSize);
    if (! bytes)
        return false;

    const auto* data = static_cast<const char*> (bytes->getData());
    const auto size = static_cast<int> (bytes->getSize());
    if (! juce::CharPointer_UTF8::isValidString (data, size))
        return false;

    const auto xml = settings_file::parseXml (juce::String::fromUTF8 (data, size));
    return xml != nullptr && xml->hasTagName ("PROPERTIES");
}

juce::File setAsideIfUnreadable (const juce::File& file)
{
    if (isReadable (file))
        return {};

    auto aside = file.getSiblingFile (file.getFileName() + ".unreadable");
    if (aside.exists())
        aside = aside.getNonexistentSibling (false);
    if (file.moveFileTo (aside))
        return aside;

    // Cannot be kept aside (read-only folder?): the program still must not read it.
    file.deleteRecursively();
    return {};
}
} // namespace PropertiesFileCheck
