#pragma once

#include <windows.h>

#include <string>

namespace dravenholt::standin {

// A call the office refuses: an exception of the office, reported as its bridge reports one
// (DISP_E_EXCEPTION, the exception's type and message as the description), or a refusal of the
// bridge itself with only its code.
class OfficeError final {
public:
    OfficeError(const std::wstring& type, const std::wstring& message)
        : m_result(DISP_E_EXCEPTION)
        , m_description(type + L": " + message)
    {
    }
    explicit OfficeError(HRESULT result)
        : m_result(result)
    {
    }

    HRESULT Result() const { return m_result; }
    const std::wstring& Description() const { return m_description; }

private:
    HRESULT m_result;
    std::wstring m_description;
};

} // namespace dravenholt::standin
