#pragma once

#include "DispatchObject.h"

namespace dravenholt::standin {

class Document;

// A document's controller: leads to the frame the document is shown in.
class Controller final : public DispatchObject {
public:
    explicit Controller(Document* document);
    ~Controller() override;

protected:
    Value Answer(Access access, size_t member, const std::vector<Value>& arguments) override;

private:
    Document* m_document; // referenced
};

} // namespace dravenholt::standin
