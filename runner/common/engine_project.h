#pragma once

#include "velora_engine.h"

#include <string>
#include <vector>

namespace velora {

// What the host asks the engine to run: the module, its assets and ICU data inside one folder,
// the entry point and its arguments. Copies are deep; a copy that fails part way releases what
// it had built.
class EngineProject {
public:
    using Path = std::basic_string<VeloraPathChar>;

    // The engine's layout in `folder`: "<folder>/app_assets", "<folder>/icudtl.dat",
    // "<folder>/app.so" (backslashes on Windows).
    explicit EngineProject(const Path& folder);

    const Path& assets_path() const { return assets_path_; }
    const Path& icu_data_path() const { return icu_data_path_; }
    const Path& module_path() const { return module_path_; }

    // Empty: the module's default entry.
    const std::string& entry_point() const { return entry_point_; }

    const std::vector<std::string>& entry_point_arguments() const { return entry_point_arguments_; }
    void set_entry_point_arguments(std::vector<std::string> arguments) {
        entry_point_arguments_ = std::move(arguments);
    }

    // The description the engine takes; it points into this project and into `argv`, which
    // must outlive it (see ArgumentPointers).
    VeloraEngineProject Describe(const std::vector<const char*>& argv) const;
    std::vector<const char*> ArgumentPointers() const;

private:
    Path assets_path_;
    Path icu_data_path_;
    Path module_path_;
    std::string entry_point_;
    std::vector<std::string> entry_point_arguments_;
};

} // namespace velora
