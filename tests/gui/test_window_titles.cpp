#include "helpers/FormFixture.h"
#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace dravenholt;
using namespace dravenholt::testing;

// The titles the window system shows (read back from the X server), after the window has set
// up the program's title as it does at start-up: every box keeps the title the program gives
// it, word for word.
class WindowTitlesTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void boxTitles_data();
    void boxTitles();

private:
    // The title of the modal box the action opens, as the X server has it.
    static QString TitleSeenOf(const std::function<void()>& openBox);
    static QString XTitle(WId window);

    FormFixture m_fixture;
};

void WindowTitlesTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_fixture.Open();
    QCOMPARE(XTitle(m_fixture.form->winId()), QStringLiteral("Dravenholt"));
}

QString WindowTitlesTest::XTitle(WId window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_NAME")});
    if (!xprop.waitForFinished(10000))
        return QStringLiteral("(xprop did not answer)");
    // _NET_WM_NAME(UTF8_STRING) = "the title"
    const QString line = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype start = line.indexOf(QLatin1Char('"'));
    if (start < 0 || !line.endsWith(QLatin1Char('"')))
        return line;
    return line.mid(start + 1, line.size() - start - 2);
}

QString WindowTitlesTest::TitleSeenOf(const std::function<void()>& openBox)
{
    QString seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        QCoreApplication::processEvents();
        seen = XTitle(box->winId());
        box->reject();
    });
    poll.start(100);
    openBox();
    return seen;
}

void WindowTitlesTest::boxTitles_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("the error report") << QStringLiteral("Application Error");
    QTest::newRow("the program's own") << QStringLiteral("Dravenholt");
}

void WindowTitlesTest::boxTitles()
{
    QFETCH(QString, title);
    QtDialogs dialogs;
    QCOMPARE(TitleSeenOf([&] {
                 dialogs.ShowMessage(QStringLiteral("text"), title, MessageButtons::Ok,
                                     MessageIcon::None);
             }),
             title);
    QCOMPARE(TitleSeenOf([&] { dialogs.ChooseFolder(title, QString()); }), title);
    QCOMPARE(TitleSeenOf([&] { dialogs.InputBox(QStringLiteral("prompt"), title, QString()); }),
             title);
}

QTEST_MAIN(WindowTitlesTest)
#include "test_window_titles.moc"
