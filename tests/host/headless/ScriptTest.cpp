/*
 * Checks how a session script is read: parse turns text into commands, and at(frame) hands back
 * the ones due on a given frame, which a run can ask for frame by frame. Lines may come in any
 * frame order, but commands of the same frame keep the order of the file. A line that cannot be
 * read adds a message to errors and makes parse answer false. Loading from a path that does not
 * exist fails in the same way.
 */
#include <gtest/gtest.h>

#include "host/headless/Script.h"

using velmora_host::Script;
using Kind = velmora_host::ScriptCommand::Kind;

TEST(Script, ReadsCommandsInFrameOrder) {
    Script s;
    ASSERT_TRUE(s.parse("# a session\n"
                        "40 answer 7 3 Yes please  # the host says yes\n"
                        "12 down 0 384 512\n"
                        "14 move 0 390.5 500\r\n"
                        "\n"
                        "12 key back\n"
                        "50 reply 27 2\n"
                        "60 screenshot out/photo.png\n"
                        "70 background\n"
                        "71 clock +30000\n"
                        "71 clock -5\n"
                        "72 foreground\n"
                        "73 gate off\n"))
        << s.errors[0];
    // Of the thirteen lines, the comment and the blank one give no command.
    ASSERT_EQ(s.commands.size(), 11u);
    EXPECT_EQ(s.at(70)[0]->kind, Kind::Background);
    EXPECT_EQ(s.at(71)[0]->kind, Kind::Clock);
    EXPECT_EQ(s.at(71)[0]->millis, 30000);
    // Two clock commands share frame 71, one with a plus sign and one negative; both signs are
    // read.
    EXPECT_EQ(s.at(71)[1]->millis, -5);
    EXPECT_EQ(s.at(72)[0]->kind, Kind::Foreground);
    EXPECT_EQ(s.at(73)[0]->kind, Kind::Gate);
    EXPECT_EQ(s.at(73)[0]->text, "off");
    auto frame12 = s.at(12);
    ASSERT_EQ(frame12.size(), 2u);
    EXPECT_EQ(frame12[0]->kind, Kind::Down);  // equal frames keep the file's order
    EXPECT_EQ(frame12[1]->kind, Kind::Key);
    // This line ends in a carriage return and a line feed, which must not spoil its last number.
    EXPECT_FLOAT_EQ(s.at(14)[0]->x, 390.5f);
    const auto* answer = s.at(40)[0];
    EXPECT_EQ(answer->id, 7);
    EXPECT_EQ(answer->action, 3);
    // The answer's text runs over spaces to the end of the line, without the trailing comment and
    // the blanks before it.
    EXPECT_EQ(answer->text, "Yes please");
    EXPECT_EQ(s.at(50)[0]->text, "2");
    EXPECT_EQ(s.at(60)[0]->text, "out/photo.png");
    EXPECT_TRUE(s.at(13).empty());
}

TEST(Script, ReportsEveryBadLineWithItsNumber) {
    struct Case { const char* line; } cases[] = {
        {"x down 0 1 2"}, {"-1 key back"}, {"5 down 0 1"}, {"5 down 0 nan 2"}, {"5 key home"},
        {"5 answer 7"}, {"5 reply"}, {"5 screenshot"}, {"5 jump 3"}, {"99999999999999999999 key back"},
        {"5 background now"}, {"5 foreground 1"}, {"5 clock"}, {"5 clock soon"}, {"5 clock 1e9"},
        {"5 clock 99999999999999"}, {"5 gate"}, {"5 gate maybe"},
    };
    for (const auto& c : cases) {
        Script s;
        EXPECT_FALSE(s.parse(std::string("1 key menu\n") + c.line + "\n")) << c.line;
        ASSERT_EQ(s.errors.size(), 1u) << c.line;
        EXPECT_EQ(s.errors[0].rfind("line 2: ", 0), 0u) << s.errors[0];
    }
    Script missing;
    EXPECT_FALSE(missing.load("/nonexistent/session.script"));
}
