#pragma once

#include <QString>
#include <cctype>
#include <string>

// A parameterised case's name from a text of it: letters and digits kept, everything else an
// underscore, numbered so that two cases never share a name.
inline std::string CaseName(const QString& text, std::size_t index) {
    std::string name = "case" + std::to_string(index) + "_";
    for (char c : text.toStdString())
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}
