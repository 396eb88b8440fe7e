// The hourglass pointer for the length of a block: long work shows it and the normal pointer
// returns at the block's end, also when the work ends by an error. The one guard of the
// program: without a graphical application (command-line tools, some tests) it does nothing.
#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

class RelojDeArena {
public:
    RelojDeArena()
    {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            activo_ = true;
        }
    }
    ~RelojDeArena() { restaura(); }
    RelojDeArena(const RelojDeArena &) = delete;
    RelojDeArena &operator=(const RelojDeArena &) = delete;

    // The normal pointer again before the block ends (a message about to be shown)
    void restaura()
    {
        if (activo_)
            QGuiApplication::restoreOverrideCursor();
        activo_ = false;
    }

private:
    bool activo_ = false;
};
