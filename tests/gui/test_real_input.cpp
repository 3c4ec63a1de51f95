#include "helpers/EntryTexts.h"
#include "helpers/FormFixture.h"
#include "joblist/AddFiles.h"
#include "platform/ListView.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtPointerPosition.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace dravenholt;
using namespace dravenholt::testing;

// What a user does with the real keyboard and pointer of an X server (xdotool), where Qt's
// simulated events take other paths through the widgets and hide faults.
class RealInputTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void typedNamesAllComeBackInOrder_data();
    void typedNamesAllComeBackInOrder();
    void ctrlClickedFilesComeBackInClickOrder();
    void typedNameThatIsNotThereIsSaidSo();
    void carriedEntryDoesNotRunOnOverThePartlyShownRow();

private:
    // Runs xdotool with those arguments and waits for it.
    static QString Xdo(const QStringList& arguments);
    // Opens the file chooser and, once it shows, plays the xdotool command lines of `script`
    // (a shell script; $X and $Y are a point inside the chooser) while the chooser runs.
    static QStringList ChooseWithRealInput(const std::function<QString(QDialog&)>& script);
    static QString Quoted(const QString& text);

    QTemporaryDir m_dir;
    QTemporaryDir m_config; // the chooser keeps its view and sorting there
};

QString RealInputTest::Xdo(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(30000))
        return QStringLiteral("(xdotool did not end)");
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

QString RealInputTest::Quoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

void RealInputTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),
             "xdotool is missing");
    QVERIFY(m_dir.isValid());
    // A chooser as at a first start, whatever earlier runs left in the user's settings.
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    for (const char* name :
         {"links.ods", "Sheets.ods", "links-old.ods", "x.ods", "y.ods", "plain/a.ods",
          "plain/ab.ods", "plain/abc.ods", "plain/abcd.ods", "plain/abcde.ods", "plain/abcdef.ods",
          "plain/notes.txt", "n.csv", "n.txt", "Y.ODS"}) {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

QStringList RealInputTest::ChooseWithRealInput(const std::function<QString(QDialog&)>& script)
{
    QtDialogs dialogs;
    QProcess player;
    player.setProcessChannelMode(QProcess::ForwardedChannels);
    QTimer poll;
    // Whatever goes wrong, the chooser does not stay open for good.
    QTimer::singleShot(60000, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || player.state() != QProcess::NotRunning)
            return;
        poll.stop();
        const QPoint inside = dialog->mapToGlobal(QPoint(dialog->width() / 2, 20));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("X"), QString::number(inside.x()));
        environment.insert(QStringLiteral("Y"), QString::number(inside.y()));
        player.setProcessEnvironment(environment);
        // Keys go to the window under the pointer: there is no window manager to give focus.
        player.start(QStringLiteral("sh"),
                     {QStringLiteral("-ec"), QStringLiteral("sleep 0.5; xdotool mousemove $X $Y; "
                                                            "sleep 0.3; ") +
                                                 script(*dialog)});
    });
    poll.start(100);
    const QString answer = dialogs.OpenFiles(AddFiles::Title(), AddFiles::Filter());
    player.waitForFinished(30000);
    // The answer's files as full paths.
    const QStringList parts = answer.isEmpty() ? QStringList() : answer.split(QChar(u'\0'));
    if (parts.size() <= 1)
        return parts;
    QStringList chosen;
    for (qsizetype i = 1; i < parts.size(); ++i)
        chosen << QDir(parts.first()).filePath(parts.at(i));
    return chosen;
}

void RealInputTest::typedNamesAllComeBackInOrder_data()
{
    // The folder opened by typing it first, relative to the test's; none for the one the
    // chooser opens on.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("chosen");
    const auto in = [this](const char* name) { return m_dir.filePath(QString::fromLatin1(name)); };
    QTest::newRow("two names in one folder")
        << QString() << QStringLiteral("\"links.ods\" \"Sheets.ods\"")
        << QStringList{in("links.ods"), in("Sheets.ods")};
    QTest::newRow("three names, the last first in the folder")
        << QString() << QStringLiteral("\"y.ods\" \"links.ods\" \"Sheets.ods\"")
        << QStringList{in("y.ods"), in("links.ods"), in("Sheets.ods")};
    // Whatever the filter shows: names of other kinds are taken as typed, in the order typed.
    QTest::newRow("a name the filter hides after one it shows")
        << QStringLiteral(".") << QStringLiteral("\"x.ods\" \"n.csv\"")
        << QStringList{in("x.ods"), in("n.csv")};
    QTest::newRow("a name the filter hides before one in capitals")
        << QStringLiteral(".") << QStringLiteral("\"n.txt\" \"Y.ODS\"")
        << QStringList{in("n.txt"), in("Y.ODS")};
    QTest::newRow("names in a folder below")
        << QStringLiteral("plain") << QStringLiteral("\"abc.ods\" \"a.ods\"")
        << QStringList{in("plain/abc.ods"), in("plain/a.ods")};
    // Full paths from two folders, with names of every length from one to six letters.
    for (const char* name : {"a", "ab", "abc", "abcd", "abcde", "abcdef"}) {
        const QString second = QStringLiteral("plain/%1.ods").arg(QString::fromLatin1(name));
        QTest::addRow("full paths from two folders, %s", name)
            << QString() << QStringLiteral("\"%1\" \"%2\"").arg(in("x.ods"), m_dir.filePath(second))
            << QStringList{in("x.ods"), m_dir.filePath(second)};
    }
}

