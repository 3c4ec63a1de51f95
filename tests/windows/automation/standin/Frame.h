#pragma once

#include "DispatchObject.h"

namespace dravenholt::standin {

class Document;

// The frame a document is shown in: what a dispatch is aimed at.
class Frame final : public DispatchObject {
public:
    explicit Frame(Document* document);
    ~Frame() override;

    Document& GetDocument() const { return *m_document; }

protected:
    Value Answer(Access access, size_t member, const std::vector<Value>& arguments) override;

private:
    Document* m_document; // referenced
};

} // namespace dravenholt::standin
