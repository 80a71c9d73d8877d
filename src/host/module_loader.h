#pragma once
// Loads the program's modules from one fixed folder, derived from the real path of the
// running program: its private library folder when the program is installed
// (<bindir>/../lib/<multiarch>/votri), else the program's own folder (the build tree).
// Never from a search path, the working folder or the environment.
#include <filesystem>
#include <string>

namespace votri {

// The folder the modules of the program in executableFolder are loaded from.
std::filesystem::path ModuleFolder(const std::filesystem::path& executableFolder);

// Loads the module file of that name (once: it stays loaded to the end of the process, as
// what it made may be in use until then) and gives its table, votri_module. Throws
// std::runtime_error with one line, starting with what (what the module is for), when the
// module is missing, cannot be loaded, has no table or holds another build's stamp.
const void* LoadModuleTable(const std::string& file, const std::string& what);

}  // namespace votri
