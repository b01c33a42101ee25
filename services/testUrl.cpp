/*
 * Builds a store link ending in a local-time stamp and logs it twice at start, once per stamp
 * form.
 */
#include "services/testUrl.h"

#include <cstdio>

#include "platform/core/Log.h"

namespace cm {

namespace {
std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

std::string TwoDigits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// tm_mon counts from 0, hence the + 1: 5 March, 14:07:09 gives "0305140709".
std::string MonthToSecond(const std::tm& t) {
  return TwoDigits(t.tm_mon + 1) + TwoDigits(t.tm_mday) + TwoDigits(t.tm_hour) + TwoDigits(t.tm_min) +
         TwoDigits(t.tm_sec);
}
}  // namespace

std::string testUrl::StampFull(const std::tm& t) { return std::to_string(t.tm_year + 1900) + MonthToSecond(t); }

std::string testUrl::StampShort(const std::tm& t) {
  // The year is not padded: 2009 gives "9", 2024 gives "24".
  return std::to_string((t.tm_year + 1900) % 100) + MonthToSecond(t);
}

std::string testUrl::Link(const std::string& stamp) {
  return kStoreDetails + "?id=" + kPackageId + "&time=" + stamp;
}

void testUrl::Start() {
  Log::Info(Link(StampFull(LocalNow())));
  Log::Info(Link(StampShort(LocalNow())));
}

}  // namespace cm
