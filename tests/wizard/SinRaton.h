// For the keyboard-only tests: counts the mouse presses and releases the application sees
// while it lives, so a test can show that no mouse event took part.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>

class SinRaton : public QObject {
public:
    SinRaton() { QApplication::instance()->installEventFilter(this); }
    ~SinRaton() override { QApplication::instance()->removeEventFilter(this); }
    int Eventos() const { return eventos_; }

protected:
    bool eventFilter(QObject *, QEvent *Evento) override
    {
        switch (Evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: ++eventos_; break;
        default: break;
        }
        return false;
    }

private:
    int eventos_ = 0;
};
