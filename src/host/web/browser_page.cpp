#include "host/web/browser_page.h"

#include <emscripten.h>

namespace votri {
namespace {

// clang-format off
EM_JS(int, PagePresent, (), { return typeof Module.votriPage === "object" ? 1 : 0; });
EM_JS(void, PageAttach, (void* console, char* keyName, std::size_t size), {
  Module.votriPage.attach(console, keyName, size);
});
EM_JS(void, PageShowPicture, (const std::uint8_t* rgba, std::size_t size), {
  Module.votriPage.showPicture(HEAPU8.subarray(rgba, rgba + size));
});
EM_JS(void, PageShowText, (const char* lines), { Module.votriPage.showText(UTF8ToString(lines)); });
EM_JS(void, PageShowNotice, (const char* text), { Module.votriPage.showNotice(UTF8ToString(text)); });
EM_JS(void, PageShowCaption, (const char* line), { Module.votriPage.showCaption(UTF8ToString(line)); });
EM_ASYNC_JS(int, PageKeep, (const char* name, const char* bytes, std::size_t size), {
  const kept = await Module.votriPage.keep(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
  return kept ? 1 : 0;
});
// clang-format on

}  // namespace

bool PageIsPresent() { return PagePresent() != 0; }

// The console keeps only a reference to the page until it shows something: the page is
// made, after it, before anything is shown.
BrowserConsole::BrowserConsole(PollWait& wait) : WebConsole(page_, wait) { page_.Attach(*this); }

void BrowserPage::Attach(WebConsole& console) {
  PageAttach(&console, keyName_.data(), keyName_.size());
}

void BrowserPage::ShowPicture(std::span<const std::uint8_t> rgba) {
  PageShowPicture(rgba.data(), rgba.size());
}

void BrowserPage::ShowText(const std::string& lines) { PageShowText(lines.c_str()); }

void BrowserPage::ShowNotice(const std::string& text) { PageShowNotice(text.c_str()); }

void BrowserPage::ShowCaption(const std::string& line) { PageShowCaption(line.c_str()); }

bool BrowserStore::Keep(const std::string& name, std::span<const char> bytes) {
  return PageKeep(name.c_str(), bytes.data(), bytes.size()) != 0;
}

std::shared_ptr<SystemCalls> DriveSystemCalls(const std::filesystem::path& root) {
  if (!PageIsPresent()) return std::make_shared<SystemCalls>();
  return std::make_shared<StoringCalls>(root, std::make_shared<BrowserStore>());
}

}  // namespace votri

// A key press on the page, by its name and its modifiers (1 Ctrl, 2 Alt, 4 Meta); 1 when
// it is a key to the program.
extern "C" EMSCRIPTEN_KEEPALIVE int votri_page_key(votri::WebConsole* console, const char* key,
                                                   int modifiers) {
  return console->OnPageKey(key, votri::WebModifiers{.ctrl = (modifiers & 1) != 0,
                                                      .alt = (modifiers & 2) != 0,
                                                      .meta = (modifiers & 4) != 0})
             ? 1
             : 0;
}
