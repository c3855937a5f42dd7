// Panel classes that other features open with data: two list panels that turn a record group into grid rows
// (one row per frame, or all at once), a digit reel that stops on a digit, and a rolling number effect that
// removes itself; plus the digit row the effect fills. Native panel classes registered by name, so a script
// class of the same name in a package replaces any of them.
#pragma once

namespace ui {

void RegisterListBuilders();

}  // namespace ui
