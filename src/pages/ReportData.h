#pragma once

#include "pages/ReportRow.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class ReportRowSource;

// What a report shows, as the report builders hand it to the report engine:
// display text only. Builders keep money as Currency while they sum and
// format it (once) for display; the engine never reads numbers back.
//
// A row maps a bound field's name to its text. A report without a group
// level fills `rows`; a report with one group level fills `groups`, each
// with the fields its group header and footer show and its detail rows.
// Every other text a layout shows that is not a fixed label arrives as a
// caption, keyed by the section's and the control's names; a key that the
// layout does not have is an error the engine reports. A builder may also
// keep sections together for its run (never split across pages, as if the
// layout kept them), by name; a name the layout does not have is an error
// too.
//
// A long report comes from a source instead (ReportRowSource): its rows,
// groups and captions are then the source's, read as the pages need them,
// and copies of the data share the source and what it has read.

struct ReportGroup {
    ReportRow fields;
    QList<ReportRow> rows;
};

struct ReportCaption {
    QString section;
    QString control;
    QString text;
};

struct ReportData {
    QList<ReportRow> rows;
    QList<ReportGroup> groups;
    QList<ReportCaption> captions;
    QStringList keptTogether;
    std::shared_ptr<ReportRowSource> source;

    void setCaption(const QString& section, const QString& control, const QString& text)
    {
        captions.append({section, control, text});
    }
    void keepTogether(const QString& section)
    {
        if (!keptTogether.contains(section))
            keptTogether.append(section);
    }

    // The rows, groups and captions read so far: the source's when there is
    // one, else these.
    const ReportData& read() const;
    // Reads whatever the source has left and keeps all of it here, the
    // source let go (copies that still share it are not changed). False
    // when reading failed; what was read is kept.
    bool readAll();
    // True when the source could not read every row (already reported).
    bool readFailed() const;
};
