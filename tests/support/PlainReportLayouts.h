#pragma once

class Database;

// Plain layouts for every report that has none registered yet, so that
// tests of the dialogs can run reports through the recording presenter:
// each is made from what the report's builder hands over on `db` (a
// section and a label for each caption, a group level when the report has
// groups, no bound fields). Layouts already registered are kept.
namespace PlainReportLayouts {

void installMissing(Database& db);

} // namespace PlainReportLayouts
