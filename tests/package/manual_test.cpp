// The manual, the desktop entry and the AppStream metadata, checked with the tools that
// read them.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "host/options.h"
#include "package/shell.h"
#include "support/files.h"

namespace votri {
namespace {

namespace fs = std::filesystem;
using testing::ProgramVersion;
using testing::Quoted;
using testing::Shell;

const fs::path kBuiltManual = fs::path(VOTRI_BINARY).parent_path() / "packaging" / "votri.1";
const fs::path kPackaging = fs::path(VOTRI_SOURCE_DIR) / "packaging";

// The manual as it reads, without its roff escapes for the hyphen.
std::string ManualText() {
  std::string text = testing::FileBytes(kBuiltManual);
  for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.replace(at, 2, "-");
  return text;
}

TEST(Manual, GroffFormatsItWithoutAWarning) {
  ASSERT_TRUE(fs::is_regular_file(kBuiltManual));
  for (const char* device : {"utf8", "ps"}) {
    const auto r = Shell("groff -man -ww -T" + std::string(device) + " " +
                         Quoted(kBuiltManual.string()) + " > /dev/null");
    EXPECT_EQ(r.status, 0) << device;
    EXPECT_EQ(r.err, "") << device;
  }
}

// Every option, short and long, and every variable that --help and votri say --help name is
// in the manual, and the manual's version is the program's.
TEST(Manual, DescribesEverythingTheHelpNames) {
  const auto help = testing::RunProgram({"--help"}, "");
  ASSERT_EQ(help.status, 0);
  const auto sayHelp = testing::RunProgram({"say", "--help"}, "");
  ASSERT_EQ(sayHelp.status, 0);
  std::set<std::string> named;
  const std::regex option(R"((^|[ ,])(--?[A-Za-z][a-z-]*))");
  const std::regex variable(R"(\b(VOTRI_DRIVE_C|BLASTER|XDG_DATA_HOME)\b)");
  for (const std::string& text : {help.out, sayHelp.out})
    for (const std::regex& pattern : {option, variable})
      for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        named.insert((*it)[it->size() - 1]);
  EXPECT_GE(named.size(), 13u);  // -h -V -o, seven long options besides, three variables
  const std::string manual = ManualText();
  for (const std::string& name : named) EXPECT_NE(manual.find(name), std::string::npos) << name;

  EXPECT_NE(manual.find("\"votri " + ProgramVersion() + "\""), std::string::npos);
}

// The entry starts the window console with sound.
TEST(DesktopEntry, StartsTheWindowConsoleWithSound) {
  std::istringstream entry(testing::FileBytes(kPackaging / "org.votri.Votri.desktop"));
  std::vector<std::string> words;
  for (std::string line; std::getline(entry, line);)
    if (line.starts_with("Exec=")) {
      std::istringstream exec(line.substr(5));
      for (std::string word; exec >> word;) words.push_back(word);
    }
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words[0], "votri");
  const OptionsResult parsed = ParseOptions(words);
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.request, Request::kRun);
  EXPECT_EQ(parsed.options.console, ConsoleKind::kWindow);
  EXPECT_EQ(parsed.options.audio, AudioMode::kDevice);
}

TEST(DesktopEntry, TheValidatorsPass) {
  const auto desktop =
      Shell("desktop-file-validate " + Quoted((kPackaging / "org.votri.Votri.desktop").string()));
  EXPECT_EQ(desktop.status, 0) << desktop.out << desktop.err;
  const auto appstream = Shell("appstreamcli validate --no-net " +
                               Quoted((kPackaging / "org.votri.Votri.metainfo.xml").string()));
  EXPECT_EQ(appstream.status, 0) << appstream.out << appstream.err;
  // The newest release it lists is this version.
  const std::string metainfo = testing::FileBytes(kPackaging / "org.votri.Votri.metainfo.xml");
  EXPECT_NE(metainfo.find("<release version=\"" + ProgramVersion() + "\""), std::string::npos);
}

}  // namespace
}  // namespace votri
