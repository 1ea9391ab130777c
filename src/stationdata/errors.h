// Error classes of the station data. Each carries its message text.
#pragma once

#include <stdexcept>
#include <string>

namespace aerolune {

// A file that cannot be opened, read or written.
class EInOutError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A text that does not hold a valid number where one is required.
class EConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Stepping found no station in any region file.
class ENoStationsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace aerolune
