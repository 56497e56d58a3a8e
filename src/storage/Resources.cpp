/*
 * Wraps the generated embedded-data lookup so that a null, empty or unknown name always yields
 * nullptr with size zero.
 */
#include "Resources.h"

#include <BinaryData.h>

namespace brlg
{

const char* getNamedResource (const char* name, int& size) noexcept
{
    size = 0;

    if (name == nullptr || *name == 0)
        return nullptr;

    int found = 0;
    const char* data = BinaryData::getNamedResource (name, found);

    if (data == nullptr || found <= 0)
        return nullptr;

    size = found;
    return data;
}

} // namespace brlg
