// Another running copy of the program, as far as its state goes: holds a copy slot in the folder
// given; with --record PREVIOUS CHOSEN journals that switch of the default printer, and with
// --scratch PREFIX holds a scratch folder. Once all of it is made it prints the slot's number and
// then the scratch folder's path, a line each, and keeps it all until its input closes (it then
// ends as a copy does) or the process is ended.
#include "platform/Failure.h"
#include "platform/state/CopySlot.h"
#include "platform/state/ScratchFolder.h"
#include "platform/state/StateFileJournal.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    using namespace dravenholt;
    QCoreApplication application(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return 2;
    CopySlot slot(args.takeFirst());
    StateFileJournal journal(slot);
    std::unique_ptr<ScratchFolder> scratch;
    QTextStream out(stdout);
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (option == QStringLiteral("--record") && args.size() >= 2) {
            const QString previous = args.takeFirst();
            const QString chosen = args.takeFirst();
            try {
                journal.Record({previous, chosen});
            } catch (const Failure& failure) {
                out << "no record: " << failure.description() << Qt::endl;
                return 1;
            }
        } else if (option == QStringLiteral("--scratch") && !args.isEmpty()) {
            scratch = std::make_unique<ScratchFolder>(args.takeFirst());
            if (!scratch->IsValid()) {
                out << "no scratch folder" << Qt::endl;
                return 1;
            }
        } else {
            out << "unknown option " << option << Qt::endl;
            return 2;
        }
    }
    out << slot.Number() << Qt::endl;
    if (scratch)
        out << scratch->Path() << Qt::endl;
    while (std::getchar() != EOF) {
    }
    return 0;
}
