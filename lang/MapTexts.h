#pragma once

#include "lang/OwnTexts.h"

#include <span>

namespace quillmere {

// The map's own texts (the map window, its view and dialog, and its place
// in the main window), in German and French, keyed like ownTexts().
std::span<const OwnText> MapTexts();

} // namespace quillmere
