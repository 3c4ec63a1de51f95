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
    static constexpr int DeleteKey = 46;
    // Screen rows (pixels from the top of the screen) that decide where a drag scrolls.
    static constexpr int ScrollUpBelow = 305;
    static constexpr int ScrollDownFrom = 365;

    explicit Reordering(ReorderingServices services);

    void PushButton3_Click(); // Move Up
    void PushButton5_Click(); // Move Down
    void PushButton6_Click(); // Clear List
    void ListView1_KeyDown(int keyCode);
    void ListView1_DblClick();

    void ListView1_ItemClick(qint32 position);
    void ListView1_MouseDown();
    // x and y in twips, relative to the list's client area.
    void ListView1_MouseMove(float x, float y);
    void ListView1_MouseUp();

    bool ButtonDown() const { return m_buttonDown; }

private:
    bool Busy() const;
    void RemoveSelected();

    ReorderingServices m_services;
    std::optional<EntryKey> m_dragEntry;
    bool m_buttonDown = false;
};

} // namespace dravenholt
