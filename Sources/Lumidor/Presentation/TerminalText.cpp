#include "TerminalText.h"

#include "PresentationSupport.h"

namespace lumidor
{

TerminalText &TerminalText::operator<<(std::string_view field)
{
    m_text += visibleText(field);
    return *this;
}

TerminalText &TerminalText::spaces(std::size_t count)
{
    m_text.append(count, ' ');
    return *this;
}

std::string problemLine(std::string_view message)
{
    return (TerminalText() << "lumidor: " << message << "\n").text();
}

} // namespace lumidor
