// A dialog's layout that is missing or broken is a warning a developer sees,
// once per file, however often the dialog is asked for.
#include <gtest/gtest.h>

#include "layout/QZLayerJson.h"
#include "layout/QZSpritePList.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/data/FileUtils.h"
#include "tests/platform/data/TempFolder.h"
#include "toolkit/QZUtils.h"

namespace {

using platform::LogPriority;
using platform::ScopedLogCapture;

// Each check asks for the same bad file three times under one log capture and then counts the
// warnings.
class BrokenLayoutWarningTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FileUtils::resetForTests();
        platform::FileUtils::getInstance()->setResourceRoot(dir.path());
        // The record of files already warned about outlives a single test. It is cleared before,
        // so that earlier warnings do not silence these, and again in TearDown for the tests that
        // follow.
        qzForgetResourceWarningsForTests();
        // Cut off inside a closing tag, so it is not well-formed XML. The next file is JSON that
        // stops early, and the third is valid JSON that lacks the widgetTree.
        dir.write("forParent/broken.plist", "<plist><dict><key>a</key><integer>1</int");
        dir.write("survey/broken.json", "{\"widgetTree\": {\"options\": ");
        dir.write("survey/tree-less.json", "{\"textures\": []}");
    }
    void TearDown() override {
        platform::FileUtils::resetForTests();
        qzForgetResourceWarningsForTests();
    }
    // Counts lines at Warn or above that contain the file's path; relies on the priorities being
    // ordered by severity.
    static size_t warningsNaming(const ScopedLogCapture& log, const std::string& file) {
        size_t n = 0;
        for (const platform::LogLine& line : log->lines())
            if (line.priority >= LogPriority::Warn && line.text.find(file) != std::string::npos) ++n;
        return n;
    }

    platform::testing::TempFolder dir;
    platform::AutoreleasePool pool;
};

TEST_F(BrokenLayoutWarningTest, PlistLayouts) {
    for (const char* file : {"forParent/missing.plist", "forParent/broken.plist"}) {
        // A fresh capture per file keeps the counts of two files apart.
        ScopedLogCapture log;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(QZSpritePList::create(file, false), nullptr) << file;
        EXPECT_EQ(warningsNaming(log, file), 1u) << file;
    }
}

TEST_F(BrokenLayoutWarningTest, JsonLayouts) {
    for (const char* file : {"survey/missing.json", "survey/broken.json", "survey/tree-less.json"}) {
        ScopedLogCapture log;
        for (int i = 0; i < 3; ++i) {
            QZLayerJson* layout = QZLayerJson::create();
            ASSERT_NE(layout, nullptr);
            EXPECT_FALSE(layout->initFromJsonFile(file)) << file;
        }
        // At least one and not exactly one, because other code may also name the file in a warning
        // of its own. The once-per-file rule is checked below on the lines tagged QZUtils alone.
        EXPECT_GE(warningsNaming(log, file), 1u) << file;
        size_t qzWarnings = 0;
        for (const platform::LogLine& line : log->lines())
            if (line.tag == "QZUtils" && line.priority == LogPriority::Warn) ++qzWarnings;
        EXPECT_EQ(qzWarnings, 1u) << file << ": once per file";
    }
}

}  // namespace
