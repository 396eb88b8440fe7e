// The hourglass pointer for the length of a block: long work shows it and the normal pointer
// returns at the block's end, also when the work ends by an error.
#pragma once

#include <QApplication>
#include <QCursor>

class RelojDeArena {
public:
    RelojDeArena() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~RelojDeArena() { QApplication::restoreOverrideCursor(); }
    RelojDeArena(const RelojDeArena &) = delete;
    RelojDeArena &operator=(const RelojDeArena &) = delete;
};
