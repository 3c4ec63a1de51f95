#pragma once

#include <string>

namespace dravenholt::standin {

// Appends one line to the file DRAVENHOLT_STANDIN_LOG names (UTF-8), when it names one. The
// file is opened for each line, so a test reads every line written before its call returned.
void LogLine(const std::wstring& line);
std::string Utf8(const std::wstring& text);

} // namespace dravenholt::standin
