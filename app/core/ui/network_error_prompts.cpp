/*
 * Holds the single installed prompt maker in a function-local static: install replaces it and
 * destroys the old one, and installed lends a non-owning pointer, null until installed.
 */
#include "core/ui/network_error_prompts.h"

namespace velora {

namespace {

std::unique_ptr<NetworkErrorPrompts>& installedPrompts() {
    static std::unique_ptr<NetworkErrorPrompts> prompts;
    return prompts;
}

} // namespace

void NetworkErrorPrompts::install(std::unique_ptr<NetworkErrorPrompts> prompts) {
    installedPrompts() = std::move(prompts);
}

const NetworkErrorPrompts* NetworkErrorPrompts::installed() {
    return installedPrompts().get();
}

} // namespace velora
