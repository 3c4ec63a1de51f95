#pragma once

namespace dravenholt {

// How long one call into the office may take before the office is ended (OfficeThread), on
// every system: long enough to load, or print, a workbook of thousands of pages.
constexpr int OfficeCallDeadlineMs = 600000;

} // namespace dravenholt
