#pragma once

#include <QUndoCommand>

#include <functional>

namespace quillmere {

// One undoable change of the window's lists, recorded after the window made
// it: so the first redo(), which QUndoStack::push() calls, does nothing.
// Going back and going forth again are the window's to say.
class ListStep : public QUndoCommand {
public:
    using Move = std::function<void()>;

    ListStep(const QString &text, Move back, Move forth);

    void undo() override;
    void redo() override;

private:
    Move back_;
    Move forth_;
    bool made_ = true;
};

} // namespace quillmere
