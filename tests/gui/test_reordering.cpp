#include "fakes/FakeListView.h"
#include "fakes/FakeWindowCursor.h"
#include "helpers/EntryTexts.h"
#include "helpers/FormFixture.h"
#include "joblist/Reordering.h"
#include "platform/ListView.h"
#include "platform/WindowCursor.h"
#include "shell/ApplicationTitle.h"
#include "shell/ErrorReport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

using namespace dravenholt;
using namespace dravenholt::testing;

class ReorderingTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void moveButtons_data();
    void moveButtons();
    void moveOnEmptyListLeavesFocus();
    void clearList();
    void clearListHasItsTrap();
    void deleteKey_data();
    void deleteKey();
    void doubleClickRemovesSelected();
    void hourglassBlocksEditingButNotDragging();

    void slowDragCarriesTheEntry();
    void jumpOverRowsSwapsTwo();
    void dragOverEqualTextChangesNothing();
    void pressBelowLastRowMovesRememberedEntry();
    void scrollRule_data();
    void scrollRule();
    void dragCursorFromDragIcon();

private:
    void Fill(const QStringList& texts);
    QPoint RowCentre(int position) const;
    void Press(int position);
    void DragTo(QPoint point);
    void Release(QPoint point);
    QTreeWidget* View() const { return m_fixture->Control<QTreeWidget>("ListView1"); }
    ListView& List() const { return m_fixture->form->JobList(); }

    std::unique_ptr<FormFixture> m_fixture;
};

void ReorderingTest::init()
{
    m_fixture = std::make_unique<FormFixture>();
    m_fixture->ShipFile(QStringLiteral("drag.ico"));
    m_fixture->Open();
}

void ReorderingTest::cleanup()
{
    m_fixture.reset();
}

void ReorderingTest::Fill(const QStringList& texts)
{
    for (const QString& text : texts)
        List().AppendEntry(text);
}

QPoint ReorderingTest::RowCentre(int position) const
{
    return View()->visualItemRect(View()->topLevelItem(position - 1)).center();
}

void ReorderingTest::Press(int position)
{
    QTest::mousePress(View()->viewport(), Qt::LeftButton, {}, RowCentre(position));
}

// A pointer movement with the left button held, as the list receives it.
void ReorderingTest::DragTo(QPoint point)
{
    QMouseEvent move(QEvent::MouseMove, point, View()->viewport()->mapToGlobal(point), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View()->viewport(), &move);
}

void ReorderingTest::Release(QPoint point)
{
    QTest::mouseRelease(View()->viewport(), Qt::LeftButton, {}, point);
}

void ReorderingTest::moveButtons_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("selected"); // 0: none
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("selectedAfter");
    QTest::addColumn<QStringList>("reports");

    const QStringList pqr{QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("R")};
    const QStringList qpr{QStringLiteral("Q"), QStringLiteral("P"), QStringLiteral("R")};
    const QString up = QStringLiteral("PushButton3");
    const QString down = QStringLiteral("PushButton5");
    QTest::newRow("Q up") << pqr << 2 << up << qpr << 1 << QStringList();
    QTest::newRow("Q down again") << qpr << 1 << down << pqr << 2 << QStringList();
    QTest::newRow("first up") << pqr << 1 << up << pqr << 1 << QStringList();
    QTest::newRow("last down") << pqr << 3 << down << pqr << 3 << QStringList();
    QTest::newRow("none up") << pqr << 0 << up << pqr << 0 << QStringList{QStringLiteral("104")};
    QTest::newRow("none down") << pqr << 0 << down << pqr << 1
                               << QStringList{QStringLiteral("104"), QStringLiteral("108"),
                                              QStringLiteral("110")};
}

void ReorderingTest::moveButtons()
{
    QFETCH(QStringList, before);
    QFETCH(int, selected);
    QFETCH(QString, button);
    QFETCH(QStringList, after);
    QFETCH(int, selectedAfter);
    QFETCH(QStringList, reports);
    Fill(before);
    if (selected > 0)
        List().SelectEntry(selected);
    QTest::mouseClick(m_fixture->Control<QPushButton>(button.toLatin1().constData()),
                      Qt::LeftButton);
    QCOMPARE(EntryTexts(List()), after);
    QCOMPARE(List().SelectedIndex().value_or(0), selectedAfter);
    QCOMPARE(m_fixture->Boxes(), reports);
    QCOMPARE(QApplication::focusWidget(), View());
}

