# The Debian packages the scripts install, and how the missing ones are installed.
# Sourced by scripts/run and scripts/setup.

# What building and running the program needs, and nothing more.
run_packages=(cmake g++ make pkg-config libpulse-dev libsdl2-dev libx11-dev libasound2-dev
              libsamplerate0-dev libncurses-dev)

# What the tests, the benchmarks, the fuzz targets, the package and the voice bank's check
# add. hyperfine and GNU time measure the benchmarks; tmux runs the terminal console's tests;
# Xvfb, openbox (a window manager, for full screen), xdotool and ImageMagick's import run
# the window's; a private PulseAudio server (pulseaudio, recorded with pulseaudio-utils'
# parec) the tests of what is heard; clang and its libFuzzer runtime build the fuzz targets;
# python3, libflite1, libespeak-ng1, sox and pocketsphinx-en-us regenerate the voice bank for
# the check that the committed one is what tools/ makes; debootstrap makes the clean root
# in which scripts/run is tried; valgrind counts a benchmark's instructions and llvm-14's
# llvm-cov reads what a fuzz run covered (scripts/fuzz --coverage).
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev hyperfine time tmux dpkg-dev file
               fakeroot lintian groff desktop-file-utils appstream xvfb openbox xdotool
               imagemagick pulseaudio pulseaudio-utils clang libclang-rt-14-dev
               python3 libflite1 libespeak-ng1 sox pocketsphinx-en-us debootstrap valgrind llvm-14)

# What scripts/web adds to build the program for a browser and for Node: Debian's emscripten
# (with its Node), and python3 to serve the page; the page's test drives Chromium over the
# DevTools protocol with python3-websocket.
web_packages=(cmake make emscripten nodejs python3 chromium python3-websocket)

# Installs those of the packages given that are missing, with apt-get as root or through
# sudo; apt_options go to apt-get install. Without root and without sudo one line says
# what to install and how, and the script ends with status 1.
apt_options=()
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "These packages are missing: ${missing[*]}; as root, install them with:" \
           "apt-get install ${apt_options[*]}${apt_options[*]:+ }${missing[*]}" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "Installing: ${missing[*]}" >&2
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 \
    install -y -qq "${apt_options[@]}" "${missing[@]}" >/dev/null
}
