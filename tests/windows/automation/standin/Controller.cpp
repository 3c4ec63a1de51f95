#include "Controller.h"

#include "Document.h"
#include "Frame.h"

namespace dravenholt::standin {

Controller::Controller(Document* document)
    : DispatchObject(L"Controller", {L"getFrame"})
    , m_document(document)
{
    m_document->AddRef();
}

Controller::~Controller()
{
    m_document->Release();
}

Value Controller::Answer(Access access, size_t, const std::vector<Value>& arguments)
{
    if (access != Access::Call)
        NoSuchAccess();
    RequireArguments(arguments, 0);
    m_document->RequireOpen();
    auto* frame = new Frame(m_document);
    Value value = Value::Object(frame);
    frame->Release();
    return value;
}

} // namespace dravenholt::standin