void ReorderingTest::moveOnEmptyListLeavesFocus()
{
    for (const char* name : {"PushButton3", "PushButton5"}) {
        auto* button = m_fixture->Control<QPushButton>(name);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(QApplication::focusWidget() != View());
    }
    QVERIFY(m_fixture->dialogs.messages.isEmpty());
}

void ReorderingTest::clearList()
{
    QTest::mouseClick(m_fixture->Control<QPushButton>("PushButton6"), Qt::LeftButton);
    Fill({QStringLiteral("P"), QStringLiteral("Q")});
    List().SelectEntry(2);
    QTest::mouseClick(m_fixture->Control<QPushButton>("PushButton6"), Qt::LeftButton);
    QCOMPARE(List().EntryCount(), 0);
    QVERIFY(m_fixture->dialogs.messages.isEmpty());
}

// "Clear List" reports what fails in it with its own tag and statement, and ends.
void ReorderingTest::clearListHasItsTrap()
{
    FakeListView list;
    list.entries = {QStringLiteral("P"), QStringLiteral("Q")};
    list.refuseClear = true;
    FakeWindowCursor cursor;
    FakeDialogs dialogs;
    ApplicationTitle title;
    ErrorReport report(dialogs, title);
    Reordering reordering(ReorderingServices{list, cursor, m_fixture->fileSystem,
                                             m_fixture->pointer, report, QString()});
    reordering.ClearList();
    QCOMPARE(dialogs.Lines(), QStringList{QStringLiteral("100")});
    QCOMPARE(dialogs.messages.first().text,
             ErrorReport::ErrorText(QStringLiteral("in Morvath2021/08/31.Form1.PushButton6_Click "),
                                    QStringLiteral("The list cannot be cleared"), 100));
    QCOMPARE(list.entries.size(), 2);
}

void ReorderingTest::deleteKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("after");
    const QStringList pr{QStringLiteral("P"), QStringLiteral("R")};
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << pr;
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << pr;
    QTest::newRow("Ctrl+Delete") << int(Qt::Key_Delete) << int(Qt::ControlModifier) << pr;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier)
                               << QStringList{QStringLiteral("P"), QStringLiteral("Q"),
                                              QStringLiteral("R")};
}

void ReorderingTest::deleteKey()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, after);
    Fill({QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("R")});
    List().SelectEntry(2);
    View()->setFocus();
    QTest::keyClick(View(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(EntryTexts(List()), after);
}

void ReorderingTest::doubleClickRemovesSelected()
{
    Fill({QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("R")});
    // A real double-click starts with an ordinary click, which selects the entry.
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, RowCentre(2));
    QTest::mouseDClick(View()->viewport(), Qt::LeftButton, {}, RowCentre(2));
    QCOMPARE(EntryTexts(List()), QStringList({QStringLiteral("P"), QStringLiteral("R")}));
}

void ReorderingTest::hourglassBlocksEditingButNotDragging()
{
    Fill({QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("R")});
    List().SelectEntry(2);
    m_fixture->form->Cursor().SetShape(CursorShape::Hourglass);
    for (const char* name : {"PushButton3", "PushButton5", "PushButton6"})
        QTest::mouseClick(m_fixture->Control<QPushButton>(name), Qt::LeftButton);
    View()->setFocus();
    QTest::keyClick(View(), Qt::Key_Delete);
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, RowCentre(3));
    QTest::mouseDClick(View()->viewport(), Qt::LeftButton, {}, RowCentre(3));
    QCOMPARE(EntryTexts(List()),
             QStringList({QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("R")}));

    Press(1);
    DragTo(RowCentre(2));
    Release(RowCentre(2));
    QCOMPARE(EntryTexts(List()),
             QStringList({QStringLiteral("Q"), QStringLiteral("P"), QStringLiteral("R")}));
    QCOMPARE(m_fixture->form->Cursor().Shape(), CursorShape::Hourglass);
}

void ReorderingTest::slowDragCarriesTheEntry()
{
    Fill({QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("R")});
    Press(1);
    DragTo(RowCentre(1) + QPoint(0, 2));
    DragTo(RowCentre(2));
    DragTo(RowCentre(3));
    Release(RowCentre(3));
    QCOMPARE(EntryTexts(List()),
             QStringList({QStringLiteral("Q"), QStringLiteral("R"), QStringLiteral("P")}));
    QCOMPARE(List().SelectedIndex(), std::optional<qint32>(3));
}

