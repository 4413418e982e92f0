/*
 * Does the desktop's outside work for the host: it writes mails as files in an outbox, appends
 * analytics events to a log and opens addresses with the system's opener. A mail is built whole in
 * memory, with its attachment in base64, and then written in one step. An event becomes one line
 * of JSON. Failures are reported by an empty path or false, never by an exception of this code's
 * own, so the game carries on when a service does not work.
 */
#include "host/desktop/DesktopServices.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <atomic>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"

// Handed to the opener so that it runs with the game's own environment, including the search path
// and display settings.
extern char** environ;

namespace desktop {

namespace {
void logWarn(const char* format, const std::string& text) {
    platform::logPrintf(platform::LogPriority::Warn, "desktop", format, text.c_str());
}

// Header values must stay on one line: a line break in a subject would start a new header.
std::string oneLine(const std::string& text) {
    std::string out;
    for (char c : text) out.push_back(c == '\r' || c == '\n' ? ' ' : c);
    return out;
}

// A MIME body's lines end with CR LF; the game writes its paragraphs with bare LF.
std::string crlfLines(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A line feed that already follows a carriage return is left alone, so mixed text does not
        // end up with doubled returns. The test for index 0 keeps the look back inside the text.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
        out.push_back(text[i]);
    }
    return out;
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

std::string jsonQuoted(const std::string& text) {
    std::string out = "\"";
    // Read as unsigned so that UTF-8 bytes from 0x80 up do not look negative and get escaped; they
    // are copied as they are.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    return out + "\"";
}

// Packs three bytes into 24 bits and writes them as four characters of six bits. Missing bytes at
// the end count as zero and their places are filled with "=": the two bytes of "Ma" become "TWE=".
std::string base64Lines(const std::vector<unsigned char>& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t column = 0;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        unsigned value = bytes[i] << 16;
        if (i + 1 < bytes.size()) value |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size()) value |= bytes[i + 2];
        char quad[4] = {alphabet[(value >> 18) & 63], alphabet[(value >> 12) & 63],
                        i + 1 < bytes.size() ? alphabet[(value >> 6) & 63] : '=',
                        i + 2 < bytes.size() ? alphabet[value & 63] : '='};
        out.append(quad, 4);
        column += 4;
        // MIME allows at most 76 characters on an encoded line, which is 19 groups or 57 bytes.
        if (column == 76) {
            out += "\r\n";
            column = 0;
        }
    }
    // Ends a last line that is not full. A full one was ended in the loop, and empty input gives
    // empty output.
    if (column) out += "\r\n";
    return out;
}

std::string writeMail(const std::string& outboxFolder, const std::string& to, const std::string& subject,
                      const std::string& body, const std::string& attachmentPath) {
    // Together with the process id this keeps names apart when two mails are written within the
    // same second, also from two running games.
    static std::atomic<unsigned> counter{0};
    // An empty folder means it could not be made; going on would write the mail into the current
    // directory.
    if (outboxFolder.empty()) return std::string();
    std::string boundary = "velmora-part-boundary";
    std::string message;
    message += "To: " + oneLine(to) + "\r\n";
    message += "Subject: " + oneLine(subject) + "\r\n";
    message += "MIME-Version: 1.0\r\n";
    message += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    message += "--" + boundary + "\r\n";
    message += "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
    message += crlfLines(body) + "\r\n";
    if (!attachmentPath.empty()) {
        std::vector<uint8_t> data;
        // An attachment that cannot be read does not stop the mail; the text still goes out and
        // the log tells of the loss.
        if (platform::FileUtils::getInstance()->getFileData(attachmentPath, data)) {
            std::string name = oneLine(baseName(attachmentPath));
            std::string lower = name;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The type is judged by the lower-cased name alone, not the contents, so "Photo.PNG"
            // is image/png. Looking for ".jp" covers both .jpg and .jpeg.
            std::string type = lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".png") == 0 ? "image/png"
                               : lower.find(".jp") != std::string::npos ? "image/jpeg"
                                                                        : "application/octet-stream";
            message += "--" + boundary + "\r\n";
            message += "Content-Type: " + type + "; name=\"" + name + "\"\r\n";
            message += "Content-Transfer-Encoding: base64\r\n";
            message += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n";
            message += base64Lines(std::vector<unsigned char>(data.begin(), data.end()));
        } else {
            logWarn("mail attachment %s cannot be read: sent without it", attachmentPath);
        }
    }
    // The two extra dashes at the end mark the last boundary; without them a reader would expect
    // another part.
    message += "--" + boundary + "--\r\n";

    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string path = outboxFolder + "mail-" + stamp + "-" + std::to_string(getpid()) + "-" +
                       std::to_string(counter++) + ".eml";
    std::vector<uint8_t> bytes(message.begin(), message.end());
    if (!platform::FileUtils::getInstance()->writeFileAtomically(path, bytes)) return std::string();
    return path;
}

bool appendAnalyticsEvent(const std::string& logPath, const std::string& event,
                          const std::vector<std::string>& attributes) {
    std::string line = "{\"event\":" + jsonQuoted(event) + ",\"attributes\":[";
    // The comma goes before each attribute but the first, so no attributes give an empty list and
    // "3" and "win" give ["3","win"].
    for (size_t i = 0; i < attributes.size(); ++i) line += (i ? "," : "") + jsonQuoted(attributes[i]);
    line += "]}\n";
    std::ofstream out(logPath, std::ios::app | std::ios::binary);
    if (!out) {
        logWarn("cannot append to %s", logPath);
        return false;
    }
    out << line;
    // Flushing here brings out a failed write, such as a full disk, while it can still be returned
    // as false.
    return static_cast<bool>(out.flush());
}

bool openAddress(const std::string& address, bool printOnly) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It is case-sensitive, and a market: address is refused.
    bool allowed = address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0 ||
                   address.rfind("mailto:", 0) == 0;
    if (!allowed) {
        logWarn("refusing to open %s: only web and mail addresses are opened", address);
        return false;
    }
    // Comes after the check, so a headless run accepts and refuses the same addresses as one with
    // a window.
    if (printOnly) {
        std::printf("open %s\n", address.c_str());
        return true;
    }
#ifdef __EMSCRIPTEN__
    // A browser opens it in a new tab that cannot reach back into the game's page.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer'); }, address.c_str());
    return true;
#else
    // The address is one argument of the opener, never text for a shell.
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    // The call returns its error number instead of setting errno, so anything but zero means the
    // opener did not start.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        logWarn("xdg-open is not available to open %s", address);
        return false;
    }
    // xdg-open returns once the browser is launched; reap it off the rendering thread.
    std::thread([pid] {
        // A finished child stays in the process table until it is waited for. The id is captured
        // by value because this function has usually returned by then.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
#endif
}

}  // namespace desktop
