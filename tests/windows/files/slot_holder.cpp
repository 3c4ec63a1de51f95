// Another running copy of the program, as far as its copy slot goes: holds a slot in the folder
// given, prints its number, and keeps it until its input closes or the process is ended.
#include "platform/state/CopySlot.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    using namespace dravenholt;
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2)
        return 2;
    CopySlot slot(args[1]);
    QTextStream(stdout) << slot.Number() << Qt::endl;
    while (std::getchar() != EOF) {
    }
    return 0;
}
