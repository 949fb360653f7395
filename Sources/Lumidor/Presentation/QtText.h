#pragma once

#include <string_view>

#include <QString>

namespace lumidor
{

// UTF-8 text of the Qt-free modules as a QString. Invalid bytes become U+FFFD (Qt's decoding);
// names from the file system go through displayText first where the exact replacement matters.
inline QString qText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace lumidor
