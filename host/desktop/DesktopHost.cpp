#include "host/desktop/DesktopHost.h"

#include <dirent.h>
#include <sys/stat.h>

#include "app/AppInfo.h"
#include "host/desktop/DesktopFolders.h"
#include "host/desktop/DesktopServices.h"
#include "host/desktop/DesktopStandIns.h"
#include "platform/base/Log.h"
#include "platform/host/HostReceiver.h"

namespace desktop {

namespace {
// Empty pieces are kept so that fields hold their positions: "a||b" gives "a", "" and "b". Even an
// empty text gives one empty piece, so the first element can be used without a test.
std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Lets an action read a field the game left out as an empty string instead of running past the
// end.
std::string part(const std::vector<std::string>& parts, size_t i) { return i < parts.size() ? parts[i] : ""; }
}  // namespace

DesktopHost::DesktopHost(bool headless) : headless_(headless) {
    // When headless the box stays empty, and ask tests for that before it calls it.
    if (!headless_) messageBox_ = showSdlMessageBox;
}

void DesktopHost::note(const std::string& line) {
    journal_.push_back(line);
    platform::logPrintf(platform::LogPriority::Info, "desktop", "%s", line.c_str());
}

std::string DesktopHost::folderFor(const std::string& sub) const {
    // Without a folder set by the program the user's own data folder is used. With one set, such
    // as "/t", the outbox becomes "/t/outbox/". Either way the result is empty when the folder
    // cannot be made.
    if (dataFolder_.empty()) return dataFolder(sub);
    std::string folder = dataFolder_ + (dataFolder_.back() == '/' ? "" : "/") + safeComponent(sub);
    return makeFolders(folder, 0700) ? folder + "/" : std::string();
}

void DesktopHost::actionVoid(int action, const std::string& argument) {
    switch (action) {
        case 1:
            openAddress(argument, headless_);
            note("open " + argument);
            break;
        case 2: {
            // The fields are recipient, subject, body and attachment path; an empty or missing
            // path means a mail without an attachment.
            auto parts = splitOn(argument, '|');
            std::string path = writeMail(folderFor("outbox"), part(parts, 0), part(parts, 1), part(parts, 2),
                                         part(parts, 3));
            note(path.empty() ? "mail failed" : "mail " + path);
            break;
        }
        case 8: {
            // appId|picture|message; a desktop has no social network to post to.
            auto parts = splitOn(argument, '|');
            std::string kept = keepSocialUploadStandIn(part(parts, 1), part(parts, 0), part(parts, 2),
                                                       folderFor("social-upload-stand-in"));
            note(kept.empty() ? "social upload stand-in failed" : "social upload stand-in kept " + kept);
            break;
        }
        case 17: note("album saved " + argument); break;
        case 29: {
            // The award dialog: the welcome scene sends a web address alone.
            std::string address = part(splitOn(argument, '|'), 0);
            // Only text that starts like a web address is opened; anything else is just noted.
            if (address.rfind("http", 0) == 0) openAddress(address, headless_);
            note("award " + argument);
            break;
        }
        case 43: {
            auto parts = splitOn(argument, ',');
            std::string folder = folderFor("analytics");
            // The first piece is the event and the rest its attributes: "level,3,win" logs "level"
            // with "3" and "win". If the folder cannot be made the log file is skipped, but the
            // event still reaches the journal.
            if (!folder.empty())
                appendAnalyticsEvent(folder + "events.jsonl", parts[0],
                                     std::vector<std::string>(parts.begin() + 1, parts.end()));
            note("event " + argument);
            break;
        }
        default: note("action " + std::to_string(action) + " " + argument); break;
    }
}

// Finds a reply in a fixed order: a scripted one first, even with a window, then the message box.
// Entries of buttons and replies belong together by index, so both lists must be given in the same
// order.
void DesktopHost::ask(int action, int tag, const std::string& title, const std::string& text,
                      const std::vector<std::string>& buttons, const std::vector<std::string>& replies) {
    auto scripted = scripted_.find(action);
    if (scripted != scripted_.end() && !scripted->second.empty()) {
        queueAnswer(tag, action, scripted->second.front());
        // Each scripted reply serves one question, so several replies for one action are used up
        // in the order they were added.
        scripted->second.pop_front();
        return;
    }
    if (headless_ || !messageBox_) {
        note("question " + std::to_string(action) + " left unanswered: " + text);
        return;
    }
    int pressed = messageBox_(title, text, buttons);
    // With Yes and No, pressing index 1 queues "N". A result of -1, for a box closed or not shown,
    // queues nothing, and the game gets no callback for that tag.
    if (pressed >= 0 && static_cast<size_t>(pressed) < replies.size()) queueAnswer(tag, action, replies[pressed]);
}

void DesktopHost::actionVoidCallback(int action, int tag, const std::string& argument) {
    note("ask " + std::to_string(action) + " " + std::to_string(tag) + " " + argument);
    switch (action) {
        case 3: ask(action, tag, "Velmora", argument, {"Yes", "No"}, {"Y", "N"}); break;
        case 7: {
            // Only the first bar separates title from text, so "Hi|a|b" shows "a|b" under the
            // title "Hi".
            size_t bar = argument.find('|');
            std::string title = bar == std::string::npos ? "Velmora" : argument.substr(0, bar);
            std::string text = bar == std::string::npos ? argument : argument.substr(bar + 1);
            ask(action, tag, title, text, {"OK"}, {""});
            break;
        }
        case 27: {
            auto parts = splitOn(argument, '|');
            ask(action, tag, part(parts, 0), part(parts, 1), {part(parts, 2), part(parts, 3)}, {"1", "2"});
            break;
        }
        case 30: {
            // No camera: the overlay over a plain backdrop stands in for the photo taken through it.
            if (scripted_.count(action) && !scripted_[action].empty()) {
                // A scripted reply is known to be waiting, so ask returns it before looking at the
                // empty title, text and buttons.
                ask(action, tag, "", "", {}, {});
                break;
            }
            std::string photo = composeCameraOverlayStandIn(part(splitOn(argument, '|'), 0), temporaryFolder());
            note(photo.empty() ? "camera overlay stand-in failed" : "camera overlay stand-in photo " + photo);
            // Queued even when composing failed, so the game gets an empty path instead of waiting
            // for a photo.
            queueAnswer(tag, action, photo);
            break;
        }
        // Voice recording needs hardware a desktop may not have.
        case 45:
        case 47:
            // Unless a script says otherwise the reply is "0", with or without a window.
            if (scripted_.count(action) && !scripted_[action].empty())
                ask(action, tag, "", "", {}, {});
            else
                queueAnswer(tag, action, "0");
            break;
        default: break;
    }
}

// Takes "folder|suffix" and answers the matching file names, each followed by a bar: "/p|.png"
// over a.png and b.jpg gives "a.png|". Without a bar there is no suffix and every name passes that
// test. A folder that cannot be opened gives the same empty reply as one with no matches. The
// order is that of readdir, not sorted.
std::string DesktopHost::listFolder(const std::string& argument) const {
    size_t bar = argument.find('|');
    std::string folder = argument.substr(0, bar);
    std::string suffix = bar == std::string::npos ? "" : argument.substr(bar + 1);
    std::string reply;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return reply;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // A name containing a bar would read as two names in the reply. The dot test drops "." and
        // ".." along with hidden files.
        if (name.empty() || name[0] == '.' || name.find('|') != std::string::npos) continue;
        struct stat st;
        if (stat((folder + "/" + name).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        // The length is compared first because the subtraction is unsigned and would wrap for a
        // name shorter than the suffix.
        if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        reply += name + "|";
    }
    closedir(dir);
    return reply;
}

std::string DesktopHost::actionReturnString(int action, const std::string& argument) {
    switch (action) {
        case 5: return albumFolder(argument);
        case 18: return velmora::appVersion();
        case 28: return listFolder(argument);
        case 32: return "0";  // the desktop never consumes the back key itself
        case 33: return "Desktop";
        case 36:
        case 57: return "N";  // no advertisements on the desktop
        case 40: return temporaryFolder();
        case 64: return "Y";
        case 78: return "Desktop";
        case 79: return "0";  // no more-games offers
        case 102: return "{0,0}";
        default: return std::string();
    }
}

void DesktopHost::queueAnswer(int tag, int action, const std::string& value) {
    answers_.push_back({tag, action, value});
}

void DesktopHost::scriptReply(int action, const std::string& reply) { scripted_[action].push_back(reply); }

void DesktopHost::deliverAnswers() {
    // Answers queued while delivering wait for the next frame, as a host's posted events would.
    std::deque<Answer> now;
    // Looping over a separate queue also keeps the loop valid when a callback asks a new question
    // and so adds to answers_.
    now.swap(answers_);
    for (const Answer& answer : now) platform::HostReceiver::deliverCallback(answer.tag, answer.value, answer.action);
}

}  // namespace desktop
