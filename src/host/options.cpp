#include "host/options.h"

#include <getopt.h>

#include <set>

namespace votri {

std::string Usage() {
  return "usage: votri [--drive-c DIR] [--console auto|stream|terminal|window]\n"
         "             [--audio auto|device|none] [--audio-out FILE.wav] [--help] [--version]\n";
}

namespace {

bool OneOf(const std::string& value, const std::set<std::string>& allowed) {
  return allowed.count(value) > 0;
}

}  // namespace

OptionsResult ParseOptions(const std::vector<std::string>& args) {
  static const option kLong[] = {
      {"drive-c", required_argument, nullptr, 'd'}, {"console", required_argument, nullptr, 'c'},
      {"audio", required_argument, nullptr, 'a'},   {"audio-out", required_argument, nullptr, 'o'},
      {"help", no_argument, nullptr, 'h'},          {"version", no_argument, nullptr, 'v'},
      {nullptr, 0, nullptr, 0}};
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  OptionsResult result;
  opterr = 0;
  optind = 0;  // a fresh scan every call
  int index = 0;
  for (int c; (c = getopt_long(static_cast<int>(copies.size()), argv.data(), ":", kLong, &index)) != -1;) {
    const std::string value = optarg ? optarg : "";
    // An empty folder or file name would quietly stand for the current folder, or for none.
    if (optarg && value.empty())
      return {{}, "votri: option '--" + std::string(kLong[index].name) + "' needs a value"};
    switch (c) {
      case 'd': result.options.driveC = value; break;
      case 'c':
        if (!OneOf(value, {"auto", "stream", "terminal", "window"}))
          return {{}, "votri: unknown console '" + value + "'"};
        result.options.console = value;
        break;
      case 'a':
        if (!OneOf(value, {"auto", "device", "none"}))
          return {{}, "votri: unknown audio mode '" + value + "'"};
        result.options.audio = value;
        break;
      case 'o': result.options.audioOut = value; break;
      case 'h': result.options.help = true; break;
      case 'v': result.options.version = true; break;
      default: {
        const std::string bad = copies[static_cast<std::size_t>(optind - 1)];
        return {{}, c == ':' ? "votri: option '" + bad + "' needs a value"
                             : "votri: unknown option '" + bad + "'"};
      }
    }
  }
  if (optind < static_cast<int>(copies.size()))
    return {{}, "votri: unexpected argument '" + copies[static_cast<std::size_t>(optind)] + "'"};
  return result;
}

}  // namespace votri
