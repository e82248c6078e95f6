#pragma once

#include <windows.h>

namespace velora {

using DwmSetWindowAttributeFunction = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);

// DwmSetWindowAttribute, through a seam: Wine takes the title-bar attributes without drawing
// them, so tests put their own function here to see what the host asked for.
HRESULT SetDwmWindowAttribute(HWND window, DWORD attribute, const void* value, DWORD size);

// Returns the function in place before.
DwmSetWindowAttributeFunction
ReplaceDwmSetWindowAttributeForTesting(DwmSetWindowAttributeFunction function);

} // namespace velora
