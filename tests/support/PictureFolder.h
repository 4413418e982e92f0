// A fresh folder of pictures as the only search path of one test: the test writes
// one-colour PNGs into it and loads them by name; afterwards the autoreleased objects,
// the texture cache, the search paths and the folder are all cleared.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Color.h"
#include "platform/base/Ref.h"

namespace testsupport {

class PictureFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a w × h picture of one colour at `name` (folders made as needed).
    void writePicture(const std::string& name, int w, int h, const platform::Color4B& colour);

    platform::AutoreleasePool pool_;
    std::string dir_;  // empty when the folder could not be made
};

}  // namespace testsupport
