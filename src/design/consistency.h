// Checks run on every row the builder writes, on the row as the viewer will
// read it back.
#pragma once

#include <string>
#include <vector>

namespace aerolune::design {

// The faults found in a row; empty when the row is sound.
std::vector<std::string> CheckRow(const std::string& row);

} // namespace aerolune::design
