#include "platform/win32/CommonDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <thread>

#include <windows.h>

using namespace dravenholt;

namespace {

// Answers the boxes; the choosers are the system's.
class NoBoxes final : public Dialogs {
public:
    MessageAnswer ShowMessage(const QString&, const QString&, MessageButtons,
                              MessageIcon) noexcept override
    {
        return MessageAnswer::Ok;
    }
    QString OpenFiles(const QString&, const QString&) override { return {}; }
    QString InputBox(const QString&, const QString&, const QString&) noexcept override
    {
        return {};
    }
    QString ChooseFolder(const QString&, const QString&) noexcept override { return {}; }
};

// The controls of the open-file dialog that take a typed name: the combo box of the Explorer
// style, or the plain edit field.
constexpr int NameCombo = 0x47c;
constexpr int NameEdit = 0x480;

// Works a dialog titled title from another thread, as a user with the keyboard would: each step
// gets the dialog's window once it shows. Gives up after 30 s. Worked() waits for the steps to
// end: the dialog's call returns as soon as its last step is handled, which may be before this
// thread runs again.
class DialogUser final {
public:
    DialogUser(std::wstring title, std::function<void(HWND)> steps)
        : m_thread([this, title = std::move(title), steps = std::move(steps)] {
            for (int tries = 0; tries < 300; ++tries) {
                HWND dialog = ::FindWindowW(L"#32770", title.c_str());
                if (dialog && ::IsWindowVisible(dialog)) {
                    ::Sleep(300);
                    steps(dialog);
                    m_found = true;
                    return;
                }
                ::Sleep(100);
            }
        })
    {
    }
    ~DialogUser()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    bool Worked()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_found;
    }

private:
    bool m_found = false;
    std::thread m_thread;
};

void TypeName(HWND dialog, const QString& text)
{
    const std::wstring wide = text.toStdWString();
    if (!::SetDlgItemTextW(dialog, NameCombo, wide.c_str()))
        ::SetDlgItemTextW(dialog, NameEdit, wide.c_str());
}

void Press(HWND dialog, int button)
{
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

// What the test saw instead of the dialog: the call's answer, which it gave without the dialog
// having been worked (or after 30 s of looking for it).
const char* NotShown(const char* title, const QString& answer)
{
    static QByteArray text;
    text = QByteArray("no dialog titled \"") + title + "\" was worked; the call answered \"" +
           answer.toUtf8().replace('\0', '|') + "\" (DISPLAY=" + qgetenv("DISPLAY") + ")";
    return text.constData();
}

const QString Filter = QStringLiteral("Calc Spreadsheets (*.ods)|*.ods|All Files (*.*)|*.*");

} // namespace

// Windows' own choosers under wine's: the open-file dialog's answer in its two shapes and a
// cancel; the folder browser opened on the start folder. (Wine's dialog takes no more names than
// its field holds, so the overflow of the answer cannot be made here.)
class CommonDialogsTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void oneFileIsItsPath();
    void severalFilesAreTheFolderThenEachName();
    void cancelAnswersNothing();
    void folderBrowserOpensOnTheStartFolder();

private:
    QString Native(const QString& name = QString()) const
    {
        return QDir::toNativeSeparators(name.isEmpty() ? m_dir.path() : m_dir.filePath(name));
    }

    QTemporaryDir m_dir;
    NoBoxes m_boxes;
    CommonDialogs m_dialogs{m_boxes};
};

void CommonDialogsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("sub folder")));
    for (const char* name : {"a.ods", "b #2.ods", "c.ods"}) {
        QFile file(m_dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void CommonDialogsTest::oneFileIsItsPath()
{
    DialogUser user(L"Pick one", [&](HWND dialog) {
        TypeName(dialog, Native(QStringLiteral("a.ods")));
        Press(dialog, IDOK);
    });
    const QString answer = m_dialogs.OpenFiles(QStringLiteral("Pick one"), Filter);
    QVERIFY2(user.Worked(), NotShown("Pick one", answer));
    QCOMPARE(answer, Native(QStringLiteral("a.ods")));
}

void CommonDialogsTest::severalFilesAreTheFolderThenEachName()
{
    DialogUser user(L"Pick two", [&](HWND dialog) {
        TypeName(dialog, Native()); // the folder first, as a user types it
        Press(dialog, IDOK);
        ::Sleep(500);
        TypeName(dialog, QStringLiteral("\"c.ods\" \"b #2.ods\""));
        Press(dialog, IDOK);
    });
    const QString answer = m_dialogs.OpenFiles(QStringLiteral("Pick two"), Filter);
    QVERIFY2(user.Worked(), NotShown("Pick two", answer));
    QCOMPARE(answer.split(QChar(u'\0')),
             QStringList({Native(), QStringLiteral("c.ods"), QStringLiteral("b #2.ods")}));
}

void CommonDialogsTest::cancelAnswersNothing()
{
    DialogUser user(L"Pick none", [](HWND dialog) { Press(dialog, IDCANCEL); });
    const QString answer = m_dialogs.OpenFiles(QStringLiteral("Pick none"), Filter);
    QVERIFY2(user.Worked(), NotShown("Pick none", answer));
    QCOMPARE(answer, QString());
}

void CommonDialogsTest::folderBrowserOpensOnTheStartFolder()
{
    const QString start = Native(QStringLiteral("sub folder"));
    DialogUser user(L"Browse for Folder", [](HWND dialog) { Press(dialog, IDOK); });
    const QString answer = m_dialogs.ChooseFolder(QStringLiteral("Please select folder:"), start);
    QVERIFY2(user.Worked(), NotShown("Browse for Folder", answer));
    QCOMPARE(answer, start);
}

QTEST_GUILESS_MAIN(CommonDialogsTest)
#include "test_common_dialogs.moc"
