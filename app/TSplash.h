#pragma once

#include <QSvgRenderer>
#include <QWidget>

class QLabel;
class QTimer;

// The info window: a frameless 350 x 300 picture that stays on top of the
// main window, shows the program's version and closes itself after a few
// seconds. Closing only hides it; the main window owns it.
class TSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultCloseInterval = 5000;

    // The close interval counts from creation; tests pass a shorter one.
    explicit TSplash(QWidget *owner, int closeIntervalMs = DefaultCloseInterval);

    // Shows `version` in lVersion. The text is never translated.
    void setVersion(const QString &version);

    // Places the window over the middle of `owner`.
    void centreOn(const QWidget *owner);

    QLabel *lVersion = nullptr;
    QTimer *MyTimer = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void MyTimerTimer();

    QSvgRenderer background_;
};
