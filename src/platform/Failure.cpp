#include "Failure.h"

#include <QFileDevice>

#include <utility>

namespace dravenholt {

Failure::Failure(qint32 code, QString description)
    : m_code(code)
    , m_description(std::move(description))
    , m_what(m_description.toUtf8())
{
}

Failure ObjectNotSetFailure()
{
    return Failure(FailureCode::ObjectNotSet,
                   QStringLiteral("Object variable or With block variable not set"));
}

Failure FileFailure(const QFileDevice& file)
{
    return Failure(FailureCode::PermissionDenied,
                   QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
}

} // namespace dravenholt
