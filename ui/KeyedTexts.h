#pragma once

#include <QString>

namespace quillmere {

// The language table's texts by key, as the main window offers them to its
// dialogs: a dialog asks its parent for its caption without knowing the
// window.
class KeyedTexts {
public:
    virtual QString Getressource(const QString &key) const = 0;

protected:
    KeyedTexts() = default;
    ~KeyedTexts() = default;
    KeyedTexts(const KeyedTexts &) = default;
    KeyedTexts &operator=(const KeyedTexts &) = default;
};

} // namespace quillmere
