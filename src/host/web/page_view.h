#pragma once
// What the web console shows on the page: the picture in the canvas, the grid as text for
// screen readers, the captions, and the host's notices on a line of their own. The page itself is
// JavaScript; the build for the browser implements this over it.
#include <cstdint>
#include <span>
#include <string>

namespace votri {

class PageView {
 public:
  virtual ~PageView() = default;
  // The 640x480 picture as bytes red, green, blue, alpha, row by row.
  virtual void ShowPicture(std::span<const std::uint8_t> rgba) = 0;
  // The 80x30 grid as 30 lines of UTF-8, each ended by a line feed, trailing blanks removed.
  virtual void ShowText(const std::string& lines) = 0;
  // One line the host tells the user, outside the picture.
  virtual void ShowNotice(const std::string& text) = 0;
  // The words being spoken, as they are heard; the empty text once they have gone.
  virtual void ShowCaption(const std::string& line) = 0;
};

}  // namespace votri