// Names typed into the chooser, in the folder it opens on or in one opened by typing its path,
// all come back, in the order typed.
void RealInputTest::typedNamesAllComeBackInOrder()
{
    QFETCH(QString, folder);
    QFETCH(QString, typed);
    QFETCH(QStringList, chosen);
    const QString start = QDir::currentPath();
    QDir::setCurrent(m_dir.path()); // where the chooser opens
    const auto back = qScopeGuard([&] { QDir::setCurrent(start); });
    const QStringList got = ChooseWithRealInput([&](QDialog&) -> QString {
        QString script;
        if (!folder.isEmpty()) {
            script += QStringLiteral("xdotool type --delay 30 %1; xdotool key Return; sleep 0.8; ")
                          .arg(Quoted(m_dir.filePath(folder)));
        }
        return script + QStringLiteral("xdotool type --delay 30 %1; sleep 0.3; "
                                       "xdotool key Return")
                            .arg(Quoted(typed));
    });
    QVERIFY2(got == chosen, qPrintable(QStringLiteral("typed %1, came back [%2], expected [%3]")
                                           .arg(typed, got.join(QStringLiteral(", ")),
                                                chosen.join(QStringLiteral(", ")))));
}

// A typed name that is not there is never dropped without a word, whatever the filter shows:
// the chooser says it cannot find it and stays open.
void RealInputTest::typedNameThatIsNotThereIsSaidSo()
{
    const QString start = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    const auto back = qScopeGuard([&] { QDir::setCurrent(start); });
    QString said;
    bool chooserStayed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        watch.stop();
        said = box->text();
        auto* chooser = qobject_cast<QDialog*>(box->parentWidget());
        box->accept();
        QTimer::singleShot(300, [&said, &chooserStayed, chooser] {
            chooserStayed =
                chooser && chooser->isVisible() && QApplication::activeModalWidget() == chooser;
            if (chooser)
                chooser->reject();
            if (!chooser)
                said += QStringLiteral(" (the box had no chooser)");
        });
    });
    watch.start(50);
    const QStringList got = ChooseWithRealInput([this](QDialog&) {
        return QStringLiteral("xdotool type --delay 30 %1; xdotool key Return; sleep 0.8; "
                              "xdotool type --delay 30 '\"n.txt\" \"Y.ODS\" \"noext\"'; "
                              "sleep 0.3; xdotool key Return")
            .arg(Quoted(m_dir.path()));
    });
    QVERIFY2(said.startsWith(QStringLiteral("noext\nFile not found.")), qPrintable(said));
    QVERIFY(chooserStayed);
    QVERIFY2(got.isEmpty(), qPrintable(got.join(u' ')));
}

