#include "GLCapabilities.h"
#include <juce_opengl/juce_opengl.h>

namespace brlg
{

using namespace juce::gl;

std::pair<int, int> GLCapabilities::parseVersion (const juce::String& versionText)
{
    // the first word that starts with a digit: "OpenGL ES 3.2 ..." and
    // "2.1 Mesa ..." alike
    for (const auto& word : juce::StringArray::fromTokens (versionText, " ", ""))
    {
        if (! juce::CharacterFunctions::isDigit (word[0]))
            continue;

        const auto numbers = juce::StringArray::fromTokens (word, ".", "");
        return { numbers[0].getIntValue(), numbers[1].getIntValue() };
    }
    return { 0, 0 };
}

GLCapabilities GLCapabilities::query()
{
    GLCapabilities caps;
    juce::OpenGLHelpers::resetErrorState();

    GLint major = 0, minor = 0;
    glGetIntegerv (GL_MAJOR_VERSION, &major);
    const bool known = glGetError() == GL_NO_ERROR && major > 0;

    if (known)
    {
        glGetIntegerv (GL_MINOR_VERSION, &minor);
        caps.major = major;
        caps.minor = minor;
    }
    else if (const auto* text = glGetString (GL_VERSION))
    {
        std::tie (caps.major, caps.minor) = parseVersion (juce::String::fromUTF8 (reinterpret_cast<const char*> (text)));
    }

    // as a float: a driver whose widest line is 2.5 pixels must not round up to 3
    GLfloat range[2] = { 0.0f, 0.0f };
    glGetFloatv (GL_LINE_WIDTH_RANGE, range);
    caps.maxLineWidth = range[1];

    juce::OpenGLHelpers::resetErrorState();
    return caps;
}

} // namespace brlg
