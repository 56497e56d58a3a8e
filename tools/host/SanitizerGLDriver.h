#pragma once

namespace brlg::host
{

// In a sanitizer build, the programs that draw the editor (the test programs
// and the run command) keep Mesa's software rasteriser, the GL driver under
// Xvfb, loaded until the process ends. Mesa unloads its driver when the last
// X connection that drew is closed, which comes before the leak check at
// exit: the blocks the driver still holds would then be found unreachable and
// reported from "<unknown module>", which no suppression can name, and so
// would any other report that recalls a stack inside the unloaded driver.
// Kept loaded, the driver's globals still hold what they hold, and every
// frame inside it names its module, as the suppressions in tests/sanitizers
// do. Call it first thing in main; in other builds it does nothing.
void keepGLDriverLoadedUnderSanitizers();

} // namespace brlg::host
