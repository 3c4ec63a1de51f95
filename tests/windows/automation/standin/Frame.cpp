#include "Frame.h"

#include "Document.h"

namespace dravenholt::standin {

Frame::Frame(Document* document)
    : DispatchObject(L"Frame", {L"getName"})
    , m_document(document)
{
    m_document->AddRef();
}

Frame::~Frame()
{
    m_document->Release();
}

Value Frame::Answer(Access access, size_t, const std::vector<Value>& arguments)
{
    if (access != Access::Call)
        NoSuchAccess();
    RequireArguments(arguments, 0);
    return Value::Text(L"");
}

} // namespace dravenholt::standin
