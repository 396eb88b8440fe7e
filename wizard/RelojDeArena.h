#pragma once
// The hourglass pointer for the length of a block, restored however the block ends.

#include <QApplication>
#include <QCursor>

class RelojDeArena {
public:
    RelojDeArena() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~RelojDeArena() { QApplication::restoreOverrideCursor(); }
    RelojDeArena(const RelojDeArena &) = delete;
    RelojDeArena &operator=(const RelojDeArena &) = delete;
};
