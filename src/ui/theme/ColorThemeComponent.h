#pragma once

namespace brlg
{

// Implemented by every class that paints with theme colours: updateColours
// copies the colours it paints with out of the theme into members, so that
// painting never has to look anything up.
class ColorThemeComponent
{
public:
    virtual ~ColorThemeComponent() = default;
    virtual void updateColours() = 0;
};

} // namespace brlg
