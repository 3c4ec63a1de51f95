#pragma once

#include <windows.h>

#include <string>

namespace dravenholt::standin {

// Hands data to the named printer through the spooler as one raw job titled title. Returns the
// spooler's job id, or 0 with what the system said in error.
DWORD SubmitTextJob(const std::wstring& printer, const std::wstring& title, const std::string& data,
                    std::wstring& error);

} // namespace dravenholt::standin
