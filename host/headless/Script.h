// A scripted headless session: what a player and a host do, frame by frame.
// One command a line, "FRAME COMMAND ARGS", '#' starts a comment:
//   12 down ID X Y | 14 move ID X Y | 15 up ID X Y | 15 cancel ID X Y   (design points)
//   30 key back | 30 key menu
//   40 answer TAG ACTION VALUE…     the host answers (VALUE: the rest of the line, trimmed)
//   40 reply ACTION VALUE…          the host's next question of ACTION gets VALUE
//   90 screenshot PATH              the frame as PNG, once it is drawn
//   100 background | 400 foreground  the app leaves (as a phone's pause or a minimised
//                                    window) and comes back; away, frames and the clock
//                                    go on but the game runs and draws nothing
//   101 clock MS                     the clock jumps MS milliseconds (negative: set back)
//   0 gate off | 0 gate on           the grown-up's gate before the ways out of the game
//                                    (a stored setting, on unless turned off)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora_host {

struct ScriptCommand {
    enum class Kind { Down, Move, Up, Cancel, Key, Answer, Reply, Screenshot, Background, Foreground, Clock, Gate };
    long frame = 0;
    Kind kind = Kind::Down;
    int id = 0;      // finger id (touches), tag (answer)
    int action = 0;  // answer, reply
    float x = 0, y = 0;
    int64_t millis = 0;  // clock
    std::string text;  // key name, answer/reply value, screenshot path, gate on/off
};

struct Script {
    std::vector<ScriptCommand> commands;  // in frame order (stable for equal frames)
    std::vector<std::string> errors;      // "line N: …", one a bad line

    bool parse(const std::string& text);
    bool load(const std::string& path);
    // The commands of one frame.
    std::vector<const ScriptCommand*> at(long frame) const;
};

}  // namespace velmora_host
