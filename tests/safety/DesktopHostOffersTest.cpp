// What the desktop host does with the offers a host starts by itself and with the
// advertising and analytics requests: no more-games button or offer, no ads shown
// or prepared, no identifier anywhere, analytics kept in a file on the machine, and
// nothing opened or written for any of them but that file.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/desktop/DesktopHost.h"

namespace {

std::vector<std::string> filesUnder(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) out.push_back(std::filesystem::relative(entry.path(), folder).string());
    return out;
}

TEST(DesktopHostOffers, NoAdsNoOffersNoIdentifiersAndAnalyticsStayInAFile) {
    char pattern[] = "/tmp/velmora-safety-desktop-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    desktop::DesktopHost host(true);
    host.setDataFolder(folder);

    // The ads and offers the game may ask for, and what the desktop says about them.
    EXPECT_EQ(host.actionReturnString(79, ""), "0") << "more games unavailable";
    EXPECT_EQ(host.actionReturnString(36, ""), "N") << "no banner showing";
    EXPECT_EQ(host.actionReturnString(57, ""), "N");
    EXPECT_EQ(host.actionReturnString(102, "1"), "{0,0}") << "a banner takes no room";
    const struct {
        int action;
        const char* argument;
    } asked[] = {
        {19, "-1,-1,74,74,1,ACCOUNT,market://search?q=pub:Maker"},  // the host's own more-games button
        {21, ",1,ACCOUNT"},                                         // more-games data
        {22, ",Rate us,market://details?id=x,0"},                   // the host's own rating check
        {41, "adunit"},                                             // ads prepared
        {42, ""},                                                   // a full-screen ad
        {12, "1,0,0,320,50,adunit,0,0"},                            // a banner
        {31, "1"},                                                  // an interstitial
    };
    for (const auto& a : asked)
        host.actionVoid(a.action, a.argument);
    EXPECT_TRUE(filesUnder(folder).empty()) << "an offer or ad wrote something";
    for (const std::string& line : host.journal())
        EXPECT_EQ(line.rfind("action ", 0), 0u) << "only noted, nothing opened: " << line;

    // Analytics: one JSON line a event in the data folder, the event and its attributes only.
    host.actionVoid(43, "parentControl,show");
    std::vector<std::string> files = filesUnder(folder);
    ASSERT_EQ(files, (std::vector<std::string>{"analytics/events.jsonl"}));
    std::ifstream in(folder + "/analytics/events.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "{\"event\":\"parentControl\",\"attributes\":[\"show\"]}\n");
    std::filesystem::remove_all(folder);
}

}  // namespace
