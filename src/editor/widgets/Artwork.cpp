#include "editor/widgets/Artwork.h"

#include <BinaryData.h>

std::unique_ptr<juce::Drawable> makeArtwork (const char* resourceName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);
    jassert (data != nullptr); // every name the editor asks for is embedded
    if (data == nullptr || size <= 0)
        return nullptr;
    return juce::Drawable::createFromImageData (data, (size_t) size);
}
