#pragma once

#include "pages/ReportControl.h"

#include <QList>
#include <QString>

// One band of a report layout: its kind, its name (by which captions find
// it), its height in twips as laid out (0: it takes no room), and its
// controls in drawing order (a later control is drawn over earlier ones).
//
// A section kept together is never split across pages: an occurrence that
// no longer fits starts the next page; a group header kept together also
// starts the next page when what its group prints first no longer fits
// under it. Others split between text lines only
// when a growing field made them taller than the room left. A group header
// with newPageBefore starts every group but the first on a new page.
class ReportSection {
public:
    enum class Kind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

    ReportSection(Kind kind, QString name, int height);

    Kind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    int height() const { return m_height; }
    bool keepTogether() const { return m_keepTogether; }
    bool newPageBefore() const { return m_newPageBefore; }
    ReportSection& setKeepTogether(bool on = true);
    ReportSection& setNewPageBefore(bool on = true);

    ReportControl& label(const QString& name, const QString& caption, int left, int top, int width, int height);
    ReportControl& field(const QString& name, const QString& fieldName, int left, int top, int width, int height);
    ReportControl& line(const QString& name, int left, int top, int width, int height);
    ReportControl& shape(const QString& name, int left, int top, int width, int height);

    const QList<ReportControl>& controls() const { return m_controls; }
    // The control named `name` (exactly), or nullptr.
    const ReportControl* control(const QString& name) const;
    ReportControl* control(const QString& name);
    // Takes the control named `name` out; false when there is none.
    bool removeControl(const QString& name);

private:
    ReportControl& add(ReportControl::Kind kind, const QString& name, const QString& text, int left, int top,
                       int width, int height);

    Kind m_kind;
    QString m_name;
    int m_height;
    bool m_keepTogether = false;
    bool m_newPageBefore = false;
    QList<ReportControl> m_controls;
};
