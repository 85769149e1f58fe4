#pragma once

#include "lang/OwnTexts.h"

#include <span>

namespace quillmere {

// The texts of saving onto a TomTom device (the "Save to device" dialog and
// the core's messages about category names, icons and categories), in
// German and French, keyed like ownTexts().
std::span<const OwnText> DeviceTexts();

} // namespace quillmere
