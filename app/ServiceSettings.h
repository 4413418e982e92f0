// The maker's identifiers the host services are asked with: the app's store page,
// the more-games account and the full-screen ad unit, the rating prompt's text, and
// what the photo's sharing carries (the store link in the share mail, the contest's
// mail box, the social network's application id).
#pragma once

namespace ServiceSettings {
constexpr const char* kStorePageAddress = "market://details?id=com.velmora.salon";
constexpr const char* kMoreGamesAccount = "VELMORA2026KID";   // 14 upper-case letters and digits
constexpr const char* kFullScreenAdUnit = "a3f9c1e07b2d684";  // 15 lower-case hex digits
constexpr const char* kRatingMessage =
    "If you like this game please rate it to keep free updates coming. Thanks!";
constexpr const char* kShareMailStoreLink = "https://play.google.com/store/apps/details?id=com.velmora.salon";
constexpr const char* kContestMailAddress = "contest@velmora-games.example";
constexpr const char* kSocialAppId = "493027561184290";  // 15 digits
}  // namespace ServiceSettings
