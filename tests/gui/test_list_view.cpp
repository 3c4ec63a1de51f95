/*
 * Exercises QtListView, the adapter that shows the job list, against a real QTreeWidget on screen.
 * Before each test function and each data row, init builds the widget, wraps it and lets
 * PrepareJobList set up the column; cleanup takes both down again. Tests change the list through
 * the adapter and then look at the adapter's answers and at the widget itself. The adapter counts
 * entries from 1 and takes points in twips, while the widget counts items from 0 and works in
 * pixels, so the tests convert between the two at 15 twips a pixel.
 */
#include "helpers/EntryTexts.h"
#include "joblist/JobList.h"
#include "platform/Failure.h"
#include "platform/qt/QtListView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace dravenholt;
using namespace dravenholt::testing;

class ListViewTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void preparedListHasOneColumn();
    void appendKeepsDuplicates();
    void insertAtEndAndAtFront();
    void removeLastEntryKeepsHeader();
    void clearOnEmptyList();
    void setTextKeepsPositionAndSelection();
    void outOfRangeFails_data();
    void outOfRangeFails();
    void containsEntryIsExactAndCaseSensitive();
    void selectionFollowsSelectEntry();
    void selectingDoesNotScroll();
    void hitTestFindsRowsAndNothingBelow();
    void hitTestNamesOnlyRowsInSight();

private:
    // Appends after whatever the list already holds, so a test that needs exactly these entries
    // must start from an empty list.
    void Fill(const QStringList& texts);

    // Declared before m_list, so that it is destroyed after the adapter that was built on its raw
    // pointer.
    std::unique_ptr<QTreeWidget> m_widget;
    std::unique_ptr<QtListView> m_list;
};

void ListViewTest::init()
{
    m_widget = std::make_unique<QTreeWidget>();
    // The size the main window gives its ListView1, so rows and scrolling behave as they do there.
    m_widget->resize(456, 169);
    m_widget->setRootIsDecorated(false);
    m_list = std::make_unique<QtListView>(m_widget.get());
    PrepareJobList(*m_list);
    m_widget->show();
    // Row rectangles and scroll positions mean something once the widget is laid out on screen. A
    // failure here makes Qt Test skip the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_widget.get()));
}

void ListViewTest::cleanup()
{
    // The adapter goes first, because it was built on a raw pointer to the widget.
    m_list.reset();
    m_widget.reset();
}

void ListViewTest::Fill(const QStringList& texts)
{
    for (const QString& text : texts)
        m_list->AppendEntry(text);
}

void ListViewTest::preparedListHasOneColumn()
{
    QCOMPARE(m_widget->columnCount(), 1);
    QCOMPARE(m_widget->headerItem()->text(0), QStringLiteral("Calc File(s)"));
    // 6500 / 15 is 433.3, which ends as 433 whole pixels.
    QCOMPARE(m_widget->header()->sectionSize(0), 433); // 6500 twips
    QVERIFY(!m_widget->isHeaderHidden());
    QCOMPARE(m_list->EntryCount(), 0);
}

void ListViewTest::appendKeepsDuplicates()
{
    Fill({QStringLiteral("/d/a.ods"), QStringLiteral("/d/a.ods")});
    QCOMPARE(EntryTexts(*m_list),
             QStringList({QStringLiteral("/d/a.ods"), QStringLiteral("/d/a.ods")}));
}

void ListViewTest::insertAtEndAndAtFront()
{
    Fill({QStringLiteral("P"), QStringLiteral("Q")});
    // With two entries, 3 is count + 1, the highest position an insert accepts; it puts R behind
    // Q.
    m_list->InsertEntry(3, QStringLiteral("R"));
    m_list->InsertEntry(1, QStringLiteral("O"));
    QCOMPARE(EntryTexts(*m_list), QStringList({QStringLiteral("O"), QStringLiteral("P"),
                                               QStringLiteral("Q"), QStringLiteral("R")}));
    m_list->ClearEntries();
    // In an empty list, 1 is both the front and count + 1, so the insert must succeed.
    m_list->InsertEntry(1, QStringLiteral("only"));
    QCOMPARE(EntryTexts(*m_list), QStringList({QStringLiteral("only")}));
}

