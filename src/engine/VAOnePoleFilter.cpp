#include "VAOnePoleFilter.h"

namespace brlg
{

// out of line, so the class's vtable lives in one object file
VAOnePoleFilter::~VAOnePoleFilter() = default;

} // namespace brlg