// Choices made with the pointer still work: a click, then Ctrl-clicks, come back in that order.
void RealInputTest::ctrlClickedFilesComeBackInClickOrder()
{
    const QString start = QDir::currentPath();
    QDir::setCurrent(m_dir.filePath(QStringLiteral("plain")));
    const auto back = qScopeGuard([&] { QDir::setCurrent(start); });
    const QStringList got = ChooseWithRealInput([](QDialog& dialog) {
        // The chooser's list or its detail view, whichever it shows.
        QAbstractItemView* files = nullptr;
        for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
            if (view->isVisible() && (view->objectName() == QStringLiteral("listView") ||
                                      view->objectName() == QStringLiteral("treeView")))
                files = view;
        }
        if (!files)
            return QStringLiteral("exit 1");
        // The folder listed and sorted (the six spreadsheets; the text file is not shown),
        // then where each name stands in the chooser's list, on the screen.
        const QDeadlineTimer deadline(10000);
        while (files->model()->rowCount(files->rootIndex()) < 6 && !deadline.hasExpired())
            QTest::qWait(50);
        QTest::qWait(500);
        const auto at = [files](const QString& name) {
            const QModelIndexList found =
                files->model()->match(files->model()->index(0, 0, files->rootIndex()),
                                      Qt::DisplayRole, name, 1, Qt::MatchExactly);
            if (found.isEmpty())
                return QStringLiteral("0 0");
            const QPoint point =
                files->viewport()->mapToGlobal(files->visualRect(found.first()).center());
            return QStringLiteral("%1 %2").arg(point.x()).arg(point.y());
        };
        return QStringLiteral("xdotool mousemove %1 click 1; sleep 0.3; "
                              "xdotool keydown ctrl mousemove %2 click 1 mousemove %3 click 1 "
                              "keyup ctrl; sleep 0.3; xdotool key Return")
            .arg(at(QStringLiteral("abcd.ods")), at(QStringLiteral("a.ods")),
                 at(QStringLiteral("abcdef.ods")));
    });
    const QStringList chosen{m_dir.filePath(QStringLiteral("plain/abcd.ods")),
                             m_dir.filePath(QStringLiteral("plain/a.ods")),
                             m_dir.filePath(QStringLiteral("plain/abcdef.ods"))};
    QVERIFY2(got == chosen, qPrintable(QStringLiteral("came back [%1], expected [%2]")
                                           .arg(got.join(QStringLiteral(", ")),
                                                chosen.join(QStringLiteral(", ")))));
}

// The carried entry moves only where the pointer goes: with the pointer in the band of the
// screen where the program scrolls nothing, moving it a pixel at a time over the partly shown
// last row carries the entry one row down, and the list does not scroll.
void RealInputTest::carriedEntryDoesNotRunOnOverThePartlyShownRow()
{
    QtPointerPosition realPointer;
    FormFixture fixture;
    fixture.pointerInUse = &realPointer;
    MainWindow& form = fixture.Open();
    auto* view = fixture.Control<QTreeWidget>("ListView1");
    QStringList texts;
    for (int i = 1; i <= 40; ++i)
        texts << QStringLiteral("/d/file %1.ods").arg(i);
    for (const QString& text : texts)
        form.JobList().AppendEntry(text);
    QCoreApplication::processEvents();

    // The last row shown whole, and the partly shown one below it.
    int whole = 1;
    while (view->visualItemRect(view->topLevelItem(whole)).bottom() < view->viewport()->height())
        ++whole;
    const QRect partRect = view->visualItemRect(view->topLevelItem(whole));
    QVERIFY2(partRect.top() < view->viewport()->height(), "no row is partly shown");
    // The bottom of the list at 355 on the screen: the rows there lie in the band 305 to 364.
    const int viewportBottom =
        view->viewport()->mapToGlobal(QPoint(0, view->viewport()->height())).y();
    form.move(form.pos() + QPoint(0, 355 - viewportBottom));
    QTRY_COMPARE(view->viewport()->mapToGlobal(QPoint(0, view->viewport()->height())).y(), 355);
    const QPoint from =
        view->viewport()->mapToGlobal(view->visualItemRect(view->topLevelItem(whole - 1)).center());
    const QPoint into =
        view->viewport()->mapToGlobal(QPoint(partRect.center().x(), partRect.top() + 1));
    QVERIFY(from.y() >= 305 && into.y() + 3 <= 364);
    const int scrolled = view->verticalScrollBar()->value();

    Xdo({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())});
    QTest::qWait(200);
    Xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
    QTest::qWait(200);
    for (int y = from.y() + 1; y <= into.y() + 3; ++y) {
        Xdo({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(y)});
        QTest::qWait(60);
    }
    Xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
    QTest::qWait(200);

    QStringList expected = texts;
    expected.swapItemsAt(whole - 1, whole);
    const QStringList now = EntryTexts(form.JobList());
    QVERIFY2(now == expected,
             qPrintable(QStringLiteral("rows %1 to %2: [%3], expected [%4]")
                            .arg(whole - 2)
                            .arg(whole + 3)
                            .arg(now.mid(whole - 3, 6).join(QStringLiteral(", ")),
                                 expected.mid(whole - 3, 6).join(QStringLiteral(", ")))));
    QCOMPARE(view->verticalScrollBar()->value(), scrolled);
    QCOMPARE(form.JobList().SelectedIndex(), std::optional<qint32>(whole + 1));
}

QTEST_MAIN(RealInputTest)
#include "test_real_input.moc"
