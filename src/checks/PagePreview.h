#pragma once

#include <QDialog>

class Page;

// The page window "Preview": the printed page as an image, scrollable.
class PagePreview : public QDialog {
    Q_OBJECT
public:
    explicit PagePreview(const Page& page, QWidget* parent = nullptr);

    // Shows `page` modally (through ModalRunner) until the user closes it.
    static void show(const Page& page);
};
