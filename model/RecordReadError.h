#pragma once
#include <stdexcept>

// A record could not be read whole from a file.
class RecordReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
