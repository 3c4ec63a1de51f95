/*
 * Keeps every use of an office object on the office thread while callers hold ordinary object
 * references. Call, Get and Set run the matching operation of the inner object through
 * OfficeThread::Run. Arguments and new values are unwrapped on the caller's side first, so the
 * office gets its own objects back, and results are wrapped before they return, so objects reached
 * through them follow the same path.
 */
#include "ThreadedObject.h"

#include "OfficeThread.h"

namespace dravenholt {

namespace {

ObjectRef WrapObject(const ObjectRef& object, OfficeThread& thread)
{
    // A null reference stays null. A second wrapper would make its call on the office thread
    // submit another call from inside the first.
    if (!object || dynamic_cast<const ThreadedObject*>(object.get()))
        return object;
    return std::make_shared<ThreadedObject>(object, thread);
}

} // namespace

ThreadedObject::ThreadedObject(ObjectRef inner, OfficeThread& thread)
    : m_inner(std::move(inner))
    , m_thread(thread)
{
}

Variant ThreadedObject::Wrap(const Variant& value, OfficeThread& thread)
{
    switch (value.GetKind()) {
    case Variant::Kind::Object:
        return Variant::FromObject(WrapObject(value.ToObject(), thread));
    case Variant::Kind::ObjectArray: {
        std::vector<ObjectRef> objects;
        for (const ObjectRef& object : value.ToObjects())
            objects.push_back(WrapObject(object, thread));
        return Variant::FromObjects(std::move(objects));
    }
    case Variant::Kind::VariantArray: {
        std::vector<Variant> values;
        // Recursion reaches objects at any depth: a variant array holding an array of two objects
        // comes back in the same shape with both wrapped.
        for (const Variant& each : value.ToVariants())
            values.push_back(Wrap(each, thread));
        return Variant::FromVariants(std::move(values));
    }
    default:
        return value;
    }
}

Variant ThreadedObject::Unwrap(const Variant& value)
{
    const auto inner = [](const ObjectRef& object) {
        // The cast gives null for a null reference or an object of another type, and both then
        // pass through unchanged.
        const auto* threaded = dynamic_cast<const ThreadedObject*>(object.get());
        return threaded ? threaded->m_inner : object;
    };
    switch (value.GetKind()) {
    case Variant::Kind::Object:
        return Variant::FromObject(inner(value.ToObject()));
    case Variant::Kind::ObjectArray: {
        std::vector<ObjectRef> objects;
        for (const ObjectRef& object : value.ToObjects())
            objects.push_back(inner(object));
        return Variant::FromObjects(std::move(objects));
    }
    case Variant::Kind::VariantArray: {
        std::vector<Variant> values;
        for (const Variant& each : value.ToVariants())
            values.push_back(Unwrap(each));
        return Variant::FromVariants(std::move(values));
    }
    default:
        return value;
    }
}

Variant ThreadedObject::Call(const QString& member, const std::vector<Variant>& arguments)
{
    std::vector<Variant> unwrapped;
    unwrapped.reserve(arguments.size());
    for (const Variant& argument : arguments)
        unwrapped.push_back(Unwrap(argument));
    // The call owns copies of what it uses: it may end after a caller that gave up on it.
    const Variant result =
        m_thread.Run([inner = m_inner, member, unwrapped = std::move(unwrapped)] {
            return inner->Call(member, unwrapped);
        });
    return Wrap(result, m_thread);
}

Variant ThreadedObject::Get(const QString& property)
{
    const Variant result =
        m_thread.Run([inner = m_inner, property] { return inner->Get(property); });
    return Wrap(result, m_thread);
}

void ThreadedObject::Set(const QString& property, const Variant& value)
{
    // Unwrap runs while the capture is built, before Run is entered; the empty Variant only gives
    // Run a result to return.
    m_thread.Run([inner = m_inner, property, value = Unwrap(value)] {
        inner->Set(property, value);
        return Variant();
    });
}

} // namespace dravenholt
