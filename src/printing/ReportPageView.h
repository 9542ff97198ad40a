#pragma once

#include "printing/Page.h"

#include <QWidget>

// Shows one page on the screen at a zoom (1.0: actual size), white on the
// window's background with a thin frame, drawn by the same painter as the
// printer and the PDF.
class ReportPageView : public QWidget {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget* parent = nullptr);

    void setPage(const Page* page);   // not owned; nullptr: nothing
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize pageSize() const;

    const Page* m_page = nullptr;
    double m_zoom = 1.0;
};
