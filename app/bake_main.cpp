// carvemoor-bake BOOK [W H]: starts the game as a W x H window would show it (a phone's 780 x
// 1688 by default), a few frames in, with the picture book recording, and writes the book: the
// interface's pictures that cost more to draw than to download. The browser build embeds it and
// reads them in place of drawing them at start-up.
#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// Run under node: the book is written in the program's own file system, then copied out.
EM_JS(void, cm_copy_out, (const char* from, const char* to), {
  require('fs').writeFileSync(UTF8ToString(to), FS.readFile(UTF8ToString(from)));
});
#endif

#include "app/GameApp.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/PictureBook.h"

using namespace cm;

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: carvemoor-bake BOOK [WIDTH HEIGHT]\n");
    return 2;
  }
  const std::string book = argv[1];
  Screen::SetSize(argc == 4 ? std::atoi(argv[2]) : 780, argc == 4 ? std::atoi(argv[3]) : 1688);
  Log::SetEchoLevel(LogLevel::Warning);
  PictureBook::SetRecording(true);
  {
    Engine engine;
    GameApp app(engine, "");
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
  }
  // Left to be drawn at start: the badges and signs (smooth fills, quick to draw, tens of KiB
  // to download) and the hand's ring and dot. Measured, the icons take 5 to 14 ms of drawing per
  // KiB of their compressed pixels, the rounded faces 4 to 40, the badges under 1.5.
  for (const char* cheap : {"badge ", "sign ", "hand TutorialRing", "hand TutorialDot"}) PictureBook::Drop(cheap);
#ifdef __EMSCRIPTEN__
  const std::string written = "/picture-book";
#else
  const std::string written = book;
#endif
  std::string error;
  if (!PictureBook::Save(written, &error)) {
    std::fprintf(stderr, "carvemoor-bake: %s\n", error.c_str());
    return 1;
  }
#ifdef __EMSCRIPTEN__
  cm_copy_out(written.c_str(), book.c_str());
#endif
  std::printf("carvemoor-bake: %zu pictures in %s\n", PictureBook::pageCount(), book.c_str());
  return 0;
}
