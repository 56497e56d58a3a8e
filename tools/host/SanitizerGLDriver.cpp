#include "SanitizerGLDriver.h"

#include <cstdlib>
#include <dlfcn.h>
#include <iostream>
#include <string>
#include <vector>

namespace brlg::host
{

void keepGLDriverLoadedUnderSanitizers()
{
#ifdef QM_SOFTWARE_GL_DRIVER
    // Where Mesa itself looks: the folders of LIBGL_DRIVERS_PATH first, then
    // the one it was installed to. Xvfb offers no direct rendering, so Mesa
    // takes its software rasteriser there.
    const std::string installed = QM_SOFTWARE_GL_DRIVER;
    const auto fileName = installed.substr (installed.rfind ('/') + 1);
    std::vector<std::string> candidates;
    if (const char* paths = std::getenv ("LIBGL_DRIVERS_PATH"))
    {
        std::string rest = paths;
        for (auto colon = rest.find (':'); colon != std::string::npos; colon = rest.find (':'))
        {
            candidates.push_back (rest.substr (0, colon) + "/" + fileName);
            rest.erase (0, colon + 1);
        }
        candidates.push_back (rest + "/" + fileName);
    }
    candidates.push_back (installed);

    // Loaded lazily and locally, the driver does nothing until Mesa opens it
    // and gets this same copy; NODELETE keeps it mapped after Mesa closes it.
    for (const auto& path : candidates)
        if (dlopen (path.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE) != nullptr)
            return;

    std::cerr << "could not keep the GL driver loaded (" << dlerror() << "); leaks inside it show as <unknown module>\n";
#endif
}

} // namespace brlg::host
