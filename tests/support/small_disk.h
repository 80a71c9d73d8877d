#pragma once
// A small tmpfs mounted on a folder for one test, so that writes there meet a full disk;
// unmounted with the test. Mounting needs root: a test skips when it is not possible.
#include <sys/mount.h>

#include <filesystem>
#include <string>

namespace votri::testing {

class SmallDisk {
 public:
  // size as mount takes it: "4k", "64k".
  explicit SmallDisk(const std::filesystem::path& folder, const std::string& size = "4k")
      : folder_(folder) {
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
};

}  // namespace votri::testing
