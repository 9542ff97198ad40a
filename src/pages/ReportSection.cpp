/*
 * Builds up one section of a layout: the setters return the section, so calls can be chained,
 * while the four makers of controls all go through add() and return the new control for further
 * settings. Names are not checked for duplicates, and lookup and removal take the first match in
 * drawing order.
 */
#include "pages/ReportSection.h"

// A negative height becomes 0: -20 gives a section that takes no room.
ReportSection::ReportSection(Kind kind, QString name, int height)
    : m_kind(kind)
    , m_name(std::move(name))
    , m_height(qMax(0, height))
{
}

ReportSection& ReportSection::setKeepTogether(bool on)
{
    m_keepTogether = on;
    return *this;
}

ReportSection& ReportSection::setNewPageBefore(bool on)
{
    m_newPageBefore = on;
    return *this;
}

// The reference points into m_controls, so finish with it before adding or removing another
// control, which may move the list's elements.
ReportControl& ReportSection::add(ReportControl::Kind kind, const QString& name, const QString& text, int left,
                                  int top, int width, int height)
{
    ReportControl control;
    control.kind = kind;
    control.name = name;
    control.text = text;
    control.rect = QRect(left, top, width, height);
    m_controls.append(control);
    return m_controls.last();
}

ReportControl& ReportSection::label(const QString& name, const QString& caption, int left, int top, int width,
                                    int height)
{
    return add(ReportControl::Kind::Label, name, caption, left, top, width, height);
}

// The field's name is kept in `text`, where a label keeps its caption; only the kind tells them
// apart.
ReportControl& ReportSection::field(const QString& name, const QString& fieldName, int left, int top, int width,
                                    int height)
{
    return add(ReportControl::Kind::TextBox, name, fieldName, left, top, width, height);
}

ReportControl& ReportSection::line(const QString& name, int left, int top, int width, int height)
{
    return add(ReportControl::Kind::Line, name, QString(), left, top, width, height);
}

ReportControl& ReportSection::shape(const QString& name, int left, int top, int width, int height)
{
    return add(ReportControl::Kind::Shape, name, QString(), left, top, width, height);
}

const ReportControl* ReportSection::control(const QString& name) const
{
    for (const ReportControl& c : m_controls) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

ReportControl* ReportSection::control(const QString& name)
{
    for (ReportControl& c : m_controls) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

// Later controls move down one place, keeping their drawing order; pointers from control() don't
// survive this.
bool ReportSection::removeControl(const QString& name)
{
    for (qsizetype i = 0; i < m_controls.size(); ++i) {
        if (m_controls.at(i).name == name) {
            m_controls.removeAt(i);
            return true;
        }
    }
    return false;
}
