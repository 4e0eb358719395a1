// Golden frames: a rendered picture compared, colour by colour, with a
// stored picture committed beside the tests (tests/<folder>/golden/*.png).
// The stored picture changes only on purpose: run the test with
// QZ_UPDATE_GOLDEN=1 to write it from the frame the test renders, look at
// it, and commit it.
#pragma once

#include "host/BackBuffer.h"

#include <gtest/gtest.h>

#include <string>

// Compares bytes B, G and R of every pixel of the frame (the fourth byte is
// ignored) with the decoded stored picture at tests/<golden>, for example
// "platform/golden/widgets.png". On a mismatch the failure names the first
// differing pixel and how many differ, and the frame and a diff image (the
// differing pixels red over a darkened copy of the stored picture) are
// written into the build folder under test-out/ (for that example
// test-out/platform/golden/widgets.rendered.png and .diff.png), never into
// the source tree. With QZ_UPDATE_GOLDEN=1 the frame is written as the
// stored picture and the comparison succeeds. An absolute path is taken as
// it stands, and the failure's pictures then go beside it.
testing::AssertionResult matchesGolden(const host::BackBuffer& frame, const std::string& golden);
