#pragma once

#include "platform/Failure.h"

#include <QString>

#include <oaidl.h>

namespace dravenholt::com {

// What the system says of an HRESULT, or its number where the system has no text for it.
QString SystemMessage(HRESULT result);

// A call the object refused: the office's own description from the exception information
// where it gives one, under the code an automation client raises for that HRESULT (an office
// exception is FailureCode::AutomationError, an unknown member MemberNotFound, a server that
// died OfficeEnded). Frees the strings of the exception information.
Failure CallFailure(HRESULT result, EXCEPINFO& exception, const QString& member);
// A call whose office went away under it (its process ended): FailureCode::OfficeEnded.
Failure OfficeEndedFailure();
// A class that cannot be made: FailureCode::CannotCreateObject, with what COM said; a server
// that was started but did not come up in time is FailureCode::OfficeNotStarted. ownProcess:
// the class is served by a program of its own, which the create starts.
Failure CreateFailure(HRESULT result, const QString& className, bool ownProcess);
// A call on an object of an office the program has given up on: the failure of a call on an
// object whose server has gone (RPC_E_DISCONNECTED, which is FailureCode::OfficeTimedOut).
Failure DisconnectedFailure();

} // namespace dravenholt::com
