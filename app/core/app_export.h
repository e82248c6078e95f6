#pragma once

// Symbols the host's engine looks up in the module.
#if defined(_WIN32)
#define VELORA_APP_EXPORT __declspec(dllexport)
#else
#define VELORA_APP_EXPORT __attribute__((visibility("default")))
#endif
