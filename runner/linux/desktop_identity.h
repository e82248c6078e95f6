#pragma once

namespace velora {

// How the desktop knows the program: the name its windows carry (the X11 window class
// "velora_apps", the Wayland application id "velora-apps" of its desktop entry) and the
// window icon in every theme size. Call after the application object exists, before any window.
void ApplyDesktopIdentity();

} // namespace velora
