/*
 * Routes DWM attribute calls through a replaceable function pointer that starts as
 * DwmSetWindowAttribute.
 */
#include "dwm_attribute.h"

#include <dwmapi.h>

namespace velora {

namespace {
DwmSetWindowAttributeFunction g_set_attribute = DwmSetWindowAttribute;
} // namespace

HRESULT SetDwmWindowAttribute(HWND window, DWORD attribute, const void* value, DWORD size) {
    return g_set_attribute(window, attribute, value, size);
}

DwmSetWindowAttributeFunction
ReplaceDwmSetWindowAttributeForTesting(DwmSetWindowAttributeFunction function) {
    const DwmSetWindowAttributeFunction previous = g_set_attribute;
    // Null puts the system function back, so a test can restore it either with the returned
    // pointer or with null.
    g_set_attribute = function != nullptr ? function : DwmSetWindowAttribute;
    return previous;
}

} // namespace velora
