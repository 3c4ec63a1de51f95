#include "Failure.h"

#include <utility>

namespace dravenholt {

Failure::Failure(qint32 code, QString description)
    : m_code(code)
    , m_description(std::move(description))
    , m_what(m_description.toUtf8())
{
}

} // namespace dravenholt
