// Escaping text for HTML and XML documents.
#pragma once

#include <string>

namespace aerolune {

// &, <, >, " and ' written as entities ("&#39;" serves HTML and XML alike);
// every other byte unchanged.
std::string EscapeMarkup(const std::string& text);

} // namespace aerolune
