#pragma once

#include <QDialog>

class QLabel;
class QScrollArea;

// The help window: a fixed 640 x 480 tool window that shows the short
// manual (HTML with paragraphs and bold) in a vertically scrolling area.
class TReadme : public QDialog {
    Q_OBJECT
public:
    // `readmeText` is the manual in the current language, asked of the main
    // window once, at creation.
    TReadme(const QString &readmeText, QWidget *owner);

    QScrollArea *VertScrollBox1 = nullptr;
    QLabel *lReadme = nullptr;
};
