// The services a desktop gives the game in place of a phone's: mail goes to an
// outbox as a MIME message, analytics events to a JSON-lines log, web addresses to
// the desktop's opener. Each answers whether it worked.
#pragma once

#include <string>
#include <vector>

namespace desktop {

// Writes a MIME message (text body, the attachment base64-encoded when it can be
// read) into `outboxFolder`; answers the .eml path, or "" on failure.
std::string writeMail(const std::string& outboxFolder, const std::string& to, const std::string& subject,
                      const std::string& body, const std::string& attachmentPath);

// Appends {"event":…,"attributes":[…]} as one line to `logPath`.
bool appendAnalyticsEvent(const std::string& logPath, const std::string& event,
                          const std::vector<std::string>& attributes);

// Opens http, https and mailto addresses with xdg-open (no shell involved); any
// other address is refused. With `printOnly` the address is only printed.
bool openAddress(const std::string& address, bool printOnly);

std::string jsonQuoted(const std::string& text);
std::string base64Lines(const std::vector<unsigned char>& bytes);  // 76-column MIME lines

}  // namespace desktop
