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

Failure FileFailure(const QFileDevice& file)
{
    return Failure(FailureCode::PermissionDenied,
                   QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
}

} // namespace dravenholt
