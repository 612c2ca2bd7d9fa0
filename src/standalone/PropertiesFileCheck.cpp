#include "standalone/PropertiesFileCheck.h"

namespace PropertiesFileCheck
{
namespace
{
// The framework's file has the root and one level of values.
constexpr int maximumDepth = 4;

bool isShallow (const juce::String& text)
{
    int depth = 0;
    const auto* p = text.getCharPointer().getAddress();
    for (; *p != 0; ++p)
    {
        if (p[0] == '<')
        {
            if (p[1] == '/')
                --depth;
            else if (p[1] != '?' && p[1] != '!' && ++depth > maximumDepth)
                return false;
        }
        else if (p[0] == '/' && p[1] == '>')
        {
            --depth;
        }
    }
    return true;
}
} // namespace

bool isReadable (const juce::File& file)
{
    if (! file.exists())
        return true;
    if (file.isDirectory() || file.getSize() > maximumSize)
        return false;

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes) || static_cast<juce::int64> (bytes.getSize()) > maximumSize)
        return false;
    if (! juce::CharPointer_UTF8::isValidString (static_cast<const char*> (bytes.getData()), static_cast<int> (bytes.getSize())))
        return false;

    const auto text = bytes.toString();
    if (! isShallow (text))
        return false;

    const auto xml = juce::XmlDocument::parse (text);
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
