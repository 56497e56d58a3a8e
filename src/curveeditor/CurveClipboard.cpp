/*
 * Provides the process-wide clipboard as one lazily built static instance.
 */
#include "CurveClipboard.h"

namespace brlg
{

CurveClipboard& CurveClipboard::getInstance()
{
    static CurveClipboard clipboard;
    return clipboard;
}

} // namespace brlg