void ListViewTest::removeLastEntryKeepsHeader()
{
    Fill({QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("R")});
    m_list->RemoveEntry(2);
    QCOMPARE(EntryTexts(*m_list), QStringList({QStringLiteral("P"), QStringLiteral("R")}));
    // Positions close up after a removal: with Q gone, R has moved from 3 to 2, so this takes R
    // and the next call takes P.
    m_list->RemoveEntry(2);
    m_list->RemoveEntry(1);
    QCOMPARE(m_list->EntryCount(), 0);
    QCOMPARE(m_widget->headerItem()->text(0), QStringLiteral("Calc File(s)"));
    QVERIFY(!m_widget->isHeaderHidden());
}

void ListViewTest::clearOnEmptyList()
{
    // Clearing an empty list is allowed and raises no failure.
    m_list->ClearEntries();
    QCOMPARE(m_list->EntryCount(), 0);
    Fill({QStringLiteral("P"), QStringLiteral("Q")});
    m_list->ClearEntries();
    QCOMPARE(m_list->EntryCount(), 0);
    QCOMPARE(m_widget->columnCount(), 1);
}

void ListViewTest::setTextKeepsPositionAndSelection()
{
    Fill({QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("R")});
    m_list->SelectEntry(2);
    // The text has to change in place; removing the row and inserting a new one would lose the
    // selection checked below.
    m_list->SetEntryText(2, QStringLiteral("X"));
    QCOMPARE(EntryTexts(*m_list),
             QStringList({QStringLiteral("P"), QStringLiteral("X"), QStringLiteral("R")}));
    QCOMPARE(m_list->SelectedIndex(), std::optional<qint32>(2));
}

void ListViewTest::outOfRangeFails_data()
{
    // Each row carries its call as a function object, so one test body can drive different
    // methods. QFETCH must name exactly this type.
    QTest::addColumn<std::function<void(QtListView&)>>("operation");
    using Op = std::function<void(QtListView&)>;
    QTest::newRow("EntryText 0") << Op([](QtListView& l) { l.EntryText(0); });
    // outOfRangeFails fills in three entries, so 4 is the first position past the end. For an
    // insert 4 would still be valid, which is why that row uses 5.
    QTest::newRow("EntryText count+1") << Op([](QtListView& l) { l.EntryText(4); });
    QTest::newRow("InsertEntry count+2")
        << Op([](QtListView& l) { l.InsertEntry(5, QStringLiteral("x")); });
    QTest::newRow("InsertEntry 0")
        << Op([](QtListView& l) { l.InsertEntry(0, QStringLiteral("x")); });
    QTest::newRow("RemoveEntry 0") << Op([](QtListView& l) { l.RemoveEntry(0); });
    QTest::newRow("RemoveEntry count+1") << Op([](QtListView& l) { l.RemoveEntry(4); });
    QTest::newRow("SetEntryText -1")
        << Op([](QtListView& l) { l.SetEntryText(-1, QStringLiteral("x")); });
    QTest::newRow("SelectEntry count+1") << Op([](QtListView& l) { l.SelectEntry(4); });
    QTest::newRow("EnsureEntryVisible 0") << Op([](QtListView& l) { l.EnsureEntryVisible(0); });
    // The prepared list has one column, so column 2 is already out of range.
    QTest::newRow("column 2 width") << Op([](QtListView& l) { l.SetColumnWidth(2, 100); });
}

void ListViewTest::outOfRangeFails()
{
    QFETCH(std::function<void(QtListView&)>, operation);
    Fill({QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("R")});
    try {
        operation(*m_list);
        // Reached when the operation returns normally; QFAIL then leaves the test function.
        QFAIL("no failure raised");
    } catch (const Failure& failure) {
        QCOMPARE(failure.code(), FailureCode::IndexOutOfBounds);
    }
    // A refused operation must leave the entries as they were, with nothing half done.
    QCOMPARE(EntryTexts(*m_list),
             QStringList({QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("R")}));
}

void ListViewTest::containsEntryIsExactAndCaseSensitive()
{
    // Searching an empty list answers false rather than failing.
    QVERIFY(!ContainsEntry(*m_list, QStringLiteral("/D/A.ods")));
    Fill({QStringLiteral("/d/a.ods"), QStringLiteral("/d/b.ods")});
    QVERIFY(!ContainsEntry(*m_list, QStringLiteral("/D/A.ods")));
    // Differs from the stored path by one trailing blank, which must not be trimmed away.
    QVERIFY(!ContainsEntry(*m_list, QStringLiteral("/d/a.ods ")));
    QVERIFY(ContainsEntry(*m_list, QStringLiteral("/d/a.ods")));
    QVERIFY(ContainsEntry(*m_list, QStringLiteral("/d/b.ods")));
}

