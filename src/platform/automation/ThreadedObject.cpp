/*
 * Carries calls on an office object over to the office thread and brings their results back.
 * Arguments are unwrapped on the calling thread, Run makes the call on the inner object while the
 * caller waits, and objects in the result are wrapped before it is returned, so that calls on them
 * go through Run again. A failure of the inner call or of the deadline passes through to the
 * caller unchanged.
 */
#include "ThreadedObject.h"

#include "OfficeThread.h"

#include <functional>

namespace dravenholt {

namespace {

// The value with each object in it, however deep, replaced by what change makes of it.
Variant WithObjects(const Variant& value, const std::function<ObjectRef(const ObjectRef&)>& change)
{
    // Arrays are rebuilt with order and length kept, and a VariantArray recurses: in [5, [a]] the
    // 5 is copied and a goes through change. A null reference reaches change too, so change must
    // accept it.
    switch (value.GetKind()) {
    case Variant::Kind::Object:
        return Variant::FromObject(change(value.ToObject()));
    case Variant::Kind::ObjectArray: {
        std::vector<ObjectRef> objects;
        for (const ObjectRef& object : value.ToObjects())
            objects.push_back(change(object));
        return Variant::FromObjects(std::move(objects));
    }
    case Variant::Kind::VariantArray: {
        std::vector<Variant> values;
        for (const Variant& each : value.ToVariants())
            values.push_back(WithObjects(each, change));
        return Variant::FromVariants(std::move(values));
    }
    default:
        return value;
    }
}

} // namespace

// thread is kept by reference and must outlive this object.
ThreadedObject::ThreadedObject(ObjectRef inner, OfficeThread& thread)
    : m_inner(std::move(inner))
    , m_thread(thread)
{
}

Variant ThreadedObject::Wrap(const Variant& value, OfficeThread& thread)
{
    return WithObjects(value, [&thread](const ObjectRef& object) -> ObjectRef {
        // Wrapping twice would have the office thread itself call Run and wait for its own work.
        // Null stays null, so a caller can still test for it.
        if (!object || dynamic_cast<const ThreadedObject*>(object.get()))
            return object;
        return std::make_shared<ThreadedObject>(object, thread);
    });
}

Variant ThreadedObject::Unwrap(const Variant& value)
{
    return WithObjects(value, [](const ObjectRef& object) {
        const auto* threaded = dynamic_cast<const ThreadedObject*>(object.get());
        // Null and objects that were never wrapped pass through unchanged.
        return threaded ? threaded->m_inner : object;
    });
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
    // Run takes work that returns a Variant, hence the empty one; Set still waits for the
    // assignment and throws what it threw.
    m_thread.Run([inner = m_inner, property, value = Unwrap(value)] {
        inner->Set(property, value);
        return Variant();
    });
}

} // namespace dravenholt
