#pragma once

#include <QString>

class QWidget;

namespace quillmere {

// The width a window needs to show its whole title: the title in the bold
// application font (window managers draw titles in it or in a smaller
// one) and room for the window's icon and buttons beside it.
int wholeTitleWidth(const QString &title);

// Keeps `window` at least that wide, now and whenever its title changes (a
// change of language retitles it), so that no title bar cuts the title.
void keepTitleWhole(QWidget &window);

} // namespace quillmere