void ReorderingTest::jumpOverRowsSwapsTwo()
{
    Fill({QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("R")});
    Press(1);
    DragTo(RowCentre(3));
    Release(RowCentre(3));
    QCOMPARE(EntryTexts(List()),
             QStringList({QStringLiteral("R"), QStringLiteral("Q"), QStringLiteral("P")}));
}

void ReorderingTest::dragOverEqualTextChangesNothing()
{
    Fill({QStringLiteral("/d/same.ods"), QStringLiteral("/d/same.ods"),
          QStringLiteral("/d/other.ods")});
    Press(1);
    DragTo(RowCentre(2));
    QCOMPARE(List().SelectedIndex(), std::optional<qint32>(1));
    Release(RowCentre(2));
    QCOMPARE(EntryTexts(List()),
             QStringList({QStringLiteral("/d/same.ods"), QStringLiteral("/d/same.ods"),
                          QStringLiteral("/d/other.ods")}));
}

void ReorderingTest::pressBelowLastRowMovesRememberedEntry()
{
    Fill({QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("R")});
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, RowCentre(2));
    const QPoint below = RowCentre(3) + QPoint(0, 60);
    QTest::mousePress(View()->viewport(), Qt::LeftButton, {}, below);
    DragTo(RowCentre(1));
    Release(RowCentre(1));
    QCOMPARE(EntryTexts(List()),
             QStringList({QStringLiteral("Q"), QStringLiteral("P"), QStringLiteral("R")}));
}

void ReorderingTest::scrollRule_data()
{
    QTest::addColumn<int>("screenY");
    QTest::addColumn<bool>("atTop"); // drag onto the top row shown, else onto the bottom one
    QTest::addColumn<int>("scroll"); // -1 up, 0 none, 1 down
    QTest::newRow("high on the screen, top row: the row before") << 200 << true << -1;
    QTest::newRow("304, top row: the row before") << 304 << true << -1;
    QTest::newRow("between, top row: nothing") << 335 << true << 0;
    QTest::newRow("364, bottom row: nothing") << 364 << false << 0;
    QTest::newRow("365, bottom row: the row after") << 365 << false << 1;
    QTest::newRow("low on the screen, bottom row: the row after") << 700 << false << 1;
}

void ReorderingTest::scrollRule()
{
    QFETCH(int, screenY);
    QFETCH(bool, atTop);
    QFETCH(int, scroll);
    QStringList texts;
    for (int i = 1; i <= 40; ++i)
        texts << QStringLiteral("/d/file %1.ods").arg(i);
    Fill(texts);
    View()->scrollToItem(View()->topLevelItem(10),
                         QAbstractItemView::PositionAtTop); // row 11 on top
    int bottom = 11;
    while (View()->visualItemRect(View()->topLevelItem(bottom)).bottom() <
           View()->viewport()->height())
        ++bottom; // the last row shown whole
    const int to = atTop ? 11 : bottom;
    const int from = atTop ? 12 : bottom - 1;
    const int before = View()->verticalScrollBar()->value();

    m_fixture->pointer.position = QPoint(100, screenY);
    Press(from);
    DragTo(RowCentre(to));
    Release(RowCentre(to));
    QCOMPARE(List().EntryText(to), QStringLiteral("/d/file %1.ods").arg(from));
    const int after = View()->verticalScrollBar()->value();
    QCOMPARE(after > before ? 1 : after < before ? -1 : 0, scroll);
}

void ReorderingTest::dragCursorFromDragIcon()
{
    Fill({QStringLiteral("P"), QStringLiteral("Q")});
    Press(1);
    QCOMPARE(View()->viewport()->cursor().shape(), Qt::BitmapCursor);
    Release(RowCentre(1));
    QVERIFY(!View()->viewport()->testAttribute(Qt::WA_SetCursor));

    // Without the file: clicking and dragging still work, with the arrow.
    FormFixture bare;
    bare.Open();
    bare.form->JobList().AppendEntry(QStringLiteral("P"));
    bare.form->JobList().AppendEntry(QStringLiteral("Q"));
    auto* view = bare.Control<QTreeWidget>("ListView1");
    const QPoint first = view->visualItemRect(view->topLevelItem(0)).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, first);
    QCOMPARE(view->viewport()->cursor().shape(), Qt::ArrowCursor);
    const QPoint second = view->visualItemRect(view->topLevelItem(1)).center();
    QMouseEvent move(QEvent::MouseMove, second, view->viewport()->mapToGlobal(second), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(bare.form->JobList().EntryText(2), QStringLiteral("P"));
    QVERIFY(bare.dialogs.messages.isEmpty());
}

QTEST_MAIN(ReorderingTest)
#include "test_reordering.moc"
