#pragma once

#include <string>

// The title of a log window for the file it came from: the file name, led by the measurement
// name when that is set (not "0") and not already part of the path. A log without a file (path
// "0") is titled "Recorded data " and a number that counts such logs from 1 in this run.
std::string LogWindowTitle(const std::string& path, const std::string& measurementName);
