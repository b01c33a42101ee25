// Clipboard: the system clipboard behind an interface; in memory when headless.
#pragma once

#include <memory>
#include <string>

namespace cm {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string GetText() = 0;

  /// The clipboard in use (memory by default; the window backend installs the system one).
  static Clipboard& current();
  static void Install(std::unique_ptr<Clipboard> c);
};

class MemoryClipboard : public Clipboard {
 public:
  void SetText(const std::string& text) override { text_ = text; }
  std::string GetText() override { return text_; }

 private:
  std::string text_;
};

}  // namespace cm
