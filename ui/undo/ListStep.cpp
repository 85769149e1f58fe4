/*
 * Runs one of two stored callbacks per undo or redo.
 */
#include "ui/undo/ListStep.h"

#include <utility>

namespace quillmere {

ListStep::ListStep(const QString &text, Move back, Move forth)
    : QUndoCommand(text), back_(std::move(back)), forth_(std::move(forth))
{
}

void ListStep::undo() { back_(); }

void ListStep::redo()
{
    // Reading the flag also clears it, so later redos reach forth_.
    if (std::exchange(made_, false))
        return;
    forth_();
}

} // namespace quillmere
