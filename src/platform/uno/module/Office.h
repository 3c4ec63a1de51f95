#pragma once

#include "platform/uno/UnoOptions.h"

#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <memory>

class QProcess;

namespace dravenholt::uno {

namespace css = com::sun::star;

// The program's own headless office: a private profile and pipe, started when nothing listens
// there, reconnected when the connection broke, ended with the program if this program started it.
class Office final {
public:
    explicit Office(UnoOptions options);
    ~Office();

    const css::uno::Reference<css::uno::XComponentContext>& Local() const { return m_local; }
    // The office's service manager, starting or reconnecting as needed. Throws Failure.
    css::uno::Reference<css::lang::XMultiComponentFactory> ServiceManager();

private:
    bool Connected();
    bool TryConnect();
    void Start();
    void PrintOnTheDefaultPrinter();
    void EndThroughUno();
    void Terminate();
    void RestartWhenPrinterMoved();
    QString SystemDefaultPrinter() const;

    UnoOptions m_options;
    css::uno::Reference<css::uno::XComponentContext> m_local;
    css::uno::Reference<css::uno::XComponentContext> m_remote;
    std::unique_ptr<QProcess> m_process; // the office this program started, if any
    QString m_startedWithPrinter;        // the CUPS default when that office started
    bool m_knowsPrinter = false;
};

} // namespace dravenholt::uno
