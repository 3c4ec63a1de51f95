#pragma once

#include "platform/ListView.h"

#include <QString>

#include <optional>

namespace dravenholt {

class ErrorReport;
class FileSystem;
class PointerPosition;
class WindowCursor;

struct ReorderingServices {
    ListView& list;
    WindowCursor& windowCursor;
    const FileSystem& fileSystem;
    const PointerPosition& pointer;
    ErrorReport& report;
    QString programFolder;
};

// Setting the print order and pruning the list: the move buttons, clearing, the Delete key,
// double-click, and dragging an entry to another place. All of them act on the selected entry;
// all but dragging do nothing while the window shows the hourglass.
class Reordering final {
public:
    // Screen rows (pixels from the top of the screen) that decide where a drag scrolls.
    static constexpr int ScrollUpBelow = 305;
    static constexpr int ScrollDownFrom = 365;

    explicit Reordering(ReorderingServices services);

    void MoveSelectedUp();   // Move Up
    void MoveSelectedDown(); // Move Down
    void ClearList();        // Clear List
    void DeleteKeyPressed(); // whatever the modifiers
    void DoubleClicked();

    void EntryClicked(qint32 position);
    void PointerPressed();
    // x and y in twips, relative to the list's client area.
    void PointerMoved(float x, float y);
    void PointerReleased();

    bool ButtonDown() const { return m_buttonDown; }

private:
    bool Busy() const;
    void RemoveSelected();
    // The selected entry one row up (-1) or down (+1), reported under the button's tag.
    void MoveSelected(int step, const QString& tag);

    ReorderingServices m_services;
    std::optional<EntryKey> m_dragEntry;
    bool m_buttonDown = false;
};

} // namespace dravenholt
