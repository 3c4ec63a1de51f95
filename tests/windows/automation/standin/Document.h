#pragma once

#include "DispatchObject.h"

#include <string>
#include <utility>
#include <vector>

namespace dravenholt::standin {

// A loaded document: keeps the printer settings it is given (getPrinter reads them back as new
// structs, as the office does) and prints on the printer they name. Once closed, it refuses
// every call as a disposed object of the office does.
class Document final : public DispatchObject {
public:
    explicit Document(std::wstring url);

    // Hands a small text job naming the document to the spooler, on the printer of the
    // settings (the default printer without one), and logs what became of it.
    void Print();
    // Throws the office's DisposedException once the document is closed.
    void RequireOpen() const;

protected:
    Value Answer(Access access, size_t member, const std::vector<Value>& arguments) override;

private:
    std::wstring PrinterName() const;

    std::wstring m_url;
    std::vector<std::pair<std::wstring, Value>> m_printer;
    bool m_closed = false;
};

} // namespace dravenholt::standin
