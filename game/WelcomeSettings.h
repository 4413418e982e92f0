// The maker's addresses the title scene sends the player to: the award page, the
// social page, the support mail box and the maker's list of apps shown by the
// more-games button. They are settings of this build, not read from anywhere.
#pragma once

namespace WelcomeSettings {
constexpr const char* kAwardPageAddress = "https://www.velmora-games.example/awards";
constexpr const char* kSocialPageAddress = "https://social.velmora-games.example/velmora";
constexpr const char* kSupportMailAddress = "support@velmora-games.example";
constexpr const char* kAppListAddress = "market://search?q=pub:Velmora+Games";
constexpr const char* kFeedbackSubject = "Feedback about Velmora!(Android) V";
}  // namespace WelcomeSettings
