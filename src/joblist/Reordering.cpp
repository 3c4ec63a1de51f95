#include "Reordering.h"

#include "platform/Failure.h"
#include "platform/PointerPosition.h"
#include "platform/WindowCursor.h"
#include "shell/CursorConventions.h"
#include "shell/PathExists.h"
#include "shell/Tags.h"
#include "shell/Trap.h"

namespace dravenholt {

namespace {

// What reading the selected entry raises when nothing is selected.
qint32 SelectedPosition(const ListView& list)
{
    const auto selected = list.SelectedIndex();
    if (!selected)
        throw ObjectNotSetFailure();
    return *selected;
}

} // namespace

Reordering::Reordering(ReorderingServices services)
    : m_services(std::move(services))
{
}

bool Reordering::Busy() const
{
    return m_services.windowCursor.Shape() == CursorShape::Hourglass;
}

void Reordering::MoveSelectedUp()
{
    MoveSelected(-1, Tags::MoveUpClick());
}

void Reordering::MoveSelectedDown()
{
    MoveSelected(+1, Tags::MoveDownClick());
}

// Steps, as a report numbers them: 104 the selection read (nothing selected fails here),
// 108 the copy put in, 110 the original taken out, 112 the copy selected, 114 and shown.
void Reordering::MoveSelected(int step, const QString& tag)
{
    ListView& list = m_services.list;
    Trap trap(m_services.report, tag);
    if (Busy())
        return;
    if (list.EntryCount() == 0)
        return;
    qint32 p = 0;
    // Nothing selected is reported as the reading of the selection fails.
    trap.Run(104, [&] { p = SelectedPosition(list); });
    const qint32 target = p + step;
    if (target < 1 || target > list.EntryCount()) { // already at that end
        list.FocusList();
        return;
    }
    // A copy goes in beyond the target's far side, then the original comes out.
    const qint32 insertAt = step < 0 ? target : target + 1;
    const qint32 removeAt = step < 0 ? p + 1 : p;
    trap.Run(108, [&] { list.InsertEntry(insertAt, list.EntryText(p)); });
    trap.Run(110, [&] { list.RemoveEntry(removeAt); });
    trap.Run(112, [&] { list.SelectEntry(target); });
    trap.Run(114, [&] { list.EnsureEntryVisible(target); });
    list.FocusList();
}

void Reordering::ClearList()
{
    Trap trap(m_services.report, Tags::ClearListClick());
    trap.Run(100, [&] {
        if (!Busy())
            m_services.list.ClearEntries();
    });
}

void Reordering::RemoveSelected()
{
    ListView& list = m_services.list;
    if (Busy() || list.EntryCount() == 0)
        return;
    if (const auto selected = list.SelectedIndex())
        list.RemoveEntry(*selected);
}

void Reordering::DeleteKeyPressed()
{
    RemoveSelected();
}

void Reordering::DoubleClicked()
{
    RemoveSelected();
}

void Reordering::EntryClicked(qint32 position)
{
    ListView& list = m_services.list;
    list.SetCustomCursor();
    // Read anew at every click; a missing or unreadable file leaves the picture as it was.
    const QString dragIcon = m_services.programFolder + QStringLiteral("/drag.ico");
    if (PathExists(m_services.fileSystem, dragIcon)) {
        try {
            list.LoadCursorPicture(dragIcon);
            list.SetCustomCursor();
        } catch (const Failure&) {
        }
    }
    m_dragEntry = list.KeyAt(position);
}

void Reordering::PointerPressed()
{
    m_buttonDown = true;
}

void Reordering::PointerMoved(float x, float y)
{
    ListView& list = m_services.list;
    BackgroundHover(m_services.windowCursor);
    if (!m_buttonDown)
        return;
    const std::optional<qint32> hit = list.HitTest(x, y);
    const std::optional<qint32> carried =
        m_dragEntry ? list.PositionOf(*m_dragEntry) : std::nullopt;
    if (!hit || !carried)
        return;
    const QString text = list.EntryText(*carried);
    if (text == list.EntryText(*hit))
        return;
    // The carried text changes places with the one under the pointer; the rows between keep theirs.
    list.SetEntryText(*carried, list.EntryText(*hit));
    list.SetEntryText(*hit, text);
    list.SelectEntry(*hit);
    m_dragEntry = list.KeyAt(*hit);

    const int screenY = m_services.pointer.ScreenPosition().y();
    if ((screenY < ScrollUpBelow) && (*hit > 1))
        list.EnsureEntryVisible(*hit - 1);
    else if ((screenY >= ScrollDownFrom) && (*hit < list.EntryCount()))
        list.EnsureEntryVisible(*hit + 1);
}

void Reordering::PointerReleased()
{
    m_buttonDown = false;
    m_services.list.SetStandardCursor();
}

} // namespace dravenholt