void ListViewTest::selectionFollowsSelectEntry()
{
    Fill({QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("R")});
    // Filling the list selects nothing, and that is reported as no value, not as position 0.
    QCOMPARE(m_list->SelectedIndex(), std::nullopt);
    m_list->SelectEntry(3);
    QCOMPARE(m_list->SelectedIndex(), std::optional<qint32>(3));
    m_list->SelectEntry(1);
    QCOMPARE(m_list->SelectedIndex(), std::optional<qint32>(1));
    // Selecting 1 has to replace the selection of 3, not add to it.
    QCOMPARE(m_widget->selectedItems().size(), 1);
}

// Selecting and scrolling are two operations: selecting a row out of sight leaves the view where
// it is, and only EnsureEntryVisible brings the row into sight.
void ListViewTest::selectingDoesNotScroll()
{
    QStringList texts;
    // Forty rows cannot fit into a widget 169 pixels high, so entry 30 starts out of sight.
    for (int i = 1; i <= 40; ++i)
        texts << QStringLiteral("/d/file %1.ods").arg(i);
    Fill(texts);
    const int top = m_widget->verticalScrollBar()->value();
    m_list->SelectEntry(30);
    QCOMPARE(m_list->SelectedIndex(), std::optional<qint32>(30));
    QCOMPARE(m_widget->verticalScrollBar()->value(), top);
    m_list->EnsureEntryVisible(30);
    QVERIFY(m_widget->verticalScrollBar()->value() > top);
    // The keyboard still moves the view with the selection.
    const int shown = m_widget->verticalScrollBar()->value();
    // The same rule upwards: entry 1 has been scrolled out at the top, and selecting it must not
    // bring it back.
    m_list->SelectEntry(1);
    QCOMPARE(m_widget->verticalScrollBar()->value(), shown);
    m_widget->setFocus();
    QTest::keyClick(m_widget.get(), Qt::Key_End);
    QCOMPARE(m_list->SelectedIndex(), std::optional<qint32>(40));
    QCOMPARE(m_widget->verticalScrollBar()->value(), m_widget->verticalScrollBar()->maximum());
}

void ListViewTest::hitTestFindsRowsAndNothingBelow()
{
    Fill({QStringLiteral("P"), QStringLiteral("Q"), QStringLiteral("R")});
    // visualItemRect gives viewport pixels and topLevelItem counts from 0, so item 1 is entry 2.
    // HitTest wants twips, hence the factor 15.
    const QRect second = m_widget->visualItemRect(m_widget->topLevelItem(1));
    const QPoint inside = second.center();
    QCOMPARE(m_list->HitTest(float(inside.x() * 15), float(inside.y() * 15)),
             std::optional<qint32>(2));
    const QRect last = m_widget->visualItemRect(m_widget->topLevelItem(2));
    // Ten pixels under the last row, where the widget is empty.
    QCOMPARE(m_list->HitTest(float(10 * 15), float((last.bottom() + 10) * 15)), std::nullopt);
    // Two pixels outside, both to the left and above.
    QCOMPARE(m_list->HitTest(-30.0f, -30.0f), std::nullopt);
}

// Scrolled to the middle of 40 entries: points below the last visible row and above the first
// (over the header) name no entry, rather than the rows scrolled out of sight there.
void ListViewTest::hitTestNamesOnlyRowsInSight()
{
    QStringList texts;
    for (int i = 1; i <= 40; ++i)
        texts << QStringLiteral("/d/%1.ods").arg(i);
    Fill(texts);
    m_widget->scrollToItem(m_widget->topLevelItem(20), QAbstractItemView::PositionAtTop);
    // Lets pending layout and scroll work finish before the row's rectangle is read.
    QCoreApplication::processEvents();
    const QRect top = m_widget->visualItemRect(m_widget->topLevelItem(20));
    // Item 20 counted from 0 is entry 21, so the scroll offset has to be taken into account.
    QCOMPARE(m_list->HitTest(float(top.center().x() * 15), float(top.center().y() * 15)),
             std::optional<qint32>(21));
    const int height = m_widget->viewport()->height();
    QCOMPARE(m_list->HitTest(float(10 * 15), float((height + 20) * 15)), std::nullopt);
    QCOMPARE(m_list->HitTest(float(10 * 15), float(-10 * 15)), std::nullopt);
    // Level with a visible row but five pixels right of the viewport: a matching height alone must
    // not count as a hit.
    QCOMPARE(m_list->HitTest(float((m_widget->viewport()->width() + 5) * 15),
                             float(top.center().y() * 15)),
             std::nullopt);
}

QTEST_MAIN(ListViewTest)
#include "test_list_view.moc"
