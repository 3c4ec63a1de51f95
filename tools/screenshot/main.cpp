// dravenholt-screenshot OUT.png [PROGRAM_FOLDER]: opens the real window as the program does,
// loads the sample files with "Load Sample/Example Files", selects the second entry and saves
// the window as a picture. The question about opening the sample folder is answered No.
#include "RealServices.h"
#include "platform/ListView.h"

#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>

using namespace dravenholt;

namespace {

class NoToQuestions final : public Dialogs {
public:
    MessageAnswer ShowMessage(const QString& text, const QString& title, MessageButtons buttons,
                              MessageIcon icon) noexcept override
    {
        if (buttons == MessageButtons::YesNo)
            return MessageAnswer::No;
        return m_real.ShowMessage(text, title, buttons, icon);
    }
    QString OpenFiles(const QString& title, const QString& filter) override
    {
        return m_real.OpenFiles(title, filter);
    }
    QString InputBox(const QString& prompt, const QString& title,
                     const QString& answer) noexcept override
    {
        return m_real.InputBox(prompt, title, answer);
    }
    QString ChooseFolder(const QString& title, const QString& start) noexcept override
    {
        return m_real.ChooseFolder(title, start);
    }

private:
    QtDialogs m_real;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString programFolder =
        argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).absolutePath()
                 : QCoreApplication::applicationDirPath() + QStringLiteral("/../../program");

    RealServices services(programFolder);
    NoToQuestions dialogs;
    MainWindow form(services.ForWindow(&dialogs));
    form.StartUp();
    if (form.EndRequested())
        return 1;
    form.show();
    QTimer::singleShot(500, &form, [&] {
        form.findChild<QPushButton*>(QStringLiteral("PushButton7"))->click();
        form.JobList().SelectEntry(2);
        form.JobList().FocusList();
        QTimer::singleShot(300, &form, [&] {
            const bool saved = form.grab().save(out);
            QCoreApplication::exit(saved ? 0 : 1);
        });
    });
    return QApplication::exec();
}
