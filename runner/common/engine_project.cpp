/*
 * Builds the engine's three file paths from one folder and fills the plain VeloraEngineProject the
 * engine reads. The argument pointers for it are made separately by ArgumentPointers.
 */
#include "engine_project.h"

namespace velora {

namespace {

#if defined(_WIN32)
// Widens literals on Windows so they concatenate with the wide Path type.
#define VELORA_PATH(text) L##text
#else
#define VELORA_PATH(text) text
#endif

const EngineProject::Path kFolderSeparator =
#if defined(_WIN32)
    L"\\";
#else
    "/";
#endif

} // namespace

EngineProject::EngineProject(const Path& folder)
    : assets_path_(folder + kFolderSeparator + VELORA_PATH("app_assets"))
    , icu_data_path_(folder + kFolderSeparator + VELORA_PATH("icudtl.dat"))
    , module_path_(folder + kFolderSeparator + VELORA_PATH("app.so")) {}

VeloraEngineProject EngineProject::Describe(const std::vector<const char*>& argv) const {
    // Value-initialised first, so any field not set below is null or 0.
    VeloraEngineProject project{};
    project.struct_size = sizeof(VeloraEngineProject);
    project.assets_path = assets_path_.c_str();
    project.icu_data_path = icu_data_path_.c_str();
    project.module_path = module_path_.c_str();
    // An empty entry point is passed as null rather than as an empty string.
    project.entry_point = entry_point_.empty() ? nullptr : entry_point_.c_str();
    // The count comes from the stored arguments, so argv should be the vector ArgumentPointers
    // returned for this same project.
    project.entry_argc = static_cast<int>(entry_point_arguments_.size());
    project.entry_argv = argv.empty() ? nullptr : argv.data();
    project.render_option = 0;
    project.thread_option = 0;
    return project;
}

std::vector<const char*> EngineProject::ArgumentPointers() const {
    std::vector<const char*> argv;
    argv.reserve(entry_point_arguments_.size());
    for (const std::string& argument : entry_point_arguments_) {
        // Points into the stored strings; a later set_entry_point_arguments leaves these pointers
        // dangling.
        argv.push_back(argument.c_str());
    }
    return argv;
}

} // namespace velora
