#pragma once

#include <QObject>

class QWidget;

// Entry boxes that select their whole text when they get the focus.
//
//     auto* select = new SelectOnFocus(this);   // a child of the window
//     select->watch(txtAmount);
class SelectOnFocus : public QObject {
    Q_OBJECT
public:
    explicit SelectOnFocus(QObject* parent);

    void watch(QWidget* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
