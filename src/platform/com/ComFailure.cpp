#include "ComFailure.h"

#include "platform/win32/SystemText.h"

#include <windows.h>

namespace dravenholt::com {

namespace {

// RPC_S_SERVER_UNAVAILABLE and RPC_S_CALL_FAILED as HRESULTs (HRESULT_FROM_WIN32 is no constant).
constexpr HRESULT ServerUnavailable = HRESULT(0x800706BAu);
constexpr HRESULT CallFailed = HRESULT(0x800706BEu);

QString FromBstr(BSTR text)
{
    return text ? QString::fromWCharArray(text, int(SysStringLen(text))).trimmed() : QString();
}

} // namespace

QString SystemMessage(HRESULT result)
{
    // The whole HRESULT is looked up first, then, for a wrapped Win32 error, its low 16 bits:
    // 0x800706BA is tried again as 1722. With no text either way the number is shown, as quint32
    // so that it prints as eight hex digits without a sign.
    QString message = SystemText(DWORD(result));
    if (message.isEmpty() && HRESULT_FACILITY(result) == FACILITY_WIN32)
        message = SystemText(HRESULT_CODE(result));
    if (message.isEmpty())
        message =
            QStringLiteral("Automation error 0x%1").arg(quint32(result), 8, 16, QLatin1Char('0'));
    return message;
}

Failure CallFailure(HRESULT result, EXCEPINFO& exception, const QString& member)
{
    // A server may put off filling in the strings until asked, so this comes before they are read.
    if (exception.pfnDeferredFillIn)
        exception.pfnDeferredFillIn(&exception);
    const QString described = FromBstr(exception.bstrDescription);
    // Description and scode are copied out before the strings are freed and the structure is
    // zeroed; a later pass over the zeroed structure then frees nothing twice.
    const HRESULT code = exception.scode;
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    exception = EXCEPINFO{};
    switch (result) {
    case DISP_E_EXCEPTION:
        if (!described.isEmpty())
            return Failure(FailureCode::AutomationError, described);
        // scode says more than DISP_E_EXCEPTION does, but a server may leave it 0 and fill wCode
        // instead; then result is described.
        return Failure(FailureCode::AutomationError, SystemMessage(FAILED(code) ? code : result));
    case DISP_E_MEMBERNOTFOUND:
    case DISP_E_UNKNOWNNAME:
        return Failure(
            FailureCode::MemberNotFound,
            described.isEmpty()
                ? QStringLiteral("Object doesn't support this property or method: %1").arg(member)
                : described);
    case DISP_E_TYPEMISMATCH:
        return Failure(FailureCode::TypeMismatch,
                       described.isEmpty() ? QStringLiteral("Type mismatch") : described);
    case DISP_E_BADPARAMCOUNT:
    case DISP_E_PARAMNOTOPTIONAL:
        // The number an automation client raises for it.
        return Failure(FailureCode::WrongArgumentCount,
                       described.isEmpty() ? QStringLiteral("Wrong number of arguments or invalid "
                                                            "property assignment")
                                           : described);
    case RPC_E_SERVER_DIED:
    case RPC_E_SERVER_DIED_DNE:
    case ServerUnavailable:
    case CallFailed:
        // The office's process went away under the call (the system ended it, it crashed).
        return OfficeEndedFailure();
    default:
        // An HRESULT without a case above becomes the failure's code as it is.
        return Failure(qint32(result), described.isEmpty() ? SystemMessage(result) : described);
    }
}

Failure OfficeEndedFailure()
{
    // The build stops if the program's code and COM's number for it ever differ.
    static_assert(FailureCode::OfficeEnded == qint32(ServerUnavailable));
    return Failure(FailureCode::OfficeEnded, QStringLiteral("the office ended unexpectedly"));
}

Failure CreateFailure(HRESULT result, const QString& className, bool ownProcess)
{
    // The server is registered and was started, but it did not come up in time: an office that
    // is there, not a missing one.
    static_assert(FailureCode::OfficeNotStarted == qint32(CO_E_SERVER_EXEC_FAILURE));
    if (result == CO_E_SERVER_EXEC_FAILURE)
        return Failure(FailureCode::OfficeNotStarted,
                       QStringLiteral("The office suite did not start: %1 (%2)")
                           .arg(SystemMessage(result), className));
    // Wine's COM answers so for a server program it started that ended before it registered its
    // class, or that had not registered it after 30 s; no interface is missing, for no object
    // of the class was made.
    if (result == E_NOINTERFACE && ownProcess)
        return Failure(FailureCode::OfficeNotStarted,
                       QStringLiteral("The office suite did not start: its program ended, or did "
                                      "not answer in time (%1)")
                           .arg(className));
    return Failure(FailureCode::CannotCreateObject,
                   QStringLiteral("ActiveX component can't create object: %1 (%2)")
                       .arg(className, SystemMessage(result)));
}

Failure DisconnectedFailure()
{
    // This is also the code Run throws at the deadline, so a caller can treat the call that timed
    // out and later calls on the same office's objects alike.
    static_assert(FailureCode::OfficeTimedOut == qint32(RPC_E_DISCONNECTED));
    return Failure(FailureCode::OfficeTimedOut,
                   QStringLiteral("The object invoked has disconnected from its clients."));
}

} // namespace dravenholt::com
