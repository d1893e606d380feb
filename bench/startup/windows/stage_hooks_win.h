#pragma once

// Marks the inner stages of busdesk's start from outside the window's code, by the windows it
// makes and the messages it sends: the form's window, its controls, the status bar's tooltip,
// the layout for the monitor's dpi (fonts, places, the close glyph), the status bar's panels,
// then showing the form. For the detailed build only: the hooks
// cost time of their own on every message.
namespace busdesk::bench {

void markInnerStages();

}  // namespace busdesk::bench
