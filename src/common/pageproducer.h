// A small HTML template expander: every tag "<#name params>" is replaced by
// what the tag handler gives for its name. A tag name starts with a letter or
// "_" and goes on with letters, digits and "_"; parameters are ignored. Text
// outside tags passes unchanged; a "<#" that never closes stays as it is.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace aerolune {

using TTagHandler = std::function<std::string(const std::string& tagName)>;

std::string ExpandTemplate(const std::string& text, const TTagHandler& handler);

// Splits at CR LF, a lone CR or a lone LF; a final line break gives no empty
// last line.
std::vector<std::string> SplitLines(const std::string& text);

} // namespace aerolune
