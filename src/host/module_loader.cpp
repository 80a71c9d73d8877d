#include "host/module_loader.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string_view>

#include "module_stamp.h"

namespace votri {
namespace {

namespace fs = std::filesystem;

// The real path of the running program, symbolic links resolved. Unlike the voice bank's
// look-up, no fallback: code is loaded only from beside the program itself.
fs::path ProgramFolder(const std::string& what) {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error || !program.is_absolute()) {
    throw std::runtime_error(what + " cannot be loaded: the program's own folder is unknown");
  }
  return program.parent_path();
}

std::string LastLoadError() {
  const char* error = dlerror();
  return error ? error : "unknown error";
}

}  // namespace

fs::path ModuleFolder(const fs::path& executableFolder) {
  const fs::path installed = (executableFolder / VOTRI_MODULE_FOLDER_FROM_BINDIR).lexically_normal();
  std::error_code error;
  return fs::is_directory(installed, error) ? installed : executableFolder;
}

const void* LoadModuleTable(const std::string& file, const std::string& what) {
  const fs::path path = ModuleFolder(ProgramFolder(what)) / file;
  // An absolute path: dlopen looks nowhere else.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) throw std::runtime_error(what + " cannot be loaded: " + LastLoadError());
  const auto* stamp = static_cast<const char*>(dlsym(module, "votri_module_stamp"));
  if (stamp == nullptr || std::string_view(stamp) != VOTRI_MODULE_STAMP) {
    dlclose(module);
    throw std::runtime_error(what + " cannot be loaded: " + path.string() +
                             " comes from another build of votri");
  }
  const void* table = dlsym(module, "votri_module");
  if (table == nullptr) {
    dlclose(module);
    throw std::runtime_error(what + " cannot be loaded: " + path.string() + " has no table");
  }
  return table;
}

}  // namespace votri
